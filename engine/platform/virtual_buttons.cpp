// The virtual-button table, its INI and saved-game forms, and the per-step
// hit test that adds the buttons' edges to the latched input.
#include "platform/virtual_buttons.h"

#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/buffer.h"
#include "data/ini_file.h"
#include "platform/input_state.h"
#include "script/vm/arguments.h"
#include "script/vm/constants.h"

// Keeps one table of rectangles and turns a held pointer over them into key and mouse-button
// edges. Entries arrive from the INI file, from scripts or from a saved game, and a flags word of
// 0 marks an entry as free. Each step IO_UpdateVirtualKeys consumes the click record that the view
// filled, moves the point into GUI space through this hook, builds a mask of the entries hit and
// compares it with the previous step's mask. It must therefore run after the latch, whose state it
// adds to.
VirtualButtonHooks g_VirtualButtonHooks;

namespace virtual_buttons_detail {

// Owned here: allocated by IO_CreateVirtualButtons and freed by IO_FreeVirtualButtons. Null means
// there is no table, which the functions below check for.
VirtualButton* g_Table = nullptr;
// How many entries take part in searches and hit tests. The allocation always has
// kVirtualButtonSlots entries, but reading a saved form can lower this count.
int32_t g_Count = 0;
// Bit i is set when entry i was hit in the last step.
uint32_t g_PreviousMask = 0;

// The value of a script constant truncated to 8 bits; 0 when there is none.
int32_t ConstantByte(const char* name) {
    RValue* v = Constant_Find(name);
    if (v == nullptr) return 0;
    // Goes through a 64-bit integer and keeps the low byte, so 257 becomes 1 and -1 becomes 255.
    return static_cast<int32_t>(static_cast<int64_t>(ZoGetReal(v, 0)) & 0xFF);
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A plain text gives the code of its first character without changing its case: "A" is 65, "a" is
// 97 and "13" is 49. "MB_" names give 0 so that the entry falls back to its mouse button.
int32_t KeyFromText(const char* text) {
    if (text == nullptr || text[0] == 0) return 0;
    if (StartsWith(text, "VK_")) return ConstantByte(text);
    if (StartsWith(text, "MB_")) return 0;
    if (std::isspace(static_cast<unsigned char>(text[0]))) return 0;
    return static_cast<unsigned char>(text[0]);
}

int32_t ButtonFromText(const char* text) {
    if (text == nullptr || !StartsWith(text, "MB_")) return 0;
    return ConstantByte(text);
}

// A far edge (origin + size) kept inside the 32-bit range: a huge size
// from a script or an INI file reaches the end of the range, not past it.
int32_t FarEdge(int32_t origin, int32_t size) {
    // Added in 64 bits, since a 32-bit sum could overflow: 2000000000 + 2000000000 becomes
    // 2147483647.
    const int64_t edge = static_cast<int64_t>(origin) + size;
    return edge > INT32_MAX ? INT32_MAX : edge < INT32_MIN ? INT32_MIN : static_cast<int32_t>(edge);
}

// The first step of a hit sets only `pressed`, later steps set only `down`, and the first step
// without a hit sets only `released`. Nothing is ever cleared, so edges from the real keyboard and
// mouse stay.
void SetEdges(uint8_t* pressed, uint8_t* down, uint8_t* released, bool held, bool edge) {
    if (held && edge) *pressed = 1;
    if (held && !edge) *down = 1;
    if (edge && !held) *released = 1;
}

void WriteS32(IBuffer* b, int32_t n) {
    RValue v = RValue_MakeReal(n);
    b->Write(BUFFER_S32, &v);
}
void WriteS16(IBuffer* b, int32_t n) {
    RValue v = RValue_MakeReal(n);
    b->Write(BUFFER_S16, &v);
}
int32_t ReadInt(IBuffer* b, int32_t type) {
    RValue v = RValue_MakeReal(0);
    b->Read(type, &v);
    const double d = ZoGetReal(&v, 0);
    RValue_Release(&v);
    // Converting an infinity or a NaN to an integer is undefined, so these become 0.
    return std::isfinite(d) ? static_cast<int32_t>(d) : 0;
}

// Reads one stored entry and drops it; false once the buffer has run out.
bool SkipEntry(IBuffer* b) {
    RValue v = RValue_MakeReal(0);
    // Follows the entry layout of IO_WriteVirtualButtons, two 16-bit and ten 32-bit numbers. A
    // change to that layout must be made here too.
    bool ok = b->Read(BUFFER_S16, &v) == 0 && b->Read(BUFFER_S16, &v) == 0;
    for (int f = 0; f < 10 && ok; ++f) ok = b->Read(BUFFER_S32, &v) == 0;
    RValue_Release(&v);
    return ok;
}

}  // namespace virtual_buttons_detail

void IO_CreateVirtualButtons() {
    using namespace virtual_buttons_detail;
    // Keeps buttons already loaded from the INI file when a later start-up call comes here again.
    if (g_Table != nullptr) return;
    g_Table = new VirtualButton[kVirtualButtonSlots];
    std::memset(g_Table, 0, sizeof(VirtualButton) * kVirtualButtonSlots);
    for (int32_t i = 0; i < kVirtualButtonSlots; ++i) g_Table[i].index = static_cast<uint16_t>(i);
    g_Count = kVirtualButtonSlots;
    g_PreviousMask = 0;
}

void IO_FreeVirtualButtons() {
    using namespace virtual_buttons_detail;
    delete[] g_Table;
    g_Table = nullptr;
    g_Count = 0;
    g_PreviousMask = 0;
}

VirtualButton* IO_GetVirtualButton(int32_t i) {
    using namespace virtual_buttons_detail;
    // Bounded by the allocation and not by g_Count, so entries above a lowered count can still be
    // reached.
    return g_Table != nullptr && i >= 0 && i < kVirtualButtonSlots ? &g_Table[i] : nullptr;
}

int32_t IO_GetVirtualButtonCount() { return virtual_buttons_detail::g_Count; }

int32_t IO_FindFreeVirtualButton() {
    using namespace virtual_buttons_detail;
    if (g_Table == nullptr) return -1;
    for (int32_t i = 0; i < g_Count; ++i)
        if (g_Table[i].flags == 0) return i;
    return -1;
}

void IO_LoadVirtualButtonsFromIni(const IniFile& ini) {
    using namespace virtual_buttons_detail;
    IO_CreateVirtualButtons();
    const int32_t n = ini.ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t at = IO_FindFreeVirtualButton();
        if (at < 0) continue;
        char section[32];
        // The section number follows the file, while `at` is the first free place. The two differ
        // when some entries are already taken.
        std::snprintf(section, sizeof section, "IO_BUTTON_%d", i);
        VirtualButton& b = g_Table[at];
        b.left = ini.ReadInt(section, "X", 0);
        b.top = ini.ReadInt(section, "Y", 0);
        b.width = ini.ReadInt(section, "W", 0);
        b.height = ini.ReadInt(section, "H", 0);
        b.u = ini.ReadInt(section, "U", 0);
        b.v = ini.ReadInt(section, "V", 0);
        b.right = FarEdge(b.left, b.width);
        b.bottom = FarEdge(b.top, b.height);
        b.key = KeyFromText(ini.ReadString(section, "KEY", nullptr));
        b.button = ButtonFromText(ini.ReadString(section, "BUTTON", nullptr));
        // Takes the entry; without it the next search would find the same place again. The button
        // starts hidden.
        b.flags = kVirtualButtonInUse;
    }
}

