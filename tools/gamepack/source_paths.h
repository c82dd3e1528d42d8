// The source folder's paths: paths.json.
//
// paths.json  {"paths": [{"name": "path_orbit", "kind": "smooth", "closed": true,
//                         "precision": 4,
//                         "points": [{"x": 0, "y": 0, "speed": 100}, ...]}]}
//
// "kind" is "straight" (the default) or "smooth"; "closed" defaults to true,
// "precision" to 4 (0 to 8), a point's "speed" to 100. A null item leaves
// that path id empty.
#pragma once
#include <optional>
#include <vector>

#include "gamepack/chunk_writers_paths.h"
#include "gamepack/json_fields.h"

namespace gamepack {

std::vector<std::optional<PathSource>> ReadPathsSource(const JsonDocument& doc);

}  // namespace gamepack
