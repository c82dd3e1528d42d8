// The options chunk (OPTN): the game-wide settings its author chose and its
// list of named constants. Two layouts: one u32 word per option (old) or a
// 64-bit flags word plus u32 fields (new, first word negative).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct OptionConstant {
    std::string name;
    std::string value;
};

struct OptionSettings {
    bool fullScreen = false;
    bool flag1 = false;
    bool newAudioSystem = true;       // left as the audio layer set it by the defaults
    bool flag3 = false;
    bool showCursor = true;
    uint32_t value1 = 100;
    bool flag5 = false;
    bool flag6 = false;
    uint32_t windowColour = 0xFFFFFF;
    bool setDisplayMode = false;
    uint32_t value2 = 0, value3 = 0, value4 = 0;
    bool flag8 = false;
    uint32_t value5 = 0;
    bool flags9To14[6] = {true, true, true, true, true, true};
    uint32_t value6 = 0;
    bool flag15 = false;
    bool flag24 = false, flag25 = false;
    bool collisionTree = false;
    bool compatibilityRounding = false;
    bool flag16 = true;
    uint32_t imageOffset = 0;         // text offset into the game data, 0 none
    bool flag17 = false;
    uint32_t flag18 = 255;
    bool flag19 = true;
    bool flag20 = false;
    bool everyErrorFatal = false;
    bool missingVariableMarker = false;
    bool flag23 = false;
    bool hasDrawColour = false;
    uint32_t drawColour = 0;          // "@@DrawColour"
    int32_t versionMajor = 0;         // "VersionMajor" constant
    int32_t versionMinor = 0;         // "VersionMinor" constant
    std::vector<OptionConstant> constants;  // every other constant, in order
};

extern OptionSettings g_Options;

// Called with the window colour as soon as the chunk is read (the graphics
// layer makes it opaque and uses it).
extern void (*g_OptionSetWindowColour)(uint32_t colour);

// Every option to its default, the constants emptied, errors shown again.
void Option_SetDefaults();

// Reads the chunk. False for a new-format chunk whose format number is not 2
// (nothing after the first two words is read then) and for a chunk too short
// for its layout or naming texts outside the file (with the game data error).
bool Option_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
