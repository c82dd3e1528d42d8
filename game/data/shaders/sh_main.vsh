#version 120
// The game's one shader: the engine's plain textured draw, set once at start.
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
uniform mat4 lw_Matrices[5];
varying vec2 v_uv;
varying vec4 v_colour;
void main() {
    gl_Position = lw_Matrices[4] * vec4(in_Position, 1.0);
    v_colour = in_Colour;
    v_uv = in_TextureCoord;
}
