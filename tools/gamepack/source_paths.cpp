// paths.json: the paths of the game, by id.
#include "gamepack/source_paths.h"

#include <json-c/json.h>

#include <cmath>

namespace gamepack {

// Turns the "paths" list of a JSON document into path records, one slot per list item, so an
// item's position is its path id. Each object is read through a JsonPlace that carries its field
// name, such as paths[2], so a problem is reported where it stands. Missing settings take
// defaults, while a wrong shape or range ends in Fail. A document without the list gives an empty
// result.
std::vector<std::optional<PathSource>> ReadPathsSource(const JsonDocument& doc) {
    static const char* const kKeys[] = {"paths", nullptr};
    static const char* const kPathKeys[] = {"name", "kind", "closed", "precision", "points", nullptr};
    static const char* const kPointKeys[] = {"x", "y", "speed", nullptr};
    JsonPlace root{&doc, "", doc.Root()};
    root.CheckKeys(kKeys);
    std::vector<std::optional<PathSource>> out;
    json_object* paths = root.Get("paths");
    if (paths == nullptr) return out;
    if (!json_object_is_type(paths, json_type_array)) root.Fail("paths", "expected a list [ ... ]");
    for (size_t i = 0; i < json_object_array_length(paths); ++i) {
        json_object* item = json_object_array_get_idx(paths, i);
        // A null still takes up a slot, so in [a, null, b] the last path keeps id 2.
        if (item == nullptr) {
            out.emplace_back();
            continue;
        }
        const std::string field = "paths[" + std::to_string(i) + "]";
        if (!json_object_is_type(item, json_type_object)) root.Fail(field, "expected an object { ... }");
        JsonPlace p{&doc, field, item};
        p.CheckKeys(kPathKeys);
        PathSource s;
        s.name = p.String("name", "");
        if (s.name.empty()) p.Fail("name", "each path needs a name");
        // Only "smooth" sets the field; a straight path keeps the default of PathSource.
        const std::string kind = p.String("kind", "straight");
        if (kind == "smooth")
            s.kind = 1;
        else if (kind != "straight")
            p.Fail("kind", "expected \"straight\" or \"smooth\"");
        s.closed = p.Bool("closed", true);
        s.precision = p.I32("precision", 4);
        if (s.precision < 0 || s.precision > 8) p.Fail("precision", "expected a whole number from 0 to 8");
        json_object* points = p.Get("points");
        if (points != nullptr && !json_object_is_type(points, json_type_array))
            p.Fail("points", "expected a list of {\"x\": ..., \"y\": ..., \"speed\": ...}");
        // A path without points is accepted and keeps an empty list.
        const size_t count = points != nullptr ? json_object_array_length(points) : 0;
        for (size_t j = 0; j < count; ++j) {
            const std::string pointField = "points[" + std::to_string(j) + "]";
            json_object* pointObject = json_object_array_get_idx(points, j);
            // A null is refused here, though it is allowed for a whole path.
            if (pointObject == nullptr || !json_object_is_type(pointObject, json_type_object))
                p.Fail(pointField, "expected an object {\"x\": ..., \"y\": ..., \"speed\": ...}");
            JsonPlace point{&doc, p.Field(pointField), pointObject};
            point.CheckKeys(kPointKeys);
            PathPointSource pt;
            pt.x = static_cast<float>(point.Number("x", 0.0));
            pt.y = static_cast<float>(point.Number("y", 0.0));
            pt.speed = static_cast<float>(point.Number("speed", 100.0));
            // Checked after the narrowing to float, so 1e39, which fits a double but becomes
            // infinite as a float, is refused too.
            if (!std::isfinite(pt.x) || !std::isfinite(pt.y)) point.Fail("x", "coordinates must be finite numbers");
            s.points.push_back(pt);
        }
        out.emplace_back(std::move(s));
    }
    return out;
}

}  // namespace gamepack
