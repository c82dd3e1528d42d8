// GIF capture of surfaces: animated GIFs written through giflib into a grow
// buffer, one frame per added surface in the 3-3-2 palette, saved as a file.
#include "graphics/gif_capture.h"

#include <gif_lib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/console.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "graphics/surfaces.h"
#include "script/vm/arguments.h"

namespace gif_capture_detail {

// One recording. The writer and its buffer are made and released together, and the buffer is named
// by its id, not by a pointer.
struct GifSlot {
    GifFileType* gif = nullptr;
    int32_t buffer = -1;   // the buffer the writer's bytes go to
    int32_t width = 0, height = 0;
};

// The capture table: null writers are free slots; the table doubles when full.
std::vector<GifSlot> g_slots;

void Real(RValue* r, double v) { RValue_SetReal(r, v); }

// giflib's output function: every byte goes to the slot's buffer.
int WriteToBuffer(GifFileType* gif, const GifByteType* bytes, int count) {
    // UserData carries the buffer id itself, cast to a pointer, so the buffer is looked up again
    // on every write and a vanished one is noticed.
    IBuffer* b = Buffer_Get(static_cast<int32_t>(reinterpret_cast<intptr_t>(gif->UserData)));
    if (b == nullptr || count < 0) return 0;
    // giflib takes any count other than the one requested as a failed write, so 0 reports the
    // error.
    return b->WriteBlock(bytes, 1, count) < 0 ? 0 : count;
}

// The caller frees the map.
ColorMapObject* NewPalette() {
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (map == nullptr) return nullptr;
    for (int i = 0; i < 256; ++i) {
        GifColorType& c = map->Colors[i];
        Gif_PaletteEntry(static_cast<uint8_t>(i), &c.Red, &c.Green, &c.Blue);
    }
    return map;
}

// The pointer is into the vector and holds only until the table next grows or is cleared.
GifSlot* SlotAt(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_slots.size()) || g_slots[index].gif == nullptr) return nullptr;
    return &g_slots[index];
}

// The writer is closed before its buffer is freed, because closing still sends the trailer through
// WriteToBuffer. It also handles a slot that has a buffer but no writer yet.
void FreeSlot(GifSlot& s) {
    if (s.gif != nullptr) {
        int error = 0;
        EGifCloseFile(s.gif, &error);
    }
    if (s.buffer >= 0) Buffer_Free(s.buffer);
    s = GifSlot{};
}

// Loops forever: the NETSCAPE2.0 application block.
bool PutLoopExtension(GifFileType* gif) {
    static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block id 1, then a 16-bit repeat count, low byte first; a count of 0 means endless.
    static const GifByteType kLoop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kName, kName) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutDelay(GifFileType* gif, int32_t delay) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    // The file stores the delay in 16 bits, in hundredths of a second: 5 is 50 ms, and -3 becomes
    // 0.
    gcb.DelayTime = delay < 0 ? 0 : delay > 65535 ? 65535 : delay;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType bytes[4];
    const size_t n = EGifGCBToExtension(&gcb, bytes);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), bytes) == GIF_OK;
}

}  // namespace gif_capture_detail

using namespace gif_capture_detail;

void Gif_Open(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // Failure is the answer from the start, so every early return below reports -1; only the last
    // line replaces it.
    Real(result, -1);
    if (argc < 2) return;
    const int32_t width = ZoGetInt32(args, 0), height = ZoGetInt32(args, 1);
    // Frames are read back from surfaces: no recording larger than a surface.
    if (width < 1 || height < 1 || width > kMaxSurfaceSize || height > kMaxSurfaceSize) {
        g_pDebugConsole->Output("gif_open: invalid size %d x %d\n", width, height);
        return;
    }
    size_t index = 0;
    while (index < g_slots.size() && g_slots[index].gif != nullptr) ++index;
    // The index equals the old size here, so it names the first of the new slots: with 2 slots
    // taken, the table grows to 4 and slot 2 is used. The reference below is taken after this,
    // since growing moves the slots.
    if (index == g_slots.size()) g_slots.resize(g_slots.empty() ? 1 : g_slots.size() * 2);
    GifSlot& s = g_slots[index];
    s.buffer = Buffer_Create(16384, BUFFER_GROW, 1);
    if (s.buffer < 0) {
        s = GifSlot{};
        return;
    }
    int error = 0;
    s.gif = EGifOpen(reinterpret_cast<void*>(static_cast<intptr_t>(s.buffer)), WriteToBuffer, &error);
    if (s.gif == nullptr) {
        FreeSlot(s);
        return;
    }
    s.width = width;
    s.height = height;
    // Has to come before the screen descriptor, which writes the file header with the version in
    // it.
    EGifSetGifVersion(s.gif, true);   // extensions need GIF89a
    ColorMapObject* palette = NewPalette();
    const bool ok = palette != nullptr && EGifPutScreenDesc(s.gif, width, height, 8, 0, palette) == GIF_OK;
    // The writer keeps its own copy of the palette, so this one can go whether or not the call
    // succeeded.
    GifFreeMapObject(palette);
    if (!ok) {
        FreeSlot(s);
        return;
    }
    Real(result, static_cast<double>(index));
}

