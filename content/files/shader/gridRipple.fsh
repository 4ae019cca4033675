#ifdef GL_ES
precision mediump float;
#endif
struct Ripple {
    vec2 center;
    vec2 coor_center;
    int ripple_type;
    float run_time;
    float current_radius;
};
varying vec2 v_texCoord;
varying float v_edge;
uniform sampler2D u_texture;
uniform vec2 texture_max;
uniform int ripple_num;
uniform Ripple ripples[8];
void main() {
    vec2 uv = v_texCoord;
    for (int i = 0; i < 8; ++i) {
        if (i >= ripple_num) break;
        vec2 d = uv - ripples[i].coor_center;
        float dist = length(d);
        float ring = exp(-pow((dist - ripples[i].current_radius * 0.001) * 60.0, 2.0));
        uv += normalize(d + 0.0001) * ring * 0.004 * (1.0 - v_edge);
    }
    gl_FragColor = texture2D(u_texture, clamp(uv, vec2(0.0), texture_max));
}
