// The particle system table, the systems' places on room layers (layer
// mode), the automatic update, and the module's start-up and shutdown.
#include <memory>
#include <vector>

#include "base/profiler.h"
#include "gamedata/general_info.h"
#include "motion/particle_draw.h"
#include "motion/particle_effects.h"
#include "motion/particle_room_hooks.h"
#include "motion/particle_system.h"
#include "motion/particle_types.h"

namespace particle_systems_detail {

// Keeps the particle systems in a table indexed by id, beside a parallel table of briefs holding
// the few settings the update pass tests. Both tables grow together and keep emptied slots for
// reuse, so an id stays put until its system is destroyed. In layer mode a system also has at most
// one element in the current room, and a setter that moves it removes the old element before
// adding another. Elements are removed from whichever room is current, so DetachFromRoom has to
// run before the room changes and AttachToRoom after it.
std::vector<std::unique_ptr<CParticleSystem>> g_systems;
std::vector<ParticleSystemBrief> g_briefs;  // one a slot, as g_systems

// Copies the record's drawing and update settings into its brief; an empty
// slot's brief is all zero.
void SyncBrief(size_t slot, bool busy) {
    ParticleSystemBrief& b = g_briefs[slot];
    const CParticleSystem* s = g_systems[slot].get();
    if (s == nullptr) {
        b = ParticleSystemBrief{};
        return;
    }
    b.depth = s->depth;
    b.live = 1;
    b.autoDraw = s->autoDraw ? 1 : 0;
    b.autoUpdate = s->autoUpdate ? 1 : 0;
    b.busy = busy ? 1 : 0;
}

// After a change of a system's settings: its brief copies them again, its
// busy flag as it was.
void ResyncSettings(int32_t id) {
    const auto slot = static_cast<size_t>(id);
    SyncBrief(slot, g_briefs[slot].busy != 0);
}

// A system counts as busy with a particle alive, or with an existing emitter whose stream number
// is not zero; a negative number counts too.
bool HasWork(const CParticleSystem& s) {
    if (!s.particles.empty()) return true;
    for (const CParticleEmitter& e : s.emitters)
        if (e.exists && e.streamNumber != 0) return true;
    return false;
}

bool LayerMode() { return g_GeneralInfo.newFormat; }

// With slots live, empty, live this gives 1. With no gap it gives the table's size, which tells
// the caller to append.
size_t LowestEmptySlot() {
    size_t slot = 0;
    while (slot < g_systems.size() && g_systems[slot] != nullptr) ++slot;
    return slot;
}

// Takes the system's element out of the current room.
void RemoveElement(CParticleSystem* s) {
    // An elementId of -1 means no element, so a second call does nothing.
    if (s->elementId != -1) g_ParticleRoomHooks.removeElement(g_ParticleRoomHooks.currentRoom(), s->elementId);
    s->elementId = -1;
}

// Adds a new element for system `id` to a dynamic layer of the current room
// at the depth; -1 when no layer takes it.
int32_t AddAtDepth(int32_t id, int32_t depth, void* element = nullptr) {
    const ParticleRoomHooks& h = g_ParticleRoomHooks;
    if (element == nullptr) element = h.newElement(id);
    const int32_t elementId = h.addElementAtDepth(h.currentRoom(), depth, element);
    // A refused element is freed here, also one the caller passed in, so callers must not use or
    // free it after a -1.
    if (elementId == -1) h.freeElement(element);
    return elementId;
}

// Leaves the record as a new one would be used, with no particles or emitters, so callers may sync
// its brief as not busy. In layer mode the system has no element afterwards, until SetDepth,
// SetLayer or AttachToRoom gives it one.
void ResetRecord(CParticleSystem* s) {
    s->particles.clear();
    s->particles.shrink_to_fit();
    s->emitters.clear();
    s->emitters.shrink_to_fit();
    s->oldToNew = true;
    s->depth = 0;
    s->x = s->y = 0;
    s->autoUpdate = s->autoDraw = true;
    if (LayerMode()) {
        RemoveElement(s);
        s->layerId = -1;
        s->destroyAtRoomEnd = false;
    }
}

}  // namespace particle_systems_detail

using namespace particle_systems_detail;

CParticleSystem* ParticleSystem_Get(int32_t id) {
    // The sign is tested first because a negative id cast to size_t would become a huge index. The
    // pointer returned survives growth of the table, since only the unique_ptrs move, but not the
    // system's destruction.
    if (id < 0 || static_cast<size_t>(id) >= g_systems.size()) return nullptr;
    return g_systems[static_cast<size_t>(id)].get();
}

int32_t ParticleSystem_SlotCount() { return static_cast<int32_t>(g_systems.size()); }

