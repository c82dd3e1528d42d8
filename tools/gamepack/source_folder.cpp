// The source folder: general.json (required), options.json, languages.json and
// pack.json (all optional), turned into chunks.
#include "gamepack/source_folder.h"

#include <json-c/json.h>

#include <filesystem>
#include <memory>

#include "gamepack/chunk_writers.h"
#include "gamepack/json_fields.h"
#include "gamepack/chunk_writers_objects.h"
#include "gamepack/code_names.h"
#include "gamepack/source_code.h"
#include "gamepack/source_backgrounds.h"
#include "gamepack/source_fonts.h"
#include "gamepack/source_objects.h"
#include "gamepack/source_paths.h"
#include "gamepack/source_room_text.h"
#include "gamepack/source_rooms.h"
#include "gamepack/source_shaders.h"
#include "gamepack/source_sounds.h"
#include "gamepack/source_sprites.h"

namespace gamepack {

namespace {

namespace fs = std::filesystem;

// Turns a folder of JSON documents and the media they name into the chunks of a game data file.
// BuildFromFolder reads the general settings first, since their format version decides how code is
// read, then the other documents that exist, and only then adds chunks to the writer. Later steps
// build on earlier ones: code names collect across documents, rooms advance the id counters, and
// fonts, sprites and backgrounds share one list of frames. Readers report problems by throwing,
// which BuildFromFolder turns into false and a message for PackFolder.
JsonPlace RootOf(const JsonDocument& doc) { return JsonPlace{&doc, "", doc.Root()}; }

// Fills 16 bytes from 32 hexadecimal digits in the order written, so text starting "0A1B" gives
// 0x0A and then 0x1B. When the field is absent the array is left as the caller had it.
void ReadFixedBytes(const JsonPlace& p, const std::string& key, uint8_t (&out)[16]) {
    std::string hex = p.String(key, "");
    if (hex.empty()) return;
    bool ok = hex.size() == 32;
    // Checking each digit first means stoul below sees only valid pairs; on its own it would
    // accept a pair such as "1x" and read just the 1.
    for (size_t i = 0; ok && i < hex.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(hex[i])) != 0;
    if (!ok) p.Fail(key, "expected 32 hexadecimal digits");
    for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
}

// The returned pointers are borrowed from the document's tree and are valid only while it lives.
// Null items stay in the list as null pointers, so positions match the file.
std::vector<json_object*> ArrayOf(const JsonPlace& p, const std::string& key) {
    std::vector<json_object*> items;
    json_object* v = p.Get(key);
    if (v == nullptr) return items;
    if (!json_object_is_type(v, json_type_array)) p.Fail(key, "expected a list [ ... ]");
    for (size_t i = 0; i < json_object_array_length(v); ++i) items.push_back(json_object_array_get_idx(v, i));
    return items;
}

// Item i of a list as a u32, failing with the list's field name.
uint32_t ListU32(const JsonPlace& p, const std::string& key, size_t i, json_object* item, const char* what) {
    // The type is tested before the value because json-c would also convert texts and fractions to
    // integers.
    if (!json_object_is_type(item, json_type_int) || json_object_get_int64(item) < 0 ||
        json_object_get_int64(item) > 0xFFFFFFFFll)
        p.Fail(key, "item " + std::to_string(i) + " must be " + what);
    return static_cast<uint32_t>(json_object_get_int64(item));
}

// Fills the header settings, with a default for each field except the name. "format_version" and
// "version" are different things: the first is a single number that also selects the code format,
// the second is a list of four numbers whose first one decides whether layer-era data is written.
GeneralInfo ReadGeneral(const JsonDocument& doc) {
    static const char* const kKeys[] = {"name", "file_name", "display_name", "format_version", "game_id", "guid",
                                        "version", "window", "flags", "last_instance_id", "last_tile_id",
                                        "room_order", "game_speed", "usage_report", "usage_id", "steam_app_id",
                                        "debugger_port", "profiler", "feature_mask", nullptr};
    static const char* const kWindowKeys[] = {"width", "height", nullptr};
    static const char* const kFlagKeys[] = {"fullscreen", "no_external_calls", "script_objects", "show_splash",
                                            "other_bits", nullptr};
    JsonPlace root = RootOf(doc);
    root.CheckKeys(kKeys);
    GeneralInfo g;
    g.gameName = root.String("name", "");
    if (g.gameName.empty()) root.Fail("name", "the game needs a name");
    // Both other names fall back to the game's name, which is why that one is read and checked
    // first.
    g.fileName = root.String("file_name", g.gameName);
    g.displayName = root.String("display_name", g.gameName);
    uint32_t version = root.U32("format_version", 14);
    // The field is stored in one byte, so a larger number is refused before the cast; 256 would
    // otherwise become 0.
    if (version > 255) root.Fail("format_version", "expected a number from 0 to 255");
    g.version = static_cast<uint8_t>(version);
    g.gameId = root.U32("game_id", 0);
    ReadFixedBytes(root, "guid", g.guid);
    ReadFixedBytes(root, "usage_id", g.usageIdentifier);
    // Four version numbers as the file stores them; the first above 1 marks
    // new-format data.
    std::vector<json_object*> numbers = ArrayOf(root, "version");
    // Leaving the list out selects new-format data. An empty list does the same, as ArrayOf
    // returns no items for either.
    if (numbers.empty()) {
        g.versionNumbers[0] = 2;
    } else {
        if (numbers.size() != 4) root.Fail("version", "expected four numbers, such as [2, 0, 0, 0]");
        for (size_t i = 0; i < 4; ++i)
            g.versionNumbers[i] = ListU32(root, "version", i, numbers[i], "a whole number, 0 or more");
    }
    JsonPlace window = root.Object("window");
    // This also works when "window" is missing: the place then holds no object, nothing is
    // checked, and the size becomes 800 by 480.
    window.CheckKeys(kWindowKeys);
    g.windowWidth = window.U32("width", 800);
    g.windowHeight = window.U32("height", 480);
    JsonPlace flags = root.Object("flags");
    flags.CheckKeys(kFlagKeys);
    // The raw bits are the starting point, so they have to be read before the named flags are
    // applied on top of them.
    g.infoFlags = flags.U32("other_bits", 2);
    // A named flag wins over the raw bits when it is present; otherwise its bit keeps the state
    // "other_bits" gave it. If the full-screen bit is set there, "fullscreen": false clears it,
    // and leaving the field out keeps it set.
    auto bit = [&](const char* key, uint32_t mask) {
        if (flags.Bool(key, (g.infoFlags & mask) != 0))
            g.infoFlags |= mask;
        else
            g.infoFlags &= ~mask;
    };
    bit("fullscreen", kInfoFlagFullScreen);
    bit("no_external_calls", kInfoFlagNoExternalCalls);
    bit("script_objects", kInfoFlagScriptObjects);
    bit("show_splash", kInfoFlagShowSplash);
    // Both counters are starting values. BuildFromFolder numbers new instances from one past the
    // first of them and raises both when rooms use higher ids.
    g.lastInstanceId = root.U32("last_instance_id", 100000);
    g.lastTileId = root.U32("last_tile_id", 10000000);
    std::vector<json_object*> rooms = ArrayOf(root, "room_order");
    for (size_t i = 0; i < rooms.size(); ++i)
        g.roomOrder.push_back(ListU32(root, "room_order", i, rooms[i], "a room index (a whole number, 0 or more)"));
    g.gameSpeed = static_cast<float>(root.Number("game_speed", 60.0));
    g.sendUsageReport = root.Bool("usage_report", false);
    g.steamAppId = root.U32("steam_app_id", 0);
    g.debuggerPort = root.U32("debugger_port", 6502);
    // The stored byte is the reverse of the field: turning the profiler on stores 0, and the
    // default stores 1.
    g.debugByte = root.Bool("profiler", false) ? 0 : 1;
    // With no field given each of the 64 bits is on. A mask using the top bit must be written as
    // text, because U64 takes plain numbers only up to INT64_MAX.
    g.featureMask = root.U64("feature_mask", ~0ull);
    return g;
}

// Reads the options, where the chosen layout limits which fields are allowed. The layout is
// settled first because the old one refuses "collision_tree" and "compatibility_rounding" by their
// presence, so even a value of false is an error there.
OptionsSource ReadOptions(const JsonDocument& doc) {
    static const char* const kKeys[] = {"layout", "fullscreen", "show_cursor", "window_colour", "new_audio",
                                        "set_display_mode", "collision_tree", "compatibility_rounding",
                                        "every_error_fatal", "missing_variable_marker", "sleep_margin",
                                        "draw_colour", "constants", nullptr};
    JsonPlace root = RootOf(doc);
    root.CheckKeys(kKeys);
    OptionsSource s;
    std::string layout = root.String("layout", "new");
    if (layout == "old")
        s.layout = OptionsLayout::Old;
    else if (layout != "new")
        root.Fail("layout", "expected \"new\" or \"old\"");
    OptionSettings& o = s.options;
    o.fullScreen = root.Bool("fullscreen", false);
    o.showCursor = root.Bool("show_cursor", true);
    o.windowColour = root.Colour("window_colour", 0xFFFFFF);
    o.newAudioSystem = root.Bool("new_audio", true);
    o.setDisplayMode = root.Bool("set_display_mode", false);
    o.collisionTree = root.Bool("collision_tree", false);
    o.compatibilityRounding = root.Bool("compatibility_rounding", false);
    // The old layout has a word for neither: a runner would never see them.
    for (const char* key : {"collision_tree", "compatibility_rounding"})
        if (s.layout == OptionsLayout::Old && root.Get(key))
            root.Fail(key, "the old layout cannot carry it; use \"layout\": \"new\"");
    o.everyErrorFatal = root.Bool("every_error_fatal", false);
    o.missingVariableMarker = root.Bool("missing_variable_marker", false);
    // Set only when the field is present, so the writer can tell a margin that was given from one
    // that was not.
    if (root.Get("sleep_margin")) s.sleepMargin = root.I32("sleep_margin", 10);
    if (root.Get("draw_colour")) {
        // Black is a valid draw colour and is stored as 0, so a separate flag records whether a
        // colour was given.
        o.hasDrawColour = true;
        o.drawColour = root.Colour("draw_colour", 0);
    }
    JsonPlace constants = root.Object("constants");
    if (constants.obj) {
        json_object_object_foreach(constants.obj, key, val) {
            (void)val;
            std::string name = key;
            // Names starting with "@@" are kept for settings that have fields of their own, so a
            // constant cannot clash with them.
            if (name.rfind("@@", 0) == 0) constants.Fail(name, "settings are written as sleep_margin and draw_colour");
            // The value must be a JSON text: a constant of 5 is written "5", and a bare number
            // fails. Constants are stored in the order the document lists them.
            o.constants.push_back({name, constants.String(name, "")});
        }
    }
    return s;
}

// Reads the text keys first and then each language. Translations are stored by key position, so
// the key list must be complete before the first language is read.
LanguageSource ReadLanguages(const JsonDocument& doc) {
    static const char* const kKeys[] = {"keys", "languages", nullptr};
    static const char* const kLangKeys[] = {"name", "region", "texts", nullptr};
    JsonPlace root = RootOf(doc);
    root.CheckKeys(kKeys);
    LanguageSource s;
    std::vector<json_object*> keys = ArrayOf(root, "keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!json_object_is_type(keys[i], json_type_string))
            root.Fail("keys", "item " + std::to_string(i) + " must be a text");
        s.keys.push_back(json_object_get_string(keys[i]));
    }
    std::vector<json_object*> langs = ArrayOf(root, "languages");
    for (size_t i = 0; i < langs.size(); ++i) {
        std::string field = "languages[" + std::to_string(i) + "]";
        if (!json_object_is_type(langs[i], json_type_object)) root.Fail(field, "expected an object { ... }");
        JsonPlace lang{&doc, field, langs[i]};
        lang.CheckKeys(kLangKeys);
        LanguageSource::Language out;
        out.name = lang.String("name", "");
        if (out.name.empty()) lang.Fail("name", "each language needs a name");
        out.region = lang.String("region", "");
        // One slot per key keeps the texts lined up with the keys, and a key without a translation
        // stays empty. With keys "start" and "quit", a language giving only "quit" fills slot 1
        // and leaves slot 0 empty.
        out.texts.resize(s.keys.size());
        JsonPlace texts = lang.Object("texts");
        if (texts.obj) {
            json_object_object_foreach(texts.obj, key, val) {
                (void)val;
                size_t k = 0;
                while (k < s.keys.size() && s.keys[k] != key) ++k;
                // Reaching the end of the keys means the name is unknown. Stopping here also keeps
                // the store below within the array.
                if (k == s.keys.size()) texts.Fail(key, "not one of \"keys\"");
                out.texts[k] = texts.String(key, "");
            }
        }
        s.languages.push_back(std::move(out));
    }
    return s;
}

// Returns the tags as listed, in the same order. The result replaces the default order entirely,
// so a document without "chunks" gives an empty list and no chunks are written.
std::vector<std::string> ReadChunkOrder(const JsonDocument& doc) {
    static const char* const kKeys[] = {"chunks", nullptr};
    JsonPlace root = RootOf(doc);
    root.CheckKeys(kKeys);
    std::vector<std::string> order;
    std::vector<json_object*> items = ArrayOf(root, "chunks");
    for (size_t i = 0; i < items.size(); ++i) {
        std::string tag = json_object_is_type(items[i], json_type_string) ? json_object_get_string(items[i]) : "";
        if (!IsValidTag(tag)) root.Fail("chunks", "item " + std::to_string(i) + " must be a four-letter chunk tag");
        order.push_back(tag);
    }
    return order;
}

}  // namespace

// Reads all the sources before it adds the first chunk, because some chunks hold values that later
// documents change: the header carries the id counters raised by the rooms, and the code chunks
// include names first met in other documents.
bool BuildFromFolder(const std::string& sourceDir, GameFileWriter& writer, std::string& error) {
    try {
        fs::path dir(sourceDir);
        std::error_code ec;
        // The error_code form makes a path that cannot be examined count as not being a folder,
        // instead of throwing a filesystem error.
        if (!fs::is_directory(dir, ec)) throw SourceError(sourceDir + ": not a folder");
        auto file = [&dir](const char* name) { return (dir / name).string(); };
        auto exists = [&](const char* name) { return fs::is_regular_file(dir / name, ec); };

        if (!exists("general.json")) throw SourceError(file("general.json") + ": missing (every game needs one)");
        // The full path is also used as the display name, so messages show which folder's document
        // is at fault.
        JsonDocument generalDoc(file("general.json"), file("general.json"));
        GeneralInfo general = ReadGeneral(generalDoc);

        // Options are written even without their document; the structure's own defaults are used
        // then.
        OptionsSource options;
        if (exists("options.json")) {
            JsonDocument doc(file("options.json"), file("options.json"));
            options = ReadOptions(doc);
        }
        bool haveLanguages = exists("languages.json");
        LanguageSource languages;
        if (haveLanguages) {
            JsonDocument doc(file("languages.json"), file("languages.json"));
            languages = ReadLanguages(doc);
        }
        bool haveCode = exists("code.json");
        CodeFolderSource code;
        if (haveCode) {
            JsonDocument doc(file("code.json"), file("code.json"));
            // Data above format version 14 uses the new code format, so the general settings must
            // be known by this point.
            code = ReadCodeSource(doc, general.version > 14);
        }
        // Object kinds, scripts, timelines and extensions (each optional).
        std::vector<std::optional<ObjectSource>> objects;
        std::vector<std::optional<ScriptSource>> scripts;
        std::vector<std::optional<TimelineSource>> timelines;
        std::vector<std::optional<ExtensionPackageSource>> extensions;
        const bool haveObjects = exists("objects.json"), haveScripts = exists("scripts.json"),
                   haveTimelines = exists("timelines.json"), haveExtensions = exists("extensions.json");
        // Code named by name resolves against code.json's list; names it
        // does not list are added to it.
        code.code.newFormat = general.version > 14;
        // Holds a pointer to the entry list and may add to it while the documents below are read.
        // The list must therefore stay in place, and the code must not be replaced after this
        // line.
        const CodeNames codeNames(&code.code.entries);
        // The document is a temporary that is gone when the statement ends, so the result must not
        // keep pointers into its tree. The readers below are called the same way.
        if (haveObjects)
            objects = ReadObjectsSource(JsonDocument(file("objects.json"), file("objects.json")), codeNames);
        if (haveScripts)
            scripts = ReadScriptsSource(JsonDocument(file("scripts.json"), file("scripts.json")), codeNames);
        if (haveTimelines)
            timelines = ReadTimelinesSource(JsonDocument(file("timelines.json"), file("timelines.json")), codeNames);
        if (haveExtensions)
            extensions = ReadExtensionsSource(JsonDocument(file("extensions.json"), file("extensions.json")));
        // Rooms: placed instances without an id are numbered after the
        // general counters, which then move past every id the rooms use.
        std::vector<std::optional<RoomSource>> rooms;
        // Rooms come from rooms.json or from the room files of rooms/, not both.
        const bool haveRoomFiles = std::filesystem::is_directory(file("rooms"));
        // Two sources would leave it unclear which rooms are meant, so the packing stops instead
        // of choosing one.
        if (haveRoomFiles && exists("rooms.json"))
            throw SourceError(sourceDir + ": rooms come from rooms.json or from rooms/, not from both");
        const bool haveRooms = exists("rooms.json") || haveRoomFiles;
        if (haveRooms) {
            std::vector<std::string> objectNames;
            // A missing object adds an empty name, so a name's position in this list is still the
            // object's index.
            for (const auto& o : objects) objectNames.push_back(o.has_value() ? o->name : std::string());
            // With the default counter of 100000 the first instance without an id gets 100001.
            const int32_t firstId = static_cast<int32_t>(general.lastInstanceId + 1);
            rooms = haveRoomFiles
                        ? ReadRoomTextFolder(file("rooms"), objectNames, firstId, codeNames)
                        : ReadRoomsSource(JsonDocument(file("rooms.json"), file("rooms.json")), objectNames, firstId,
                                          codeNames);
            // Covers numbered and hand-written ids alike. If rooms use instances up to 100003, the
            // counter stored in the header becomes 100003.
            for (const auto& r : rooms) {
                if (!r.has_value()) continue;
                // The test for a positive id comes first because a negative one would turn into a
                // very large unsigned number and push the counter up.
                for (const RoomInstanceSource& i : r->instances)
                    if (i.id > 0 && static_cast<uint32_t>(i.id) > general.lastInstanceId) general.lastInstanceId = i.id;
                for (const RoomTileSource& t : r->tiles)
                    if (t.id > 0 && static_cast<uint32_t>(t.id) > general.lastTileId) general.lastTileId = t.id;
            }
        }

        // A code list made only of the names other documents gave.
        if (codeNames.Added() > 0) haveCode = true;

        const bool haveSounds = exists("sounds.json");
        SoundsSource sounds;
        if (haveSounds) sounds = ReadSoundsSource(JsonDocument(file("sounds.json"), file("sounds.json")), sourceDir);

        const bool haveShaders = exists("shaders.json");
        std::vector<std::optional<ShaderSource>> shaders;
        if (haveShaders) shaders = ReadShadersSource(JsonDocument(file("shaders.json"), file("shaders.json")), sourceDir);

        const bool havePaths = exists("paths.json");
        std::vector<std::optional<PathSource>> paths;
        if (havePaths) paths = ReadPathsSource(JsonDocument(file("paths.json"), file("paths.json")));

        // Fonts and sprites share the texture pages: each font's glyph image
        // and each sprite frame becomes a frame of them, fonts first.
        const bool haveFonts = exists("fonts.json");
        FontsSource fonts;
        if (haveFonts) fonts = ReadFontsSource(JsonDocument(file("fonts.json"), file("fonts.json")), sourceDir);
        const bool haveSprites = exists("sprites.json");
        SpritesFolderSource sprites;
        if (haveSprites) sprites = ReadSpritesSource(JsonDocument(file("sprites.json"), file("sprites.json")), sourceDir);
        // The shared list starts with the font images, so the indices the fonts already hold need
        // no change.
        std::vector<RgbaImage> frames = fonts.images;
        // Sprite frames are numbered within the sprites' own images and have to move past the
        // fonts. With 2 font images, sprite frame 0 becomes 2; negative frame values are left
        // alone.
        for (auto& sprite : sprites.sprites)
            if (sprite)
                for (int32_t& f : sprite->frames)
                    if (f >= 0) f += static_cast<int32_t>(fonts.images.size());
        frames.insert(frames.end(), sprites.images.begin(), sprites.images.end());
        const bool haveBackgrounds = exists("backgrounds.json");
        BackgroundsFolderSource backgrounds;
        if (haveBackgrounds)
            backgrounds = ReadBackgroundsSource(JsonDocument(file("backgrounds.json"), file("backgrounds.json")), sourceDir);
        // At this point the list holds fonts and sprites but no backgrounds, so its size is the
        // right offset: with 2 font images and 5 sprite frames, page 0 becomes 7. Running this
        // after the insert below would move the pages too far.
        for (auto& b : backgrounds.backgrounds)
            if (b && b->page >= 0) b->page += static_cast<int32_t>(frames.size());
        frames.insert(frames.end(), backgrounds.images.begin(), backgrounds.images.end());
        const bool havePages = haveFonts || haveSprites || haveBackgrounds;
        // Takes the complete list, since frame indices also serve as indices of the texture-page
        // entries. Frames added later would have no entry.
        const TexturePages pages = havePages ? BuildTexturePages(frames) : TexturePages{};
        // The number is compared as signed, so a first version number with the top bit set counts
        // as old data.
        const bool layerEra = static_cast<int32_t>(general.versionNumbers[0]) > 1;
        // Set when the TPAG chunk is written and needed by SPRT and BGND, which refer to its
        // entries. Null means TPAG has not been written yet.
        const ChunkBuilder* pageChunk = nullptr;

        // The order the readers need: function names resolve against the
        // scripts and extensions read before FUNC; rooms read the pages,
        // sprites and backgrounds they use (a stretched background's size).
        std::vector<std::string> order = {"GEN8", "OPTN"};
        if (haveLanguages) order.push_back("LANG");
        if (haveExtensions) order.push_back("EXTN");
        if (haveScripts) order.push_back("SCPT");
        // The chunk is left out by default when no code is listed to run at the start.
        if (haveCode && !code.globalInit.empty()) order.push_back("GLOB");
        if (havePaths) order.push_back("PATH");
        if (haveTimelines) order.push_back("TMLN");
        if (haveObjects) order.push_back("OBJT");
        if (havePages) order.push_back("TPAG");
        if (haveFonts) order.push_back("FONT");
        if (haveSprites) order.push_back("SPRT");
        if (haveBackgrounds) order.push_back("BGND");
        if (haveRooms) order.push_back("ROOM");
        if (haveSounds) order.insert(order.end(), {"SOND", "AGRP"});
        if (haveCode) order.insert(order.end(), {"CODE", "VARI", "FUNC"});
        if (haveSounds) order.push_back("AUDO");
        if (havePages) order.push_back("TXTR");
        if (haveShaders) order.push_back("SHDR");
        order.push_back("STRG");
        // A custom order replaces the one above rather than adding to it: a chunk it does not list
        // is not written, even if its document was read.
        if (exists("pack.json")) {
            JsonDocument doc(file("pack.json"), file("pack.json"));
            order = ReadChunkOrder(doc);
        }
        // One writer serves the three code chunks. It is made when CODE is reached and kept for
        // VARI and FUNC.
        std::unique_ptr<CodeChunksWriter> codeWriter;
        for (const std::string& tag : order) {
            const bool codeChunk = tag == "CODE" || tag == "VARI" || tag == "FUNC";
            // Without this test a custom order with VARI or FUNC ahead of CODE would call through
            // a null pointer. The default order meets the rule already.
            if (codeChunk && haveCode && tag != "CODE" && !codeWriter)
                throw SourceError(file("pack.json") + ": " + tag + " must come after CODE");
            // Each tag is paired with a test that its source exists. A listed tag without one
            // passes through the chain to the last branch and becomes an empty chunk, so a custom
            // order may name chunks that have no document.
            if (tag == "CODE" && haveCode) {
                codeWriter = std::make_unique<CodeChunksWriter>(code.code);
                codeWriter->WriteCode(writer);
            } else if (tag == "VARI" && haveCode)
                codeWriter->WriteVariables(writer);
            else if (tag == "FUNC" && haveCode)
                codeWriter->WriteFunctions(writer);
            else if (tag == "GLOB" && haveCode)
                WriteGlobalInit(writer, code.globalInit);
            else if (tag == "OBJT" && haveObjects)
                WriteObjects(writer, objects, general.version);
            else if (tag == "ROOM" && haveRooms)
                WriteRooms(writer, rooms);
            else if (tag == "SCPT" && haveScripts)
                WriteScripts(writer, scripts);
            else if (tag == "SHDR" && haveShaders)
                WriteShaders(writer, shaders);
            else if (tag == "PATH" && havePaths)
                WritePaths(writer, paths);
            else if (tag == "TMLN" && haveTimelines)
                WriteTimelines(writer, timelines);
            else if (tag == "EXTN" && haveExtensions)
                WriteExtensions(writer, extensions);
            else if (tag == "GEN8" || tag == "GEN7" || tag == "GENL")
                WriteGeneral(writer, general, tag);
            else if (tag == "OPTN")
                WriteOptions(writer, options);
            else if (tag == "LANG" && haveLanguages)
                WriteLanguages(writer, languages);
            else if (tag == "SOND" && haveSounds)
                WriteSounds(writer, sounds.sounds);
            else if (tag == "AGRP" && haveSounds)
                WriteAudioGroups(writer, sounds.groups);
            else if (tag == "AUDO" && haveSounds)
                WriteAudioData(writer, sounds.data);
            else if (tag == "TPAG" && havePages)
                pageChunk = &WriteTexturePages(writer, pages.entries);
            else if (tag == "TXTR" && havePages)
                WriteTextureSheets(writer, pages.sheets, layerEra);
            else if (tag == "FONT" && haveFonts)
                WriteFonts(writer, fonts.fonts);
            else if (tag == "SPRT" && haveSprites) {
                // Sprites need the page chunk to point into, so a custom order has to list TPAG
                // first.
                if (pageChunk == nullptr) throw SourceError(file("pack.json") + ": SPRT must come after TPAG");
                // The entry count goes along with the page chunk, and the frame numbers passed
                // here already include the shift past the fonts.
                WriteSprites(writer, sprites.sprites, *pageChunk, static_cast<uint32_t>(pages.entries.size()), layerEra);
            }
            else if (tag == "BGND" && haveBackgrounds) {
                if (pageChunk == nullptr) throw SourceError(file("pack.json") + ": BGND must come after TPAG");
                WriteBackgrounds(writer, backgrounds.backgrounds, *pageChunk, static_cast<uint32_t>(pages.entries.size()),
                                 layerEra);
            }
            else if (tag == "STRG")
                writer.AddStringsChunk();
            else
                writer.AddEmptyChunk(tag);
        }
        return true;
    } catch (const SourceError& e) {
        // A SourceError text already names the document or folder, so it is passed on unchanged.
        error = e.what();
        return false;
    } catch (const std::invalid_argument& e) {
        // An invalid_argument text need not say where the trouble came from, so the source folder
        // is put in front of it.
        error = sourceDir + ": " + e.what();
        return false;
    }
}

// The output path is first used after the whole folder has been built, so a mistake in the sources
// leaves an existing output file as it was. Either step sets the error text when it returns false.
bool PackFolder(const std::string& sourceDir, const std::string& outPath, std::string& error) {
    GameFileWriter writer;
    if (!BuildFromFolder(sourceDir, writer, error)) return false;
    return writer.WriteFile(outPath, error);
}

}  // namespace gamepack
