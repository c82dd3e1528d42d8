// The high-score table: ten entries, best first, kept in "hiscore.dat" in the
// save area. Read when a game starts, written when it ends if a score was
// added. The high-score window is not shown on this platform; its settings
// are kept.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kHighscoreEntries = 10;
// Longest name stored, in bytes: longer names are cut (at a UTF-8 character
// boundary) so that every saved file reads back whole.
constexpr int32_t kHighscoreNameLimit = 256;

struct HighscoreEntry {
    bool hasName = false;
    std::string name;
    int32_t score = 0;
};

struct HighscoreState {
    HighscoreEntry entries[kHighscoreEntries];
    bool changed = false;
    std::string caption = "Top Ten Players";
    std::string placeholder = "<nobody>";
    std::string closeHint = "press <Escape> to close";
    std::string fontName = "Times New Roman";
    // Window settings, kept for a window this platform does not show.
    int32_t background = -1;
    bool border = true;
    int32_t backColour = 0, newColour = 0, otherColour = 0;
    int32_t fontSize = 0;
};
extern HighscoreState g_Highscore;

// Every entry: the placeholder name, score 0. The changed flag stays.
void Highscore_Clear();
// Inserts before the first entry whose score is strictly lower; the tenth
// falls out. Nothing when no entry is lower. Sets the changed flag.
void Highscore_Add(const char* name, int32_t score);
// Position 1..10; outside that range: 0 and an empty name.
int32_t Highscore_Value(int32_t position);
std::string Highscore_Name(int32_t position);

// The file image of the table (little-endian "HISC" layout).
std::vector<uint8_t> Highscore_Encode();
// Reads an image into the table: entries are replaced in order until one is
// malformed; an image that is not a table changes nothing. Answers whether
// the header was accepted.
bool Highscore_Decode(const uint8_t* data, size_t size);

// "hiscore.dat" at the save path: read (the changed flag is cleared either
// way) and, when changed, written whole and atomically.
void Highscore_Load();
void Highscore_Save();

// Drawing the table goes through these (the text layer sits above the
// platform); the defaults draw nothing and measure 0.
struct HighscoreDrawHooks {
    void (*drawText)(float x, float y, const char* text);
    float (*textWidth)(const char* text);
};
extern HighscoreDrawHooks g_HighscoreDrawHooks;
// draw_highscore: names left at x1, scores ending at x2, ten lines in y1..y2.
void Highscore_Draw(float x1, float y1, float x2, float y2);
