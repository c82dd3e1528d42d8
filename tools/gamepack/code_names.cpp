// Code entries given by index or by name.
#include "gamepack/code_names.h"

#include <json-c/json.h>

namespace gamepack {

// The first entry with the name wins. New names are appended, so indices handed out earlier stay
// valid. The list must be present; Field checks that before calling.
int32_t CodeNames::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < m_entries->size(); ++i)
        if ((*m_entries)[i].name == name) return static_cast<int32_t>(i);
    CodeEntrySource entry;
    entry.name = name;
    m_entries->push_back(std::move(entry));
    ++m_added;
    return static_cast<int32_t>(m_entries->size() - 1);
}

int32_t CodeNames::Field(const JsonPlace& p, const std::string& key, int32_t fallback) const {
    json_object* v = p.Get(key);
    if (v == nullptr) return fallback;
    if (json_object_is_type(v, json_type_string)) {
        const std::string name = json_object_get_string(v);
        if (m_entries == nullptr) p.Fail(key, "code names need the source folder's code list; give an index");
        // Refusing an empty name keeps a nameless entry from being added to the list.
        if (name.empty()) p.Fail(key, "expected a code name such as \"lwl_Object_obj_hero_Create_0\"");
        return IndexOf(name);
    }
    // The -1 default falls into the same check as a negative number.
    const int32_t index = p.I32(key, -1);
    if (index < 0) p.Fail(key, "expected a code index (0 or more) or a code name");
    return index;
}

}  // namespace gamepack
