// ds_set_precision and ds_exists, and the registration of the whole ds_*
// family in its fixed order.
#include "data/buffer_table.h"
#include "data/ds_builtins.h"
#include "data/ds_pools.h"
#include "data/file_builtins.h"
#include "script/value/value_compare.h"
#include "script/vm/builtin_families.h"
#include "script/vm/arguments.h"

namespace builtins_ds_common_detail {

void SetPrecision(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { DS_SetPrecision(ZoGetReal(args, 0)); }

// The guard lives until the return, so the lookup runs under the lock. Each type has its own
// table, so the same number can name a live list and a live map at once; the type decides which is
// meant. An unknown type answers false.
bool Exists(int32_t id, int32_t type) {
    DsMutexGuard lock;
    switch (type) {
        case DS_TYPE_MAP: return g_DsTables.maps.Get(id) != nullptr;
        case DS_TYPE_LIST: return g_DsTables.lists.Get(id) != nullptr;
        case DS_TYPE_STACK: return g_DsTables.stacks.Get(id) != nullptr;
        case DS_TYPE_QUEUE: return g_DsTables.queues.Get(id) != nullptr;
        case DS_TYPE_GRID: return g_DsTables.grids.Get(id) != nullptr;
        case DS_TYPE_PRIORITY: return g_DsTables.priorities.Get(id) != nullptr;
        default: return false;
    }
}

// Both arguments are converted before Exists takes the lock, so no conversion runs while it is
// held.
void DsExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t id = ZoGetInt32(args, 0);
    RValue_SetReal(result, Exists(id, ZoGetInt32(args, 1)) ? 1.0 : 0.0);
}

constexpr BuiltinRegistration kShared[] = {
    {"ds_set_precision", SetPrecision, 1, 1},
    {"ds_exists", DsExists, 2, 1},
};

void AddFamily(const BuiltinRegistration* (*family)(int32_t*)) {
    int32_t count = 0;
    // This call must finish before Function_AddTable, because it fills the count. Joining the two
    // in one expression would leave the order of evaluation open, and a count of 0 could be
    // passed.
    const BuiltinRegistration* rows = family(&count);
    Function_AddTable(rows, count);
}

}  // namespace builtins_ds_common_detail

void InitDSFunctions() {
    namespace d = builtins_ds_common_detail;
    Function_AddTable(d::kShared, static_cast<int32_t>(sizeof d::kShared / sizeof d::kShared[0]));
    d::AddFamily(DS_StackBuiltins);
    d::AddFamily(DS_QueueBuiltins);
    d::AddFamily(DS_ListBuiltins);
    d::AddFamily(DS_MapBuiltins);
    d::AddFamily(DS_MapSecureBuiltins);
    d::AddFamily(DS_PriorityBuiltins);
    d::AddFamily(DS_GridBuiltins);
}

// A family name may appear more than once: files, JSON and CSV are all added under "File". The
// range built-ins need no entry, since InitBufferFunctions brings them in.
void Data_AddBuiltinFamilies() {
    Runner_AddBuiltinFamily("File", InitFileFunctions);
    Runner_AddBuiltinFamily("File", InitJsonFunctions);
    Runner_AddBuiltinFamily("File", InitCsvFunctions);
    Runner_AddBuiltinFamily("DS", InitDSFunctions);
    Runner_AddBuiltinFamily("Buffers", InitBufferFunctions);
}
