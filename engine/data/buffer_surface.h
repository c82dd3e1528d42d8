// How buffers reach drawing surfaces. Graphics sits above this folder, so it
// fills this table at start-up; until then every surface is missing.
#pragma once
#include <cstdint>

struct BufferSurfaceHooks {
    // False when no surface has that id; else its size in pixels.
    bool (*getSize)(int32_t surface, int32_t* width, int32_t* height);
    // Reads the surface's width × height RGBA pixels (4 bytes each, rows in
    // the order the surface read gives them); false on failure.
    bool (*readPixels)(int32_t surface, uint8_t* rgba);
    // Writes width × height RGBA pixels into the surface; the surface
    // write's answer.
    int32_t (*writePixels)(int32_t surface, const uint8_t* rgba);
};

extern BufferSurfaceHooks g_BufferSurfaceHooks;

// True when the surface exists (through the hook table).
bool Buffer_SurfaceExists(int32_t surface);
