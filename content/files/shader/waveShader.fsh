#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_texCoord1;
uniform sampler2D u_texture;
uniform sampler2D baseTex;
uniform sampler2D distortTex;
uniform vec2 resolution;
uniform vec2 direction;
uniform float time;
void main() {
    vec2 uv = gl_FragCoord.xy / resolution;
    vec4 d = texture2D(distortTex, v_texCoord1);
    vec2 offset = (d.rg - 0.5) * 0.02 * direction * d.a;
    gl_FragColor = texture2D(baseTex, uv + offset);
}
