// The skeleton JSON text over json-c: bones, slots, skins with region,
// bounding-box, mesh, linked-mesh and path attachments, events, and
// animations with rotate, translate, scale, colour, attachment, event and
// draw-order timelines. Names are checked as they are met; an unknown one
// refuses the whole text with a message that names it.
#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/skeleton/skeleton_data.h"

namespace skel {
namespace skeleton_json_detail {

// What the read functions share: the atlas to look regions up in, the data being filled and the
// error text. Fail returns false so that a caller can store a message and give up in one
// statement; the false passes up to SkeletonJson_Read, which empties the data. attachmentCount
// runs on over all skins, because kMaxAttachments limits their total.
struct Reader {
    const Atlas& atlas;
    SkeletonData& data;
    std::string& error;
    int32_t attachmentCount = 0;

    bool Fail(const std::string& what) {
        error = what;
        return false;
    }
};

// Gives null for an absent key, for an `o` that is no object, and for a JSON null, which json-c
// holds as a null pointer. The readers below can therefore be called on a list element of unknown
// type.
json_object* Get(json_object* o, const char* key) {
    json_object* v = nullptr;
    if (o == nullptr || !json_object_is_type(o, json_type_object)) return nullptr;
    return json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

// A value of another type, or one that is not finite, gives the fallback just as a missing one
// does. Numbers are clamped to 1e9 either way, so the result is finite whenever the fallback is.
float Num(json_object* o, const char* key, float fallback) {
    json_object* v = Get(o, key);
    if (v == nullptr) return fallback;
    if (!json_object_is_type(v, json_type_double) && !json_object_is_type(v, json_type_int)) return fallback;
    const double d = json_object_get_double(v);
    if (!std::isfinite(d)) return fallback;
    return static_cast<float>(std::clamp(d, -1e9, 1e9));
}

// Fractions are cut towards zero, so 2.9 reads as 2. The clamp comes before the cast because
// converting a double outside the int32_t range is undefined; 3e9 becomes 2147483647.
int32_t Int(json_object* o, const char* key, int32_t fallback) {
    json_object* v = Get(o, key);
    if (v == nullptr || !(json_object_is_type(v, json_type_int) || json_object_is_type(v, json_type_double)))
        return fallback;
    const double d = json_object_get_double(v);
    if (!std::isfinite(d)) return fallback;
    return static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0));
}

// Leaves `out` alone when the key is missing or no string. Callers rely on that: they set a
// default, call this and ignore the result. Passing the length keeps a zero byte inside the string
// from cutting it short.
bool Str(json_object* o, const char* key, std::string& out) {
    json_object* v = Get(o, key);
    if (v == nullptr || !json_object_is_type(v, json_type_string)) return false;
    out.assign(json_object_get_string(v), static_cast<size_t>(json_object_get_string_len(v)));
    return true;
}

json_object* Array(json_object* o, const char* key) {
    json_object* v = Get(o, key);
    return v != nullptr && json_object_is_type(v, json_type_array) ? v : nullptr;
}

bool IsObject(json_object* o) { return o != nullptr && json_object_is_type(o, json_type_object); }

// "rrggbbaa" (alpha optional) -> four floats 0..1.
bool Colour(const std::string& text, float out[4]) {
    // Two characters make one channel, so "ff800040" gives 1, about 0.502, 0 and about 0.251.
    // strtol must use up both, or the text is refused; channels written before that stay in `out`,
    // so it must not be used after false.
    if (text.size() != 8 && text.size() != 6) return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        char part[3] = {text[i], text[i + 1], 0};
        char* end = nullptr;
        const long v = std::strtol(part, &end, 16);
        if (end != part + 2) return false;
        out[i / 2] = static_cast<float>(v) / 255.0f;
    }
    if (text.size() == 6) out[3] = 1.0f;
    return true;
}

// The count is checked before the resize: at most 32768 numbers, an x and a y for 16384 vertices.
// A non-number refuses the list, while a number that is not finite becomes 0. `what` names the
// place for the message.
bool Floats(Reader& r, json_object* arr, std::vector<float>& out, const std::string& what) {
    const size_t n = json_object_array_length(arr);
    if (n > static_cast<size_t>(kMaxVertices) * 2) return r.Fail(what + ": too many values");
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        json_object* v = json_object_array_get_idx(arr, i);
        if (!json_object_is_type(v, json_type_double) && !json_object_is_type(v, json_type_int))
            return r.Fail(what + ": a value is not a number");
        const double d = json_object_get_double(v);
        out[i] = std::isfinite(d) ? static_cast<float>(std::clamp(d, -1e9, 1e9)) : 0.0f;
    }
    return true;
}