void Gif_AddSurface(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Real(result, -1);
    if (argc < 3) return;
    GifSlot* s = SlotAt(ZoGetInt32(args, 0));
    const int32_t surface = ZoGetInt32(args, 1);
    if (s == nullptr || !GR_Surface_Exists(surface)) return;
    // The recording's size: a smaller surface leaves transparent black (palette
    // entry 0) where it has no pixels.
    uint8_t* pixels = GR_Surface_GrabRGBA(surface, 0, 0, s->width, s->height);
    if (pixels == nullptr) return;
    std::vector<GifPixelType> row(static_cast<size_t>(s->width));
    // The delay block applies to the image that follows it, so it goes ahead of the descriptor.
    // The chain stops at the first call that fails, and then no rows are written.
    bool ok = PutLoopExtension(s->gif) && PutDelay(s->gif, ZoGetInt32(args, 2)) &&
              EGifPutImageDesc(s->gif, 0, 0, s->width, s->height, false, nullptr) == GIF_OK;
    for (int32_t y = 0; ok && y < s->height; ++y) {
        const uint8_t* p = pixels + static_cast<size_t>(y) * s->width * 4;
        // Four bytes per pixel are stepped over, but only red, green and blue choose the entry;
        // alpha is ignored.
        for (int32_t x = 0; x < s->width; ++x, p += 4) row[x] = Gif_PaletteIndex(p[0], p[1], p[2]);
        ok = EGifPutLine(s->gif, row.data(), s->width) == GIF_OK;
    }
    std::free(pixels);
    if (ok) Real(result, 0);
}

void Gif_Save(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Real(result, -1);
    if (argc < 2) return;
    GifSlot* s = SlotAt(ZoGetInt32(args, 0));
    if (s == nullptr) return;
    const char* name = ZoGetString(args, 1);
    int error = 0;
    const bool closed = EGifCloseFile(s->gif, &error) == GIF_OK;   // writes the trailer and frees the writer
    // The writer is gone after closing; clearing it keeps FreeSlot from closing it a second time.
    s->gif = nullptr;
    IBuffer* b = Buffer_Get(s->buffer);
    // Only the bytes written: a grow buffer is larger than its contents.
    const bool saved = closed && b != nullptr && name != nullptr && b->Save(name, 0, b->m_usedSize);
    // The slot and its bytes are released even when saving failed, so a save cannot be repeated.
    FreeSlot(*s);
    if (saved) Real(result, 0);
}

void Gif_FreeAll() {
    for (GifSlot& s : g_slots) FreeSlot(s);
    g_slots.clear();
}

// Packs the colour as rrrgggbb: (200, 100, 50) gives 6 * 32 + 3 * 4 + 0 = 204.
uint8_t Gif_PaletteIndex(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint8_t>((red / 32) * 32 + (green / 32) * 4 + blue / 64);
}

// Answers the middle of the range of colours that share the index, not the colour that went in:
// entry 204 is (207, 111, 31).
void Gif_PaletteEntry(uint8_t index, uint8_t* red, uint8_t* green, uint8_t* blue) {
    static const uint8_t kBlue[4] = {31, 95, 159, 223};
    *red = static_cast<uint8_t>(std::floor(((index / 32) + 0.5) * 31.875));
    *green = static_cast<uint8_t>(std::floor((((index / 4) % 8) + 0.5) * 31.875));
    *blue = kBlue[index % 4];
}
