// What run-time sprites and backgrounds share: decoding files and downloads
// told by their signature through the bounded decoders, finding files in the
// save area or the bundle, reading a game-data frame back from its texture
// page, and the result map of an image download.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/bitmap.h"

struct HTTP_REQ_CONTEXT;
struct ZoTPageEntry;

// Largest download body handed to a decoder; longer bodies are refused.
constexpr int32_t kRuntimeImageMaxDownload = 64 * 1024 * 1024;
// The asynchronous event sub-kind of a finished image download.
constexpr int32_t kImageLoadedEvent = 60;

// PNG, JPEG or GIF data (told by content) as one 32-bit bitmap; null for any
// other data or a failed decode.
std::unique_ptr<IBitmap> RuntimeImage_Decode(const uint8_t* data, size_t size);
// True when the name is a file of the save area or of the bundle.
bool RuntimeImage_FileExists(const char* name);
// The name ends in the extension (".json", ".zos"), letters in any case.
bool RuntimeImage_HasExtension(const char* name, const char* extension);
// The whole file (save area first, then the bundle); empty when missing.
std::vector<uint8_t> RuntimeImage_ReadFile(const char* name);

// The untrimmed frame a page entry describes, read back from its page's
// texture: trimmed margins transparent, reduced by the sheet scale
// (target width / source width, at least 1), which *scale receives. Null
// when the entry has no area or its page cannot be read.
std::unique_ptr<CBitmap32> RuntimeImage_FromPageEntry(const ZoTPageEntry& entry, int32_t* scale);

// An image download's result map {"filename", "id", "http_status",
// "status"}; *usable tells whether the body may be decoded (status 200, some
// bytes, within the size limit). Answers the map id.
int32_t RuntimeImage_DownloadMap(HTTP_REQ_CONTEXT* record, int32_t index, bool* usable);
