// JSON sources of object kinds, scripts, timelines and extensions.
#include "gamepack/source_objects.h"

#include <json-c/json.h>

#include <cstring>
#include <string>

namespace gamepack {

namespace source_objects_detail {

// Reads the JSON lists of objects, scripts, timelines and extensions into the source structs that
// get packed. Each of the four readers starts at the document root, rejects unknown keys, and
// walks its list through Items and Item, which attach the index to every error. A null entry at
// the top level becomes an empty optional, so positions in the result match positions in the JSON
// and can serve as ids. Code references are resolved through the CodeNames given by the caller.
// Fail must not return: several paths have no valid value to go on with after it.
JsonPlace Root(const JsonDocument& doc) { return JsonPlace{&doc, "", doc.Root()}; }

// The items of a list field (none when absent).
std::vector<json_object*> Items(const JsonPlace& p, const std::string& key) {
    // The pointers are borrowed from the JSON tree, so they are good only while the document
    // lives. json-c shows a JSON null as a null pointer, so callers must expect null elements.
    std::vector<json_object*> items;
    json_object* v = p.Get(key);
    if (v == nullptr) return items;
    if (!json_object_is_type(v, json_type_array)) p.Fail(key, "expected a list [ ... ]");
    for (size_t i = 0; i < json_object_array_length(v); ++i) items.push_back(json_object_array_get_idx(v, i));
    return items;
}

// Item i of a list as a place of its own (obj null for a null item).
JsonPlace Item(const JsonPlace& p, const std::string& key, size_t i, json_object* item) {
    // The path is built before the type check and carries the index, so later errors on this place
    // point at the exact item. Null passes through here because only the caller knows whether an
    // empty slot is allowed.
    JsonPlace place{p.doc, p.Field(key) + "[" + std::to_string(i) + "]", item};
    if (item != nullptr && !json_object_is_type(item, json_type_object))
        p.Fail(key, "item " + std::to_string(i) + " must be an object { ... } or null");
    return place;
}

// A missing name and an empty one are treated alike, since the fallback is the empty string.
std::string RequiredName(const JsonPlace& p) {
    std::string name = p.String("name", "");
    if (name.empty()) p.Fail("name", "a name is required");
    return name;
}

// Accepts a name or a number and gives an index from 0 to 14. The order of kNames is the numbering
// itself: "collision" gives 4 and "pre_create" gives 14, so entries must not be reordered. The
// loop bound and the range check below must both follow the length of the table.
int32_t EventKind(const JsonPlace& p) {
    static const char* const kNames[] = {"create", "destroy", "alarm", "step", "collision",
                                         "keyboard", "mouse", "other", "draw", "key_press",
                                         "key_release", "trigger", "clean_up", "gesture", "pre_create"};
    json_object* v = p.Get("kind");
    if (v != nullptr && json_object_is_type(v, json_type_string)) {
        for (int32_t k = 0; k < 15; ++k)
            if (std::strcmp(json_object_get_string(v), kNames[k]) == 0) return k;
        p.Fail("kind", "unknown event kind (create, step, collision, draw, ...)");
    }
    // The fallback of -1 lies outside the range, so a missing kind is refused by the same test as
    // a bad number.
    const int32_t k = p.I32("kind", -1);
    if (k < 0 || k > 14) p.Fail("kind", "expected an event kind name or a number from 0 to 14");
    return k;
}

// An object index given as a number or as the name of an object in the list.
int32_t ObjectRef(const JsonPlace& p, const std::string& key, const std::vector<std::string>& names,
                  int32_t fallback) {
    // The names list is searched from the start, so with duplicate names the first object wins.
    // The index found is the object's position in the JSON list, null items included.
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

// Keeps "no code given" (an empty optional) apart from a code entry that was looked up. Because
// absence is handled first, the -1 passed on is not what marks a missing key.
std::optional<int32_t> Code(const JsonPlace& p, const CodeNames& code) {
    if (p.Get("code") == nullptr) return std::nullopt;
    return code.Field(p, "code", -1);
}

// Fills the physics fields of an object already under construction; with no physics object, they
// keep the values they had.
void ReadPhysics(const JsonPlace& p, ObjectSource& o) {
    static const char* const kKeys[] = {"enabled", "sensor", "shape", "density", "restitution", "group",
                                        "linear_damping", "angular_damping", "friction", "awake", "kinematic",
                                        "points", nullptr};
    if (p.obj == nullptr) return;
    p.CheckKeys(kKeys);
    // Defaults to true, so merely giving a physics object turns physics on unless it says
    // otherwise.
    o.physics = p.Bool("enabled", true);
    o.sensor = p.Bool("sensor", false);
    o.shape = p.I32("shape", 0);
    // The fallback is the value already in o, so the struct's own initial values act as defaults
    // for density and the other floating-point settings. This needs a freshly made o.
    o.density = static_cast<float>(p.Number("density", o.density));
    o.restitution = static_cast<float>(p.Number("restitution", o.restitution));
    o.group = p.I32("group", 0);
    o.linearDamping = static_cast<float>(p.Number("linear_damping", o.linearDamping));
    o.angularDamping = static_cast<float>(p.Number("angular_damping", o.angularDamping));
    o.friction = static_cast<float>(p.Number("friction", o.friction));
    o.awake = p.Bool("awake", true);
    o.kinematic = p.Bool("kinematic", false);
    std::vector<json_object*> points = Items(p, "points");
    for (size_t i = 0; i < points.size(); ++i) {
        json_object* pt = points[i];
        // The type test must come first, as the array length may only be asked of an array. A null
        // point fails it too.
        bool ok = json_object_is_type(pt, json_type_array) && json_object_array_length(pt) == 2;
        for (size_t c = 0; ok && c < 2; ++c) {
            json_object* n = json_object_array_get_idx(pt, c);
            ok = json_object_is_type(n, json_type_int) || json_object_is_type(n, json_type_double);
        }
        if (!ok) p.Fail("points", "item " + std::to_string(i) + " must be a pair [x, y]");
        // Whole numbers and fractions are both accepted and read as double before narrowing, so
        // [3, 4.5] becomes (3.0f, 4.5f).
        o.points.emplace_back(static_cast<float>(json_object_get_double(json_object_array_get_idx(pt, 0))),
                              static_cast<float>(json_object_get_double(json_object_array_get_idx(pt, 1))));
    }
}

// Builds one object from its JSON item. The names list must already cover the whole document,
// because the parent and collision partners are looked up in it by name.
ObjectSource ReadObject(const JsonPlace& p, const std::vector<std::string>& names, const CodeNames& code) {
    static const char* const kKeys[] = {"name", "sprite", "visible", "solid", "persistent", "depth",
                                        "parent", "mask", "physics", "events", nullptr};
    static const char* const kEventKeys[] = {"kind", "sub", "code", nullptr};
    p.CheckKeys(kKeys);
    ObjectSource o;
    o.name = RequiredName(p);
    o.sprite = p.I32("sprite", -1);
    o.visible = p.Bool("visible", true);
    o.solid = p.Bool("solid", false);
    o.persistent = p.Bool("persistent", false);
    o.depth = p.I32("depth", 0);
    o.parent = ObjectRef(p, "parent", names, -1);
    o.mask = p.I32("mask", -1);
    ReadPhysics(p.Object("physics"), o);
    std::vector<json_object*> events = Items(p, "events");
    for (size_t i = 0; i < events.size(); ++i) {
        JsonPlace e = Item(p, "events", i, events[i]);
        if (e.obj == nullptr) p.Fail("events", "item " + std::to_string(i) + " must be an event object");
        e.CheckKeys(kEventKeys);
        const int32_t kind = EventKind(e);
        EventSource ev;
        // For collisions the sub-kind is the other object, so it may be given by name: with
        // "obj_wall" at position 3, that name gives sub 3. All other kinds take a plain number.
        ev.sub = kind == 4 ? ObjectRef(e, "sub", names, 0) : e.I32("sub", 0);
        if (ev.sub < 0) e.Fail("sub", "expected a sub-kind, 0 or more");
        ev.code = Code(e, code);
        // EventKind has already limited kind to 0 to 14, which makes it usable as an index. Events
        // of the same kind pile up in the order they are listed.
        o.events[kind].push_back(ev);
    }
    return o;
}

}  // namespace source_objects_detail

// Goes over the list twice: first to collect names, then to build the objects. Both passes use the
// same index, so a reference found in the names is also the position in the result.
std::vector<std::optional<ObjectSource>> ReadObjectsSource(const JsonDocument& doc, const CodeNames& code) {
    using namespace source_objects_detail;
    static const char* const kKeys[] = {"objects", nullptr};
    JsonPlace root = Root(doc);
    root.CheckKeys(kKeys);
    std::vector<json_object*> items = Items(root, "objects");
    // Names first, so that parents and collision partners may come later in the list.
    std::vector<std::string> names(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        JsonPlace p = Item(root, "objects", i, items[i]);
        // An empty name is let through here and refused in the second pass, by RequiredName. Null
        // items keep an empty entry so that later positions do not shift.
        if (p.obj != nullptr) names[i] = p.String("name", "");
    }
    std::vector<std::optional<ObjectSource>> out;
    for (size_t i = 0; i < items.size(); ++i) {
        JsonPlace p = Item(root, "objects", i, items[i]);
        if (p.obj == nullptr) out.emplace_back();
        else out.emplace_back(ReadObject(p, names, code));
    }
    return out;
}

// Reads scripts that carry either a reference to code or their own text; exactly one of the two
// ends up filled from the JSON.
std::vector<std::optional<ScriptSource>> ReadScriptsSource(const JsonDocument& doc, const CodeNames& code) {
    using namespace source_objects_detail;
    static const char* const kKeys[] = {"scripts", nullptr};
    static const char* const kScriptKeys[] = {"name", "code", "text", nullptr};
    JsonPlace root = Root(doc);
    root.CheckKeys(kKeys);
    std::vector<std::optional<ScriptSource>> out;
    std::vector<json_object*> items = Items(root, "scripts");
    for (size_t i = 0; i < items.size(); ++i) {
        JsonPlace p = Item(root, "scripts", i, items[i]);
        if (p.obj == nullptr) {
            out.emplace_back();
            continue;
        }
        p.CheckKeys(kScriptKeys);
        ScriptSource s;
        s.name = RequiredName(p);
        // The presence of the key decides, not its content, so an empty text still counts as text.
        if (p.Get("text") != nullptr) {
            if (p.Get("code") != nullptr) p.Fail("text", "a script has either \"code\" or \"text\"");
            s.text = p.String("text", "");
        } else {
            s.code = code.Field(p, "code", -1);
        }
        out.emplace_back(s);
    }
    return out;
}

// Reads timelines, each a list of moments whose times must strictly rise.
std::vector<std::optional<TimelineSource>> ReadTimelinesSource(const JsonDocument& doc, const CodeNames& code) {
    using namespace source_objects_detail;
    static const char* const kKeys[] = {"timelines", nullptr};
    static const char* const kLineKeys[] = {"name", "moments", nullptr};
    static const char* const kMomentKeys[] = {"time", "code", nullptr};
    JsonPlace root = Root(doc);
    root.CheckKeys(kKeys);
    std::vector<std::optional<TimelineSource>> out;
    std::vector<json_object*> items = Items(root, "timelines");
    for (size_t i = 0; i < items.size(); ++i) {
        JsonPlace p = Item(root, "timelines", i, items[i]);
        if (p.obj == nullptr) {
            out.emplace_back();
            continue;
        }
        p.CheckKeys(kLineKeys);
        TimelineSource t;
        t.name = RequiredName(p);
        std::vector<json_object*> moments = Items(p, "moments");
        for (size_t k = 0; k < moments.size(); ++k) {
            JsonPlace m = Item(p, "moments", k, moments[k]);
            // Unlike a timeline, a moment has no id to hold open, so null is an error here.
            if (m.obj == nullptr) p.Fail("moments", "item " + std::to_string(k) + " must be a moment object");
            m.CheckKeys(kMomentKeys);
            const int32_t time = m.I32("time", 0);
            // Compares with the last moment stored; the first one has nothing to compare with.
            // Times 0, 10, 30 pass, while 0, 10, 10 fails at the third, so two moments cannot
            // share a time.
            if (!t.moments.empty() && time <= t.moments.back().first)
                m.Fail("time", "moments must come in rising time order");
            // A moment reuses the event struct with sub set to 0; one without code is kept, with
            // its code left empty.
            t.moments.emplace_back(time, EventSource{0, Code(m, code)});
        }
        out.emplace_back(t);
    }
    return out;
}

// Reads three nested levels: packages, their library files and the functions in each file.
// Packages and files may be null to keep a slot empty, but functions may not.
std::vector<std::optional<ExtensionPackageSource>> ReadExtensionsSource(const JsonDocument& doc) {
    using namespace source_objects_detail;
    static const char* const kKeys[] = {"extensions", nullptr};
    static const char* const kPackageKeys[] = {"name", "files", nullptr};
    static const char* const kFileKeys[] = {"file", "init", "final", "kind", "functions", nullptr};
    static const char* const kFunctionKeys[] = {"name", "external", "id", "convention", "returns", "args", nullptr};
    // Maps a type word to its stored number, for both return values and arguments. Any other word
    // ends in Fail, after which there is no value to return.
    auto kindOf = [](const JsonPlace& p, const std::string& key, const std::string& value) {
        if (value == "real") return 2;
        if (value == "string") return 1;
        p.Fail(key, "expected \"real\" or \"string\"");
    };
    JsonPlace root = Root(doc);
    root.CheckKeys(kKeys);
    std::vector<std::optional<ExtensionPackageSource>> out;
    std::vector<json_object*> items = Items(root, "extensions");
    for (size_t i = 0; i < items.size(); ++i) {
        JsonPlace p = Item(root, "extensions", i, items[i]);
        if (p.obj == nullptr) {
            out.emplace_back();
            continue;
        }
        p.CheckKeys(kPackageKeys);
        ExtensionPackageSource pkg;
        pkg.name = RequiredName(p);
        std::vector<json_object*> files = Items(p, "files");
        for (size_t j = 0; j < files.size(); ++j) {
            JsonPlace f = Item(p, "files", j, files[j]);
            if (f.obj == nullptr) {
                pkg.files.emplace_back();
                continue;
            }
            f.CheckKeys(kFileKeys);
            ExtensionFileSource file;
            file.fileName = f.String("file", "");
            // Only a bare name passes: "lib/libpkg.so" is refused because of the slash.
            if (file.fileName.empty() || file.fileName.find('/') != std::string::npos)
                f.Fail("file", "expected the library's bare file name, such as \"libpkg.so\"");
            file.initName = f.String("init", "");
            file.finalName = f.String("final", "");
            file.kind = f.I32("kind", 1);
            std::vector<json_object*> functions = Items(f, "functions");
            for (size_t k = 0; k < functions.size(); ++k) {
                JsonPlace fn = Item(f, "functions", k, functions[k]);
                if (fn.obj == nullptr) f.Fail("functions", "item " + std::to_string(k) + " must be a function");
                fn.CheckKeys(kFunctionKeys);
                ExtensionFunctionSource s;
                s.name = RequiredName(fn);
                // The name inside the library defaults to the name used by the game code, so it is
                // needed only when the two differ.
                s.externalName = fn.String("external", s.name);
                s.id = fn.I32("id", 0);
                const std::string convention = fn.String("convention", "cdecl");
                if (convention != "cdecl" && convention != "stdcall")
                    fn.Fail("convention", "expected \"cdecl\" or \"stdcall\"");
                // The check above leaves just two conventions, so anything other than cdecl is
                // stdcall here.
                s.kind = convention == "cdecl" ? 12 : 11;
                s.returnType = kindOf(fn, "returns", fn.String("returns", "real"));
                std::vector<json_object*> args = Items(fn, "args");
                for (size_t a = 0; a < args.size(); ++a) {
                    // An item that is not a string becomes an empty text, which kindOf rejects.
                    // Without the type test, json-c would turn a number into its text form
                    // instead. The list ["real", "string"] gives argTypes 2, 1, and a missing list
                    // gives none.
                    const char* text = json_object_is_type(args[a], json_type_string) ? json_object_get_string(args[a]) : "";
                    s.argTypes.push_back(kindOf(fn, "args", text));
                }
                file.functions.push_back(s);
            }
            pkg.files.emplace_back(file);
        }
        out.emplace_back(pkg);
    }
    return out;
}

}  // namespace gamepack
