#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float time;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    float pulse = 0.35 + 0.15 * sin(time * 6.0);
    gl_FragColor = vec4(mix(c.rgb, vec3(0.2, 0.9, 0.2) * c.a, pulse), c.a);
}
