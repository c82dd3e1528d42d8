// Reading typed fields out of json-c objects with errors that name the file
// and the field ("general.json: field \"window.width\": ...").
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

struct json_object;

namespace gamepack {

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A JSON document read from one file; owns the parsed tree.
class JsonDocument {
public:
    // Throws SourceError with the file name and the line of a syntax error.
    explicit JsonDocument(const std::string& path, const std::string& displayName);
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    json_object* Root() const { return m_root; }
    const std::string& Name() const { return m_name; }

private:
    json_object* m_root = nullptr;
    std::string m_name;
};

// A colour written "#RRGGBB" (red, green, blue) as the runner keeps colours,
// 0xBBGGRR; false for any other text.
bool ParseColourText(const std::string& text, uint32_t& colour);

// A position in a document: the file name and the dotted path to an object.
struct JsonPlace {
    const JsonDocument* doc;
    std::string path;   // "" for the root
    json_object* obj;

    std::string Field(const std::string& key) const { return path.empty() ? key : path + "." + key; }
    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;
    json_object* Get(const std::string& key) const;   // null when absent
    // Every key of the object must be one of `allowed` (null-terminated).
    void CheckKeys(const char* const* allowed) const;
    bool Bool(const std::string& key, bool fallback) const;
    uint32_t U32(const std::string& key, uint32_t fallback) const;
    int32_t I32(const std::string& key, int32_t fallback) const;
    uint64_t U64(const std::string& key, uint64_t fallback) const;
    double Number(const std::string& key, double fallback) const;
    std::string String(const std::string& key, const std::string& fallback) const;
    // "#RRGGBB" or a number.
    uint32_t Colour(const std::string& key, uint32_t fallback) const;
    JsonPlace Object(const std::string& key) const;   // obj null when absent
};

}  // namespace gamepack
