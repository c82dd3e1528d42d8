// sounds.json and the sound files it names.
#include "gamepack/source_sounds.h"

#include <json-c/json.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace gamepack {

namespace {

// Binary mode matters here: text mode may translate line ends on some platforms and so change the
// sound data.
Bytes ReadFileBytes(const std::filesystem::path& path, const JsonPlace& place) {
    std::ifstream in(path, std::ios::binary);
    if (!in) place.Fail("file", "cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

SoundsSource ReadSoundsSource(const JsonDocument& doc, const std::string& folder) {
    static const char* const kKeys[] = {"groups", "sounds", nullptr};
    static const char* const kSoundKeys[] = {"name", "file", "gain", "pan", "group", "kind", nullptr};
    JsonPlace root{&doc, "", doc.Root()};
    root.CheckKeys(kKeys);
    SoundsSource out;
    // Groups must be read before the sounds, because each sound's group number is checked against
    // the length of this list.
    if (json_object* groups = root.Get("groups")) {
        if (!json_object_is_type(groups, json_type_array)) root.Fail("groups", "expected a list of names");
        for (size_t i = 0; i < json_object_array_length(groups); ++i) {
            json_object* g = json_object_array_get_idx(groups, i);
            if (!json_object_is_type(g, json_type_string))
                root.Fail("groups", "item " + std::to_string(i) + " must be a text");
            out.groups.push_back(json_object_get_string(g));
        }
    }
    json_object* sounds = root.Get("sounds");
    if (sounds == nullptr) return out;
    if (!json_object_is_type(sounds, json_type_array)) root.Fail("sounds", "expected a list [ ... ]");
    for (size_t i = 0; i < json_object_array_length(sounds); ++i) {
        json_object* item = json_object_array_get_idx(sounds, i);
        // The empty entry keeps later sounds at their own index. It adds nothing to the data list,
        // so the two lists can differ in length.
        if (item == nullptr) {
            out.sounds.emplace_back();
            continue;
        }
        const std::string field = "sounds[" + std::to_string(i) + "]";
        if (!json_object_is_type(item, json_type_object)) root.Fail(field, "expected an object { ... }");
        JsonPlace p{&doc, field, item};
        p.CheckKeys(kSoundKeys);
        SoundSource s;
        s.name = p.String("name", "");
        if (s.name.empty()) p.Fail("name", "each sound needs a name");
        const std::string file = p.String("file", "");
        if (file.empty()) p.Fail("file", "each sound needs a WAV or Ogg file");
        const std::filesystem::path path = std::filesystem::path(folder) / file;
        // Only the last part of the path is kept: "sounds/jump.wav" gives "jump.wav", and the
        // extension keeps its dot, ".wav".
        s.fileName = path.filename().string();
        s.extension = path.extension().string();
        s.gain = static_cast<float>(p.Number("gain", 1.0));
        s.pan = static_cast<float>(p.Number("pan", 0.0));
        s.group = p.I32("group", 0);
        // Group 0 is accepted even when no groups are listed. With two groups, 0 and 1 pass, while
        // 2 and -1 fail.
        if (s.group < 0 || (s.group > 0 && static_cast<size_t>(s.group) >= out.groups.size()))
            p.Fail("group", "not one of \"groups\"");
        const std::string kind = p.String("kind", "");
        // A streamed sound is not opened here, so neither its presence nor its format is checked.
        if (kind == "ogg_stream") {
            s.kind = kSoundKindOggStream;
            s.audioIndex = -1;
        } else {
            // The kind comes from the bytes, not from the extension; the "kind" field can then
            // only confirm it or choose the decoded form of an Ogg file.
            Bytes bytes = ReadFileBytes(path, p);
            int32_t found = 0;
            if (!SoundKindOfData(bytes, found)) p.Fail("file", path.string() + " is neither a WAV nor an Ogg file");
            if (kind.empty() || kind == "wav" || kind == "ogg")
                s.kind = found;
            else if (kind == "ogg_decoded")
                s.kind = kSoundKindOggDecoded;
            else
                p.Fail("kind", "expected \"wav\", \"ogg\", \"ogg_stream\" or \"ogg_decoded\"");
            // Fails when just one side says WAV. For "ogg_decoded" on a WAV file the left side is
            // false and the right side true, so it is refused; an empty kind has nothing to
            // contradict.
            if ((kind == "wav") != (found == kSoundKindWav) && !kind.empty())
                p.Fail("kind", "does not match what " + path.string() + " holds");
            // The index is taken before the append, and only embedded sounds count. Embedded,
            // streamed, embedded gives 0, -1, 1.
            s.audioIndex = static_cast<int32_t>(out.data.size());
            out.data.emplace_back(std::move(bytes));
        }
        out.sounds.emplace_back(std::move(s));
    }
    return out;
}

}  // namespace gamepack
