// Script arrays: creation, copy-on-write, growth and element access.
#include "script/value/ref_array.h"

#include <cstring>

#include "base/memory_manager.h"
#include "script/vm/runtime_error.h"

// Keeps the rows and cells of script arrays in step with the values that hold them.
// RefArray_AssignValue and RefArray_ElementForWrite first settle whether the array may be changed
// in place or has to be copied, then grow it and reach the cell. RefArray_SetValue skips that
// decision, so its caller must have made it. m_refCount decides when storage is freed, while
// m_owner names the value that may write in place even though others share the array. Reads do not
// grow anything; a miss in RefArray_GetValue and a negative index in RefArray_SetValue are
// recorded in this global.
ArrayAccessFailure g_ArrayAccessFailure = {false, 0, 0, 0, 0};

namespace ref_array_detail {

// Grows the row table to n rows; new rows are empty.
void GrowRows(RefArray* a, int32_t n) {
    if (n <= a->m_rowCount) return;
    size_t bytes = static_cast<size_t>(n) * sizeof(RefArrayRow);
    a->m_rows = static_cast<RefArrayRow*>(MemReAlloc(a->m_rows, bytes));
    // A zeroed row has length 0 and null elements, the state from which GrowRow makes its first
    // allocation.
    std::memset(a->m_rows + a->m_rowCount, 0, (static_cast<size_t>(n) - a->m_rowCount) * sizeof(RefArrayRow));
    a->m_rowCount = n;
}

// Grows a row to n elements; new elements are real 0.
void GrowRow(RefArrayRow* row, int32_t n) {
    if (n <= row->m_length) return;
    size_t bytes = static_cast<size_t>(n) * sizeof(RValue);
    // The block may move, so cell pointers taken from this row earlier must not be used after a
    // growth.
    row->m_elements = static_cast<RValue*>(MemReAlloc(row->m_elements, bytes));
    // Clears the added part alone: growing from 3 to 5 elements touches cells 3 and 4.
    std::memset(row->m_elements + row->m_length, 0, (static_cast<size_t>(n) - row->m_length) * sizeof(RValue));
    row->m_length = n;
}

void RecordFailure(const RefArray* a, int32_t i, int32_t j) {
    g_ArrayAccessFailure.m_failed = true;
    g_ArrayAccessFailure.m_row = i;
    g_ArrayAccessFailure.m_column = j;
    g_ArrayAccessFailure.m_rowCount = a ? a->m_rowCount : 0;
    // -1 tells a missing row from an existing empty one, which reports 0.
    g_ArrayAccessFailure.m_rowLength = (a && i >= 0 && i < a->m_rowCount) ? a->m_rows[i].m_length : -1;
}

// A byte copy of a value whose counted content is kept alive until Drop:
// the source of a write may live inside the array the write grows or frees.
struct HeldValue {
    RValue m_value;
    explicit HeldValue(const RValue* src) : m_value(*src) {
        if (m_value.ptr == nullptr) return;
        // Counts are raised by hand because CopyFrom would record this temporary as the owner of
        // an array that has none.
        if (m_value.Kind() == VALUE_STRING) m_value.pRefString->IncRef();
        else if (m_value.Kind() == VALUE_ARRAY) ++m_value.pRefArray->m_refCount;
    }
    ~HeldValue() {
        if (m_value.ptr == nullptr) return;
        if (m_value.Kind() == VALUE_STRING) {
            m_value.pRefString->DecRef();
        } else if (m_value.Kind() == VALUE_ARRAY) {
            RefArray* a = m_value.pRefArray;
            // The write may have dropped the other references, in which case the array ends here.
            if (--a->m_refCount <= 0) RefArray_Free(a);
        }
    }
    HeldValue(const HeldValue&) = delete;
    HeldValue& operator=(const HeldValue&) = delete;
};

// Makes v hold a fresh array it owns, releasing what it held first.
void MakeNewArray(RValue* v) {
    RValue_Release(v);
    v->kind = VALUE_ARRAY;
    v->flags = 0;
    v->pRefArray = RefArray_Create(v);
}

// Applies the copy-on-write condition for a write through v.
void MakeWritable(RValue* v) {
    RefArray* a = v->pRefArray;
    // With two holders and x as owner, a write through y copies the array, while a write through x
    // changes the shared one. A sole holder writes in place even when it is not recorded as owner.
    if (a->m_owner != v && a->m_refCount != 1) v->pRefArray = RefArray_CopyForOwner(a, v);
}

}  // namespace ref_array_detail

