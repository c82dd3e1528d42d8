// A small stand-in for the id tables: ten map and ten list slots that the
// nested-structure hooks destroy.
#pragma once
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_nested.h"

struct FakeTables {
    static inline CDS_Map* maps[10] = {};
    static inline CDS_List* lists[10] = {};
    static inline int locks = 0;

    FakeTables() {
        static const DSNestedTables hooks = {
            [] { ++locks; },
            [] { --locks; },
            [](int32_t id) {
                if (id < 0 || id >= 10 || !maps[id] || maps[id]->IsClearing()) return;
                CDS_Map* m = maps[id];
                maps[id] = nullptr;
                delete m;
            },
            [](int32_t id) {
                if (id < 0 || id >= 10 || !lists[id] || lists[id]->IsClearing()) return;
                CDS_List* l = lists[id];
                lists[id] = nullptr;
                delete l;
            },
        };
        DS_SetNestedTables(&hooks);
    }
    ~FakeTables() {
        DS_SetNestedTables(nullptr);
        for (auto& m : maps) {
            delete m;
            m = nullptr;
        }
        for (auto& l : lists) {
            delete l;
            l = nullptr;
        }
    }
};

// A real value carrying a nested-structure mark.
inline RValue MarkedId(double id, uint32_t mark) {
    RValue v = RValue_MakeReal(id);
    v.kind |= mark;
    return v;
}
