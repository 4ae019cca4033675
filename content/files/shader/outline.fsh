#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 u_texelSize;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    float a = texture2D(u_texture, v_texCoord + vec2(u_texelSize.x, 0.0)).a
            + texture2D(u_texture, v_texCoord - vec2(u_texelSize.x, 0.0)).a
            + texture2D(u_texture, v_texCoord + vec2(0.0, u_texelSize.y)).a
            + texture2D(u_texture, v_texCoord - vec2(0.0, u_texelSize.y)).a;
    float edge = clamp(a, 0.0, 1.0) * (1.0 - c.a);
    gl_FragColor = mix(c * v_fragmentColor, vec4(1.0, 0.9, 0.3, 1.0), edge);
}
