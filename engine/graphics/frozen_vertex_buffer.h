// The GL buffer object a script vertex buffer becomes when it is frozen, and
// drawing it.
#pragma once
#include <cstdint>

struct GPUTexture;

struct FrozenVertexBuffer {
    uint32_t flags = 0;           // bit 1: stream-draw usage, else static-draw
    uint32_t* glName = nullptr;   // separately allocated, null until generated
    uint32_t format = 0;
    uint32_t stride = 0;
    uint32_t count = 0;
    uint32_t reserved[2] = {0, 0};
};

bool FrozenVertexBuffer_Create(FrozenVertexBuffer* buffer, uint32_t format, uint32_t count, uint32_t flags);
void FrozenVertexBuffer_Upload(FrozenVertexBuffer* buffer, const void* data, uint32_t size);
bool FrozenVertexBuffer_IsFrozen(const FrozenVertexBuffer* buffer);
void FrozenVertexBuffer_Release(FrozenVertexBuffer* buffer);
void VertexBuffer_Submit(int32_t kind, int32_t count, const void* data, uint32_t format, GPUTexture* texture,
                         FrozenVertexBuffer* frozen);
