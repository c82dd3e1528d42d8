// The high-score table, its file form and its drawing.
#include "platform/highscore.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"

// Holds the ten-entry score table in one global state, ranks new scores into it, turns it into a
// small binary image and back, and draws it through replaceable hooks. Highscore_Add raises the
// changed flag and Highscore_Save writes only while it is up, so a session without a new entry
// leaves the file alone. Highscore_Load reads the file and hands its bytes to Highscore_Decode,
// which checks each length before it replaces an entry.
HighscoreState g_Highscore;

namespace highscore_detail {

constexpr char kFileName[] = "hiscore.dat";
constexpr uint8_t kPad = 0xF0;

// Null becomes an empty string. For a longer name s[n] is the first byte cut off: if it continues
// a character, the cut moves back to that character's lead byte. A two-byte character at bytes 255
// and 256 is dropped whole, leaving 255 bytes.
std::string Capped(const char* name) {
    std::string s = name != nullptr ? name : "";
    if (s.size() <= static_cast<size_t>(kHighscoreNameLimit)) return s;
    size_t n = kHighscoreNameLimit;
    // Back up over continuation bytes so no character is split.
    while (n > 0 && (static_cast<uint8_t>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void NoDraw(float, float, const char*) {}
float NoWidth(const char*) { return 0.0f; }

}  // namespace highscore_detail

// The do-nothing defaults let Highscore_Draw call both hooks without a null test before a text
// layer sets them.
HighscoreDrawHooks g_HighscoreDrawHooks = {highscore_detail::NoDraw, highscore_detail::NoWidth};

void Highscore_Clear() {
    for (HighscoreEntry& e : g_Highscore.entries) {
        // The placeholder counts as a real name, so Highscore_Encode stores its text rather than a
        // zero length.
        e.hasName = true;
        e.name = g_Highscore.placeholder;
        e.score = 0;
    }
}

// Equal scores keep their order of arrival: adding 30 to 50, 30, 30, 0 stops at index 3, behind
// both older 30s. In a freshly cleared table a score of 0 or less finds no lower entry and is
// dropped.
void Highscore_Add(const char* name, int32_t score) {
    int32_t at = 0;
    while (at < kHighscoreEntries && g_Highscore.entries[at].score >= score) ++at;
    if (at == kHighscoreEntries) return;
    // Shifts from the bottom up, so each entry is copied before it is overwritten.
    for (int32_t i = kHighscoreEntries - 1; i > at; --i) g_Highscore.entries[i] = g_Highscore.entries[i - 1];
    g_Highscore.entries[at].hasName = name != nullptr;
    g_Highscore.entries[at].name = highscore_detail::Capped(name);
    g_Highscore.entries[at].score = score;
    g_Highscore.changed = true;
}

int32_t Highscore_Value(int32_t position) {
    if (position < 1 || position > kHighscoreEntries) return 0;
    return g_Highscore.entries[position - 1].score;
}

std::string Highscore_Name(int32_t position) {
    if (position < 1 || position > kHighscoreEntries) return std::string();
    return g_Highscore.entries[position - 1].name;
}

std::vector<uint8_t> Highscore_Encode() {
    using namespace highscore_detail;
    std::vector<uint8_t> out = {'H', 'I', 'S', 'C'};
    // Room for the total size, filled in at the end when it is known.
    PutU32(out, 0);
    for (const HighscoreEntry& e : g_Highscore.entries) {
        const std::string name = e.hasName ? Capped(e.name.c_str()) : std::string();
        // Each entry is a length, the name, padding to four bytes and the score. The header takes
        // 8 bytes and every entry a multiple of four, so padding the whole image also pads the
        // name: "Bob" takes 4 + 3 + 1 + 4 = 12 bytes.
        PutU32(out, static_cast<uint32_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        while (out.size() % 4 != 0) out.push_back(kPad);
        PutU32(out, static_cast<uint32_t>(e.score));
    }
    const uint32_t size = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return out;
}

bool Highscore_Decode(const uint8_t* data, size_t size) {
    using highscore_detail::GetU32;
    // The recorded size may be smaller than the data but not larger, so a file cut short is
    // refused here before any entry changes.
    if (data == nullptr || size < 8 || std::memcmp(data, "HISC", 4) != 0 || GetU32(data + 4) > size) return false;
    size_t at = 8;
    for (HighscoreEntry& e : g_Highscore.entries) {
        // at never passes size, so the unsigned subtraction cannot wrap; the later check for name
        // and score relies on this one having left at least 4 bytes.
        if (size - at < 4) break;
        const uint32_t n = GetU32(data + at);
        if (n > static_cast<uint32_t>(kHighscoreNameLimit)) break;
        const size_t padded = (static_cast<size_t>(n) + 3) / 4 * 4;
        if (size - at - 4 < padded + 4) break;
        // A zero length means no name, so a named entry with empty text also reads back as
        // unnamed.
        e.hasName = n != 0;
        e.name.assign(reinterpret_cast<const char*>(data + at + 4), n);
        at += 4 + padded;
        e.score = static_cast<int32_t>(GetU32(data + at));
        at += 4;
    }
    return true;
}

void Highscore_Load() {
    const std::string path = LoadSave_GetSavePath(highscore_detail::kFileName);
    g_Highscore.changed = false;
    if (path.empty()) return;
    FileWriter_WaitFor(path.c_str());
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return;
    std::vector<uint8_t> data;
    uint8_t chunk[4096];
    size_t n = 0;
    // The largest valid file is 8 + 10 * (8 + 256) bytes; read no further.
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && data.size() < 8192) data.insert(data.end(), chunk, chunk + n);
    std::fclose(f);
    Highscore_Decode(data.data(), data.size());
}

void Highscore_Save() {
    if (!g_Highscore.changed) return;
    g_Highscore.changed = false;
    const std::string path = LoadSave_GetSavePath(highscore_detail::kFileName);
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::vector<uint8_t> image = Highscore_Encode();
    File_WriteWholeAtomic(path.c_str(), image.data(), image.size());
}

void Highscore_Draw(float x1, float y1, float x2, float y2) {
    // The height is cut to a whole number before the division, and the division drops the rest: a
    // height of 205 gives rows 20 apart.
    const int32_t line = static_cast<int32_t>(y2 - y1) / 10;
    float y = y1;
    char score[16];
    for (const HighscoreEntry& e : g_Highscore.entries) {
        g_HighscoreDrawHooks.drawText(x1, y, e.name.c_str());
        std::snprintf(score, sizeof score, "%d", e.score);
        g_HighscoreDrawHooks.drawText(x2 - g_HighscoreDrawHooks.textWidth(score), y, score);
        y += static_cast<float>(line);
    }
}