int32_t IO_AddVirtualButton(int32_t x, int32_t y, int32_t w, int32_t h, int32_t key) {
    const int32_t at = IO_FindFreeVirtualButton();
    if (at < 0) return -1;
    VirtualButton& b = virtual_buttons_detail::g_Table[at];
    b.left = x;
    b.top = y;
    b.width = w;
    b.height = h;
    b.right = virtual_buttons_detail::FarEdge(x, w);
    b.bottom = virtual_buttons_detail::FarEdge(y, h);
    b.key = key;
    // Deleting an entry resets only its flags, so values from its former use must be overwritten
    // here.
    b.u = b.v = b.button = 0;
    b.flags = kVirtualButtonInUse;
    // Place 0 gives handle 1. IO_DeleteVirtualButton and IO_ShowVirtualButton take the table
    // index, which is one less.
    return at + 1;
}

void IO_DeleteVirtualButton(int32_t index) {
    using namespace virtual_buttons_detail;
    if (g_Table != nullptr && index >= 0 && index < g_Count) g_Table[index].flags = 0;
}

void IO_ShowVirtualButton(int32_t index, bool visible) {
    using namespace virtual_buttons_detail;
    if (g_Table == nullptr || index < 0 || index >= g_Count) return;
    if (visible) g_Table[index].flags |= kVirtualButtonVisible;
    else g_Table[index].flags &= static_cast<uint16_t>(~kVirtualButtonVisible);
}

