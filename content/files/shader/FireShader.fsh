#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float time;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    float heat = (1.0 - v_texCoord.y) * (0.5 + 0.2 * sin(time * 9.0 + v_texCoord.x * 20.0));
    gl_FragColor = vec4(mix(c.rgb, vec3(1.0, 0.45, 0.1) * c.a, clamp(heat, 0.0, 0.8)), c.a);
}
