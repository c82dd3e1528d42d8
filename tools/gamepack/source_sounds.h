// The source folder's sounds: sounds.json with WAV and Ogg files beside it.
//
// sounds.json  {"groups": ["audiogroup_default", "music"],
//               "sounds": [{"name": "snd_jump", "file": "sounds/jump.wav",
//                           "gain": 1.0, "pan": 0.0, "group": 0,
//                           "kind": "wav" | "ogg" | "ogg_stream" | "ogg_decoded"}]}
//
// "kind" defaults to what the file holds (RIFF/WAVE: "wav"; Ogg: "ogg", kept
// in memory and decoded while playing). "ogg_stream" records the file name
// only: the file is streamed from the game folder, so no data is embedded.
// A null item leaves that sound index empty.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gamepack/chunk_writers_audio.h"
#include "gamepack/json_fields.h"

namespace gamepack {

struct SoundsSource {
    std::vector<std::string> groups;
    std::vector<std::optional<SoundSource>> sounds;
    std::vector<std::optional<Bytes>> data;  // AUDO entries, by audio index
};

// Reads the document and the sound files (relative to `folder`).
SoundsSource ReadSoundsSource(const JsonDocument& doc, const std::string& folder);

}  // namespace gamepack
