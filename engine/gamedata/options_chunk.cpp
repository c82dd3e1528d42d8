// Reading the options chunk in both of its layouts.
#include "gamedata/options_chunk.h"

#include "script/value/variable_list.h"

#include <cstdlib>

#include "gamedata/command_line.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"

// Turns the options chunk into g_Options, whichever of its two layouts it uses. Option_Load looks
// at the sign of the first word, lets ReadOld or ReadNew fill the settings, and leaves the
// constant list, which has the same form in both, to ReadConstants. Some values also go straight
// to other places: the window colour to its hook, the missing-variable marker to the variable
// lists and the sleep margin to the runner settings. The general information has to be read first,
// because its version and newFormat steer some options.
OptionSettings g_Options;
void (*g_OptionSetWindowColour)(uint32_t colour) = nullptr;

namespace options_chunk_detail {

// Despite the names, these are byte offsets of the word that holds the constant count, not numbers
// of constants.
constexpr uint32_t kOldConstantCount = 140;
constexpr uint32_t kNewConstantCount = 60;

void ApplyWindowColour(uint32_t colour) {
    g_Options.windowColour = colour;
    if (g_OptionSetWindowColour) g_OptionSetWindowColour(colour);
}

void ReadOld(const ChunkView& v) {
    OptionSettings& o = g_Options;
    auto flag = [&v](uint32_t offset) { return v.U32(offset) != 0; };
    // Running in a window overrides the game's full-screen choice.
    o.fullScreen = flag(0) && !g_RunnerSettings.inAWindow;
    o.flag1 = flag(4);
    o.newAudioSystem = flag(8);
    o.flag3 = flag(12);
    o.showCursor = flag(16);
    o.value1 = v.U32(20);
    o.flag5 = flag(24);
    o.flag6 = flag(28);
    ApplyWindowColour(v.U32(32));
    o.setDisplayMode = flag(36);
    o.value2 = v.U32(40);
    o.value3 = v.U32(44);
    o.value4 = v.U32(48);
    o.flag8 = flag(52);
    o.value5 = v.U32(56);
    // Six consecutive words, from offset 60 to offset 80.
    for (uint32_t i = 0; i < 6; ++i) o.flags9To14[i] = flag(60 + 4 * i);
    o.value6 = v.U32(84);
    o.flag15 = flag(88);
    o.flag16 = flag(92);
    o.imageOffset = v.U32(104);
    o.flag17 = flag(108);
    // This one is kept as a whole number, not reduced to true or false, in both layouts.
    o.flag18 = v.U32(112);
    o.flag19 = flag(116);
    o.flag20 = flag(124);
    o.everyErrorFatal = flag(128);
    o.missingVariableMarker = flag(132);
    g_VariableListMissingMarker = o.missingVariableMarker;
    // Below version 5 the word is not looked at and flag23 keeps the value it had.
    if (g_GeneralInfo.version >= 5) o.flag23 = flag(136);
}

void ReadNew(const ChunkView& v) {
    OptionSettings& o = g_Options;
    uint64_t bits = v.U64(8);
    // Bit n of the 64-bit word at offset 8; for example, bits equal to 0x14 turn on showCursor
    // (bit 4) and newAudioSystem (bit 2).
    auto bit = [bits](int n) { return ((bits >> n) & 1) != 0; };
    o.fullScreen = bit(0) && !g_RunnerSettings.inAWindow;
    o.flag1 = bit(1);
    o.newAudioSystem = bit(2);
    o.flag3 = bit(3);
    o.showCursor = bit(4);
    o.flag5 = bit(5);
    o.flag6 = bit(6);
    o.setDisplayMode = bit(7);
    o.flag8 = bit(8);
    for (int i = 0; i < 6; ++i) o.flags9To14[i] = bit(9 + i);
    o.flag15 = bit(15);
    o.flag16 = bit(16);
    o.flag17 = bit(17);
    o.flag19 = bit(18);
    // Bit 19 is skipped, just as the old layout skips the word at offset 120 between flag19 and
    // flag20.
    o.flag20 = bit(20);
    o.everyErrorFatal = bit(21);
    o.missingVariableMarker = bit(22);
    g_VariableListMissingMarker = o.missingVariableMarker;
    if (g_GeneralInfo.version >= 5) o.flag23 = bit(23);
    o.flag24 = bit(24);
    o.flag25 = bit(25);
    // New-format games get this and the next option whatever their bits say. The old layout sets
    // neither.
    o.collisionTree = bit(26) || g_GeneralInfo.newFormat;
    o.compatibilityRounding = bit(27) || g_GeneralInfo.newFormat;
    o.value1 = v.U32(16);
    ApplyWindowColour(v.U32(20));
    o.value2 = v.U32(24);
    o.value3 = v.U32(28);
    o.value4 = v.U32(32);
    o.value5 = v.U32(36);
    o.value6 = v.U32(40);
    o.imageOffset = v.U32(52);
    o.flag18 = v.U32(56);
}

bool ReadConstants(const ChunkView& v, uint32_t countOffset) {
    uint32_t count = v.U32(countOffset);
    uint32_t first = countOffset + 4;
    // Each constant is two text offsets, name then value, 8 bytes in all. In the new layout with 3
    // constants the count is at 60 and the pairs fill 64 to 88. Passing this check also keeps 2 *
    // count below from wrapping.
    if (!v.Has(first, 8ull * count)) {
        GameData_Fail("the options chunk lists %u constants but holds only %u bytes", count, v.size);
        return false;
    }
    // Check every text before changing anything.
    std::vector<const char*> texts(2ull * count);
    for (uint32_t i = 0; i < 2 * count; ++i) {
        if (!GameData_TextAt(v.U32(first + 4 * i), texts[i])) {
            GameData_Fail("the options chunk's constant %u names a text outside the file", i / 2);
            return false;
        }
    }
    OptionSettings& o = g_Options;
    o.constants.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::string name = texts[2 * i] ? texts[2 * i] : "";
        std::string value = texts[2 * i + 1] ? texts[2 * i + 1] : "";
        // The two names starting with "@@" are settings for the runner and are not added to the
        // constant list.
        if (name == "@@SleepMargin") {
            g_RunnerSettings.sleepMargin = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
        } else if (name == "@@DrawColour") {
            // Base 0 lets the text choose its own notation: "0xFF" and "255" both give 255.
            o.drawColour = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 0));
            o.hasDrawColour = true;
        } else {
            // The version constants are parsed into numbers and also stay in the list. Text
            // without digits gives 0.
            if (name == "VersionMajor") o.versionMajor = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
            if (name == "VersionMinor") o.versionMinor = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
            o.constants.push_back({name, value});
        }
    }
    return true;
}

}  // namespace options_chunk_detail

