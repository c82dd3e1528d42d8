// The model table and the commands of a model.
#include "graphics/model.h"

// Model ids index this table; a destroyed model leaves its slot empty.
static std::vector<std::unique_ptr<Model3D>> g_Model3DTable;

// These positions must agree with the slots that Replay reads as integers.
bool Model3D_SlotIsInteger(int32_t kind, int32_t slot) {
    switch (kind) {
        case MODEL_VERTEX_COLOUR: return slot == 3;
        case MODEL_VERTEX_TEXTURE_COLOUR: return slot == 5;
        case MODEL_VERTEX_NORMAL_COLOUR: return slot == 6;
        case MODEL_VERTEX_NORMAL_TEXTURE_COLOUR: return slot == 8;
        case MODEL_CYLINDER:
        case MODEL_CONE: return slot == 8 || slot == 9;
        case MODEL_ELLIPSOID: return slot == 8;
        default: return false;
    }
}

// The lowest empty slot is used first, so the id of a destroyed model comes back: with 0 and 2 in
// use, the next id is 1.
int32_t Model3D_Create() {
    for (size_t i = 0; i < g_Model3DTable.size(); ++i) {
        if (g_Model3DTable[i] == nullptr) {
            g_Model3DTable[i] = std::make_unique<Model3D>();
            return static_cast<int32_t>(i);
        }
    }
    // Grows the table's room by 16 slots at a time.
    if (g_Model3DTable.size() == g_Model3DTable.capacity()) g_Model3DTable.reserve(g_Model3DTable.size() + 16);
    g_Model3DTable.push_back(std::make_unique<Model3D>());
    return static_cast<int32_t>(g_Model3DTable.size() - 1);
}

Model3D* Model3D_Get(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= g_Model3DTable.size()) return nullptr;
    return g_Model3DTable[static_cast<size_t>(id)].get();
}

void Model3D_Clear(int32_t id) {
    Model3D* m = Model3D_Get(id);
    if (m == nullptr) return;
    // Swapping with an empty vector gives the storage back, which clear() would not. The
    // recordings go too, as they were made from the old commands.
    std::vector<Model3DPrimitive>().swap(m->primitives);
    m->recordings.clear();
}

void Model3D_Destroy(int32_t id) {
    if (Model3D_Get(id) == nullptr) return;
    // The slot stays in the table, so the ids of other models keep their meaning.
    g_Model3DTable[static_cast<size_t>(id)].reset();
}

int32_t Model3D_TableCount() { return static_cast<int32_t>(g_Model3DTable.size()); }

// Releases every model and the table itself; ids start again from 0.
void Model3D_FreeAll() { std::vector<std::unique_ptr<Model3D>>().swap(g_Model3DTable); }

bool Model3D_Add(int32_t id, int32_t kind, std::initializer_list<Model3DSlot> slots) {
    Model3D* m = Model3D_Get(id);
    if (m == nullptr) return false;
    std::vector<Model3DPrimitive>& list = m->primitives;
    if (list.size() == list.capacity()) list.reserve(list.empty() ? 32 : list.size() * 2);
    Model3DPrimitive p;
    p.kind = kind;
    size_t i = 0;
    for (Model3DSlot s : slots) {
        // Values past the tenth are ignored, and slots not given stay 0 from the primitive's
        // initialiser.
        if (i == 10) break;
        p.s[i++] = s;
    }
    list.push_back(p);
    return true;
}