void IO_ClearVirtualButtons() {
    using namespace virtual_buttons_detail;
    if (g_Table == nullptr) return;
    // Walks the whole allocation, including entries above a lowered g_Count.
    for (int32_t i = 0; i < kVirtualButtonSlots; ++i) g_Table[i].flags = 0;
}

void IO_WriteVirtualButtons(IBuffer* buffer) {
    using namespace virtual_buttons_detail;
    if (buffer == nullptr) return;
    // Without a table the form is still written with a count of 0, so a reader finds a complete
    // one.
    const int32_t count = g_Table != nullptr ? g_Count : 0;
    WriteS32(buffer, kVirtualButtonsFormVersion);
    WriteS32(buffer, count);
    for (int32_t i = 0; i < count; ++i) {
        const VirtualButton& b = g_Table[i];
        WriteS16(buffer, b.flags);
        WriteS16(buffer, b.index);
        // The order is part of the saved form and must match the pointer list in
        // IO_ReadVirtualButtons.
        const int32_t fields[10] = {b.left, b.top, b.right, b.bottom, b.width, b.height, b.u, b.v, b.key, b.button};
        for (int32_t f : fields) WriteS32(buffer, f);
    }
}

bool IO_ReadVirtualButtons(IBuffer* buffer) {
    using namespace virtual_buttons_detail;
    // The version is checked before the table is created or changed, so another form leaves the
    // current buttons as they are.
    if (buffer == nullptr || ReadInt(buffer, BUFFER_S32) != kVirtualButtonsFormVersion) return false;
    IO_CreateVirtualButtons();
    const int32_t stored = ReadInt(buffer, BUFFER_S32);
    // The table has 128 entries: a stored count beyond them (or below 0) is
    // clamped, so the step never walks past the table.
    const int32_t count = stored < 0 ? 0 : (stored > kVirtualButtonSlots ? kVirtualButtonSlots : stored);
    // Later searches and hit tests stop at this count: after a form of 40 entries, new buttons fit
    // only in places 0 to 39.
    g_Count = count;
    for (int32_t i = 0; i < count; ++i) {
        VirtualButton& b = g_Table[i];
        b.flags = static_cast<uint16_t>(ReadInt(buffer, BUFFER_S16));
        b.index = static_cast<uint16_t>(ReadInt(buffer, BUFFER_S16));
        int32_t* fields[10] = {&b.left, &b.top, &b.right, &b.bottom, &b.width, &b.height, &b.u, &b.v, &b.key, &b.button};
        // Right and bottom come from the form itself and are not worked out again from the size.
        for (int32_t* f : fields) *f = ReadInt(buffer, BUFFER_S32);
    }
    // Entries beyond the table are passed over, so that what follows the
    // form in the saved game is read from its own place.
    for (int32_t i = count; i < stored; ++i) {
        // A stored count of 130 passes over two entries. Stopping at the first failed read keeps a
        // huge count from looping on past the end of the buffer.
        if (!SkipEntry(buffer)) break;
    }
    return true;
}