// Fills data.bones so that a bone's index is its place in the list. The list cannot be empty, and
// its first bone is the root that the instance code takes as bones[0].
bool ReadBones(Reader& r, json_object* root) {
    json_object* bones = Array(root, "bones");
    if (bones == nullptr) return r.Fail("no bones");
    const size_t n = json_object_array_length(bones);
    if (n == 0 || n > static_cast<size_t>(kMaxBones)) return r.Fail("bone count out of range");
    for (size_t i = 0; i < n; ++i) {
        json_object* b = json_object_array_get_idx(bones, i);
        BoneData bone;
        bone.index = static_cast<int32_t>(i);
        if (!Str(b, "name", bone.name)) return r.Fail("a bone without a name");
        if (r.data.FindBone(bone.name) >= 0) return r.Fail("bone \"" + bone.name + "\" declared twice");
        std::string parent;
        // Only bones read so far can be found, so a parent has to stand before its children and
        // has a lower index. Bone 0 can name no parent, as nothing is read yet, and each later
        // bone must name one: the result is a single tree rooted at bone 0.
        if (Str(b, "parent", parent)) {
            bone.parent = r.data.FindBone(parent);
            if (bone.parent < 0) return r.Fail("bone \"" + bone.name + "\": unknown parent bone \"" + parent + "\"");
        } else if (i != 0) {
            return r.Fail("bone \"" + bone.name + "\" has no parent");
        }
        bone.length = Num(b, "length", 0);
        bone.x = Num(b, "x", 0);
        bone.y = Num(b, "y", 0);
        bone.rotation = Num(b, "rotation", 0);
        bone.scaleX = Num(b, "scaleX", 1);
        bone.scaleY = Num(b, "scaleY", 1);
        r.data.bones.push_back(bone);
    }
    return true;
}

// Slots are optional. Their order in the list gives the index that skins, timelines and the draw
// order use. Bones must have been read already; the assignment inside the test stores the bone's
// index and catches an unknown name at once.
bool ReadSlots(Reader& r, json_object* root) {
    json_object* slots = Array(root, "slots");
    if (slots == nullptr) return true;
    const size_t n = json_object_array_length(slots);
    if (n > static_cast<size_t>(kMaxSlots)) return r.Fail("too many slots");
    for (size_t i = 0; i < n; ++i) {
        json_object* s = json_object_array_get_idx(slots, i);
        SlotData slot;
        slot.index = static_cast<int32_t>(i);
        if (!Str(s, "name", slot.name)) return r.Fail("a slot without a name");
        if (r.data.FindSlot(slot.name) >= 0) return r.Fail("slot \"" + slot.name + "\" declared twice");
        std::string bone;
        if (!Str(s, "bone", bone) || (slot.bone = r.data.FindBone(bone)) < 0)
            return r.Fail("slot \"" + slot.name + "\": unknown bone \"" + bone + "\"");
        std::string colour;
        float c[4] = {1, 1, 1, 1};
        if (Str(s, "color", colour) && !Colour(colour, c)) return r.Fail("slot \"" + slot.name + "\": bad colour");
        slot.r = c[0];
        slot.g = c[1];
        slot.b = c[2];
        slot.a = c[3];
        // Only the name is kept, because skins come later; CheckSetupAttachments looks it up once
        // they are read.
        Str(s, "attachment", slot.attachmentName);
        r.data.slots.push_back(slot);
    }
    return true;
}

// A vertex list of count vertices: count x, y pairs on the slot's bone, or
// the weighted form (per vertex: bone count, then bone index, x, y, weight
// per bone).
bool VertexList(Reader& r, const std::vector<float>& raw, int32_t count, Attachment& att, const std::string& where) {
    if (count < 0 || count > kMaxVertices) return r.Fail(where + ": bad vertex count");
    att.vertexCount = count;
    // The two forms are told apart by length alone. A weighted vertex takes at least five numbers
    // (bone count, then index, x, y and weight), so a weighted list is longer than two numbers a
    // vertex and cannot pass for the plain form.
    if (raw.size() == static_cast<size_t>(count) * 2) {
        att.vertices = raw;
        return true;
    }
    const size_t bones = r.data.bones.size();
    // With count = 2, the list 1, 0, 5, 6, 1, 2, 0, 1, 2, 0.5, 3, 4, 5, 0.5 gives weightBones 1,
    // 0, 2, 0, 3 and weights (5, 6, 1), (1, 2, 0.5), (4, 5, 0.5); `i` must end at 14, the list's
    // length.
    size_t i = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (i >= raw.size()) return r.Fail(where + ": weighted vertices end early");
        const float n = raw[i++];
        // Counts and indices arrive as floats, so each must be whole and in range before it is
        // cast; the negated comparison also refuses a NaN. A vertex needs at least one bone.
        if (!(n >= 1.0f) || n > static_cast<float>(bones) || n != std::floor(n))
            return r.Fail(where + ": bad bone count in weighted vertices");
        att.weightBones.push_back(static_cast<int32_t>(n));
        for (int32_t j = 0; j < static_cast<int32_t>(n); ++j) {
            if (i + 4 > raw.size()) return r.Fail(where + ": weighted vertices end early");
            const float b = raw[i];
            if (!(b >= 0.0f) || b >= static_cast<float>(bones) || b != std::floor(b))
                return r.Fail(where + ": weighted vertex names no bone");
            att.weightBones.push_back(static_cast<int32_t>(b));
            att.weights.insert(att.weights.end(), {raw[i + 1], raw[i + 2], raw[i + 3]});
            i += 4;
        }
        if (att.weights.size() > static_cast<size_t>(kMaxVertices) * 3) return r.Fail(where + ": too many weights");
    }
    if (i != raw.size()) return r.Fail(where + ": vertex list does not match the vertex count");
    return true;
}

