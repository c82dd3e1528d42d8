/*
 * Copies the current render and sampler states into a script map and applies such a map back. Two
 * tables pair a key name with a state number and a float flag, and both directions walk them, so
 * saving and restoring agree on names and types. Each sampler key ends in its stage number, as in
 * magfilter0. Both entry points hold the data-structure lock for their whole run.
 */
#include "graphics/gpu_state_map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "graphics/render_state.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"

const GpuStateKey g_GpuRenderKeys[GPU_RENDER_KEY_COUNT] = {
    {"blendenable", 12, false},     {"ztestenable", 1, false},      {"zfunc", 9, false},
    {"zwriteenable", 4, false},     {"fogenable", 13, false},       {"fogcolor", 15, false},
    {"fogstart", 17, true},         {"fogend", 18, true},           {"cullmode", 8, false},
    {"srcblend", 6, false},         {"destblend", 7, false},        {"srcblendalpha", 34, false},
    {"destblendalpha", 35, false},  {"sepalphaenable", 33, false},  {"colorwriteenable", 24, false},
    {"alphatestenable", 5, false},  {"alphatestref", 10, false},    {"alphatestfunc", 11, false},
};

// These names are matched as prefixes and the first match wins, so none may be the beginning of
// another.
const GpuStateKey g_GpuSamplerKeys[GPU_SAMPLER_KEY_COUNT] = {
    {"magfilter", 0, false}, {"minfilter", 1, false}, {"mipfilter", 4, false}, {"addressu", 2, false},
    {"addressv", 3, false},  {"mipmip", 5, true},     {"maxmip", 6, true},     {"mipbias", 7, true},
    {"maxaniso", 8, false},  {"mipenable", 9, false},
};

namespace gpu_state_map_detail {

// States are stored as raw 32 bits: 0x3F800000 reads as 1.0 with the float flag and as 1065353216
// without it.
double StateValue(uint32_t bits, bool isFloat) {
    return isFloat ? static_cast<double>(BitsFloat(bits)) : static_cast<double>(bits);
}

// The inverse of StateValue; the flag must be the same in both directions for a value to survive
// the round trip.
uint32_t ValueBits(const RValue* v, bool isFloat) {
    if (isFloat) return FloatBits(static_cast<float>(RValue_ToReal(v)));
    return static_cast<uint32_t>(RValue_ToInt64(v));
}

void AddEntry(CDS_Map* map, const char* key, double value) {
    RValue k = RValue_MakeUndefined();
    RValue_SetString(&k, key);
    RValue v = RValue_MakeReal(value);
    map->Add(&k, &v);
    RValue_Release(&k);
}

// Leading digits with an optional sign; no digits reads as 0.
int64_t StageOf(const char* text) { return std::strtoll(text, nullptr, 10); }

void ApplyEntry(const CDS_MapEntry& e) {
    // Keys that are not strings are passed over, as are names found in neither table.
    if (e.m_key.Kind() != VALUE_STRING) return;
    const char* key = RValue_GetString(&e.m_key);
    if (key == nullptr) return;
    for (const GpuStateKey& k : g_GpuRenderKeys) {
        if (std::strcmp(key, k.name) == 0) {
            RenderStateManager::SetRenderState(k.index, ValueBits(&e.m_value, k.isFloat));
            return;
        }
    }
    for (const GpuStateKey& k : g_GpuSamplerKeys) {
        size_t n = std::strlen(k.name);
        if (std::strncmp(key, k.name, n) != 0) continue;
        // For "magfilter3" the name is 9 characters long, so the text left is "3" and the stage is
        // 3.
        int64_t stage = StageOf(key + n);
        if (stage >= 0 && stage < SAMPLER_STAGES) {
            RenderStateManager::SetSamplerState(static_cast<int32_t>(stage), k.index,
                                                ValueBits(&e.m_value, k.isFloat));
        }
        // Also reached when the stage is out of range: the entry is dropped, as no other name
        // could match.
        return;
    }
}

}  // namespace gpu_state_map_detail

int32_t GpuState_MakeMap() {
    using namespace gpu_state_map_detail;
    DsMutexGuard lock;
    int32_t id = DS_NewMap(0);
    CDS_Map* map = g_DsTables.maps.Get(id);
    if (map == nullptr) return -1;
    for (const GpuStateKey& k : g_GpuRenderKeys) {
        AddEntry(map, k.name, StateValue(RenderStateManager::GetRenderState(k.index), k.isFloat));
    }
    char key[32];
    for (const GpuStateKey& k : g_GpuSamplerKeys) {
        for (int32_t stage = 0; stage < SAMPLER_STAGES; ++stage) {
            std::snprintf(key, sizeof key, "%s%d", k.name, stage);
            AddEntry(map, key, StateValue(RenderStateManager::GetSamplerState(stage, k.index), k.isFloat));
        }
    }
    return id;
}

bool GpuState_ApplyMap(int32_t mapId) {
    DsMutexGuard lock;
    CDS_Map* map = g_DsTables.maps.Get(mapId);
    if (map == nullptr) return false;
    // Only states named in the map are set, so a partial map leaves the others as they are.
    for (CDS_MapNode* n = map->FirstNode(); n != nullptr; n = map->NextNode(n)) {
        gpu_state_map_detail::ApplyEntry(n->m_entry);
    }
    return true;
}
