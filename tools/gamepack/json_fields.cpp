// Typed access to json-c documents with errors that name file and field.
#include "gamepack/json_fields.h"

#include <json-c/json.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace gamepack {

// Parses a file into a json-c tree and hands out its fields as checked C++ values, throwing
// SourceError at the first problem. A JsonDocument owns the tree, while a JsonPlace only borrows a
// document and an object inside it, so the document must outlive its places. The typed readers
// look values up through Get, which treats a missing key, a JSON null and an absent parent object
// alike; the caller's fallback is then returned. A value of the wrong type goes to Fail and is not
// replaced by the fallback.
JsonDocument::JsonDocument(const std::string& path, const std::string& displayName) : m_name(displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(displayName + ": cannot read the file");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    json_tokener* tok = json_tokener_new();
    // The length includes the closing null character, which tells the tokener that the input ends
    // here; without it a document cut short would leave the tokener waiting for more.
    m_root = json_tokener_parse_ex(tok, text.c_str(), static_cast<int>(text.size()) + 1);
    json_tokener_error err = json_tokener_get_error(tok);
    size_t end = json_tokener_get_parse_end(tok);
    // The error code and the stopping position are fetched before this call because both live in
    // the tokener.
    json_tokener_free(tok);
    if (m_root == nullptr || err != json_tokener_success) {
        size_t line = 1;
        for (size_t i = 0; i < end && i < text.size(); ++i)
            if (text[i] == '\n') ++line;
        // The destructor does not run for an object whose constructor throws, so the tree is
        // released here.
        if (m_root) json_object_put(m_root);
        m_root = nullptr;
        throw SourceError(displayName + ": line " + std::to_string(line) + ": " + json_tokener_error_desc(err));
    }
    if (!json_object_is_type(m_root, json_type_object)) {
        json_object_put(m_root);
        m_root = nullptr;
        throw SourceError(displayName + ": the file must hold one JSON object");
    }
}

JsonDocument::~JsonDocument() {
    if (m_root) json_object_put(m_root);
}

void JsonPlace::Fail(const std::string& key, const std::string& problem) const {
    throw SourceError(doc->Name() + ": field \"" + Field(key) + "\": " + problem);
}

json_object* JsonPlace::Get(const std::string& key) const {
    json_object* v = nullptr;
    if (obj == nullptr || !json_object_object_get_ex(obj, key.c_str(), &v)) return nullptr;
    return v;
}

// A misspelt optional field is reported here instead of quietly taking its default. An absent
// object has no keys to check and passes.
void JsonPlace::CheckKeys(const char* const* allowed) const {
    if (obj == nullptr) return;
    json_object_object_foreach(obj, key, val) {
        (void)val;
        bool known = false;
        for (const char* const* a = allowed; *a; ++a)
            if (std::strcmp(*a, key) == 0) known = true;
        if (!known) Fail(key, "unknown field");
    }
}

bool JsonPlace::Bool(const std::string& key, bool fallback) const {
    json_object* v = Get(key);
    if (v == nullptr) return fallback;
    if (!json_object_is_type(v, json_type_boolean)) Fail(key, "expected true or false");
    return json_object_get_boolean(v) != 0;
}

double JsonPlace::Number(const std::string& key, double fallback) const {
    json_object* v = Get(key);
    if (v == nullptr) return fallback;
    if (!json_object_is_type(v, json_type_int) && !json_object_is_type(v, json_type_double))
        Fail(key, "expected a number");
    return json_object_get_double(v);
}

namespace {
// Checks type and range before the callers narrow the result, so their casts lose no bits. A
// number written as 3.0 is a double to json-c and is refused.
int64_t WholeNumber(const JsonPlace& p, const std::string& key, json_object* v, int64_t lo, int64_t hi) {
    if (!json_object_is_type(v, json_type_int)) p.Fail(key, "expected a whole number");
    // Cleared first so that an error left by an earlier call is not taken for a failure of this
    // conversion.
    errno = 0;
    int64_t n = json_object_get_int64(v);
    if (errno != 0 || n < lo || n > hi)
        p.Fail(key, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return n;
}
}  // namespace

uint32_t JsonPlace::U32(const std::string& key, uint32_t fallback) const {
    json_object* v = Get(key);
    return v ? static_cast<uint32_t>(WholeNumber(*this, key, v, 0, 0xFFFFFFFFll)) : fallback;
}

int32_t JsonPlace::I32(const std::string& key, int32_t fallback) const {
    json_object* v = Get(key);
    return v ? static_cast<int32_t>(WholeNumber(*this, key, v, INT32_MIN, INT32_MAX)) : fallback;
}

uint64_t JsonPlace::U64(const std::string& key, uint64_t fallback) const {
    json_object* v = Get(key);
    if (v == nullptr) return fallback;
    if (json_object_is_type(v, json_type_string)) {
        // Large masks are easier to write as hexadecimal text.
        const char* s = json_object_get_string(v);
        char* end = nullptr;
        errno = 0;
        // Base 0 lets the text choose: "0x10" is 16, "010" is 8 and "10" is 10. The end pointer
        // must reach the closing null, so "12px" fails.
        unsigned long long n = std::strtoull(s, &end, 0);
        if (errno != 0 || end == s || *end != 0) Fail(key, "expected a number or a number text such as \"0xFF\"");
        return n;
    }
    // A plain number reaches only to INT64_MAX; a mask with the top bit set has to be written as
    // text.
    return static_cast<uint64_t>(WholeNumber(*this, key, v, 0, INT64_MAX));
}

std::string JsonPlace::String(const std::string& key, const std::string& fallback) const {
    json_object* v = Get(key);
    if (v == nullptr) return fallback;
    if (!json_object_is_type(v, json_type_string)) Fail(key, "expected a text in double quotes");
    // Taking the length from json-c keeps text that holds a null character whole.
    return std::string(json_object_get_string(v), static_cast<size_t>(json_object_get_string_len(v)));
}

bool ParseColourText(const std::string& s, uint32_t& colour) {
    bool ok = s.size() == 7 && s[0] == '#';
    for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (!ok) return false;
    // Written red, green, blue; the runner keeps colours as 0xBBGGRR.
    const uint32_t rgb = static_cast<uint32_t>(std::strtoul(s.c_str() + 1, nullptr, 16));
    // Swaps the outer bytes and leaves green in place: "#FF8000" is read as 0xFF8000 and becomes
    // 0x0080FF.
    colour = ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
    return true;
}

uint32_t JsonPlace::Colour(const std::string& key, uint32_t fallback) const {
    json_object* v = Get(key);
    if (v == nullptr) return fallback;
    if (json_object_is_type(v, json_type_string)) {
        uint32_t colour = 0;
        if (!ParseColourText(json_object_get_string(v), colour))
            Fail(key, "expected a colour written \"#RRGGBB\" or a number");
        return colour;
    }
    // A number is taken as already being in 0xBBGGRR order, so 255 means the same red as
    // "#FF0000".
    return U32(key, fallback);
}

JsonPlace JsonPlace::Object(const std::string& key) const {
    json_object* v = Get(key);
    if (v != nullptr && !json_object_is_type(v, json_type_object)) Fail(key, "expected an object { ... }");
    // The place is returned even when the object is absent, so callers can read its fields and get
    // their fallbacks without testing first.
    return JsonPlace{doc, Field(key), v};
}

}  // namespace gamepack
