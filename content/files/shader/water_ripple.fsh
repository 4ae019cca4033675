#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D baseTex;
uniform vec2 resolution;
uniform float time;
void main() {
    vec2 uv = gl_FragCoord.xy / resolution;
    uv.x += 0.003 * sin(uv.y * 40.0 + time * 3.0);
    uv.y += 0.003 * cos(uv.x * 40.0 + time * 2.0);
    gl_FragColor = texture2D(baseTex, uv);
}