void Option_SetDefaults() {
    // The audio choice is carried over the reset. The window colour goes back to its default
    // without calling its hook.
    bool newAudio = g_Options.newAudioSystem;
    g_Options = OptionSettings{};
    g_Options.newAudioSystem = newAudio;
    g_VariableListMissingMarker = false;
    g_RunnerSettings.showErrors = true;
}

bool Option_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using namespace options_chunk_detail;
    (void)base;
    ChunkView v{data, size};
    if (!v.Has(0, 4)) {
        GameData_Fail("the options chunk holds only %u bytes", size);
        return false;
    }
    // The old layout starts with the full-screen word, so a word with its top bit set, such as
    // 0xFFFFFFFF read as -1, marks the new one.
    if (v.I32(0) < 0) {
        // An unknown format number returns false without setting a game data error.
        if (!v.Has(4, 4) || v.U32(4) != 2) return false;
        if (!v.Has(0, kNewConstantCount + 4)) {
            GameData_Fail("the options chunk holds %u bytes, fewer than its layout needs (%u)", size,
                          kNewConstantCount + 4);
            return false;
        }
        ReadNew(v);
        // The settings are already applied at this point, so a bad constant list returns false but
        // leaves them in place.
        return ReadConstants(v, kNewConstantCount);
    }
    if (!v.Has(0, kOldConstantCount + 4)) {
        GameData_Fail("the options chunk holds %u bytes, fewer than its layout needs (%u)", size,
                      kOldConstantCount + 4);
        return false;
    }
    ReadOld(v);
    return ReadConstants(v, kOldConstantCount);
}