// Reads one attachment into the skin under (slot, key). The key is the JSON member's name; the
// attachment's own `name` may differ from it. `slot` must be a valid index, as it is used on
// data.slots unchecked.
bool ReadAttachment(Reader& r, Skin& skin, int32_t slot, const char* key, json_object* a) {
    if (!IsObject(a)) return r.Fail(std::string("attachment \"") + key + "\" is not an object");
    if (++r.attachmentCount > kMaxAttachments) return r.Fail("too many attachments");
    auto att = std::make_unique<Attachment>();
    // Each name falls back on the one before: the name is the key unless given, and the path is
    // the name unless given. A member "head" with only "path": "img/head" is thus named head and
    // draws region img/head.
    Str(a, "name", att->name);
    if (att->name.empty()) att->name = key;
    att->path = att->name;
    Str(a, "path", att->path);
    std::string type = "region";
    Str(a, "type", type);
    const std::string where = "attachment \"" + att->name + "\" of slot \"" + r.data.slots[slot].name + "\"";
    if (type == "region" || type == "mesh") {
        // Region and mesh attachments point into the atlas without owning the region, so the atlas
        // has to outlive the skeleton data. Other kinds leave `region` null.
        att->region = r.atlas.FindRegion(att->path);
        if (att->region == nullptr) return r.Fail(where + ": unknown region \"" + att->path + "\"");
    }
    if (type == "region") {
        att->kind = ATTACHMENT_REGION;
        att->x = Num(a, "x", 0);
        att->y = Num(a, "y", 0);
        att->rotation = Num(a, "rotation", 0);
        att->scaleX = Num(a, "scaleX", 1);
        att->scaleY = Num(a, "scaleY", 1);
        // Without a size the region's original size is used. UpdateOffset works from these fields,
        // so it has to run after they are set.
        att->width = Num(a, "width", static_cast<float>(att->region->originalWidth));
        att->height = Num(a, "height", static_cast<float>(att->region->originalHeight));
        att->UpdateOffset();
    } else if (type == "boundingbox") {
        att->kind = ATTACHMENT_BOUNDING_BOX;
        json_object* v = Array(a, "vertices");
        std::vector<float> raw;
        if (v == nullptr || !Floats(r, v, raw, where)) return r.Fail(where + ": bad vertices");
        // Without vertexCount, half the length is assumed, which suits only plain x, y pairs: the
        // five numbers of one weighted vertex give 2, and VertexList then finds the list ending
        // early.
        const int32_t count = Int(a, "vertexCount", static_cast<int32_t>(raw.size() / 2));
        if (!VertexList(r, raw, count, *att, where)) return false;
    } else if (type == "mesh") {
        att->kind = ATTACHMENT_MESH;
        json_object* uvs = Array(a, "uvs");
        json_object* v = Array(a, "vertices");
        json_object* t = Array(a, "triangles");
        if (uvs == nullptr || v == nullptr || t == nullptr) return r.Fail(where + ": uvs, vertices or triangles missing");
        std::vector<float> raw;
        if (!Floats(r, uvs, att->meshUvs, where) || !Floats(r, v, raw, where)) return false;
        if (att->meshUvs.size() % 2 != 0) return r.Fail(where + ": odd uv list");
        // The uv list sets the number of vertices, and the vertex list has to fit it. VertexList
        // keeps the number at 16384 or less, so the triangle indices checked below fit in
        // uint16_t.
        if (!VertexList(r, raw, static_cast<int32_t>(att->meshUvs.size() / 2), *att, where)) return false;
        const size_t vertexCount = static_cast<size_t>(att->vertexCount);
        const size_t n = json_object_array_length(t);
        if (n % 3 != 0 || n > static_cast<size_t>(kMaxVertices) * 3) return r.Fail(where + ": bad triangle list");
        for (size_t i = 0; i < n; ++i) {
            const int64_t k = json_object_get_int64(json_object_array_get_idx(t, i));
            if (k < 0 || static_cast<size_t>(k) >= vertexCount) return r.Fail(where + ": triangle index out of range");
            att->triangles.push_back(static_cast<uint16_t>(k));
        }
        // Texture coordinates of the mesh are fractions of its region; a
        // region packed turned a quarter clockwise has the image's top edge
        // down its right side.
        AtlasRegion* g = att->region;
        for (size_t i = 0; i + 1 < att->meshUvs.size(); i += 2) {
            // Both fractions are read before either is written, as a rotated region swaps them.
            // With u from 0.5 to 1 and v from 0 to 0.5, rotated, the point (0.25, 0) lands at u =
            // 0.5 + 1 x 0.5 = 1 and v = 0 + 0.25 x 0.5 = 0.125.
            const float fx = att->meshUvs[i], fy = att->meshUvs[i + 1];
            att->meshUvs[i] = g->u + (g->rotate ? 1.0f - fy : fx) * (g->u2 - g->u);
            att->meshUvs[i + 1] = g->v + (g->rotate ? fx : fy) * (g->v2 - g->v);
        }
    } else if (type == "linkedmesh") {
        att->kind = ATTACHMENT_LINKED_MESH;
    } else if (type == "path") {
        att->kind = ATTACHMENT_PATH;
        // Bezier knots: per knot its in-handle, point and out-handle.
        json_object* v = Array(a, "vertices");
        std::vector<float> raw;
        if (v == nullptr || !Floats(r, v, raw, where)) return r.Fail(where + ": bad vertices");
        const int32_t count = Int(a, "vertexCount", static_cast<int32_t>(raw.size() / 2));
        if (!VertexList(r, raw, count, *att, where)) return false;
        // Three vertices make a knot, so 6 or 9 pass while 3, 7 and 8 do not.
        if (count < 6 || count % 3 != 0) return r.Fail(where + ": a path needs whole knots, two at least");
        json_object* closed = Get(a, "closed");
        att->closed = closed != nullptr && json_object_get_boolean(closed);
    } else {
        return r.Fail(where + ": unknown type \"" + type + "\"");
    }
    // The skin takes ownership only here, so a refused attachment does not enter it. The
    // unique_ptr keeps the address fixed, which deform timelines depend on when they store the
    // pointer.
    skin.attachments[{slot, key}] = std::move(att);
    return true;
}