RefArray* RefArray_Create(RValue* owner) {
    // The cleared block means null rows and a row count of 0, which GrowRows can extend directly.
    RefArray* a = static_cast<RefArray*>(MemAllocClear(sizeof(RefArray)));
    a->m_refCount = 1;
    a->m_owner = owner;
    return a;
}

RefArray* RefArray_CopyForOwner(RefArray* a, RValue* newOwner) {
    if (a == nullptr) return nullptr;
    RefArray* copy = RefArray_Create(newOwner);
    ref_array_detail::GrowRows(copy, a->m_rowCount);
    for (int32_t i = 0; i < a->m_rowCount; ++i) {
        const RefArrayRow& src = a->m_rows[i];
        if (src.m_length <= 0) continue;
        RefArrayRow& dst = copy->m_rows[i];
        ref_array_detail::GrowRow(&dst, src.m_length);
        // The target cells were just zeroed, so CopyFrom overwrites nothing that needs a release.
        // A nested array is shared with the copy, not copied itself.
        for (int32_t j = 0; j < src.m_length; ++j) dst.m_elements[j].CopyFrom(src.m_elements[j]);
    }
    // newOwner no longer holds a.
    if (a->m_owner == newOwner) a->m_owner = nullptr;
    if (--a->m_refCount <= 0) RefArray_Free(a);
    return copy;
}

void RefArray_Free(RefArray* a) {
    for (int32_t i = 0; i < a->m_rowCount; ++i) {
        RefArrayRow& row = a->m_rows[i];
        // Cells go before their block, because afterwards their counted contents could no longer
        // be reached.
        for (int32_t j = 0; j < row.m_length; ++j) RValue_Release(&row.m_elements[j]);
        if (row.m_elements != nullptr) MemFree(row.m_elements);
        row.m_elements = nullptr;
    }
    if (a->m_rows != nullptr) MemFree(a->m_rows);
    MemFree(a);
}

RValue* RefArray_ElementForWrite(RValue* v, int32_t index) {
    int32_t i, j;
    // Index 64005 gives row 2, column 5; index -1 gives row 0, column -1.
    ArrayIndex_Split(index, &i, &j);
    if (v->Kind() == VALUE_ARRAY && v->pRefArray != nullptr) ref_array_detail::MakeWritable(v);
    else ref_array_detail::MakeNewArray(v);
    RefArray* a = v->pRefArray;
    if (i >= a->m_rowCount) ref_array_detail::GrowRows(a, i + 1);
    // Both parts need the test, since a small negative index still yields row 0. It must come
    // before the row is addressed.
    if (i < 0 || j < 0) return nullptr;
    RefArrayRow* row = &a->m_rows[i];
    if (j >= row->m_length) ref_array_detail::GrowRow(row, j + 1);
    // The pointer holds until the row grows again or the array is freed.
    return &row->m_elements[j];
}

void RefArray_SetValue(RValue* v, const RValue* src, int32_t index) {
    ref_array_detail::HeldValue held(src);
    int32_t i, j;
    ArrayIndex_Split(index, &i, &j);
    RefArray* a = v->pRefArray;
    if (i >= a->m_rowCount) ref_array_detail::GrowRows(a, i + 1);
    if (i < 0 || j < 0) {
        ref_array_detail::RecordFailure(a, i, j);
        return;
    }
    RefArrayRow* row = &a->m_rows[i];
    if (j >= row->m_length) ref_array_detail::GrowRow(row, j + 1);
    RValue* cell = &row->m_elements[j];
    RValue_Release(cell);
    // Reads from held and not from src, which growth or the release above may have made invalid.
    cell->CopyFrom(held.m_value);
}

void RefArray_AssignValue(RValue* target, const RValue* src, int32_t index) {
    if (index == ARRAY_INDEX_NONE) {
        // Settles ownership on the source before the copy. Otherwise CopyFrom, finding no owner,
        // would pick target, and later writes through target would change the array that src still
        // shows.
        if (target->Kind() == VALUE_ARRAY && src->Kind() == VALUE_ARRAY && src->pRefArray != nullptr &&
            src->pRefArray->m_owner == nullptr) {
            // The array records its owner by address; the source record itself is not changed.
            src->pRefArray->m_owner = const_cast<RValue*>(src);
        }
        copy_value(target, src);
        return;
    }
    // Taken before the target is touched: MakeNewArray releases the target's old content, which
    // src may be or live in.
    ref_array_detail::HeldValue held(src);
    if (target->Kind() != VALUE_ARRAY || target->pRefArray == nullptr) ref_array_detail::MakeNewArray(target);
    else ref_array_detail::MakeWritable(target);
    // Reached with no owner when target is the sole holder, a case MakeWritable leaves alone.
    // Claiming it now keeps target the in-place writer once others share the array.
    if (target->pRefArray->m_owner == nullptr) target->pRefArray->m_owner = target;
    RefArray_SetValue(target, &held.m_value, index);
}

