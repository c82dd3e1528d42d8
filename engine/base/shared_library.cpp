/*
 * Loads a shared library at most once per object: the first Open stores either the handle or an
 * error text, and Symbol answers null until that handle exists.
 */
#include "base/shared_library.h"

#include <dlfcn.h>

#include <cstdio>

bool LazyLibrary::Open() {
    if (!m_tried) {
        m_tried = true;
        m_handle = dlopen(m_name, RTLD_LAZY | RTLD_LOCAL);
        if (m_handle == nullptr) {
            const char* why = dlerror();
            std::snprintf(m_error, sizeof(m_error), "%s", why != nullptr ? why : m_name);
        }
    }
    return m_handle != nullptr;
}

void* LazyLibrary::Symbol(const char* name) const { return m_handle != nullptr ? dlsym(m_handle, name) : nullptr; }

bool LazyLibrary::IsLoaded(const char* soname) {
    // RTLD_NOLOAD loads nothing, but a hit still adds a reference, which dlclose gives back.
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}
