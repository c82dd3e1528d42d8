// Stack entries as value records: reading, releasing and storing copies.
#include <cstring>

#include "script/vm/vm_ops.h"

// Loads a typed stack entry into a value record and answers its width, so a caller can step on to
// the next entry; types without stack bytes answer 0. A string or variable keeps its one
// reference, now in the record, so release either the record or the entry, not both. The two
// functions below end or duplicate such references.
int32_t VM_ReadEntryAsValue(uint32_t type, const uint8_t* p, RValue* out) {
    switch (type) {
        case VM_T_DOUBLE: *out = RValue_MakeReal(VM_Load<double>(p)); return 8;
        case VM_T_FLOAT: *out = RValue_MakeReal(VM_Load<float>(p)); return 4;
        case VM_T_INT32: *out = RValue_MakeReal(VM_Load<int32_t>(p)); return 4;
        case VM_T_INT64: *out = RValue_MakeReal(static_cast<double>(VM_Load<int64_t>(p))); return 8;
        case VM_T_BOOL: *out = RValue_MakeBool(VM_Load<int32_t>(p) != 0); return 4;
        case VM_T_VARIABLE: *out = VM_Load<RValue>(p); return 16;
        case VM_T_STRING:
            out->pRefString = VM_Load<RefString*>(p);
            out->flags = 0;
            out->kind = VALUE_STRING;
            return 8;
        case 9: *out = RValue_MakeUndefined(); return 0;
        default: *out = VM_MakeUnset(); return 0;
    }
}

void VM_ReleaseEntry(uint32_t type, uint8_t* p) {
    if (type == VM_T_VARIABLE) {
        RValue v = VM_Load<RValue>(p);
        RValue_Release(&v);
        VM_Store(p, v);
    } else if (type == VM_T_STRING) {
        RefString* s = VM_Load<RefString*>(p);
        if (s != nullptr) s->DecRef();
        // Clearing the entry makes a second release of it harmless.
        VM_Store(p, static_cast<RefString*>(nullptr));
    }
}

// Overwrites p without releasing what was there, so p must be fresh or already released, as
// VM_PopVariable does for arguments.
void VM_StoreValueCopy(uint8_t* p, const RValue* v) {
    // Numbers, bools, undefined and unset hold no reference: a plain copy.
    if (!RValue_NeedsRelease(v->kind) && v->Kind() != VALUE_OBJECT && v->Kind() != VALUE_INT32) {
        std::memcpy(p, v, sizeof(RValue));
        return;
    }
    RValue copy;
    copy.CopyFrom(*v);
    VM_Store(p, copy);
}
