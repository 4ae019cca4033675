#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_progress;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    vec3 glow = mix(c.rgb, vec3(0.8, 0.9, 1.0) * c.a, 0.7);
    gl_FragColor = vec4(glow, c.a * (1.0 - 0.5 * u_progress));
}
