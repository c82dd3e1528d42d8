// 3-D models: recorded lists of legacy 3-D drawing commands (primitive begin
// and end, the eight vertex kinds, the six shapes) kept in a table under
// integer ids. A model is saved to and loaded from a small text format, and
// drawn by replaying its commands once per texture into a graphics recorder
// that later draws reuse.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "graphics/graphics_recorder.h"

struct GPUTexture;

enum Model3DKind : int32_t {
    MODEL_BEGIN = 0,
    MODEL_END = 1,
    MODEL_VERTEX = 2,
    MODEL_VERTEX_COLOUR = 3,
    MODEL_VERTEX_TEXTURE = 4,
    MODEL_VERTEX_TEXTURE_COLOUR = 5,
    MODEL_VERTEX_NORMAL = 6,
    MODEL_VERTEX_NORMAL_COLOUR = 7,
    MODEL_VERTEX_NORMAL_TEXTURE = 8,
    MODEL_VERTEX_NORMAL_TEXTURE_COLOUR = 9,
    MODEL_BLOCK = 10,
    MODEL_CYLINDER = 11,
    MODEL_CONE = 12,
    MODEL_ELLIPSOID = 13,
    MODEL_WALL = 14,
    MODEL_FLOOR = 15,
};

// One command: a kind and ten 4-byte slots, floats except the integer slots
// of the kind (colours, closed flags, steps), unused slots 0.
union Model3DSlot {
    float f;
    int32_t i;
};
struct Model3DPrimitive {
    int32_t kind = 0;
    Model3DSlot s[10] = {};
};
static_assert(sizeof(Model3DPrimitive) == 44, "kind and ten slots");

// True when slot (0-based) of the kind holds an int32.
bool Model3D_SlotIsInteger(int32_t kind, int32_t slot);

// The geometry of a model drawn with one texture argument.
struct Model3DRecording {
    int32_t textureArg = -1;
    GPUTexture* gpu = nullptr;
    GraphicsRecorder recorder;
    ~Model3DRecording() { GraphicsRecorder_Free(&recorder); }
};

struct Model3D {
    std::vector<Model3DPrimitive> primitives;   // capacity 32 at the first append, then doubled
    std::vector<std::unique_ptr<Model3DRecording>> recordings;
};

// ---- Table ----
int32_t Model3D_Create();
void Model3D_Destroy(int32_t id);
void Model3D_Clear(int32_t id);
// The model of an id, or null for an id outside the table or an empty slot.
Model3D* Model3D_Get(int32_t id);
int32_t Model3D_TableCount();
void Model3D_FreeAll();

// Appends a command of the kind with the given slot values (at most ten).
// False for a missing model.
bool Model3D_Add(int32_t id, int32_t kind, std::initializer_list<Model3DSlot> slots);
inline Model3DSlot Model3D_F(double v) {
    Model3DSlot s;
    s.f = static_cast<float>(v);
    return s;
}
inline Model3DSlot Model3D_I(int32_t v) {
    Model3DSlot s;
    s.i = v;
    return s;
}

// ---- Text format ----
// The lines "100", the count and one line per command ("%d" and ten
// " %10.4f" for files; "%d" and ten " %.4f" for buffers), each with its "\n".
std::vector<std::string> Model3D_TextLines(const Model3D& model, bool bufferForm);
// Reads the text format into the model (cleared first). Lines end at a zero
// byte, LF or CR; empty lines are skipped. The count is bounded by the lines
// the text holds: a text that ends early, or a command line of fewer than
// eleven numbers, keeps the commands read so far and answers false. A
// missing or wrong version line answers false with the model empty.
bool Model3D_ParseText(Model3D& model, const uint8_t* data, size_t size);

// Clears the model and reads it from a file (save area first, then the game
// folder) or from a buffer's bytes from its start. False when there is
// nothing to read or the text is refused.
bool Model3D_Load(int32_t id, const char* name);
bool Model3D_LoadBuffer(int32_t id, int32_t buffer);
// True when the file of that name exists in the save area or the game folder.
bool Model3D_FileExists(const char* name);
// Writes the file form to the save area (atomically) / the buffer form into
// the buffer at its position, then puts the position back to 0.
bool Model3D_Save(int32_t id, const char* name);
bool Model3D_SaveBuffer(int32_t id, int32_t buffer);

// ---- Drawing ----
// Draws the model at (x, y, z). texture: -1 none, below 16385 a texture id,
// else a texture-page handle.
void Model3D_Draw(int32_t id, float x, float y, float z, int32_t texture);

void InitModelFunctions();
