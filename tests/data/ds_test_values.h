// Small helpers for the container tests: owned values and text checks.
#pragma once
#include <string>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "script/value/ref_array.h"

// A value that releases itself.
struct Val {
    RValue v;
    Val() : v(RValue_MakeUndefined()) {}
    explicit Val(const RValue& raw) : v(raw) {}
    Val(const Val& o) : v(RValue_MakeUndefined()) { v.CopyFrom(o.v); }
    Val& operator=(const Val& o) {
        copy_value(&v, &o.v);
        return *this;
    }
    ~Val() { RValue_Release(&v); }
    RValue* operator&() { return &v; }
    const RValue* operator&() const { return &v; }
};

inline Val Real(double d) { return Val(RValue_MakeReal(d)); }
inline Val I32(int32_t n) { return Val(RValue_MakeInt32(n)); }
inline Val I64(int64_t n) { return Val(RValue_MakeInt64(n)); }
inline Val Bool(bool b) { return Val(RValue_MakeBool(b)); }
inline Val Undef() { return Val(); }
inline Val Kind(uint32_t kindWord) {
    RValue r = RValue_MakeUndefined();
    r.kind = kindWord;
    return Val(r);
}
inline Val Str(const char* s) {
    Val x;
    RValue_SetString(&x.v, s);
    return x;
}
// A string value whose record holds no text.
inline Val StrNoText() { return Str(nullptr); }
// A one-row array of reals.
inline Val Arr(std::initializer_list<double> items) {
    Val x;
    RValue* row = RefArray_NewRow(&x.v, static_cast<int32_t>(items.size()));
    int i = 0;
    for (double d : items) row[i++] = RValue_MakeReal(d);
    return x;
}

// The text of a string value ("" for others or no text).
inline std::string TextOf(const RValue* v) {
    const char* t = RValue_GetString(v);
    return t ? t : "";
}

// Takes a memory-manager text into a std::string and frees it.
inline std::string Take(char* text) {
    std::string s = text ? text : "";
    MemFree(text);
    return s;
}
