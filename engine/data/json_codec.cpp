// Conversions between values, maps and lists and json-c objects, and the
// text-level encode and decode behind json_encode and json_decode.
#include "data/json_codec.h"

#include <json-c/json.h>

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory_manager.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_nested.h"
#include "data/ds_pools.h"
#include "script/vm/arguments.h"
#include "script/value/ref_array.h"

json_object* (*g_pJsonFromScriptObject)(const RValue* value) = nullptr;

namespace json_codec_detail {

// The structures on the path from the root to the value being converted:
// meeting one again means a cycle, which is left out.
struct EncodeWalk {
    std::vector<const void*> path;

    bool Enter(const void* structure) {
        if (static_cast<int32_t>(path.size()) >= JSON_ENCODE_MAX_DEPTH) return false;
        for (const void* p : path) {
            if (p == structure) return false;
        }
        path.push_back(structure);
        return true;
    }
    void Leave() { path.pop_back(); }
};

json_object* FromValue(const RValue* value, EncodeWalk& walk);

json_object* FromMap(const CDS_Map* map, EncodeWalk& walk) {
    if (!walk.Enter(map)) return nullptr;
    json_object* object = json_object_new_object();
    char name[32];
    for (CDS_MapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
        const RValue* key = &n->m_entry.m_key;
        const char* member = nullptr;
        char* printed = nullptr;
        switch (key->Kind()) {
            case VALUE_STRING: {
                const char* text = RValue_GetString(key);
                member = text ? text : "";
                break;
            }
            case VALUE_REAL:
            case VALUE_BOOL:
                std::snprintf(name, sizeof name, "%" PRId64, Real_ToInt64(key->val));
                member = name;
                break;
            case VALUE_INT32:
                std::snprintf(name, sizeof name, "%d", key->v32);
                member = name;
                break;
            case VALUE_INT64:
                std::snprintf(name, sizeof name, "%" PRId64, key->v64);
                member = name;
                break;
            default:
                printed = RValue_PrintToNewText(key);
                member = printed ? printed : "";
                break;
        }
        // json-c replaces an existing member: a later key with the same name wins.
        json_object_object_add(object, member, FromValue(&n->m_entry.m_value, walk));
        MemFree(printed);
    }
    walk.Leave();
    return object;
}

json_object* FromList(const CDS_List* list, EncodeWalk& walk) {
    if (!walk.Enter(list)) return nullptr;
    json_object* array = json_object_new_array_ext(list->m_count > 0 ? list->m_count : 1);
    for (int32_t i = 0; i < list->m_count; ++i) json_object_array_add(array, FromValue(&list->m_entries[i], walk));
    walk.Leave();
    return array;
}

json_object* FromArray(const RefArray* source, EncodeWalk& walk) {
    if (source == nullptr) return json_object_new_array();
    if (!walk.Enter(source)) return nullptr;
    json_object* array = json_object_new_array();
    for (int32_t r = 0; r < source->m_rowCount; ++r) {
        const RefArrayRow& row = source->m_rows[r];
        for (int32_t c = 0; c < row.m_length; ++c) json_object_array_add(array, FromValue(&row.m_elements[c], walk));
    }
    walk.Leave();
    return array;
}

json_object* FromValue(const RValue* value, EncodeWalk& walk) {
    if (value->kind & DS_MARK_BITS) {
        RValue plain = *value;
        plain.kind &= ~DS_MARK_BITS;
        int32_t id = RValue_ToInt32(&plain);
        if (value->kind & DS_MARK_MAP) {
            const CDS_Map* map = g_DsTables.maps.Get(id);
            return map ? FromMap(map, walk) : nullptr;
        }
        const CDS_List* list = g_DsTables.lists.Get(id);
        return list ? FromList(list, walk) : nullptr;
    }
    switch (value->Kind()) {
        case VALUE_REAL:
            // JSON has no infinities and no NaN: such a real becomes null
            // rather than a word no JSON reader accepts.
            if (!std::isfinite(value->val)) return nullptr;
            return json_object_new_double(value->val);
        case VALUE_STRING: {
            const char* text = RValue_GetString(value);
            return json_object_new_string(text ? text : "");
        }
        case VALUE_ARRAY:
            return FromArray(value->pRefArray, walk);
        case VALUE_PTR: {
            char text[32];
            std::snprintf(text, sizeof text, "%p", value->ptr);
            return json_object_new_string(text);
        }
        case VALUE_OBJECT:
            return g_pJsonFromScriptObject ? g_pJsonFromScriptObject(value) : nullptr;
        case VALUE_INT32:
            return json_object_new_int(value->v32);
        case VALUE_INT64:
            return json_object_new_int64(value->v64);
        case VALUE_BOOL:
            return json_object_new_boolean(value->val != 0.0);
        default:  // undefined and the kinds JSON has no form for
            return nullptr;
    }
}

RValue Marked(int32_t id, uint32_t mark) {
    RValue v = RValue_MakeReal(id);
    v.kind = mark;
    return v;
}

// A nested object or array as a marked id; false for any other JSON value.
bool NestedValue(json_object* element, RValue* out) {
    switch (json_object_get_type(element)) {
        case json_type_object: {
            int32_t id = Json_ToNewMap(element);
            *out = id >= 0 ? Marked(id, DS_MARK_MAP) : RValue_MakeUndefined();
            return true;
        }
        case json_type_array: {
            auto* list = new CDS_List();
            Json_FillList(element, nullptr, list);
            int32_t id = DS_NewListIndex();
            if (id < 0) {
                delete list;
                *out = RValue_MakeUndefined();
            } else {
                g_DsTables.lists.m_entries[id] = list;
                *out = Marked(id, DS_MARK_LIST);
            }
            return true;
        }
        default:
            return false;
    }
}

// Decoded objects are often many and small: their table has about one
// bucket per member (a power of two, at least kMinBuckets, at most the
// default 256) instead of always 256.
constexpr int32_t kMinBuckets = 8;
int32_t BucketsFor(json_object* object) {
    int32_t members = json_object_is_type(object, json_type_object) ? json_object_object_length(object) : 0;
    int32_t buckets = kMinBuckets;
    while (buckets < members && buckets < CDS_Map::kDefaultBuckets) buckets <<= 1;
    return buckets;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The JSON string wrapper: the text between quotes, unescaped, as the member default.
std::string WrapAsString(const char* text) { return std::string("{\"default\":\"") + text + "\"}"; }

// An object, or null when the text does not parse as one.
json_object* ParseObject(const char* text) {
    json_object* parsed = json_tokener_parse(text);
    if (parsed != nullptr && !json_object_is_type(parsed, json_type_object)) {
        json_object_put(parsed);
        parsed = nullptr;
    }
    return parsed;
}

// Parses with the wrapping rules and a second try as a string; null when
// nothing parses. A text that looks like an object is parsed in place.
json_object* ParseWrapped(const char* source) {
    size_t begin = 0, end = std::strlen(source);
    while (begin < end && IsSpace(source[begin])) ++begin;
    while (end > begin && IsSpace(source[end - 1])) --end;
    bool hasEnds = end - begin >= 2;
    std::string wrapped;
    const char* text = source;
    if (hasEnds && source[begin] == '[' && source[end - 1] == ']') {
        wrapped = std::string("{\"default\":") + source + "}";
        text = wrapped.c_str();
    } else if (!(hasEnds && source[begin] == '{' && source[end - 1] == '}')) {
        wrapped = WrapAsString(source);
        text = wrapped.c_str();
    }
    json_object* parsed = ParseObject(text);
    if (parsed == nullptr) parsed = ParseObject(WrapAsString(text).c_str());
    return parsed;
}

}  // namespace json_codec_detail

json_object* Json_FromValue(const RValue* value) {
    DsMutexGuard lock;
    json_codec_detail::EncodeWalk walk;
    return json_codec_detail::FromValue(value, walk);
}

json_object* Json_FromDsMap(const CDS_Map* map) {
    DsMutexGuard lock;
    json_codec_detail::EncodeWalk walk;
    json_object* object = json_codec_detail::FromMap(map, walk);
    return object ? object : json_object_new_object();
}

void Json_ToValue(json_object* object, RValue* out) {
    switch (json_object_get_type(object)) {
        case json_type_null:
            RValue_Release(out);
            break;
        case json_type_boolean:
            RValue_SetReal(out, json_object_get_boolean(object) ? 1.0 : 0.0);
            break;
        case json_type_double:
            RValue_SetReal(out, json_object_get_double(object));
            break;
        case json_type_int:
            // The whole 64-bit number (a 32-bit clamp would corrupt large ids).
            RValue_SetReal(out, json_object_get_double(object));
            break;
        case json_type_string:
            RValue_SetString(out, json_object_get_string(object));
            break;
        default:  // objects and arrays belong to the callers
            break;
    }
}

void Json_FillMap(json_object* object, CDS_Map* map) {
    if (!json_object_is_type(object, json_type_object)) return;
    DsMutexGuard lock;
    json_object_object_foreach(object, name, member) {
        if (member == nullptr) continue;  // JSON null members are left out
        RValue key = RValue_MakeUndefined();
        RValue_InitString(&key, name);
        RValue value = RValue_MakeUndefined();
        if (!json_codec_detail::NestedValue(member, &value)) Json_ToValue(member, &value);
        map->Add(&key, &value);
        RValue_Release(&key);
        RValue_Release(&value);
    }
}

void Json_FillList(json_object* object, const char* member, CDS_List* list) {
    json_object* array = object;
    if (member != nullptr && !json_object_object_get_ex(object, member, &array)) return;
    if (!json_object_is_type(array, json_type_array)) return;
    DsMutexGuard lock;
    size_t length = json_object_array_length(array);
    for (size_t i = 0; i < length; ++i) {
        json_object* element = json_object_array_get_idx(array, i);
        RValue value = RValue_MakeReal(0.0);  // a JSON null element
        if (element != nullptr && !json_codec_detail::NestedValue(element, &value)) Json_ToValue(element, &value);
        list->Add(&value);
        RValue_Release(&value);
    }
}

int32_t Json_ToNewMap(json_object* object) {
    DsMutexGuard lock;
    auto* map = new CDS_Map(json_codec_detail::BucketsFor(object));
    Json_FillMap(object, map);
    int32_t id = DS_NewMapIndex();
    if (id < 0) {
        delete map;
        return -1;
    }
    g_DsTables.maps.m_entries[id] = map;
    return id;
}

char* Json_EncodeMap(int32_t id) {
    DsMutexGuard lock;
    const CDS_Map* map = g_DsTables.maps.Get(id);
    if (map == nullptr) return nullptr;
    json_object* object = Json_FromDsMap(map);
    char* text = String_Duplicate(json_object_to_json_string(object));
    json_object_put(object);
    return text;
}

int32_t Json_DecodeText(const char* text) {
    json_object* parsed = json_codec_detail::ParseWrapped(text ? text : "");
    if (parsed == nullptr) return -1;
    int32_t id = Json_ToNewMap(parsed);
    json_object_put(parsed);
    return id;
}

int32_t Json_DecodeReal(double number) {
    char text[400];  // room for the largest double in fixed notation
    std::snprintf(text, sizeof text, "{\"default\":\"%.2f\"}", number);
    return Json_DecodeText(text);
}

void Json_MapToText(int32_t id, char** text) {
    char* encoded = Json_EncodeMap(id);
    if (encoded == nullptr) return;
    MemFree(*text);
    *text = encoded;
}

int32_t Json_TextToMap(const char* text, int32_t mapId) {
    DsMutexGuard lock;
    if (mapId == -1) return Json_DecodeText(text);
    CDS_Map* map = g_DsTables.maps.Get(mapId);
    if (map == nullptr) return -1;
    json_object* parsed = json_codec_detail::ParseWrapped(text ? text : "");
    if (parsed == nullptr) return -1;
    Json_FillMap(parsed, map);
    json_object_put(parsed);
    return -1;
}