bool RefArray_GetValue(RValue* out, RValue* v, int32_t index) {
    if (v->Kind() != VALUE_ARRAY) {
        if (index != ARRAY_INDEX_NONE) VM_Error("trying to index a variable which is not an array");
        copy_value(out, v);
        return true;
    }
    RefArray* a = v->pRefArray;
    // The value read from claims an ownerless array first; otherwise the copy made into out would
    // become the owner.
    if (a != nullptr && a->m_owner == nullptr) a->m_owner = v;
    if (index == ARRAY_INDEX_NONE) {
        copy_value(out, v);
        return true;
    }
    int32_t i, j;
    ArrayIndex_Split(index, &i, &j);
    if (a != nullptr && i >= 0 && i < a->m_rowCount && j >= 0 && j < a->m_rows[i].m_length &&
        a->m_rows[i].m_elements != nullptr) {
        copy_value(out, &a->m_rows[i].m_elements[j]);
        return true;
    }
    // Recorded before out is released, because out may hold the last reference to a.
    ref_array_detail::RecordFailure(a, i, j);
    RValue_Release(out);
    *out = RValue_MakeReal(0.0);
    return false;
}

RValue* RefArray_ElementForRead(const RValue* v, int32_t index) {
    if (v->Kind() == VALUE_UNSET) {
        VM_Error("ARRAY argument is unset");
        return nullptr;
    }
    // Unlike RefArray_GetValue, a miss here leaves g_ArrayAccessFailure as it was, so callers have
    // the null alone to go by.
    if (v->Kind() != VALUE_ARRAY || v->pRefArray == nullptr) return nullptr;
    const RefArray* a = v->pRefArray;
    int32_t i, j;
    ArrayIndex_Split(index, &i, &j);
    if (i < 0 || i >= a->m_rowCount || j < 0 || j >= a->m_rows[i].m_length) return nullptr;
    return &a->m_rows[i].m_elements[j];
}

void RValue_CopyOwnArray(RValue* dst, const RValue* src) {
    dst->kind = src->kind;
    // The owned flag is not carried over, so a copied pointer does not destroy its target.
    dst->flags = 0;
    switch (src->Kind()) {
        case VALUE_REAL:
        case VALUE_PTR:
        case VALUE_INT64:
            dst->v64 = src->v64;
            break;
        case VALUE_INT32:
            dst->v64 = 0;
            dst->v32 = src->v32;
            break;
        case VALUE_STRING:
            dst->pRefString = src->pRefString;
            if (dst->pRefString != nullptr) dst->pRefString->IncRef();
            break;
        case VALUE_ARRAY:
            // dst takes a reference first, so the copy drops only that one:
            // src still holds the array.
            if (src->pRefArray != nullptr) ++src->pRefArray->m_refCount;
            dst->pRefArray = RefArray_CopyForOwner(src->pRefArray, dst);
            break;
        default:
            dst->v64 = 0;
            break;
    }
}

RValue* RefArray_NewRow(RValue* v, int32_t n) {
    ref_array_detail::MakeNewArray(v);
    // v is already a valid array without rows at this point; null just means there are no elements
    // to fill.
    if (n <= 0) return nullptr;
    RefArray* a = v->pRefArray;
    ref_array_detail::GrowRows(a, 1);
    ref_array_detail::GrowRow(&a->m_rows[0], n);
    return a->m_rows[0].m_elements;
}

int32_t RefArray_RowCount(const RValue* v) {
    return (v->Kind() == VALUE_ARRAY && v->pRefArray != nullptr) ? v->pRefArray->m_rowCount : 0;
}

int32_t RefArray_RowLength(const RValue* v, int32_t row) {
    if (v->Kind() != VALUE_ARRAY || v->pRefArray == nullptr) return 0;
    const RefArray* a = v->pRefArray;
    // 0 stands for an empty row as well as a missing one.
    return (row >= 0 && row < a->m_rowCount) ? a->m_rows[row].m_length : 0;
}
