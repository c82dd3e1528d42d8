// Reads arbitrary bytes as a value stream: a bad stream must be refused
// without a crash, and whatever is read must serialise again.
#include <cstddef>
#include <cstdint>

#include "script/value/rvalue.h"
#include "script/value/value_serialise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryValueBuffer in(data, size);
    while (in.Remaining() > 0) {
        RValue v = RValue_MakeUndefined();
        if (!RValue_Deserialise(&v, &in)) break;
        MemoryValueBuffer out;
        RValue_Serialise(&v, &out);
        RValue_Release(&v);
    }
    return 0;
}
