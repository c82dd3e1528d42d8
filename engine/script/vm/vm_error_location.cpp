// The location line of a runtime error raised while bytecode runs: the code
// name and source line from the running frame's line table.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "script/vm/runtime_error.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_exec.h"

bool VM_ErrorLocation(char* line, int32_t capacity, int32_t* actionNumber) {
    const VMExec* f = g_pCurrentExec;
    if (f == nullptr) return false;
    const char* codeName = f->m_pName != nullptr ? f->m_pName : "";
    if (f->m_pLineTable == nullptr) {
        std::snprintf(line, static_cast<size_t>(capacity), "at %s\n", codeName);
        return true;
    }
    const int32_t* entry = VM_FindLineEntry(f->m_pLineTable, f->m_currentOffset);
    char* marked = nullptr;
    const int32_t number = VM_FindSourceLine(entry, f->m_pSource, &marked);
    if (marked != nullptr) {
        codeName = marked;
        // Object event code names end in the action number.
        if (std::strncmp(marked, "lwl_Object", 10) == 0) {
            const char* digits = marked + std::strlen(marked);
            while (digits > marked && digits[-1] >= '0' && digits[-1] <= '9') --digits;
            if (*digits != '\0') *actionNumber = std::atoi(digits);
        }
    }
    std::snprintf(line, static_cast<size_t>(capacity), " at %s (line %d) - %s\n", codeName, number,
                  VM_SourceLineText(entry, f->m_pSource));
    std::free(marked);
    return true;
}
