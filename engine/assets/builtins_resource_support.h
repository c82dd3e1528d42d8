// Small helpers shared by the sprite and background built-in files: results,
// argument reads, and making a texture resident or dropping it.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"
#include "script/vm/arguments.h"

struct CInstance;

namespace builtins_resource {

inline void Real(RValue* r, double v) {
    r->kind = VALUE_REAL;
    r->val = v;
}
inline int32_t I(RValue* a, int32_t i) { return ZoGetInt32(a, i); }
inline bool Pos(RValue* a, int32_t i) { return ZoGetInt32(a, i) > 0; }
inline bool B(RValue* a, int32_t i) { return ZoGetBool(a, i); }
inline const char* S(RValue* a, int32_t i) { return ZoGetString(a, i); }

// The texture behind a handle (texture id or page-entry address) made
// resident (prefetch) or dropped (flush); -1 and empty slots are skipped.
void ApplyTextureHandle(int64_t handle, bool prefetch);
// True when the game data is of the older format (below 800).
bool OlderFormat();
// Shared body of the array forms of prefetch and flush; `check` answers
// 0 (go on), 1 (missing: log and go on) or 2 (not a bitmap sprite: stop),
// `apply` does the work for one index.
struct MultiTexts {
    const char* notArray;
    const char* invalid;
    const char* wrongKind;
    const char* missing;
    const char* vector;   // null when no element can be refused
};
void PrefetchMulti(RValue* r, RValue* a, const MultiTexts& texts, bool flush, int32_t (*check)(int32_t index),
                   void (*apply)(int32_t index, bool prefetch));

}  // namespace builtins_resource
