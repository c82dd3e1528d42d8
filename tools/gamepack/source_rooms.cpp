// JSON source of rooms.
#include "gamepack/source_rooms.h"

#include <json-c/json.h>

#include <tuple>

namespace gamepack {

namespace source_rooms_detail {

// Converts the "rooms" list of a JSON document into room records by index. ReadRoomsSource hands
// each item to Room, which reads the plain settings and passes the elements of its lists on to
// Background, View, Instance, Tile and Layer. Those share the small readers for fixed-length
// number lists, flag pairs, object references and colours, which supply a default when a key is
// absent and report a wrong shape through the JsonPlace they are given. One id counter travels by
// reference down to Instance, so the reading order decides the ids.
std::vector<json_object*> Items(const JsonPlace& p, const std::string& key) {
    std::vector<json_object*> items;
    json_object* v = p.Get(key);
    if (v == nullptr) return items;
    if (!json_object_is_type(v, json_type_array)) p.Fail(key, "expected a list [ ... ]");
    // The pointers are borrowed from the document, which must outlive the list. A null item is
    // kept, so that positions stay indices, and Item decides later whether it is allowed.
    for (size_t i = 0; i < json_object_array_length(v); ++i) items.push_back(json_object_array_get_idx(v, i));
    return items;
}

// Builds the place for one list element, with a field such as instances[3], so that later messages
// point at it. json-c represents a JSON null as a null pointer, hence the separate test before the
// type check. A caller that passes nullAllowed must test obj before reading from the place.
JsonPlace Item(const JsonPlace& p, const std::string& key, size_t i, json_object* item, bool nullAllowed) {
    JsonPlace place{p.doc, p.Field(key) + "[" + std::to_string(i) + "]", item};
    const bool ok = item == nullptr ? nullAllowed : json_object_is_type(item, json_type_object);
    if (!ok) p.Fail(key, "item " + std::to_string(i) + " must be an object { ... }" + (nullAllowed ? " or null" : ""));
    return place;
}

// A list of `n` whole numbers (or `fallback` when absent).
std::vector<int32_t> Ints(const JsonPlace& p, const std::string& key, std::vector<int32_t> fallback) {
    json_object* v = p.Get(key);
    if (v == nullptr) return fallback;
    // The fallback also sets the required length: a call with {0, 0, 640, 480} accepts exactly
    // four numbers, so callers can index the result up to that length without a check of their
    // own.
    const size_t n = fallback.size();
    if (!json_object_is_type(v, json_type_array) || json_object_array_length(v) != n)
        p.Fail(key, "expected a list of " + std::to_string(n) + " whole numbers");
    std::vector<int32_t> out;
    for (size_t i = 0; i < n; ++i) {
        json_object* item = json_object_array_get_idx(v, i);
        // Numbers written with a fraction, even 1.0, are of json-c's double type and are refused.
        if (!json_object_is_type(item, json_type_int)) p.Fail(key, "expected whole numbers");
        out.push_back(static_cast<int32_t>(json_object_get_int64(item)));
    }
    return out;
}

// Same contract as Ints, with the fallback fixing the length, but whole numbers and fractions may
// be mixed, as in [1, 0.5].
std::vector<float> Floats(const JsonPlace& p, const std::string& key, std::vector<float> fallback) {
    json_object* v = p.Get(key);
    if (v == nullptr) return fallback;
    const size_t n = fallback.size();
    if (!json_object_is_type(v, json_type_array) || json_object_array_length(v) != n)
        p.Fail(key, "expected a list of " + std::to_string(n) + " numbers");
    std::vector<float> out;
    for (size_t i = 0; i < n; ++i) {
        json_object* item = json_object_array_get_idx(v, i);
        if (!json_object_is_type(item, json_type_int) && !json_object_is_type(item, json_type_double))
            p.Fail(key, "expected numbers");
        out.push_back(static_cast<float>(json_object_get_double(item)));
    }
    return out;
}

// Demands real JSON booleans, so [1, 0] is refused. The fallbacks apply only as a pair when the
// key is absent; one value cannot be left out.
std::pair<bool, bool> Bools(const JsonPlace& p, const std::string& key, bool a, bool b) {
    json_object* v = p.Get(key);
    if (v == nullptr) return {a, b};
    if (!json_object_is_type(v, json_type_array) || json_object_array_length(v) != 2 ||
        !json_object_is_type(json_object_array_get_idx(v, 0), json_type_boolean) ||
        !json_object_is_type(json_object_array_get_idx(v, 1), json_type_boolean))
        p.Fail(key, "expected two true/false values");
    return {json_object_get_boolean(json_object_array_get_idx(v, 0)) != 0,
            json_object_get_boolean(json_object_array_get_idx(v, 1)) != 0};
}

// A string is looked up among the names and gives its position, the first one if names repeat. Any
// other value goes to I32 and is taken as the index as it stands.
int32_t ObjectRef(const JsonPlace& p, const std::string& key, const std::vector<std::string>& names, int32_t fallback) {
    json_object* v = p.Get(key);
    if (v == nullptr) return fallback;
    if (json_object_is_type(v, json_type_string)) {
        const std::string name = json_object_get_string(v);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int32_t>(i);
        p.Fail(key, "no object named \"" + name + "\"");
    }
    return p.I32(key, fallback);
}

// Blend colour with alpha 0..255 in the top byte.
uint32_t ColourWithAlpha(const JsonPlace& p) {
    const uint32_t alpha = p.U32("alpha", 255);
    if (alpha > 255) p.Fail("alpha", "expected a number from 0 to 255");
    // The top byte is masked off the colour before alpha moves in. Without a colour and with alpha
    // 128 the result is 0x80FFFFFF; with neither key it is opaque white, 0xFFFFFFFF.
    return (p.Colour("colour", 0xFFFFFF) & 0xFFFFFFu) | (alpha << 24);
}

RoomBackgroundSource Background(const JsonPlace& p) {
    // The list ends with nullptr because CheckKeys gets no length; a newly read key has to be
    // added here as well as below.
    static const char* const kKeys[] = {"visible", "foreground", "index", "x", "y", "tile", "speed", "stretch", nullptr};
    p.CheckKeys(kKeys);
    RoomBackgroundSource b;
    b.visible = p.Bool("visible", false);
    b.foreground = p.Bool("foreground", false);
    b.index = p.I32("index", -1);
    b.x = p.I32("x", 0);
    b.y = p.I32("y", 0);
    std::tie(b.htiled, b.vtiled) = Bools(p, "tile", true, true);
    const std::vector<int32_t> speed = Ints(p, "speed", {0, 0});
    b.hspeed = speed[0];
    b.vspeed = speed[1];
    b.stretch = p.Bool("stretch", false);
    return b;
}

// An absent group of numbers falls back as a whole, so "view" cannot give only a width. Both
// rectangles are x, y, width, height. The object may be a name or an index and is -1 when left
// out.
RoomViewSource View(const JsonPlace& p, const std::vector<std::string>& objects) {
    static const char* const kKeys[] = {"visible", "view", "port", "border", "speed", "object", nullptr};
    p.CheckKeys(kKeys);
    RoomViewSource v;
    v.visible = p.Bool("visible", false);
    const std::vector<int32_t> view = Ints(p, "view", {0, 0, 640, 480});
    const std::vector<int32_t> port = Ints(p, "port", {0, 0, 640, 480});
    const std::vector<int32_t> border = Ints(p, "border", {32, 32});
    const std::vector<int32_t> speed = Ints(p, "speed", {-1, -1});
    v.xview = view[0], v.yview = view[1], v.wview = view[2], v.hview = view[3];
    v.xport = port[0], v.yport = port[1], v.wport = port[2], v.hport = port[3];
    v.hborder = border[0], v.vborder = border[1];
    v.hspeed = speed[0], v.vspeed = speed[1];
    v.object = ObjectRef(p, "object", objects, -1);
    return v;
}

// nextId is shared with the caller and moves only when the instance has no id of its own. From
// 100, three instances with no id, id 7 and no id get 100, 7 and 101.
RoomInstanceSource Instance(const JsonPlace& p, const std::vector<std::string>& objects, int32_t& nextId,
                            const CodeNames& code) {
    static const char* const kKeys[] = {"object", "x", "y", "id", "creation_code", "pre_creation_code", "scale",
                                        "colour", "alpha", "angle", nullptr};
    p.CheckKeys(kKeys);
    RoomInstanceSource s;
    s.object = ObjectRef(p, "object", objects, -1);
    s.x = p.I32("x", 0);
    s.y = p.I32("y", 0);
    s.id = p.Get("id") != nullptr ? p.I32("id", 0) : nextId++;
    s.creationCode = code.Field(p, "creation_code", -1);
    s.preCreationCode = code.Field(p, "pre_creation_code", -1);
    const std::vector<float> scale = Floats(p, "scale", {1.0f, 1.0f});
    s.scaleX = scale[0];
    s.scaleY = scale[1];
    s.colour = ColourWithAlpha(p);
    s.angle = static_cast<float>(p.Number("angle", 0.0));
    return s;
}

// Serves both the room's own tile list and those of its layers. Ids are taken from the document, 0
// when absent, and do not draw on the instance counter.
RoomTileSource Tile(const JsonPlace& p) {
    static const char* const kKeys[] = {"background", "x", "y", "source", "depth", "id", "scale", "colour", "alpha", nullptr};
    p.CheckKeys(kKeys);
    RoomTileSource t;
    t.background = p.I32("background", -1);
    t.x = p.I32("x", 0);
    t.y = p.I32("y", 0);
    const std::vector<int32_t> source = Ints(p, "source", {0, 0, 0, 0});
    t.left = source[0], t.top = source[1], t.width = source[2], t.height = source[3];
    t.depth = p.I32("depth", 0);
    t.id = p.I32("id", 0);
    const std::vector<float> scale = Floats(p, "scale", {1.0f, 1.0f});
    t.scaleX = scale[0];
    t.scaleY = scale[1];
    t.colour = ColourWithAlpha(p);
    return t;
}

// Here "speed" is one number, not the pair that a layer has. A missing name is left empty rather
// than refused.
RoomLayerSpriteSource LayerSprite(const JsonPlace& p) {
    static const char* const kKeys[] = {"name", "sprite", "x", "y", "scale", "colour", "alpha", "speed", "speed_type",
                                        "frame", "angle", nullptr};
    p.CheckKeys(kKeys);
    RoomLayerSpriteSource e;
    e.name = p.String("name", "");
    e.sprite = p.I32("sprite", -1);
    e.x = p.I32("x", 0);
    e.y = p.I32("y", 0);
    const std::vector<float> scale = Floats(p, "scale", {1.0f, 1.0f});
    e.scaleX = scale[0];
    e.scaleY = scale[1];
    e.colour = ColourWithAlpha(p);
    e.speed = static_cast<float>(p.Number("speed", 1.0));
    e.speedType = p.I32("speed_type", 0);
    e.frame = static_cast<float>(p.Number("frame", 0.0));
    e.angle = static_cast<float>(p.Number("angle", 0.0));
    return e;
}

// Reads the fields of every layer kind whatever the type is, and does not compare them with it.
RoomLayerSource Layer(const JsonPlace& p) {
    static const char* const kKeys[] = {"name", "id", "type", "depth", "x", "y", "speed", "visible", "background",
                                        "instances", "sprites", "tiles", "tileset", "size", "cells", nullptr};
    static const char* const kBackgroundKeys[] = {"visible", "foreground", "sprite", "tile", "stretch", "colour",
                                                  "alpha", "frame", "speed", "speed_type", nullptr};
    p.CheckKeys(kKeys);
    RoomLayerSource l;
    l.name = p.String("name", "");
    l.id = p.I32("id", 0);
    // The type has no default: an absent one reads as an empty string, matches no name and fails.
    const std::string type = p.String("type", "");
    if (type == "background") l.type = 1;
    else if (type == "instances") l.type = 2;
    else if (type == "assets") l.type = 3;
    else if (type == "tiles") l.type = 4;
    else p.Fail("type", "expected \"background\", \"instances\", \"assets\" or \"tiles\"");
    l.depth = p.I32("depth", 0);
    l.x = static_cast<float>(p.Number("x", 0.0));
    l.y = static_cast<float>(p.Number("y", 0.0));
    const std::vector<float> speed = Floats(p, "speed", {0.0f, 0.0f});
    l.hspeed = speed[0];
    l.vspeed = speed[1];
    l.visible = p.Bool("visible", true);
    // Without a "background" object the layer keeps the bg defaults of RoomLayerSource. When the
    // object is there, even empty, the background is visible by default and not tiled, the reverse
    // of a room's background slot.
    JsonPlace bg = p.Object("background");
    if (bg.obj != nullptr) {
        bg.CheckKeys(kBackgroundKeys);
        l.bgVisible = bg.Bool("visible", true);
        l.bgForeground = bg.Bool("foreground", false);
        l.bgSprite = bg.I32("sprite", -1);
        std::tie(l.bgHtiled, l.bgVtiled) = Bools(bg, "tile", false, false);
        l.bgStretch = bg.Bool("stretch", false);
        l.bgColour = ColourWithAlpha(bg);
        l.bgFrame = static_cast<float>(bg.Number("frame", 0.0));
        l.bgSpeed = static_cast<float>(bg.Number("speed", 0.0));
        l.bgSpeedType = bg.I32("speed_type", 0);
    }
    json_object* ids = p.Get("instances");
    if (ids != nullptr) {
        if (!json_object_is_type(ids, json_type_array)) p.Fail("instances", "expected a list of instance ids");
        for (size_t i = 0; i < json_object_array_length(ids); ++i)
            l.instances.push_back(static_cast<int32_t>(json_object_get_int64(json_object_array_get_idx(ids, i))));
    }
    const std::vector<json_object*> sprites = Items(p, "sprites");
    for (size_t i = 0; i < sprites.size(); ++i) l.sprites.push_back(LayerSprite(Item(p, "sprites", i, sprites[i], false)));
    const std::vector<json_object*> tiles = Items(p, "tiles");
    for (size_t i = 0; i < tiles.size(); ++i) l.tiles.push_back(Tile(Item(p, "tiles", i, tiles[i], false)));
    l.tileset = p.I32("tileset", -1);
    const std::vector<int32_t> size = Ints(p, "size", {0, 0});
    // Has to come before the casts to size_t below, where a negative width would turn into a huge
    // one and defeat the limit on cells.
    if (size[0] < 0 || size[1] < 0) p.Fail("size", "expected a width and a height of 0 or more");
    l.mapWidth = size[0];
    l.mapHeight = size[1];
    json_object* cells = p.Get("cells");
    if (cells != nullptr) {
        if (!json_object_is_type(cells, json_type_array)) p.Fail("cells", "expected a list of tile words");
        // Read as 64-bit because a word with its top bit set, such as 2147483648, does not fit a
        // signed 32-bit integer.
        for (size_t i = 0; i < json_object_array_length(cells); ++i)
            l.cells.push_back(static_cast<uint32_t>(json_object_get_int64(json_object_array_get_idx(cells, i))));
        // Multiplying as size_t avoids overflow of the signed 32-bit product. A size of 4 by 3
        // allows up to 12 words; fewer are accepted and not padded, and without a size even one
        // word is too many.
        if (l.cells.size() > static_cast<size_t>(l.mapWidth) * static_cast<size_t>(l.mapHeight))
            p.Fail("cells", "more tile words than the size holds");
    }
    return l;
}

RoomSource Room(const JsonPlace& p, const std::vector<std::string>& objects, int32_t& nextId, const CodeNames& code) {
    static const char* const kKeys[] = {"name", "caption", "width", "height", "speed", "persistent", "colour",
                                        "show_colour", "creation_code", "views_enabled", "clear_views",
                                        "clear_display", "physics", "backgrounds", "views", "instances", "tiles",
                                        "layers", nullptr};
    static const char* const kPhysicsKeys[] = {"enabled", "gravity", "pixels_to_metres", nullptr};
    p.CheckKeys(kKeys);
    RoomSource r;
    r.name = p.String("name", "");
    if (r.name.empty()) p.Fail("name", "a name is required");
    r.caption = p.String("caption", "");
    r.width = p.I32("width", 640);
    r.height = p.I32("height", 480);
    r.speed = p.I32("speed", 30);
    r.persistent = p.Bool("persistent", false);
    r.colour = p.Colour("colour", 0xC0C0C0);
    r.showColour = p.Bool("show_colour", true);
    r.creationCode = code.Field(p, "creation_code", -1);
    r.viewsEnabled = p.Bool("views_enabled", false);
    r.clearViews = p.Bool("clear_views", false);
    r.clearDisplay = p.Bool("clear_display", true);
    // Giving the object is enough to turn physics on, as "enabled" defaults to true; {} gives
    // gravity (0, 10) and a scale of 0.1. Without it the RoomSource defaults stay.
    JsonPlace physics = p.Object("physics");
    if (physics.obj != nullptr) {
        physics.CheckKeys(kPhysicsKeys);
        r.physics = physics.Bool("enabled", true);
        const std::vector<float> gravity = Floats(physics, "gravity", {0.0f, 10.0f});
        r.gravityX = gravity[0];
        r.gravityY = gravity[1];
        r.pixelsToMeters = static_cast<float>(physics.Number("pixels_to_metres", 0.1));
    }
    const std::vector<json_object*> backgrounds = Items(p, "backgrounds");
    // The loop writes into slots that already exist, so the count is checked first. A shorter list
    // fills the first slots and leaves the rest at their defaults; a null cannot be used to skip
    // one.
    if (backgrounds.size() > 8) p.Fail("backgrounds", "a room has eight background slots");
    for (size_t i = 0; i < backgrounds.size(); ++i)
        r.backgrounds[i] = Background(Item(p, "backgrounds", i, backgrounds[i], false));
    const std::vector<json_object*> views = Items(p, "views");
    if (views.size() > 8) p.Fail("views", "a room has eight views");
    for (size_t i = 0; i < views.size(); ++i) r.views[i] = View(Item(p, "views", i, views[i], false), objects);
    const std::vector<json_object*> instances = Items(p, "instances");
    for (size_t i = 0; i < instances.size(); ++i)
        r.instances.push_back(Instance(Item(p, "instances", i, instances[i], false), objects, nextId, code));
    const std::vector<json_object*> tiles = Items(p, "tiles");
    for (size_t i = 0; i < tiles.size(); ++i) r.tiles.push_back(Tile(Item(p, "tiles", i, tiles[i], false)));
    // A room with layers has an entry of version 2.
    const std::vector<json_object*> layers = Items(p, "layers");
    for (size_t i = 0; i < layers.size(); ++i) r.layers.push_back(Layer(Item(p, "layers", i, layers[i], false)));
    // An empty "layers" list counts as no layers and leaves the version alone.
    if (!r.layers.empty()) r.entryVersion = 2;
    return r;
}

}  // namespace source_rooms_detail

// A null room leaves its slot empty and uses no ids. The counter starts at firstInstanceId and
// runs on across rooms: if room 0 takes 100 to 104 and room 1 is null, the first instance without
// an id in room 2 gets 105.
std::vector<std::optional<RoomSource>> ReadRoomsSource(const JsonDocument& doc,
                                                        const std::vector<std::string>& objectNames,
                                                        int32_t firstInstanceId, const CodeNames& code) {
    using namespace source_rooms_detail;
    static const char* const kKeys[] = {"rooms", nullptr};
    JsonPlace root{&doc, "", doc.Root()};
    root.CheckKeys(kKeys);
    std::vector<std::optional<RoomSource>> rooms;
    int32_t nextId = firstInstanceId;
    const std::vector<json_object*> items = Items(root, "rooms");
    for (size_t i = 0; i < items.size(); ++i) {
        JsonPlace item = Item(root, "rooms", i, items[i], true);
        if (item.obj == nullptr) rooms.emplace_back();
        else rooms.emplace_back(Room(item, objectNames, nextId, code));
    }
    return rooms;
}

}  // namespace gamepack
