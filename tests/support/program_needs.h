// The shared libraries this test program names as needed, which the dynamic
// loader opens (with all they need in turn) before main runs.
#pragma once
#include <elf.h>
#include <link.h>

#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> ProgramNeeds() {
    std::vector<std::string> names;
    const char* strings = nullptr;
    for (const ElfW(Dyn)* d = _DYNAMIC; d->d_tag != DT_NULL; ++d)
        if (d->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
    if (strings == nullptr) return names;
    for (const ElfW(Dyn)* d = _DYNAMIC; d->d_tag != DT_NULL; ++d)
        if (d->d_tag == DT_NEEDED) names.emplace_back(strings + d->d_un.d_val);
    return names;
}

// True when a needed library's name starts with `prefix` ("libcurl.").
inline bool ProgramNeeds(const std::string& prefix) {
    for (const std::string& n : ProgramNeeds())
        if (n.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

}  // namespace test_support
