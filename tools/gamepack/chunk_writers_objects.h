// Writers of the object kind (OBJT), script (SCPT), timeline (TMLN) and
// extension (EXTN) chunks, in the byte layout the runner's readers take (the
// room chunk's writer is chunk_writers_rooms.h). The room order itself is part of the general
// information chunk (WriteGeneral, GeneralInfo::roomOrder).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamepack/chunk_writers_rooms.h"
#include "gamepack/writer.h"

namespace gamepack {

// An event or timeline moment: one action whose code entry is `code`
// (an index of the code table); no code writes an empty action list.
struct EventSource {
    int32_t sub = 0;  // sub-kind (unused for moments)
    std::optional<int32_t> code;
};

struct ObjectSource {
    std::string name;
    int32_t sprite = -1;
    bool visible = true, solid = false, persistent = false;
    int32_t depth = 0;
    int32_t parent = -1;
    int32_t mask = -1;
    // Physics block (format version 6 and later; friction, awake and
    // kinematic from version 9).
    bool physics = false, sensor = false;
    int32_t shape = 0;
    float density = 0.5f, restitution = 0.1f;
    int32_t group = 0;
    float linearDamping = 0.1f, angularDamping = 0.1f, friction = 0.2f;
    bool awake = true, kinematic = false;
    std::vector<std::pair<float, float>> points;
    // Per event kind 0..14, its events; kinds after the last non-empty one
    // are not listed.
    std::array<std::vector<EventSource>, 15> events;
};

// OBJT for a format version of the general information chunk; an empty
// optional leaves that index without an object.
void WriteObjects(GameFileWriter& w, const std::vector<std::optional<ObjectSource>>& objects,
                  uint32_t formatVersion);

struct ScriptSource {
    std::string name;
    int32_t code = -1;                 // code index (game data with code)
    std::optional<std::string> text;   // source text instead (game data without code)
};
void WriteScripts(GameFileWriter& w, const std::vector<std::optional<ScriptSource>>& scripts);

struct TimelineSource {
    std::string name;
    std::vector<std::pair<int32_t, EventSource>> moments;  // (time, event), ascending time
};
void WriteTimelines(GameFileWriter& w, const std::vector<std::optional<TimelineSource>>& timelines);

struct ExtensionFunctionSource {
    std::string name;
    std::string externalName;
    int32_t id = 0;
    int32_t kind = 12;        // calling convention: 12 cdecl, else stdcall
    int32_t returnType = 2;   // 1 string, else real
    std::vector<int32_t> argTypes;  // 1 string, else real
};
struct ExtensionFileSource {
    std::string fileName;
    std::string initName, finalName;  // empty: none
    int32_t kind = 1;
    std::vector<ExtensionFunctionSource> functions;
};
struct ExtensionPackageSource {
    std::string name;
    std::string text2, text3;
    std::vector<std::optional<ExtensionFileSource>> files;  // none: a default, empty file
};
void WriteExtensions(GameFileWriter& w, const std::vector<std::optional<ExtensionPackageSource>>& packages);


}  // namespace gamepack
