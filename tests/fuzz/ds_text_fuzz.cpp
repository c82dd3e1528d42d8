// Feeds arbitrary bytes as a container text to every container's reader, in
// both value layouts; a text that is accepted must also write back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/memory_manager.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_priority.h"
#include "data/ds_stack.h"

namespace {
template <typename Container>
void ReadBoth(Container& c, const char* text) {
    for (bool legacy : {false, true}) {
        if (c.ReadText(text, legacy)) MemFree(c.WriteText());
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);  // cut at the first zero byte by the readers
    CDS_Stack stack;
    CDS_Queue queue;
    CDS_List list;
    CDS_Priority priority;
    CDS_Grid grid(0, 0);
    CDS_Map map;
    ReadBoth(stack, text.c_str());
    ReadBoth(queue, text.c_str());
    ReadBoth(list, text.c_str());
    ReadBoth(priority, text.c_str());
    ReadBoth(grid, text.c_str());
    if (map.ReadText(text.c_str())) MemFree(map.WriteText());
    return 0;
}
