// Fills the interpreter's instance entries from the world's variable access
// and with-iteration.
#include "world/vm_world_host.h"

#include "base/memory_manager.h"
#include "script/vm/vm_host.h"
#include "world/instance.h"
#include "world/misc_functions.h"
#include "world/variable_access.h"
#include "world/with_iteration.h"

namespace vm_world_host_detail {

int32_t ObjectIndexOf(const CInstance* instance) { return instance != nullptr ? instance->i_objindex : -1; }

CInstance* InstanceOf(ZoObjectBase* object) {
    return (object != nullptr && object->m_classKind == OBJECT_KIND_INSTANCE) ? static_cast<CInstance*>(object) : nullptr;
}

// The instances in collection order, behind a 0 sentinel.
int32_t CollectTargets(int32_t target, CInstance*** array) {
    WithList list;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    const int32_t count = WithIterator_Begin(&list, &self, &other, target);
    *array = nullptr;
    if (count > 0) {
        auto* out = static_cast<CInstance**>(MemAlloc(sizeof(CInstance*) * (static_cast<uint64_t>(count) + 1)));
        out[0] = nullptr;
        // One instance: the list may hold only its sentinel; the first pass's self is the instance.
        if (count == 1) out[1] = self;
        else
            for (int32_t k = 1; k <= count; ++k) out[k] = list.m_pArray[k];
        *array = out;
    }
    WithIterator_End(&list, &self, &other);
    return count > 0 ? count : 0;
}

bool BadRefsIgnored() { return g_VMBadRefsIgnore; }

}  // namespace vm_world_host_detail

void World_InstallVMHost() {
    using namespace vm_world_host_detail;
    g_VMHost.getVariable = Variable_GetValue;
    g_VMHost.setVariable = Variable_SetValue;
    g_VMHost.getOnTarget = Variable_GetValueOnTarget;
    g_VMHost.setOnTarget = Variable_SetValueOnTarget;
    g_VMHost.targetName = Variable_GetTargetObjectName;
    g_VMHost.objectIndexOf = ObjectIndexOf;
    g_VMHost.instanceOf = InstanceOf;
    g_VMHost.collectTargets = CollectTargets;
    g_VMHost.badRefsIgnored = BadRefsIgnored;
}
