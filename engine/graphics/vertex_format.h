// Vertex formats built by scripts: element lists with offsets, GL types and
// usage indices, kept in a hash table under ids with bit 24 set. The built-in
// formats 16, 24 and 36 have no record.
#pragma once
#include <cstdint>

enum VertexElementType : uint32_t {
    VET_FLOAT = 1,
    VET_FLOAT2 = 2,
    VET_FLOAT3 = 3,
    VET_FLOAT4 = 4,
    VET_COLOUR = 5,
    VET_UBYTE4 = 6,
};

enum VertexUsage : uint32_t {
    VU_POSITION = 1,
    VU_COLOUR = 2,
    VU_NORMAL = 3,
    VU_TEXCOORD = 4,
};

struct VertexElement {
    uint32_t offset;
    uint32_t type;
    uint32_t usage;
    uint32_t bit;
};

struct VertexElementGL {
    uint32_t glType;
    uint32_t components;
    uint8_t normalised;
    uint32_t usageIndex;
};

struct VertexFormat {
    uint32_t id = 0;
    int32_t elementCount = 0;
    VertexElement* elements = nullptr;
    VertexElementGL* glInfo = nullptr;
    uint32_t elementBits = 0;
    uint32_t stride = 0;
    uint32_t usageMask = 0;
};

// Byte size of an element type (0 for types outside 1..6).
uint32_t VertexFormat_TypeSize(uint32_t type);

VertexFormat* VertexFormat_Find(uint32_t id);
bool VertexFormat_Exists(uint32_t id);
void VertexFormat_AddElement(VertexFormat* record, uint32_t type, uint32_t usage, uint32_t bit);
void VertexFormat_BuildGLInfo(VertexFormat* record);
void VertexFormat_FreeAll();

// The builder behind the vertex_format_* built-ins. Each answers the text of
// the runtime error it raises, or null when it did its work.
const char* VertexFormat_Begin();
const char* VertexFormat_AddFixed(const char* builtin, uint32_t type, uint32_t usage);
const char* VertexFormat_AddCustom(int32_t type, int32_t usage);
// The new format's id in *id, or an error text.
const char* VertexFormat_End(uint32_t* id);
void VertexFormat_Delete(uint32_t id);
// The format under construction, or null.
VertexFormat* VertexFormat_Building();

void InitVertexFormatFunctions();
