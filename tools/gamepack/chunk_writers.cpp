// Chunk writers for the header, options, language, texture and global chunks.
#include "gamepack/chunk_writers.h"

#include <cstdio>

namespace gamepack {

namespace {

void TextOrNone(ChunkBuilder& c, const std::string& text) {
    if (text.empty())
        c.NoText();
    else
        c.Text(text);
}

}  // namespace

void WriteGeneral(GameFileWriter& w, const GeneralInfo& g, const std::string& tag) {
    ChunkBuilder& c = w.AddChunk(tag);
    const uint32_t version = g.version;
    c.U8(g.debugByte);
    c.U8(g.version);
    c.U16(0);
    c.U32(0);
    TextOrNone(c, g.fileName);
    c.U32(g.lastInstanceId);
    c.U32(g.lastTileId);
    c.U32(g.gameId);
    c.Raw(g.guid, 16);
    TextOrNone(c, g.gameName);
    if (version >= 8) {
        for (uint32_t v : g.versionNumbers) c.U32(v);
        c.U32(g.windowWidth);
        c.U32(g.windowHeight);
        c.U32(g.infoFlags);
        c.U32(g.kept72);
        c.Raw(g.identifier, 16);
        c.U64(g.timeStamp);
        if (version >= 10) TextOrNone(c, g.displayName);
        if (version >= 11) c.U64(g.kept104);
        if (version >= 12) c.U64(g.featureMask);
        if (version >= 13) c.U32(g.steamAppId);
        if (version >= 14) c.U32(g.debuggerPort);
    }
    c.U32(static_cast<uint32_t>(g.roomOrder.size()));
    for (uint32_t room : g.roomOrder) c.U32(room);
    if (version >= 14 && static_cast<int32_t>(g.versionNumbers[0]) > 1) {
        c.Zeros(40);
        c.F32(g.gameSpeed);
        c.U32(g.sendUsageReport ? 1 : 0);
        c.Raw(g.usageIdentifier, 16);
    }
}

void WriteOptions(GameFileWriter& w, const OptionsSource& source) {
    ChunkBuilder& c = w.AddChunk("OPTN");
    const OptionSettings& o = source.options;
    if (source.layout == OptionsLayout::Old) {
        auto flag = [&c](bool b) { c.U32(b ? 1 : 0); };
        flag(o.fullScreen);
        flag(o.flag1);
        flag(o.newAudioSystem);
        flag(o.flag3);
        flag(o.showCursor);
        c.U32(o.value1);
        flag(o.flag5);
        flag(o.flag6);
        c.U32(o.windowColour);
        flag(o.setDisplayMode);
        c.U32(o.value2);
        c.U32(o.value3);
        c.U32(o.value4);
        flag(o.flag8);
        c.U32(o.value5);
        for (bool b : o.flags9To14) flag(b);
        c.U32(o.value6);
        flag(o.flag15);
        flag(o.flag16);
        c.Zeros(8);
        c.U32(o.imageOffset);
        flag(o.flag17);
        c.U32(o.flag18);
        flag(o.flag19);
        c.Zeros(4);
        flag(o.flag20);
        flag(o.everyErrorFatal);
        flag(o.missingVariableMarker);
        flag(o.flag23);
    } else {
        uint64_t bits = 0;
        auto set = [&bits](int bit, bool on) {
            if (on) bits |= 1ull << bit;
        };
        set(0, o.fullScreen);
        set(1, o.flag1);
        set(2, o.newAudioSystem);
        set(3, o.flag3);
        set(4, o.showCursor);
        set(5, o.flag5);
        set(6, o.flag6);
        set(7, o.setDisplayMode);
        set(8, o.flag8);
        for (int i = 0; i < 6; ++i) set(9 + i, o.flags9To14[i]);
        set(15, o.flag15);
        set(16, o.flag16);
        set(17, o.flag17);
        set(18, o.flag19);
        set(20, o.flag20);
        set(21, o.everyErrorFatal);
        set(22, o.missingVariableMarker);
        set(23, o.flag23);
        set(24, o.flag24);
        set(25, o.flag25);
        set(26, o.collisionTree);
        set(27, o.compatibilityRounding);
        c.I32(-1);
        c.U32(2);
        c.U64(bits);
        c.U32(o.value1);
        c.U32(o.windowColour);
        c.U32(o.value2);
        c.U32(o.value3);
        c.U32(o.value4);
        c.U32(o.value5);
        c.U32(o.value6);
        c.Zeros(8);
        c.U32(o.imageOffset);
        c.U32(o.flag18);
    }
    std::vector<OptionConstant> all;
    if (source.sleepMargin) all.push_back({"@@SleepMargin", std::to_string(*source.sleepMargin)});
    if (o.hasDrawColour) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", o.drawColour);
        all.push_back({"@@DrawColour", hex});
    }
    all.insert(all.end(), o.constants.begin(), o.constants.end());
    c.U32(static_cast<uint32_t>(all.size()));
    for (const OptionConstant& k : all) {
        c.Text(k.name);
        c.Text(k.value);
    }
}

void WriteLanguages(GameFileWriter& w, const LanguageSource& s) {
    ChunkBuilder& c = w.AddChunk("LANG");
    c.U32(1);
    c.I32(static_cast<int32_t>(s.languages.size()));
    c.I32(static_cast<int32_t>(s.keys.size()));
    for (const std::string& key : s.keys) c.Text(key);
    for (const auto& lang : s.languages) {
        c.Text(lang.name);
        c.Text(lang.region);
        for (size_t k = 0; k < s.keys.size(); ++k) {
            if (k < lang.texts.size() && lang.texts[k])
                c.Text(*lang.texts[k]);
            else
                c.NoText();
        }
    }
}

ChunkBuilder& WriteTexturePages(GameFileWriter& w, const std::vector<TexturePageEntry>& entries) {
    ChunkBuilder& c = w.AddChunk("TPAG");
    const uint32_t count = static_cast<uint32_t>(entries.size());
    c.U32(count);
    for (uint32_t i = 0; i < count; ++i) c.LocalOffset(4 + 4 * count + 22 * i);
    for (const TexturePageEntry& e : entries) {
        for (uint16_t f : e.fields) c.U16(f);
        c.I16(e.sheet);
    }
    return c;
}

void WriteTextureSheets(GameFileWriter& w, const std::vector<TextureSheet>& sheets, bool newFormat) {
    ChunkBuilder& c = w.AddChunk("TXTR");
    const uint32_t count = static_cast<uint32_t>(sheets.size());
    const uint32_t recordSize = newFormat ? 12 : 8;
    const uint32_t records = 4 + 4 * count;
    c.U32(count);
    for (uint32_t i = 0; i < count; ++i) c.LocalOffset(records + recordSize * i);
    uint32_t image = records + recordSize * count;
    for (const TextureSheet& s : sheets) {
        c.U32(s.flags);
        if (newFormat) c.U32(s.optionWord);
        if (s.image.empty()) {
            c.U32(0);
        } else {
            c.LocalOffset(image);
            image += static_cast<uint32_t>(s.image.size());
        }
    }
    for (const TextureSheet& s : sheets) c.Raw(s.image.data(), s.image.size());
}

void WriteGlobalInit(GameFileWriter& w, const std::vector<uint32_t>& codeIndices) {
    ChunkBuilder& c = w.AddChunk("GLOB");
    c.U32(static_cast<uint32_t>(codeIndices.size()));
    for (uint32_t i : codeIndices) c.U32(i);
}

}  // namespace gamepack