// The array may move when Create appends a slot, so fetch the pointer again after that.
const ParticleSystemBrief* ParticleSystem_Briefs() { return g_briefs.data(); }

// Sets the flag without looking at the record, so that UpdateAll stops skipping the system;
// SettleBusy is the call that can lower it again.
void ParticleSystem_MarkBusy(int32_t id) {
    if (ParticleSystem_Get(id) != nullptr) g_briefs[static_cast<size_t>(id)].busy = 1;
}

void ParticleSystem_SettleBusy(int32_t id) {
    if (const CParticleSystem* s = ParticleSystem_Get(id)) g_briefs[static_cast<size_t>(id)].busy = HasWork(*s) ? 1 : 0;
}

int32_t ParticleSystem_Create(int32_t layerId, bool persistent) {
    // The slot is chosen but not yet filled: the hooks below receive the id before its record
    // exists.
    const size_t slot = LowestEmptySlot();
    const int32_t id = static_cast<int32_t>(slot);
    int32_t elementId = -1, depth = 0;
    if (LayerMode()) {
        const ParticleRoomHooks& h = g_ParticleRoomHooks;
        CRoom* current = h.currentRoom();
        if (layerId == -1) {
            elementId = AddAtDepth(id, 0);
        } else {
            CRoom* target = h.targetRoom();
            int32_t layerDepth = 0;
            // Refused before an element or a slot is made, so there is nothing to undo.
            if (target == nullptr || !h.layerFromID(target, layerId, &layerDepth)) return -1;
            void* element = h.newElement(id);
            if (target == current) {
                elementId = h.addElement(target, layerId, element);
                if (elementId == -1) {
                    h.freeElement(element);
                    return -1;
                }
                // Only a layer of the current room passes on its depth. For a layer of another
                // room the element goes in at depth 0 for now, while layerId is still recorded
                // below.
                depth = layerDepth;
            } else {
                elementId = AddAtDepth(id, 0, element);
            }
        }
    }
    // Both tables are extended together, which keeps every slot index valid in both.
    if (slot == g_systems.size()) {
        g_systems.emplace_back();
        g_briefs.emplace_back();
    }
    g_systems[slot] = std::make_unique<CParticleSystem>();
    CParticleSystem* s = g_systems[slot].get();
    if (LayerMode()) {
        // This may be -1 when no layer took the element; the system is created all the same and
        // AttachToRoom tries again.
        s->elementId = elementId;
        s->destroyAtRoomEnd = !persistent;
        if (layerId != -1) {
            s->layerId = layerId;
            s->depth = static_cast<float>(depth);
        }
    }
    // Comes after the depth is set, because the brief copies it.
    SyncBrief(slot, false);
    return id;
}

bool ParticleSystem_Exists(int32_t id) { return ParticleSystem_Get(id) != nullptr; }

void ParticleSystem_Clear(int32_t id) {
    if (CParticleSystem* s = ParticleSystem_Get(id)) {
        ResetRecord(s);
        SyncBrief(static_cast<size_t>(id), false);
    }
}

void ParticleSystem_Destroy(int32_t id) {
    CParticleSystem* s = ParticleSystem_Get(id);
    if (s == nullptr) return;
    // The order matters: the reset needs the record to find its element, and SyncBrief zeroes the
    // brief only once the slot is empty. The slot itself stays for the next Create.
    ResetRecord(s);
    g_systems[static_cast<size_t>(id)].reset();
    SyncBrief(static_cast<size_t>(id), false);
}

// Start-up and shutdown only: rooms then hold no elements worth removing (at
// shutdown they may be gone already), so the records are released as they are.
void ParticleSystem_DestroyAll() {
    g_systems.clear();
    g_systems.shrink_to_fit();
    g_briefs.clear();
    g_briefs.shrink_to_fit();
    Effect_ForgetSystems();
}

void ParticleSystem_SetDrawOrder(int32_t id, bool oldToNew) {
    // Draw order, like position, is not part of the brief, so no sync is needed.
    if (CParticleSystem* s = ParticleSystem_Get(id)) s->oldToNew = oldToNew;
}

void ParticleSystem_SetPosition(int32_t id, float x, float y) {
    if (CParticleSystem* s = ParticleSystem_Get(id)) {
        s->x = x;
        s->y = y;
    }
}

void ParticleSystem_SetAutoUpdate(int32_t id, bool on) {
    if (CParticleSystem* s = ParticleSystem_Get(id)) {
        s->autoUpdate = on;
        ResyncSettings(id);
    }
}

void ParticleSystem_SetAutoDraw(int32_t id, bool on) {
    if (CParticleSystem* s = ParticleSystem_Get(id)) {
        s->autoDraw = on;
        ResyncSettings(id);
    }
}