bool ReadSkins(Reader& r, json_object* root) {
    json_object* skins = Get(root, "skins");
    if (skins == nullptr) return true;
    if (!IsObject(skins)) return r.Fail("skins is not an object");
    json_object_object_foreach(skins, skinName, skinObject) {
        if (static_cast<int32_t>(r.data.skins.size()) >= kMaxSkins) return r.Fail("too many skins");
        if (!IsObject(skinObject)) return r.Fail(std::string("skin \"") + skinName + "\" is not an object");
        auto skin = std::make_unique<Skin>();
        skin->name = skinName;
        json_object_object_foreach(skinObject, slotName, slotObject) {
            const int32_t slot = r.data.FindSlot(slotName);
            if (slot < 0) return r.Fail(std::string("skin \"") + skinName + "\": unknown slot \"" + slotName + "\"");
            if (!IsObject(slotObject)) return r.Fail(std::string("skin \"") + skinName + "\": bad slot entry");
            json_object_object_foreach(slotObject, attName, attObject) {
                if (!ReadAttachment(r, *skin, slot, attName, attObject)) return false;
            }
        }
        // The skin is pushed once it has been read whole. defaultSkin points at the Skin object,
        // not at the vector's element, so it stays good as the vector grows; without a skin called
        // "default" it stays null.
        r.data.skins.push_back(std::move(skin));
        if (r.data.skins.back()->name == "default") r.data.defaultSkin = r.data.skins.back().get();
    }
    return true;
}

// Setup attachments must exist in some skin.
bool CheckPathTargets(Reader& r) {
    // Path constraints are read before the slots, so they carry the target as a name until this
    // turns it into an index. It must run after ReadSlots.
    for (PathConstraintData& d : r.data.pathConstraints) {
        d.targetSlot = r.data.FindSlot(d.targetSlotName);
        if (d.targetSlot < 0)
            return r.Fail("path constraint \"" + d.name + "\": unknown target slot \"" + d.targetSlotName + "\"");
    }
    return true;
}

// Looks in each skin under the slot's own index, so an attachment of the same name on another slot
// does not count. A slot with an empty name starts with nothing and passes.
bool CheckSetupAttachments(Reader& r) {
    for (const SlotData& s : r.data.slots) {
        if (s.attachmentName.empty()) continue;
        bool found = false;
        for (const auto& skin : r.data.skins) found = found || skin->Find(s.index, s.attachmentName) != nullptr;
        if (!found) return r.Fail("slot \"" + s.name + "\": unknown attachment \"" + s.attachmentName + "\"");
    }
    return true;
}

// Builds the list that event keys refer to by index, so it runs before ReadAnimations. The values
// are defaults a key may override; an entry that is no object, such as null, declares an event
// with 0, 0 and an empty string.
bool ReadEvents(Reader& r, json_object* root) {
    json_object* events = Get(root, "events");
    if (events == nullptr) return true;
    if (!IsObject(events)) return r.Fail("events is not an object");
    json_object_object_foreach(events, name, e) {
        if (static_cast<int32_t>(r.data.events.size()) >= kMaxEvents) return r.Fail("too many events");
        EventData d;
        d.name = name;
        d.intValue = Int(e, "int", 0);
        d.floatValue = Num(e, "float", 0);
        Str(e, "string", d.stringValue);
        r.data.events.push_back(d);
    }
    return true;
}

// Keys of a timeline array; `fill` reads one key's own fields.
template <typename Fill>
bool ReadKeys(Reader& r, json_object* keys, Timeline& t, const std::string& where, Fill fill) {
    // Time and curve are handled here and the rest is left to `fill`, which returns false, with
    // the error set, to refuse the text. An empty list is accepted and leaves a timeline without
    // keys.
    if (keys == nullptr || !json_object_is_type(keys, json_type_array)) return r.Fail(where + ": not a key list");
    const size_t n = json_object_array_length(keys);
    if (n > static_cast<size_t>(kMaxKeys)) return r.Fail(where + ": too many keys");
    // Starting at -1 lets a first key at 0 pass. Equal times are allowed, a step back is not; a
    // missing time counts as 0, so it passes only while earlier keys are at 0 too.
    float last = -1;
    for (size_t i = 0; i < n; ++i) {
        json_object* k = json_object_array_get_idx(keys, i);
        if (!IsObject(k)) return r.Fail(where + ": a key is not an object");
        Timeline::Key key;
        key.time = Num(k, "time", 0);
        if (key.time < 0 || key.time < last) return r.Fail(where + ": key times must not decrease");
        last = key.time;
        std::string curve;
        // `curve` may be a string or an array. Only the string "stepped" holds the key; another
        // string, like no curve at all, means linear.
        key.stepped = Str(k, "curve", curve) && curve == "stepped";
        float bezier[4] = {0, 0, 1, 1};
        bool hasBezier = false;
        if (json_object* c = Get(k, "curve"); c != nullptr && json_object_is_type(c, json_type_array)) {
            // [cx1, cy1, cx2, cy2]: the curve's two inner control points; the
            // x values (time) are kept to 0..1 so that time never runs back.
            if (json_object_array_length(c) != 4) return r.Fail(where + ": a curve needs four numbers");
            for (size_t j = 0; j < 4; ++j) {
                const double v = json_object_get_double(json_object_array_get_idx(c, j));
                if (!std::isfinite(v)) return r.Fail(where + ": a curve number is not finite");
                bezier[j] = static_cast<float>(v);
            }
            bezier[0] = std::clamp(bezier[0], 0.0f, 1.0f);
            bezier[2] = std::clamp(bezier[2], 0.0f, 1.0f);
            hasBezier = true;
        }
        if (!fill(k, key)) return false;
        // The arrays grow together, so index i means the same key in times, stepped and keys, and
        // 4i is where its values and curve start. Four values are stored even for kinds that use
        // fewer, to keep that stride. The key itself goes last, because it is moved from.
        t.times.push_back(key.time);
        t.values.insert(t.values.end(), key.values, key.values + 4);
        t.stepped.push_back(key.stepped ? 1 : hasBezier ? 2 : 0);
        t.curves.insert(t.curves.end(), bezier, bezier + 4);
        t.keys.push_back(std::move(key));
    }
    return true;
}

