// Script arrays: two-dimensional, reference-counted, shared between values,
// copied on the first write through a value that does not own them.
//
// An element is addressed by one flat index: row = index / 32000, column =
// index % 32000 (truncated toward zero). ARRAY_INDEX_NONE means "the whole value".
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

constexpr int32_t ARRAY_ROW_STRIDE = 32000;
constexpr int32_t ARRAY_INDEX_NONE = INT32_MIN;  // 0x80000000

struct RefArrayRow {
    int32_t m_length;     // number of elements
    RValue* m_elements;   // m_length values, or null
};
static_assert(sizeof(RefArrayRow) == 16, "array rows are 16 bytes");

struct RefArray {
    int32_t m_refCount;    // values holding the array
    RefArrayRow* m_rows;   // m_rowCount rows
    RValue* m_owner;       // the value that writes in place; null when none
    uint32_t m_printMark;  // stamp of the last text print that entered the array
    int32_t m_rowCount;
};

// Last failed element access (reads out of range, writes at negative indices).
// Readers that report from it clear m_failed first and look at it afterwards.
struct ArrayAccessFailure {
    bool m_failed;
    int32_t m_row;
    int32_t m_column;
    int32_t m_rowCount;
    int32_t m_rowLength;  // -1 when the row does not exist
};
extern ArrayAccessFailure g_ArrayAccessFailure;

// Splits a flat index into row and column.
inline void ArrayIndex_Split(int32_t index, int32_t* row, int32_t* column) {
    *row = index / ARRAY_ROW_STRIDE;
    *column = index % ARRAY_ROW_STRIDE;
}

// A new empty array with count 1 and the given owner.
RefArray* RefArray_Create(RValue* owner);
// The copy made for a writer (one level deep); drops one reference of array.
RefArray* RefArray_CopyForOwner(RefArray* array, RValue* newOwner);
// Frees an array whose count has reached zero: releases every element.
void RefArray_Free(RefArray* array);

// Reads an element (or, with ARRAY_INDEX_NONE, the whole value) into out,
// releasing out first. Out of range: fills g_ArrayAccessFailure, out becomes
// real 0, answers false.
bool RefArray_GetValue(RValue* out, RValue* v, int32_t index);
// The write of compiled code: copy-on-write, turns a non-array target into an array.
void RefArray_AssignValue(RValue* target, const RValue* src, int32_t index);
// Stores into an array the caller has already made writable.
void RefArray_SetValue(RValue* v, const RValue* src, int32_t index);
// The element cell for writing after copy-on-write and growth; null for a
// negative row or column.
RValue* RefArray_ElementForWrite(RValue* v, int32_t index);
// The element cell if it exists, else null ("ARRAY argument is unset" for an unset value).
RValue* RefArray_ElementForRead(const RValue* v, int32_t index);
// Copies src into an uninitialised dst; an array source gives dst its own copy.
void RValue_CopyOwnArray(RValue* dst, const RValue* src);

// Convenience for built-ins: v (released first) becomes a new one-row array
// of n elements (real 0) that it owns; returns the row's elements.
RValue* RefArray_NewRow(RValue* v, int32_t n);
// Row count and length of row i (0 when the row does not exist) of an array value.
int32_t RefArray_RowCount(const RValue* v);
int32_t RefArray_RowLength(const RValue* v, int32_t row);
