// The source folder's object kinds, scripts, timelines and extensions: JSON
// documents turned into the records the chunk writers take. Each document
// holds one list under one key; a list item's position is its index and a
// null item leaves that index empty.
//
// objects.json    {"objects": [{"name": "obj_hero", "sprite": 3, "visible": true,
//                   "solid": false, "persistent": false, "depth": 0,
//                   "parent": "obj_actor" (or an index), "mask": -1,
//                   "physics": {"enabled": true, "sensor": false, "shape": 1,
//                     "density": 0.5, "restitution": 0.1, "group": 0,
//                     "linear_damping": 0.1, "angular_damping": 0.1,
//                     "friction": 0.2, "awake": true, "kinematic": false,
//                     "points": [[0, 0], [16, 0]]},
//                   "events": [{"kind": "step", "sub": 0, "code": 12},
//                              {"kind": "collision", "sub": "obj_wall", "code": 13}]}]}
// scripts.json    {"scripts": [{"name": "scr_move", "code": 4}]}  ("text" in place of "code"
//                 for game data without code)
// timelines.json  {"timelines": [{"name": "tl_intro", "moments": [{"time": 0, "code": 7}]}]}
// extensions.json {"extensions": [{"name": "pkg", "files": [{"file": "libpkg.so",
//                   "init": "pkg_init", "final": "", "kind": 1, "functions": [{"name":
//                   "pkg_add", "external": "add", "id": 0, "convention": "cdecl",
//                   "returns": "real", "args": ["real", "string"]}]}]}]}
//
// Event kinds are named create, destroy, alarm, step, collision, keyboard,
// mouse, other, draw, key_press, key_release, trigger, clean_up, gesture,
// pre_create (or given as 0..14); "code" names a code entry, by its name
// ("lwl_Object_obj_hero_Step_0") or its index in code.json's list, and may be
// left out for an event without code. Names are resolved (and missing entries
// added) through the CodeNames given; without one only indices are accepted.
#pragma once
#include <optional>
#include <vector>

#include "gamepack/chunk_writers_objects.h"
#include "gamepack/code_names.h"
#include "gamepack/json_fields.h"

namespace gamepack {

std::vector<std::optional<ObjectSource>> ReadObjectsSource(const JsonDocument& doc,
                                                          const CodeNames& code = CodeNames());
std::vector<std::optional<ScriptSource>> ReadScriptsSource(const JsonDocument& doc,
                                                          const CodeNames& code = CodeNames());
std::vector<std::optional<TimelineSource>> ReadTimelinesSource(const JsonDocument& doc,
                                                              const CodeNames& code = CodeNames());
std::vector<std::optional<ExtensionPackageSource>> ReadExtensionsSource(const JsonDocument& doc);

}  // namespace gamepack
