// Array functions of the array built-ins.
#include "script/array_functions.h"

#include "script/value/value_compare.h"
#include "script/value/ref_array.h"

namespace array_functions_detail {

void RecordFailure(const RefArray* a, int32_t row, int32_t column) {
    g_ArrayAccessFailure.m_failed = true;
    g_ArrayAccessFailure.m_row = row;
    g_ArrayAccessFailure.m_column = column;
    g_ArrayAccessFailure.m_rowCount = a ? a->m_rowCount : 0;
    // A length of -1 marks a row that does not exist, which tells it apart from a column past the
    // end of a real row. The bounds test also keeps m_rows from being indexed by a bad row.
    g_ArrayAccessFailure.m_rowLength = (a && row >= 0 && row < a->m_rowCount) ? a->m_rows[row].m_length : -1;
}

}  // namespace array_functions_detail

bool Array_IsArray(const RValue* v) { return v->kind == VALUE_ARRAY && v->pRefArray != nullptr; }

int32_t Array_FlatIndex(int32_t i, int32_t j) {
    // Unsigned arithmetic wraps, where signed overflow would be undefined. (2, 5) gives 64005; j
    // is not range-checked, so (0, 32001) and (1, 1) give the same index.
    uint32_t flat = static_cast<uint32_t>(i) * static_cast<uint32_t>(ARRAY_ROW_STRIDE) + static_cast<uint32_t>(j);
    return static_cast<int32_t>(flat);
}

int32_t Array_Length1D(const RValue* a) {
    if (!Array_IsArray(a) || a->pRefArray->m_rows == nullptr || a->pRefArray->m_rowCount <= 0) return 0;
    return a->pRefArray->m_rows[0].m_length;
}

int32_t Array_Length2D(const RValue* a, int32_t row) {
    if (!Array_IsArray(a)) return 0;
    const RefArray* arr = a->pRefArray;
    return (row >= 0 && row < arr->m_rowCount) ? arr->m_rows[row].m_length : 0;
}

int32_t Array_Height2D(const RValue* a) { return Array_IsArray(a) ? a->pRefArray->m_rowCount : 0; }

bool Array_Read(RValue* out, const RValue* a, int32_t index) {
    const RValue* cell = nullptr;
    const RefArray* arr = a->Kind() == VALUE_ARRAY ? a->pRefArray : nullptr;
    int32_t row, column;
    ArrayIndex_Split(index, &row, &column);
    if (arr != nullptr && row >= 0 && row < arr->m_rowCount && column >= 0 && column < arr->m_rows[row].m_length)
        cell = &arr->m_rows[row].m_elements[column];
    if (cell != nullptr) {
        copy_value(out, cell);
        return true;
    }
    // The split is done for a non-array too, so the record still names the row and column asked
    // for, with a row count of 0.
    array_functions_detail::RecordFailure(arr, row, column);
    RValue_SetReal(out, 0.0);
    return false;
}

void Array_Write(RValue* a, int32_t index, const RValue* v) { RefArray_SetValue(a, v, index); }

bool Array_Equals(const RValue* a, const RValue* b, double epsilon) {
    const RefArray* x = a->Kind() == VALUE_ARRAY ? a->pRefArray : nullptr;
    const RefArray* y = b->Kind() == VALUE_ARRAY ? b->pRefArray : nullptr;
    // A missing record counts as zero rows, so it equals an empty array. Past the count test, a
    // nonzero count means x and y are both non-null, which the loop relies on.
    int32_t rows = x ? x->m_rowCount : 0;
    if (rows != (y ? y->m_rowCount : 0)) return false;
    for (int32_t r = 0; r < rows; ++r) {
        const RefArrayRow& rowA = x->m_rows[r];
        const RefArrayRow& rowB = y->m_rows[r];
        if (rowA.m_length != rowB.m_length) return false;
        for (int32_t c = 0; c < rowA.m_length; ++c)
            if (RValue_Compare(&rowB.m_elements[c], &rowA.m_elements[c], epsilon) != 0) return false;
    }
    return true;
}

bool Array_Create(RValue* out, int32_t n, const RValue* fill) {
    if (n > ARRAY_CREATE_MAX) {
        RefArray_NewRow(out, 0);
        return false;
    }
    // Row 0 is sized directly, so lengths past one row's 32000 columns stay in row 0.
    RValue* cells = RefArray_NewRow(out, n);
    if (cells != nullptr && fill != nullptr)
        for (int32_t i = 0; i < n; ++i) cells[i].CopyFrom(*fill);
    return true;
}

void Array_Copy(RValue* dest, int32_t d, const RValue* src, int32_t s, int32_t length) {
    if (!Array_IsArray(dest) || src->Kind() != VALUE_ARRAY || src->pRefArray == nullptr || length <= 0) return;
    // Only k with s + k inside src can yield an element: the loop visits just those.
    int64_t extent = static_cast<int64_t>(src->pRefArray->m_rowCount) * ARRAY_ROW_STRIDE;
    // Trims the front when s is negative: with s = -2, length = 5 and a one-row src, k runs 4, 3,
    // 2 and reads elements 2, 1, 0.
    int64_t kLow = s < 0 ? -static_cast<int64_t>(s) : 0;
    int64_t kHigh = extent - s;
    // Keeps s + k at or below INT32_MAX, so the cast in the loop cannot wrap; extent passes that
    // value from 67109 rows on.
    if (kHigh > INT32_MAX - static_cast<int64_t>(s)) kHigh = INT32_MAX - static_cast<int64_t>(s) + 1;
    if (kHigh > length) kHigh = length;
    // Going down lets a copy to higher indices of the same array read each element before it is
    // overwritten: s = 0, d = 1, length = 3 writes 3, 2, then 1.
    for (int64_t k = kHigh - 1; k >= kLow; --k) {
        const RValue* cell = RefArray_ElementForRead(src, static_cast<int32_t>(s + k));
        // extent counts every row as 32000 wide, so shorter rows leave gaps; dest keeps what it
        // had there.
        if (cell == nullptr) continue;
        int32_t to = static_cast<int32_t>(static_cast<uint32_t>(d) + static_cast<uint32_t>(k));
        RefArray_SetValue(dest, cell, to);
    }
}