// Builds the animation aside and adds it to the data only at the end. Bones, slots, skins and
// events must be read first, as names are looked up at once. Timelines are stored by group: bones,
// slots, deform, events, draw order.
bool ReadAnimation(Reader& r, const char* name, json_object* a) {
    if (!IsObject(a)) return r.Fail(std::string("animation \"") + name + "\" is not an object");
    auto anim = std::make_unique<Animation>();
    anim->name = name;
    const std::string where = "animation \"" + anim->name + "\"";
    if (json_object* bones = Get(a, "bones")) {
        if (!IsObject(bones)) return r.Fail(where + ": bones is not an object");
        json_object_object_foreach(bones, boneName, timelines) {
            const int32_t bone = r.data.FindBone(boneName);
            if (bone < 0) return r.Fail(where + ": unknown bone \"" + boneName + "\"");
            if (!IsObject(timelines)) return r.Fail(where + ": bad bone timelines");
            json_object_object_foreach(timelines, kindName, keys) {
                Timeline t;
                t.target = bone;
                const std::string k = kindName;
                const std::string w = where + " bone \"" + boneName + "\" " + k;
                if (k == "rotate") {
                    t.kind = TIMELINE_ROTATE;
                    if (!ReadKeys(r, keys, t, w, [](json_object* o, Timeline::Key& key) {
                            key.values[0] = Num(o, "angle", 0);
                            return true;
                        }))
                        return false;
                } else if (k == "translate" || k == "scale") {
                    t.kind = k == "translate" ? TIMELINE_TRANSLATE : TIMELINE_SCALE;
                    // An axis left out of a key means no change: 0 for a shift, 1 for a scale,
                    // where 0 would flatten the bone.
                    const float d = k == "scale" ? 1.0f : 0.0f;
                    if (!ReadKeys(r, keys, t, w, [d](json_object* o, Timeline::Key& key) {
                            key.values[0] = Num(o, "x", d);
                            key.values[1] = Num(o, "y", d);
                            return true;
                        }))
                        return false;
                } else {
                    return r.Fail(w + ": unknown timeline");
                }
                anim->timelines.push_back(std::move(t));
            }
        }
    }
    if (json_object* slots = Get(a, "slots")) {
        if (!IsObject(slots)) return r.Fail(where + ": slots is not an object");
        json_object_object_foreach(slots, slotName, timelines) {
            const int32_t slot = r.data.FindSlot(slotName);
            if (slot < 0) return r.Fail(where + ": unknown slot \"" + slotName + "\"");
            if (!IsObject(timelines)) return r.Fail(where + ": bad slot timelines");
            json_object_object_foreach(timelines, kindName, keys) {
                Timeline t;
                t.target = slot;
                const std::string k = kindName;
                const std::string w = where + " slot \"" + slotName + "\" " + k;
                if (k == "attachment") {
                    t.kind = TIMELINE_ATTACHMENT;
                    if (!ReadKeys(r, keys, t, w, [&](json_object* o, Timeline::Key& key) {
                            Str(o, "name", key.name);
                            // An empty or missing name is kept as a key that shows no attachment.
                            // Another name passes if at least one skin has it on this slot, since
                            // the skin in use is chosen per instance.
                            if (key.name.empty()) return true;
                            for (const auto& skin : r.data.skins)
                                if (skin->Find(slot, key.name) != nullptr) return true;
                            return r.Fail(w + ": unknown attachment \"" + key.name + "\"");
                        }))
                        return false;
                } else if (k == "color") {
                    t.kind = TIMELINE_COLOR;
                    if (!ReadKeys(r, keys, t, w, [&](json_object* o, Timeline::Key& key) {
                            // Str leaves this default when the key has no colour, so such a key is
                            // opaque white.
                            std::string c = "ffffffff";
                            Str(o, "color", c);
                            return Colour(c, key.values) || r.Fail(w + ": bad colour");
                        }))
                        return false;
                } else {
                    return r.Fail(w + ": unknown timeline");
                }
                anim->timelines.push_back(std::move(t));
            }
        }
    }
    json_object* deform = Get(a, "deform");
    if (deform == nullptr) deform = Get(a, "ffd");
    if (deform != nullptr) {
        if (!IsObject(deform)) return r.Fail(where + ": deform is not an object");
        json_object_object_foreach(deform, skinName, slotsOfSkin) {
            const Skin* skin = r.data.FindSkin(skinName);
            if (skin == nullptr) return r.Fail(where + ": deform of unknown skin \"" + std::string(skinName) + "\"");
            if (!IsObject(slotsOfSkin)) return r.Fail(where + ": deform skin is not an object");
            json_object_object_foreach(slotsOfSkin, slotName, attachments) {
                const int32_t slot = r.data.FindSlot(slotName);
                if (slot < 0) return r.Fail(where + ": deform of unknown slot \"" + std::string(slotName) + "\"");
                if (!IsObject(attachments)) return r.Fail(where + ": deform slot is not an object");
                json_object_object_foreach(attachments, attachmentName, keys) {
                    // The attachment is looked up in the named skin only, and just meshes and
                    // bounding boxes may be bent. The timeline keeps the raw pointer, which stays
                    // good while the skin lives.
                    const Attachment* att = skin->Find(slot, attachmentName);
                    if (att == nullptr || (att->kind != ATTACHMENT_MESH && att->kind != ATTACHMENT_BOUNDING_BOX))
                        return r.Fail(where + ": deform of unknown mesh \"" + std::string(attachmentName) + "\"");
                    Timeline t;
                    t.kind = TIMELINE_DEFORM;
                    t.target = slot;
                    t.attachment = att;
                    // Two floats per plain vertex, or per weight when weighted: four plain
                    // vertices give 8, while two vertices with 2 and 1 bones have 3 weights in 9
                    // floats and give 6.
                    const size_t length = att->DeformLength();
                    const std::string w = where + " deform \"" + std::string(attachmentName) + "\"";
                    if (!ReadKeys(r, keys, t, w, [&](json_object* o, Timeline::Key& key) {
                            // Each key holds the full length, with 0 where the text gives nothing.
                            // With length 8, offset 2 and four numbers, places 2 to 5 are filled
                            // and 0, 1, 6 and 7 stay 0.
                            key.deform.assign(length, 0.0f);
                            json_object* v = Array(o, "vertices");
                            if (v == nullptr) return true;   // the setup shape
                            std::vector<float> given;
                            if (!Floats(r, v, given, w)) return false;
                            const int64_t offset = Int(o, "offset", 0);
                            // Has to come before the copy, which would otherwise write past the
                            // end of key.deform: offset 6 with four numbers makes 10 and is
                            // refused for a length of 8.
                            if (offset < 0 || static_cast<size_t>(offset) + given.size() > length)
                                return r.Fail(w + ": vertices past the attachment's");
                            std::copy(given.begin(), given.end(), key.deform.begin() + offset);
                            return true;
                        }))
                        return false;
                    anim->timelines.push_back(std::move(t));
                }
            }
        }
    }
    if (json_object* events = Get(a, "events")) {
        Timeline t;
        t.kind = TIMELINE_EVENT;
        const std::string w = where + " events";
        if (!ReadKeys(r, events, t, w, [&](json_object* o, Timeline::Key& key) {
                std::string e;
                Str(o, "name", e);
                key.eventIndex = r.data.FindEvent(e);
                if (key.eventIndex < 0) return r.Fail(w + ": unknown event \"" + e + "\"");
                const EventData& d = r.data.events[static_cast<size_t>(key.eventIndex)];
                // Values the key leaves out come from the event's declaration, so int and float
                // are final here. The string is different: hasString records whether the key gave
                // one, and the listener falls back on the declared text when it did not.
                key.intValue = Int(o, "int", d.intValue);
                key.floatValue = Num(o, "float", d.floatValue);
                key.hasString = Str(o, "string", key.stringValue);
                return true;
            }))
            return false;
        anim->timelines.push_back(std::move(t));
    }
    json_object* order = Get(a, "drawOrder");
    if (order == nullptr) order = Get(a, "draworder");
    if (order != nullptr) {
        Timeline t;
        t.kind = TIMELINE_DRAW_ORDER;
        const std::string w = where + " drawOrder";
        const int32_t slotCount = static_cast<int32_t>(r.data.slots.size());
        if (!ReadKeys(r, order, t, w, [&](json_object* o, Timeline::Key& key) {
                json_object* offsets = Array(o, "offsets");
                if (offsets == nullptr) return true;   // back to the setup order
                // drawOrder[place] is the slot drawn there, -1 while free. Slots with an offset go
                // to their own place plus the offset, and the others fill the free places in setup
                // order. With four slots and slot 1 offset by 2, slot 1 takes place 3, `unchanged`
                // becomes 0, 2, 3, and the result is 0, 2, 3, 1.
                std::vector<int32_t> drawOrder(static_cast<size_t>(slotCount), -1), unchanged;
                int32_t original = 0;
                const size_t n = json_object_array_length(offsets);
                if (n > static_cast<size_t>(slotCount)) return r.Fail(w + ": too many offsets");
                for (size_t i = 0; i < n; ++i) {
                    json_object* e = json_object_array_get_idx(offsets, i);
                    std::string slotName;
                    Str(e, "slot", slotName);
                    const int32_t slot = r.data.FindSlot(slotName);
                    if (slot < 0) return r.Fail(w + ": unknown slot \"" + slotName + "\"");
                    // `original` has passed the slots handled so far, so entries must come in
                    // rising slot order; a slot listed twice is refused here too.
                    if (slot < original) return r.Fail(w + ": offsets out of slot order");
                    while (original != slot) unchanged.push_back(original++);
                    // Added in 64 bits, since a large offset would overflow int32_t. The place
                    // must exist and still be free, or two slots would share it and one would be
                    // lost.
                    const int64_t to = int64_t{original} + Int(e, "offset", 0);
                    if (to < 0 || to >= slotCount || drawOrder[static_cast<size_t>(to)] != -1)
                        return r.Fail(w + ": offset out of range");
                    drawOrder[static_cast<size_t>(to)] = original++;
                }
                while (original < slotCount) unchanged.push_back(original++);
                // Filled from the back because `unchanged` gives up its last entry first, which
                // keeps those slots in order. The places taken above are distinct, so free places
                // and unchanged entries are equal in number and back() is not called on an empty
                // list.
                for (int32_t i = slotCount - 1; i >= 0; --i)
                    if (drawOrder[static_cast<size_t>(i)] == -1) {
                        drawOrder[static_cast<size_t>(i)] = unchanged.back();
                        unchanged.pop_back();
                    }
                key.drawOrder = std::move(drawOrder);
                return true;
            }))
            return false;
        anim->timelines.push_back(std::move(t));
    }
    // Keys are in time order, so a timeline's last key is its latest, and the duration is the
    // latest of these. If no timeline has a key, the duration stays 0 and so does the frame count
    // made from it.
    for (const Timeline& t : anim->timelines)
        if (!t.keys.empty()) anim->duration = std::max(anim->duration, t.keys.back().time);
    r.data.animations.push_back(std::move(anim));
    return true;
}

