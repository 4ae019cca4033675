attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute float a_edge;
varying mediump vec2 v_texCoord;
varying lowp float v_edge;

void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_edge = a_edge;
}
