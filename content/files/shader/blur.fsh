#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 u_blurStep;
void main() {
    vec4 sum = texture2D(u_texture, v_texCoord) * 0.4;
    sum += texture2D(u_texture, v_texCoord + u_blurStep) * 0.2;
    sum += texture2D(u_texture, v_texCoord - u_blurStep) * 0.2;
    sum += texture2D(u_texture, v_texCoord + 2.0 * u_blurStep) * 0.1;
    sum += texture2D(u_texture, v_texCoord - 2.0 * u_blurStep) * 0.1;
    gl_FragColor = sum * v_fragmentColor;
}