// The bones of a constraint and its target, by name.
bool ConstraintBones(Reader& r, json_object* c, const std::string& where, std::vector<int32_t>& bones,
                     int32_t& target) {
    // Bones are stored in the order listed, which for two-bone ik must be parent first. Path
    // constraints do not use this function, because their target is a slot.
    json_object* list = Array(c, "bones");
    if (list == nullptr || json_object_array_length(list) == 0) return r.Fail(where + ": no bones");
    const size_t n = json_object_array_length(list);
    if (n > static_cast<size_t>(kMaxBones)) return r.Fail(where + ": too many bones");
    for (size_t i = 0; i < n; ++i) {
        // json_object_get_string gives null for a JSON null, and building a std::string from null
        // is undefined, so an empty name is looked up instead.
        const char* name = json_object_get_string(json_object_array_get_idx(list, i));
        const int32_t b = r.data.FindBone(name != nullptr ? name : "");
        if (b < 0) return r.Fail(where + ": unknown bone \"" + std::string(name != nullptr ? name : "") + "\"");
        bones.push_back(b);
    }
    std::string t;
    Str(c, "target", t);
    target = r.data.FindBone(t);
    if (target < 0) return r.Fail(where + ": unknown target bone \"" + t + "\"");
    return true;
}

// Reads three optional lists, looking bones up as they come, so it runs after ReadBones. Numbers a
// constraint leaves out are defaulted: mixes to 1, offsets and order to 0.
bool ReadConstraints(Reader& r, json_object* root) {
    if (json_object* ik = Get(root, "ik")) {
        if (!json_object_is_type(ik, json_type_array)) return r.Fail("ik is not a list");
        for (size_t i = 0; i < json_object_array_length(ik); ++i) {
            json_object* c = json_object_array_get_idx(ik, i);
            if (!IsObject(c)) return r.Fail("an ik constraint is not an object");
            IkConstraintData d;
            Str(c, "name", d.name);
            const std::string where = "ik constraint \"" + d.name + "\"";
            if (!ConstraintBones(r, c, where, d.bones, d.target)) return false;
            // Either one bone, or a parent with its direct child; a grandchild, or the pair in the
            // wrong order, is refused.
            if (d.bones.size() > 2) return r.Fail(where + ": more than two bones");
            if (d.bones.size() == 2 && r.data.bones[static_cast<size_t>(d.bones[1])].parent != d.bones[0])
                return r.Fail(where + ": the second bone is not the first one's child");
            d.order = Int(c, "order", 0);
            d.mix = Num(c, "mix", 1);
            json_object* bend = Get(c, "bendPositive");
            d.bendDirection = bend == nullptr || json_object_get_boolean(bend) ? 1 : -1;
            r.data.ikConstraints.push_back(std::move(d));
        }
    }
    if (json_object* tc = Get(root, "transform")) {
        if (!json_object_is_type(tc, json_type_array)) return r.Fail("transform is not a list");
        for (size_t i = 0; i < json_object_array_length(tc); ++i) {
            json_object* c = json_object_array_get_idx(tc, i);
            if (!IsObject(c)) return r.Fail("a transform constraint is not an object");
            TransformConstraintData d;
            Str(c, "name", d.name);
            const std::string where = "transform constraint \"" + d.name + "\"";
            if (!ConstraintBones(r, c, where, d.bones, d.target)) return false;
            d.order = Int(c, "order", 0);
            d.offsetRotation = Num(c, "rotation", 0);
            d.offsetX = Num(c, "x", 0);
            d.offsetY = Num(c, "y", 0);
            d.offsetScaleX = Num(c, "scaleX", 0);
            d.offsetScaleY = Num(c, "scaleY", 0);
            d.rotateMix = Num(c, "rotateMix", 1);
            d.translateMix = Num(c, "translateMix", 1);
            d.scaleMix = Num(c, "scaleMix", 1);
            r.data.transformConstraints.push_back(std::move(d));
        }
    }
    if (json_object* pc = Get(root, "path")) {
        if (!json_object_is_type(pc, json_type_array)) return r.Fail("path is not a list");
        for (size_t i = 0; i < json_object_array_length(pc); ++i) {
            json_object* c = json_object_array_get_idx(pc, i);
            if (!IsObject(c)) return r.Fail("a path constraint is not an object");
            PathConstraintData d;
            Str(c, "name", d.name);
            const std::string where = "path constraint \"" + d.name + "\"";
            json_object* list = Array(c, "bones");
            if (list == nullptr || json_object_array_length(list) == 0) return r.Fail(where + ": no bones");
            if (json_object_array_length(list) > static_cast<size_t>(kMaxBones)) return r.Fail(where + ": too many bones");
            for (size_t b = 0; b < json_object_array_length(list); ++b) {
                const char* name = json_object_get_string(json_object_array_get_idx(list, b));
                const int32_t bone = r.data.FindBone(name != nullptr ? name : "");
                if (bone < 0) return r.Fail(where + ": unknown bone");
                d.bones.push_back(bone);
            }
            Str(c, "target", d.targetSlotName);   // a slot: checked once the slots are read
            d.order = Int(c, "order", 0);
            std::string mode;
            // Each setting changes only when its own key is found, so text left in `mode` by the
            // line before is not used. Absent keys keep percent, length and tangent. An unknown
            // word is not refused: it means percent, length or chain.
            if (Str(c, "positionMode", mode)) d.positionPercent = mode != "fixed";
            if (Str(c, "spacingMode", mode)) d.spacingMode = mode == "fixed" ? 1 : mode == "percent" ? 2 : 0;
            if (Str(c, "rotateMode", mode)) d.rotateChain = mode != "tangent";
            d.offsetRotation = Num(c, "rotation", 0);
            d.position = Num(c, "position", 0);
            d.spacing = Num(c, "spacing", 0);
            d.rotateMix = Num(c, "rotateMix", 1);
            d.translateMix = Num(c, "translateMix", 1);
            r.data.pathConstraints.push_back(std::move(d));
        }
    }
    // The limit covers the three kinds together, so it is checked once the lists are read.
    if (r.data.ikConstraints.size() + r.data.transformConstraints.size() + r.data.pathConstraints.size() >
        static_cast<size_t>(kMaxBones))
        return r.Fail("too many constraints");
    return true;
}

