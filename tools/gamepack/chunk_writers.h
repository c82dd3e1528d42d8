// Writers of the chunks that the runner core reads: the inverse of each
// reader, in the same byte layout. The general information and options writers
// take the runner's own records, so a round trip compares like with like.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamepack/writer.h"
#include "gamedata/general_info.h"
#include "gamedata/options_chunk.h"

namespace gamepack {

// GEN8 (or "GEN7"/"GENL") in the layout of `info.version`: the fields that
// version has, the room order behind them and, from version 14 in new-format
// data (version number 1 above 1), the 40 skipped bytes and the game block.
void WriteGeneral(GameFileWriter& w, const GeneralInfo& info, const std::string& tag = "GEN8");

enum class OptionsLayout { Old, New };

struct OptionsSource {
    OptionSettings options;              // flags, values, constants, draw colour
    OptionsLayout layout = OptionsLayout::New;
    std::optional<int32_t> sleepMargin;  // written as "@@SleepMargin"
};

// OPTN in either layout. The "@@SleepMargin" and "@@DrawColour" settings are
// written first, then `options.constants` in order.
void WriteOptions(GameFileWriter& w, const OptionsSource& source);

struct LanguageSource {
    struct Language {
        std::string name;
        std::string region;
        std::vector<std::optional<std::string>> texts;   // one per key; none: offset 0
    };
    std::vector<std::string> keys;
    std::vector<Language> languages;
};

// LANG: a language with fewer texts than keys gets "none" for the rest.
void WriteLanguages(GameFileWriter& w, const LanguageSource& source);

// A texture-page entry as far as the runner core reads it: ten u16 fields
// (placement on the sheet) and the sheet index at byte 20.
struct TexturePageEntry {
    uint16_t fields[10] = {};
    int16_t sheet = 0;
};

struct TextureSheet {
    uint32_t flags = 0;
    uint32_t optionWord = 0;   // written in new-format data only
    Bytes image;               // empty: no image (offset 0)
};

// Answers the chunk, so that other chunks can point at its entries (entry i
// lies at body position 4 + 4 * count + 22 * i).
ChunkBuilder& WriteTexturePages(GameFileWriter& w, const std::vector<TexturePageEntry>& entries);
void WriteTextureSheets(GameFileWriter& w, const std::vector<TextureSheet>& sheets, bool newFormat);

// GLOB: the code indices of the global initialisation.
void WriteGlobalInit(GameFileWriter& w, const std::vector<uint32_t>& codeIndices);

}  // namespace gamepack
