// Buffer calls of the audio layer.
#include <cstring>

#include "audio/al_enums.h"
#include "audio/al_calls.h"
#include "audio/al_context.h"
#include "audio/al_formats.h"
#include "base/memory_manager.h"

namespace {
// Creates, fills, queries and deletes the buffer records of the current context, a doubly linked
// list in creation order. Each call takes the context lock first and finds its record by id
// through that list. AcceptedBytesPerFrame gives the size of one frame over all channels, and its
// 0 for any other format is how alBufferData recognises one it must refuse. Ownership of sample
// data is a flag on the record, read when the record is deleted.
int32_t AcceptedBytesPerFrame(int32_t format) {
    switch (format) {
        case AL_FORMAT_MONO8: return 1;
        case AL_FORMAT_MONO16: case AL_FORMAT_STEREO8: return 2;
        case AL_FORMAT_STEREO16: case AL_FORMAT_MONO_FLOAT32: return 4;
        case AL_FORMAT_STEREO_FLOAT32: case AL_FORMAT_MONO_DOUBLE_EXT: return 8;
        case AL_FORMAT_STEREO_DOUBLE_EXT: return 16;
        default: return 0;
    }
}
}  // namespace

void alGenBuffers(int32_t n, uint32_t* ids) {
    ALCurrentContextLock context;
    if (!context || !ids) return;
    for (int32_t i = 0; i < n; ++i) {
        auto* b = new ALbuffer();
        // Ids count up from 1 in each context, so a fresh context does not give out 0.
        b->id = context->nextBufferId++;
        b->prev = context->bufferTail;
        if (context->bufferTail) context->bufferTail->next = b; else context->bufferHead = b;
        context->bufferTail = b;
        ids[i] = b->id;
    }
}

void alDeleteBuffers(int32_t n, const uint32_t* ids) {
    ALCurrentContextLock context;
    if (!context || !ids || n <= 0) return;
    // Walks the list and looks each record up in `ids`, so an unknown id or one given twice does
    // no harm.
    for (ALbuffer* b = context->bufferHead; b;) {
        // Read before the record is deleted, as the loop still needs it afterwards.
        ALbuffer* next = b->next;
        bool named = false;
        for (int32_t i = 0; i < n && !named; ++i) named = ids[i] == b->id;
        if (named) {
            if (b->prev) b->prev->next = b->next; else context->bufferHead = b->next;
            if (b->next) b->next->prev = b->prev; else context->bufferTail = b->prev;
            if (b->flags & ALBUFFER_OWNS_DATA) MemFree(const_cast<void*>(b->data));
            delete b;
        }
        b = next;
    }
}

bool alIsBuffer(uint32_t id) {
    ALCurrentContextLock context;
    return context && AL_FindBuffer(context.get(), id) != nullptr;
}

void alBufferData(uint32_t id, int32_t format, const void* data, int32_t size, int32_t frequency) {
    ALCurrentContextLock context;
    if (!context) return;
    ALbuffer* b = AL_FindBuffer(context.get(), id);
    if (!b) { context->lastError = AL_INVALID_NAME; return; }
    if (size < 1) { context->lastError = AL_INVALID_VALUE; return; }
    const int32_t bytesPerFrame = AcceptedBytesPerFrame(format);
    if (bytesPerFrame == 0) { context->lastError = AL_INVALID_ENUM; return; }
    // Only whole frames are accepted: 16-bit stereo has 4 bytes a frame, so 4000 bytes make 1000
    // frames and 4002 are refused. All checks come before the first write, so a refused call
    // leaves the buffer as it was.
    if (size % bytesPerFrame != 0) { context->lastError = AL_INVALID_VALUE; return; }
    b->data = data;
    b->format = b->formatCopy = format;
    b->size = b->sizeCopy = size;
    b->bytesPerFrame = bytesPerFrame;
    b->frameCount = size / bytesPerFrame;
    b->frequency = frequency;
    b->loopStart = 0;
}

void alGetBufferi(uint32_t id, int32_t parameter, int32_t* value) {
    ALCurrentContextLock context;
    if (!context) return;
    if (!value) { context->lastError = AL_INVALID_VALUE; return; }
    ALbuffer* b = AL_FindBuffer(context.get(), id);
    if (!b) { context->lastError = AL_INVALID_NAME; return; }
    switch (parameter) {
        case AL_FREQUENCY: *value = b->frequency; break;
        case AL_BITS: *value = ALFormat_BytesPerSample(b->format) * 8; break;
        case AL_CHANNELS: *value = ALFormat_Channels(b->format); break;
        case AL_SIZE: *value = b->size; break;
        // An unknown parameter leaves *value untouched.
        default: context->lastError = AL_INVALID_ENUM; break;
    }
}

void alBufferLabel(uint32_t id, const char* label) {
    ALCurrentContextLock context;
    if (!context) return;
    // An unknown id is ignored here without recording an error, and a null label clears the text.
    if (ALbuffer* b = AL_FindBuffer(context.get(), id)) b->label = label ? label : "";
}

void alBufferOwnData(uint32_t id) {
    ALCurrentContextLock context;
    if (!context) return;
    // alDeleteBuffers and alcDestroyContext test this flag before they call MemFree on the data.
    // With an unknown id nothing is flagged, so the memory stays with the caller.
    if (ALbuffer* b = AL_FindBuffer(context.get(), id)) b->flags |= ALBUFFER_OWNS_DATA;
}