// Animations keep the order in which json-c walks the object, and the instance starts with the
// first of them.
bool ReadAnimations(Reader& r, json_object* root) {
    json_object* animations = Get(root, "animations");
    if (animations == nullptr) return true;
    if (!IsObject(animations)) return r.Fail("animations is not an object");
    json_object_object_foreach(animations, name, a) {
        if (static_cast<int32_t>(r.data.animations.size()) >= kMaxAnimations) return r.Fail("too many animations");
        if (!ReadAnimation(r, name, a)) return false;
    }
    return true;
}

}  // namespace skeleton_json_detail

// `out` is emptied at the start and again on failure, so the caller gets the full data or none,
// and pointers into what it held before are dead after the call. The error text is written on
// failure only.
bool SkeletonJson_Read(const char* text, size_t length, const Atlas& atlas, SkeletonData& out, std::string& error) {
    using namespace skeleton_json_detail;
    out = SkeletonData{};
    if (text == nullptr || length == 0 || length > kMaxTextBytes) {
        error = "skeleton text missing or too long";
        return false;
    }
    json_tokener* tok = json_tokener_new_ex(kMaxJsonDepth);
    if (tok == nullptr) {
        error = "out of memory";
        return false;
    }
    // kMaxTextBytes is far below INT_MAX, so the cast keeps the length. The tokener refuses
    // nesting deeper than kMaxJsonDepth.
    json_object* root = json_tokener_parse_ex(tok, text, static_cast<int>(length));
    const json_tokener_error parseError = json_tokener_get_error(tok);
    // A text that stops halfway gives no root and the state json_tokener_continue, which is
    // neither success nor a syntax error.
    const bool complete = root != nullptr && parseError == json_tokener_success;
    if (!complete) {
        error = std::string("skeleton JSON: ") + json_tokener_error_desc(parseError);
        if (root != nullptr) json_object_put(root);
        json_tokener_free(tok);
        return false;
    }
    json_tokener_free(tok);
    Reader r{atlas, out, error};
    // The order matters, since names are looked up as they are met: bones come before constraints,
    // slots and weighted vertices, slots before skins and path targets, skins before setup
    // attachments, and events before animations. The chain stops at the first step that fails, so
    // later steps cannot overwrite its message.
    const bool ok = IsObject(root) && ReadBones(r, root) && ReadConstraints(r, root) && ReadSlots(r, root) &&
                    ReadSkins(r, root) &&
                    CheckSetupAttachments(r) && CheckPathTargets(r) && ReadEvents(r, root) && ReadAnimations(r, root);
    // A root of another type ends the chain before Fail is called, so its message is set here, and
    // this has to come before json_object_put gives up the tree.
    if (!IsObject(root)) error = "skeleton JSON is not an object";
    json_object_put(root);
    if (!ok) out = SkeletonData{};
    return ok;
}

}  // namespace skel
