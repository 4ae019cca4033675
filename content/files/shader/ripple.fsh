#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D baseTex;
uniform vec2 resolution;
uniform float time;
uniform float curWaveDis;
uniform float posX;
uniform float posY;
void main() {
    vec2 uv = gl_FragCoord.xy / resolution;
    vec2 center = vec2(posX, posY);
    float dist = distance(uv, center);
    float ring = exp(-pow((dist - curWaveDis) * 40.0, 2.0));
    vec2 dir = normalize(uv - center + 0.0001);
    gl_FragColor = texture2D(baseTex, uv - dir * ring * 0.01);
}
