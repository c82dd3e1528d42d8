// The compiled-game descriptor built from registrations, and the link of its
// variable and function records by name.
#include "script/vm/compiled_game.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/console.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/code.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"

// One registration table: the program's default one or a named set.
struct CompiledGameRegistry {
    std::vector<CompiledVariable*> variables;
    std::vector<CompiledFunctionRef*> functions;
    std::vector<CompiledCodeEntry> code;
    uint32_t globalCount = 0;
    uint32_t instanceCount = 0;
    CallFrame** frameHead = nullptr;
    // The descriptor's null-terminated copies.
    std::vector<CompiledVariable*> variableList;
    std::vector<CompiledFunctionRef*> functionList;
    std::vector<CompiledCodeEntry> codeTable;
};

namespace compiled_game_detail {

using Registry = CompiledGameRegistry;

struct Registries {
    Registry program;
    // Named sets; nodes of a map keep their addresses while others are added.
    std::map<std::string, Registry> named;
    // The table Describe reads and ClearRegistrations clears.
    Registry* selected = &program;
};

// Built on first use, so that registrations from any static initialiser find it.
Registries& TheRegistries() {
    static Registries registries;
    return registries;
}

Registry& TableOf(CompiledGameRegistry* set) {
    return set != nullptr ? *set : TheRegistries().program;
}

bool NameLess(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

}  // namespace compiled_game_detail

CompiledGameRegistry* CompiledGame_Registrations(const char* setName) {
    using namespace compiled_game_detail;
    if (setName == nullptr || setName[0] == '\0') return nullptr;
    return &TheRegistries().named[setName];
}

void CompiledGame_SelectRegistrations(const char* setName) {
    using namespace compiled_game_detail;
    TheRegistries().selected = &TableOf(CompiledGame_Registrations(setName));
}

void CompiledGame_RegisterVariable(CompiledVariable* record, CompiledGameRegistry* set) {
    compiled_game_detail::TableOf(set).variables.push_back(record);
}

void CompiledGame_RegisterFunction(CompiledFunctionRef* record, CompiledGameRegistry* set) {
    compiled_game_detail::TableOf(set).functions.push_back(record);
}

void CompiledGame_RegisterEvent(const char* name, TCompiledEventFunction function, CompiledGameRegistry* set,
                                TCompiledEventFunction inFrame, TCompiledWalkFunction walk) {
    compiled_game_detail::TableOf(set).code.push_back({name, function, nullptr, inFrame, walk});
}

void CompiledGame_RegisterScript(const char* name, TCompiledScriptFunctionShape function, CompiledGameRegistry* set) {
    compiled_game_detail::TableOf(set).code.push_back({name, nullptr, function});
}

void CompiledGame_SetNameCounts(uint32_t globalCount, uint32_t instanceCount, CompiledGameRegistry* set) {
    auto& r = compiled_game_detail::TableOf(set);
    r.globalCount = globalCount;
    r.instanceCount = instanceCount;
}

void CompiledGame_SetFrameChainHead(CallFrame** head, CompiledGameRegistry* set) {
    compiled_game_detail::TableOf(set).frameHead = head;
}

void CompiledGame_ClearRegistrations() {
    auto& r = *compiled_game_detail::TheRegistries().selected;
    r.variables.clear();
    r.functions.clear();
    r.code.clear();
    r.globalCount = r.instanceCount = 0;
    r.frameHead = nullptr;
}

void CompiledGame_Describe(CompiledCodeDescriptor* descriptor) {
    using namespace compiled_game_detail;
    Registry& r = *TheRegistries().selected;
    // Registration order across object files is not fixed: sort by name so that
    // every build gives the same code indices and variable numbering.
    r.codeTable = r.code;
    std::stable_sort(r.codeTable.begin(), r.codeTable.end(),
                     [](const CompiledCodeEntry& a, const CompiledCodeEntry& b) { return NameLess(a.pName, b.pName); });
    r.variableList = r.variables;
    std::stable_sort(r.variableList.begin(), r.variableList.end(),
                     [](const CompiledVariable* a, const CompiledVariable* b) { return NameLess(a->pName, b->pName); });
    r.variableList.push_back(nullptr);
    r.functionList = r.functions;
    std::stable_sort(r.functionList.begin(), r.functionList.end(), [](const CompiledFunctionRef* a, const CompiledFunctionRef* b) {
        return NameLess(a->pName, b->pName);
    });
    r.functionList.push_back(nullptr);

    descriptor->pEmbeddedData = nullptr;
    descriptor->embeddedSize = 0;
    descriptor->globalNameCount = r.globalCount;
    descriptor->instanceNameCount = r.instanceCount;
    descriptor->codeCount = static_cast<uint32_t>(r.codeTable.size());
    descriptor->ppVariables = r.variableList.data();
    descriptor->ppFunctions = r.functionList.data();
    descriptor->pCodeTable = r.codeTable.data();
    descriptor->ppFrameChainHead = r.frameHead != nullptr ? r.frameHead : &g_CallFrameHead;
}

int32_t CompiledGame_FindCode(const CompiledCodeDescriptor* descriptor, const char* name) {
    if (descriptor == nullptr || name == nullptr) return -1;
    const CompiledCodeEntry* begin = descriptor->pCodeTable;
    const CompiledCodeEntry* end = begin + descriptor->codeCount;
    const CompiledCodeEntry* it = std::lower_bound(begin, end, name, [](const CompiledCodeEntry& e, const char* n) {
        return compiled_game_detail::NameLess(e.pName, n);
    });
    if (it == end || std::strcmp(it->pName, name) != 0) return -1;
    return static_cast<int32_t>(it - begin);
}

int32_t CompiledGame_Link(const CompiledCodeDescriptor* descriptor) {
    g_pCodeDescriptor = descriptor;
    g_ppCallFrameHead = descriptor->ppFrameChainHead != nullptr ? descriptor->ppFrameChainHead : &g_CallFrameHead;
    CompiledVariable** vars = descriptor->ppVariables;
    int32_t variableCount = 0;
    while (vars != nullptr && vars[variableCount] != nullptr) ++variableCount;

    // Global names entered by the game data's VARI chunk own their slots: the
    // compiled game's records of those names take id 100000 + slot, whatever
    // their sorted place, and the name tables are kept as the file gave them.
    const bool fileGlobals = Variable_GlobalNameCount() > 0;
    if (fileGlobals) {
        Variable_AlignUserNamesWithGlobals();
    } else if (descriptor->instanceNameCount > 0 || descriptor->globalNameCount > 0) {
        const int32_t instanceCount = static_cast<int32_t>(descriptor->instanceNameCount);
        const int32_t globalCount = static_cast<int32_t>(descriptor->globalNameCount);
        Variable_InitTables(globalCount, instanceCount);
        // The first names of the list are the instance variables at slots
        // 0, 1, ...; the first global-count names also name the globals.
        for (int32_t i = 0; i < instanceCount && i < variableCount; ++i)
            Variable_AddName(vars[i]->pName, VARIABLE_KIND_INSTANCE, i);
        for (int32_t i = 0; i < globalCount && i < variableCount; ++i)
            Variable_AddName(vars[i]->pName, VARIABLE_KIND_GLOBAL, i);
    }
    for (int32_t i = 0; i < variableCount; ++i) {
        if (vars[i]->id == -1) vars[i]->id = BuiltInVariable_Find(vars[i]->pName);
    }
    for (int32_t i = 0; i < variableCount; ++i) {
        const int32_t slot = fileGlobals && BuiltInVariable_Find(vars[i]->pName) < 0
                                 ? Variable_FindGlobalName(vars[i]->pName)
                                 : -1;
        vars[i]->id = slot >= 0 ? USER_VARIABLE_BASE + slot : Variable_FindOrAddGlobal(vars[i]->pName);
    }

    int32_t unresolved = 0;
    for (CompiledFunctionRef** f = descriptor->ppFunctions; f != nullptr && *f != nullptr; ++f) {
        int32_t id = -1;
        if (!Function_Find((*f)->pName, &id)) {
            g_pDebugConsole->Output("Error on load\nUnable to find function %s\n", (*f)->pName);
            ++unresolved;
        }
        (*f)->index = id;
    }
    return unresolved;
}
