// Script vertex buffers: vertices built element by element in a growing
// block under a script vertex format, submitted through the vertex batch (in
// batch-sized pieces when large), or frozen into a GL buffer object.
#pragma once
#include <cstdint>

struct FrozenVertexBuffer;
struct GPUTexture;
struct VertexFormat;

struct VertexBuffer {
    uint8_t* data = nullptr;
    uint32_t capacity = 0;
    uint32_t reserved = 0;
    uint32_t writeOffset = 0;     // completed vertices (checked writes) or every element (fast writes)
    uint32_t elementCounter = 0;  // elements of the current vertex (fast writes)
    uint32_t elementCount = 0;
    uint32_t writtenMask = 0;     // order bits written of the current vertex (checked writes)
    uint32_t vertexCount = 0;
    bool frozen = false;
    int32_t format = -1;          // while building
    int32_t lastFormat = -1;      // of the last ended build
    uint32_t stride = 0;          // of the building (or last) format
    FrozenVertexBuffer* frozenBuffer = nullptr;
};

constexpr uint32_t VERTEX_BUFFER_DEFAULT_SIZE = 32768;
constexpr uint32_t VERTEX_BUFFER_MIN_SIZE = 256;
// The largest block asked for at creation: the byte buffers' own limit.
constexpr uint32_t VERTEX_BUFFER_MAX_SIZE = 0x7FFFFFFFu - 1024u;

// ---- Table ----
// A new zero-filled buffer of size bytes in the lowest empty slot: its id,
// or -1 when the block cannot be had or size is above VERTEX_BUFFER_MAX_SIZE.
int32_t VertexBuffer_Create(uint32_t size);
bool VertexBuffer_Delete(int32_t id);
// The buffer, or null for an id outside the table or an empty slot.
VertexBuffer* GetVertexBuffer(int32_t id);
int32_t VertexBuffer_TableCount();
// Graphics shutdown: every frozen GL object is released and forgotten.
void VertexBuffer_ReleaseFrozenAll();
void VertexBuffer_FreeAll();

// ---- Building (answers an error text, or null when done) ----
const char* VertexBuffer_Begin(int32_t id, int32_t format);
const char* VertexBuffer_End(int32_t id);
// Checked writes: the element goes to the first unwritten element of the
// format that matches (usage 0: any usage) at its offset.
const char* VertexBuffer_WriteElement(int32_t id, uint32_t usage, uint32_t type, const void* bytes, uint32_t size);
// Fast writes: no checks, the bytes go after the last ones written. A buffer
// that is missing, frozen or not building ignores the write.
void VertexBuffer_WriteFast(int32_t id, const void* bytes, uint32_t size);

// The packed colour of vertex_colour: (colour & 0xFFFFFF) | alpha << 24.
uint32_t VertexBuffer_Colour(uint32_t colour, double alpha);
// vertex_argb's byte order turned around (red and blue swapped).
uint32_t VertexBuffer_ARGB(uint32_t argb);

// ---- Drawing ----
// The GPU texture of a texture argument: -1 none, a texture id, or a page
// handle (a number that names nothing draws untextured).
GPUTexture* VertexBuffer_TextureOf(int64_t texture);
// Draws an ended buffer. Answers an error text (the format of a plain buffer
// is gone) or null.
const char* VertexBuffer_Draw(int32_t id, int32_t kind, GPUTexture* texture);
// Freezes an ended buffer into a GL buffer object; false when that cannot be
// made (the buffer stays as it was).
bool VertexBuffer_MakeFrozen(VertexBuffer* buffer);

// ---- From byte buffers ----
enum VertexFromBufferError : int32_t {
    VFB_OK = 0,
    VFB_NO_BUFFER,
    VFB_NO_FORMAT,
    VFB_NOT_CREATED,
};
// A new ended buffer holding the byte buffer's used bytes, or stride x count
// bytes from the offset (wrapping for a wrap buffer; bytes outside any other
// buffer read as 0). Answers the id, or -1 with the reason in *error.
int32_t VertexBuffer_FromBuffer(int32_t buffer, int32_t format, VertexFromBufferError* error);
int32_t VertexBuffer_FromBufferExt(int32_t buffer, int32_t format, int32_t offset, int32_t count,
                                   VertexFromBufferError* error);

// ---- Direct forms for compiled code ----
// Begin and end report as the built-ins do; the writers are the fast forms.
void VertexDirect_Begin(int32_t id, int32_t format);
void VertexDirect_End(int32_t id);
void VertexDirect_Position(int32_t id, float x, float y);
void VertexDirect_Position3D(int32_t id, float x, float y, float z);
void VertexDirect_Colour(int32_t id, uint32_t colour, double alpha);
void VertexDirect_ARGB(int32_t id, uint32_t argb);
void VertexDirect_Texcoord(int32_t id, float u, float v);
void VertexDirect_Normal(int32_t id, float nx, float ny, float nz);
void VertexDirect_Float1(int32_t id, float a);
void VertexDirect_Float2(int32_t id, float a, float b);
void VertexDirect_Float3(int32_t id, float a, float b, float c);
void VertexDirect_Float4(int32_t id, float a, float b, float c, float d);
void VertexDirect_Ubyte4(int32_t id, uint32_t a, uint32_t b, uint32_t c, uint32_t d);

void InitVertexFunctions();
// Selects the checked (true) or the fast element writers, submit and freeze.
void InitVertexFastFunctions(bool validating);
