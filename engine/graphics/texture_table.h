// Texture ids: small integers naming a `GPUTexture` with the size its creator
// gave and the UV scale (1 / the object's own size) that turns pixels into
// texture coordinates. Freed slots stay and are reused lowest first.
#pragma once
#include <cstddef>
#include <cstdint>

struct GPUTexture;

struct TextureEntry {
    GPUTexture* texture = nullptr;
    int16_t width = 0;
    int16_t height = 0;
    float uScale = 1.0f;
    float vScale = 1.0f;
    uint8_t inUse = 0;
};

int32_t GR_Texture_Create(int32_t width, int32_t height, bool renderTarget, int32_t extra, int32_t formatSelector);
int32_t GR_Texture_CreateFromPage(const uint8_t* sheet, uint32_t size, uint32_t ignored, bool scalable);
int32_t GR_Texture_CreateFromData(const uint8_t* data, uint32_t size);
int32_t GR_Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, uint32_t size);
int32_t GR_Texture_CreateFromAlpha(int32_t width, int32_t height, const uint8_t* coverage);
int32_t GR_Texture_AddExisting(GPUTexture* texture, int32_t width, int32_t height);
void GR_Texture_Free(int32_t id);
bool GR_Texture_Exists(int32_t id);
GPUTexture* GR_Texture_Get(int32_t id);
TextureEntry* GR_Texture_Entry(int32_t id);   // null for an invalid id
float GR_Texture_GetUScale(int32_t id);
float GR_Texture_GetVScale(int32_t id);
void GR_Texture_Set(int32_t id);
void GR_Texture_Preload(int32_t id);
void GR_Texture_SetPriority(int32_t id, int32_t priority);
// Copies width x height RGBA pixels (the texture's own size) in and uploads.
bool GR_Texture_UpdateFromPixels(int32_t id, const uint8_t* pixels);
void GR_Texture_FlushAll(bool all);
void GR_Texture_ClearTable();
void GR_Texture_FreeAll();
int32_t GR_Texture_Count();

// The hook the game data's sheet reader calls (see gamedata/texture_sheets.h).
int32_t GR_Texture_FromSheet(const uint8_t* image, uint32_t lengthBound, bool flag0, uint32_t optionWord);