void ParticleSystem_SetDepth(int32_t id, float depth) {
    CParticleSystem* s = ParticleSystem_Get(id);
    if (s == nullptr) return;
    s->depth = depth;
    // The depth is stored and synced in both modes; only layer mode goes on to move the element.
    ResyncSettings(id);
    if (!LayerMode()) return;
    RemoveElement(s);
    s->layerId = -1;
    // The layer depth is cut toward zero, so 10.7 asks for 10, while the record keeps 10.7.
    s->elementId = AddAtDepth(id, static_cast<int32_t>(depth));
}

int32_t ParticleSystem_GetLayer(int32_t id) {
    const CParticleSystem* s = ParticleSystem_Get(id);
    return s != nullptr ? s->layerId : -1;
}

void ParticleSystem_SetLayer(int32_t id, int32_t layerId) {
    CParticleSystem* s = ParticleSystem_Get(id);
    if (s == nullptr || !LayerMode()) return;
    const ParticleRoomHooks& h = g_ParticleRoomHooks;
    RemoveElement(s);
    void* element = h.newElement(id);
    // Stored before the checks below, so AttachToRoom can still look for this layer in a later
    // room when it cannot be used now.
    s->layerId = layerId;
    CRoom* target = h.targetRoom();
    if (target == nullptr) {
        h.freeElement(element);
        return;
    }
    CRoom* current = h.currentRoom();
    int32_t layerDepth = 0;
    if (target == current && h.layerFromID(target, layerId, &layerDepth)) {
        s->elementId = h.addElement(target, layerId, element);
        if (s->elementId == -1) {
            h.freeElement(element);
            return;
        }
    }
    // Reached with -1 when the target is another room or lacks the layer: the element then goes in
    // at the system's own depth. A layer that was found but refused the element has already
    // returned.
    if (s->elementId == -1) s->elementId = AddAtDepth(id, static_cast<int32_t>(s->depth), element);
}

void ParticleSystem_UpdateAll() {
    const bool profiled = g_ProfilerActive != 0;
    if (profiled) Profiler::Push(PROFILE_KIND_RUNNER, PROFILE_ParticleSystem_UpdateAll);
    // The slot count is read again after each update: an update may create systems.
    // An idle system's update does nothing: it is stepped over.
    for (size_t id = 0; id < g_systems.size(); ++id) {
        // This reference must not be used after the update call, since creating a system can move
        // g_briefs. A busy system created in a higher slot is still reached in this pass, one in a
        // lower slot only in the next.
        const ParticleSystemBrief& b = g_briefs[id];
        if (b.live && b.autoUpdate && b.busy) ParticleSystem_Update(static_cast<int32_t>(id));
    }
    if (profiled) Profiler::Pop();
}

void ParticleSystem_AttachToRoom() {
    if (!LayerMode()) return;
    const ParticleRoomHooks& h = g_ParticleRoomHooks;
    CRoom* current = h.currentRoom();
    for (size_t slot = 0; slot < g_systems.size(); ++slot) {
        CParticleSystem* s = g_systems[slot].get();
        // Systems that already have an element are left alone, so a repeated call adds no second
        // one.
        if (s == nullptr || s->elementId != -1) continue;
        const int32_t id = static_cast<int32_t>(slot);
        void* element = h.newElement(id);
        int32_t layerDepth = 0;
        if (s->layerId != -1 && h.layerFromID(current, s->layerId, &layerDepth))
            s->elementId = h.addElement(current, s->layerId, element);
        // The same element is offered again by depth if its layer is absent or refused it;
        // AddAtDepth frees it if that fails too.
        if (s->elementId == -1) s->elementId = AddAtDepth(id, static_cast<int32_t>(s->depth), element);
    }
}

void ParticleSystem_DetachFromRoom() {
    if (!LayerMode()) return;
    for (size_t slot = 0; slot < g_systems.size(); ++slot) {
        CParticleSystem* s = g_systems[slot].get();
        if (s == nullptr) continue;
        RemoveElement(s);
        // Destroy empties the slot without shrinking the table, so the loop may go on. Systems
        // that stay have elementId -1, which is what AttachToRoom looks for.
        if (s->destroyAtRoomEnd) ParticleSystem_Destroy(static_cast<int32_t>(slot));
    }
}

void Particle_Init() {
    ParticleType_DestroyAll();
    ParticleSystem_DestroyAll();
}

void Particle_Shutdown() {
    for (auto& s : g_systems) {
        if (s == nullptr) continue;
        // Particles refer to their types by id, so they are dropped before the types are released.
        s->particles.clear();
        s->particles.shrink_to_fit();
        s->emitters.clear();
        s->emitters.shrink_to_fit();
    }
    ParticleType_DestroyAll();
    ParticleSystem_DestroyAll();
    Particle_FreeTextures();
}
