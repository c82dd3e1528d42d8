// Code named from other documents: objects.json, rooms.json, scripts.json and
// timelines.json give a code entry by its index in code.json's list or by its
// name. A name that the list does not hold yet is added to it (an entry with
// no bytecode: the compiled game supplies the code), so a game source may
// leave its code list to what its objects, rooms, scripts and timelines name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gamepack/chunk_writers_code.h"
#include "gamepack/json_fields.h"

namespace gamepack {

class CodeNames {
public:
    // Without a list, only indices are accepted.
    explicit CodeNames(std::vector<CodeEntrySource>* entries = nullptr) : m_entries(entries) {}

    // The code index of field `key`: `fallback` when absent, the number when
    // it is one (0 or more), the entry's index when it is a name.
    int32_t Field(const JsonPlace& p, const std::string& key, int32_t fallback) const;
    // The index of a code name, adding the entry when it is new.
    int32_t IndexOf(const std::string& name) const;
    // Entries added by names.
    int32_t Added() const { return m_added; }

private:
    std::vector<CodeEntrySource>* m_entries;
    mutable int32_t m_added = 0;
};

}  // namespace gamepack