void IO_UpdateVirtualKeys() {
    using namespace virtual_buttons_detail;
    const int32_t c = g_Table != nullptr ? g_Count : 0;
    // Stays 0 when there is no new record, so whatever was hit in the last step is released below.
    uint32_t mask = 0;
    IOClickRecord& record = g_IOClickRecord;
    const bool fresh = (record.flags & 0x80000000u) != 0;
    if (c < 1) {
        // The record is used up even without buttons, so a stale click cannot hit one added later.
        if (fresh) record.flags = 0;
        g_PreviousMask = mask;
        return;
    }
    if (fresh) {
        float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        if (g_VirtualButtonHooks.windowToGui != nullptr) g_VirtualButtonHooks.windowToGui(m);
        const float x = static_cast<float>(record.x), y = static_cast<float>(record.y);
        // Column order puts the x scale in m[0] and the x shift in m[12]: with 0.5 and 10, window
        // x 300 becomes GUI x 160.
        const auto gx = static_cast<int32_t>(m[0] * x + m[4] * y + m[12]);
        const auto gy = static_cast<int32_t>(m[1] * x + m[5] * y + m[13]);
        // The mask has 32 bits, and shifting by 32 or more is undefined. Entries from 32 up can be
        // drawn but not hit.
        const int32_t hitLimit = c < kVirtualButtonMaskBits ? c : kVirtualButtonMaskBits;
        for (int32_t i = 0; i < hitLimit; ++i) {
            const VirtualButton& b = g_Table[i];
            if ((b.flags & kVirtualButtonInUse) == 0) continue;
            // The far edges are outside: left 10 and width 20 hit at 29 but not at 30. Overlapping
            // buttons are all hit, since the loop does not stop at the first.
            if (b.left <= gx && gx < b.right && b.top <= gy && gy < b.bottom) mask |= 1u << i;
        }
        // Marks the click as used. Unless View_UpdateEvents fills the record again, the next step
        // counts as a release.
        record.flags = 0;
    }
    // A previous mask of 0101 and a new one of 0110 give 0011: entry 0 is released, entry 1 is
    // pressed and entry 2 stays held.
    const uint32_t changed = g_PreviousMask ^ mask;
    IOState& s = g_IOState;
    const int32_t limit = c < kVirtualButtonMaskBits ? c : kVirtualButtonMaskBits;
    for (int32_t i = 0; i < limit; ++i) {
        const VirtualButton& b = g_Table[i];
        if ((b.flags & kVirtualButtonInUse) == 0) continue;
        const bool held = ((mask >> i) & 1u) != 0;
        const bool edge = ((changed >> i) & 1u) != 0;
        if (b.key != 0) {
            // Scripts can store any number as the key, so the low byte keeps the index within
            // 0..255: 321 acts as 65.
            const int32_t k = b.key & 0xFF;
            SetEdges(&s.keyPressed[k], &s.keyDown[k], &s.keyReleased[k], held, edge);
        } else if (b.button >= 1 && b.button <= kIOButtons) {
            const int32_t at = b.button - 1;
            SetEdges(&s.mousePressed[at], &s.mouseDown[at], &s.mouseReleased[at], held, edge);
        }
    }
    g_PreviousMask = mask;
}

int32_t IO_VirtualKeyRects(float* out, int32_t capacity, float guiW, float guiH, float windowW, float windowH,
                           float offsetX, float offsetY) {
    using namespace virtual_buttons_detail;
    if (g_Table == nullptr || guiW <= 0.0f || guiH <= 0.0f) return 0;
    // The offset is taken off both sides. A window 1280 wide with offset 160 and a GUI 480 wide
    // gives scale 2, so left 10 is drawn at 180.
    const float sx = (windowW - 2.0f * offsetX) / guiW;
    const float sy = (windowH - 2.0f * offsetY) / guiH;
    int32_t n = 0;
    for (int32_t i = 0; i < kVirtualButtonSlots && n < capacity; ++i) {
        const VirtualButton& b = g_Table[i];
        if ((b.flags & kVirtualButtonVisible) == 0) continue;
        // Writes four floats per visible entry, so `out` needs room for 4 * capacity of them.
        float* r = out + 4 * n++;
        r[0] = offsetX + static_cast<float>(b.left) * sx;
        r[1] = offsetY + static_cast<float>(b.top) * sy;
        r[2] = offsetX + static_cast<float>(b.right) * sx;
        r[3] = offsetY + static_cast<float>(b.bottom) * sy;
    }
    return n;
}
