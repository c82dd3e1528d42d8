// String.prototype.match, search, replace and split. Offsets are bytes of
// the UTF-8 text.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "objectlib/js_array.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_object.h"
#include "objectlib/js_regexp.h"
#include "objectlib/js_string.h"
#include "script/vm/arguments.h"
#include "script/vm/context_stack.h"
#include "script/vm/runtime_error.h"

namespace js_string_patterns_detail {

constexpr int32_t kMaxRecordedMatches = 100;

struct RecordedMatch {
    int32_t start = 0;
    int32_t end = 0;
    std::vector<std::string> groups;  // texts of groups 0 .. rc - 1 ("" when a group took no part)
    std::vector<int32_t> groupStart;
    std::vector<int32_t> groupEnd;
};

RecordedMatch Record(const std::string& s, const int32_t* vector, int32_t rc) {
    RecordedMatch m;
    m.start = vector[0];
    m.end = vector[1];
    for (int32_t g = 0; g < rc; ++g) {
        const int32_t a = vector[2 * g], b = vector[2 * g + 1];
        m.groupStart.push_back(a);
        m.groupEnd.push_back(b);
        m.groups.push_back(a >= 0 && b >= a ? s.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)) : "");
    }
    return m;
}

bool IsKnownKind(uint32_t k) {
    return k == VALUE_REAL || k == VALUE_STRING || k == VALUE_UNDEFINED || k == VALUE_INT32 || k == VALUE_INT64 ||
           k == VALUE_NULL || k == VALUE_BOOL || k == VALUE_OBJECT;
}

bool IsFunction(const RValue& v) {
    return v.Kind() == VALUE_OBJECT && v.pObj != nullptr && v.pObj->m_classKind == OBJECT_KIND_SCRIPTREF;
}

RValue Arg(int32_t argc, RValue* args, int32_t i) { return i < argc ? args[i] : RValue_MakeUndefined(); }

RValue Text(const std::string& s) {
    RValue v = RValue_MakeUndefined();
    RValue_InitString(&v, s.c_str());
    return v;
}

// ToString with TypeError "NoMessage" on failure; false when the method must end.
bool TextOf(const RValue& v, std::string* out) {
    RValue text = RValue_MakeUndefined();
    const int32_t status = F_JS_ToString(&text, &v);
    if (status == JS_STATUS_OK && RValue_GetString(&text) != nullptr) *out = RValue_GetString(&text);
    RValue_Release(&text);
    if (status == JS_STATUS_FAILED) JSThrowTypeError("NoMessage");
    return status == JS_STATUS_OK;
}

// The RegExp of a pattern argument: itself, or one built from it without flags.
ZoObjectBase* PatternOf(int32_t argc, RValue* args) {
    if (argc > 0 && args[0].Kind() == VALUE_OBJECT && JS_IsRegExpObject(args[0].pObj)) return args[0].pObj;
    RValue made = RValue_MakeUndefined();
    JS_RegExp_Construct(&made, nullptr, nullptr, argc > 0 ? 1 : 0, args);
    return made.Kind() == VALUE_OBJECT ? made.pObj : nullptr;
}

// The text of a replace function's result.
void AppendValueText(std::string& out, const RValue& v) {
    StringBuilder text;
    text.AppendValue(&v);
    out += text.Text();
}

// Calls a replace function with `this` the global scope; false when an exception is pending.
bool CallReplacer(ZoObjectBase* fn, std::vector<RValue>& args, std::string& out) {
    RValue r = RValue_MakeUndefined();
    const int32_t status = JS_Call(g_JSLibrary.globalObject, &r, fn, static_cast<int32_t>(args.size()), args.data());
    for (RValue& a : args) RValue_Release(&a);
    if (status == JS_STATUS_PENDING) return false;
    AppendValueText(out, r);
    RValue_Release(&r);
    return true;
}

void ReportOddKind(const RValue& v) {
    if (v.Kind() != VALUE_UNSET && !IsKnownKind(v.Kind()))
        VM_Error("unhandled type for JS_IsCallable %d", static_cast<int32_t>(v.Kind()));
}

// The first occurrence of p at a character boundary of s, or npos.
size_t FindAtBoundary(const std::string& s, const std::string& p) {
    for (size_t b = 0; b < s.size();) {
        if (s.compare(b, p.size(), p) == 0) return b;
        const unsigned char lead = static_cast<unsigned char>(s[b]);
        b += lead < 0x80 ? 1 : (lead & 0x20) == 0 ? 2 : (lead & 0x10) == 0 ? 3 : 4;
    }
    return std::string::npos;
}

// One search of a replace: the end offset, or -1 when nothing matched.
int32_t ExecAt(ZoObjectBase* rx, const std::string& s, int64_t start, int32_t* vector, int32_t* rc) {
    if (start < 0 || start > static_cast<int64_t>(s.size())) {
        JS_RegExp_SetLastIndex(rx, 0, false);
        return -1;
    }
    *rc = JS_RegExp_Search(rx, s, static_cast<int32_t>(start), vector, 100);
    if (*rc < 0) {
        JS_RegExp_SetLastIndex(rx, 0, false);
        return -1;
    }
    const int32_t e = vector[2 * (*rc - 1) + 1];
    JS_RegExp_SetLastIndex(rx, e, true);
    return e;
}

// The result text of a RegExp replace; false when a replace function threw.
bool BuildReplacement(const std::vector<RecordedMatch>& matches, const std::string& s, const RValue& replacer,
                      const std::string& templ, std::string& out) {
    const int64_t length = static_cast<int64_t>(s.size());
    for (size_t j = 0; j < matches.size(); ++j) {
        const RecordedMatch& m = matches[j];
        const int64_t next = j + 1 < matches.size() ? matches[j + 1].start : length;
        if (j == 0) out.append(s, 0, static_cast<size_t>(m.start));
        if (IsFunction(replacer)) {
            std::vector<RValue> args;
            for (const std::string& g : m.groups) args.push_back(Text(g));
            args.push_back(RValue_MakeReal(m.start));
            args.push_back(Text(s));
            if (!CallReplacer(replacer.pObj, args, out)) return false;
        } else {
            const int32_t rc = static_cast<int32_t>(m.groups.size());
            for (size_t k = 0; k < templ.size(); ++k) {
                const char c = templ[k];
                if (c != '$' || k + 1 >= templ.size()) {
                    out += c;
                    continue;
                }
                const char d = templ[++k];
                if (d == '$') {
                    out += '$';
                } else if (d == '&') {
                    out += m.groups.empty() ? "" : m.groups[0];
                } else if (d == '`') {
                    if (m.start > 0) out.append(s, 0, static_cast<size_t>(m.start));
                } else if (d == '\'') {
                    if (m.end < length) out.append(s, static_cast<size_t>(m.end), std::string::npos);
                } else if (d >= '0' && d <= '9') {
                    int32_t g = d - '0';
                    if (rc >= 10 && k + 1 < templ.size() && templ[k + 1] >= '0' && templ[k + 1] <= '9') {
                        g = g * 10 + (templ[k + 1] - '0');
                        ++k;
                    }
                    if (g < rc) out += m.groups[static_cast<size_t>(g)];
                } else {
                    out += '$';
                    out += d;
                }
            }
        }
        if (m.end < next) out.append(s, static_cast<size_t>(m.end), static_cast<size_t>(next - m.end));
    }
    return true;
}

void ReplaceWithRegExp(RValue* result, ZoObjectBase* rx, const std::string& s, const RValue& replacer) {
    const bool global = JS_RegExp_ReadBool(rx, "global");
    std::string templ;
    if (!IsFunction(replacer)) {
        ReportOddKind(replacer);
        std::string text;
        if (!TextOf(replacer, &text)) return;
        AppendValueText(templ, replacer);
    }
    std::vector<RecordedMatch> matches;
    int32_t vector[100];
    int32_t rc = 0;
    if (global) {
        JS_RegExp_SetLastIndex(rx, 0, false);
        int64_t start = 0;
        for (;;) {
            const int32_t e = ExecAt(rx, s, start, vector, &rc);
            if (e < 0 || JS_ExceptionPending()) break;
            if (static_cast<int32_t>(matches.size()) < kMaxRecordedMatches) matches.push_back(Record(s, vector, rc));
            // Always move forward: a group ending before the search start
            // (inside a lookbehind) must not send the search back.
            start = e > start ? e : start + 1;
        }
    } else if (ExecAt(rx, s, 0, vector, &rc) >= 0) {
        matches.push_back(Record(s, vector, rc));
    }
    if (JS_ExceptionPending()) return;
    if (matches.empty()) {
        RValue_SetString(result, s.c_str());
        return;
    }
    std::string out;
    if (BuildReplacement(matches, s, replacer, templ, out)) RValue_SetString(result, out.c_str());
}

// Appends a text element to an Array result; false (after a RangeError) when it cannot grow.
bool Append(ZoObjectBase* store, const std::string& text) {
    RValue v = Text(text);
    const bool ok = JS_Array_SetElement(store, static_cast<uint32_t>(store->m_numSlots), &v);
    RValue_Release(&v);
    if (!ok) JSThrowRangeError("Invalid array length");
    return ok;
}

void SplitWithRegExp(ZoObjectBase* store, ZoObjectBase* rx, const std::string& s, uint64_t limit) {
    const int32_t length = static_cast<int32_t>(s.size());
    int32_t vector[100];
    if (length == 0) {
        if (JS_RegExp_Search(rx, s, 0, vector, 100) < 0) Append(store, s);
        return;
    }
    int32_t p = 0, q = 0;
    auto full = [store, limit]() { return static_cast<uint64_t>(store->m_numSlots) >= limit; };
    while (q < length) {
        const int32_t rc = JS_RegExp_Search(rx, s, q, vector, 100);
        if (JS_ExceptionPending()) return;
        if (rc > 0 && vector[1] != p) {
            if (!Append(store, s.substr(static_cast<size_t>(p), static_cast<size_t>(vector[0] - p))) || full()) return;
            for (int32_t g = 1; g < rc; ++g) {
                const int32_t a = vector[2 * g], b = vector[2 * g + 1];
                if (!Append(store, a >= 0 && b >= a ? s.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)) : "") ||
                    full())
                    return;
            }
            p = q = vector[1];
            if (p == length) {
                Append(store, "");
                return;
            }
        } else {
            ++q;
        }
    }
    Append(store, s.substr(static_cast<size_t>(p)));
}

}  // namespace js_string_patterns_detail

using namespace js_string_patterns_detail;

void JS_String_Match(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string s;
    if (!JS_String_ThisText(&s)) return;
    ZoObjectBase* rx = PatternOf(argc, args);
    if (rx == nullptr) return;
    RValue subject = Text(s);
    if (!JS_RegExp_ReadBool(rx, "global")) {
        ContextStack_Push(rx);
        JS_RegExp_Exec(result, nullptr, nullptr, 1, &subject);
        ContextStack_Pop();
        RValue_Release(&subject);
        return;
    }
    JS_RegExp_SetLastIndex(rx, 0, false);
    RValue made = RValue_MakeUndefined();
    JS_NewArrayObject(&made, 0);
    ZoObjectBase* store = JS_ArrayStore(made.pObj);
    int64_t previous = 0;
    for (;;) {
        RValue r = RValue_MakeUndefined();
        ContextStack_Push(rx);
        JS_RegExp_Exec(&r, nullptr, nullptr, 1, &subject);
        ContextStack_Pop();
        if (r.Kind() != VALUE_OBJECT || JS_ExceptionPending()) break;
        RValue t = RValue_MakeUndefined();
        JS_Object_GetCopy(rx, &t, "lastIndex");
        const int64_t lastIndex = t.Kind() == VALUE_UNSET ? 0 : ZoGetInt32(&t, 0);
        RValue_Release(&t);
        // Each search starts past the one before, also when a group ended
        // before the search's start (inside a lookbehind).
        if (lastIndex <= previous) {
            previous += 1;
            JS_RegExp_SetLastIndex(rx, static_cast<double>(previous), false);
        } else {
            previous = lastIndex;
        }
        ZoObjectBase* found = JS_ArrayStore(r.pObj);
        RValue whole = found != nullptr && found->m_numSlots > 0 ? *found->SlotCell(0) : RValue_MakeUndefined();
        if (!JS_Array_SetElement(store, static_cast<uint32_t>(store->m_numSlots), &whole)) {
            JSThrowRangeError("Invalid array length");
            break;
        }
        store->SlotCell(store->m_numSlots - 1)->flags = JS_ATTR_ALL;
    }
    RValue_Release(&subject);
    RValue_Release(result);
    if (store->m_numSlots == 0) result->kind = VALUE_NULL;
    else *result = made;
}

void JS_String_Search(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string s;
    if (!JS_String_ThisText(&s)) return;
    RValue_SetReal(result, -1);
    ZoObjectBase* rx = PatternOf(argc, args);
    if (rx == nullptr) return;
    int32_t vector[30];
    if (JS_RegExp_Search(rx, s, 0, vector, 30, true) >= 0) RValue_SetReal(result, vector[0]);
}

void JS_String_Replace(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string s;
    if (!JS_String_ThisText(&s)) return;
    const RValue search = Arg(argc, args, 0);
    const RValue replacer = Arg(argc, args, 1);
    if (search.Kind() == VALUE_OBJECT && JS_IsRegExpObject(search.pObj)) {
        ReplaceWithRegExp(result, search.pObj, s, replacer);
        return;
    }
    std::string p;
    if (!TextOf(search, &p)) return;
    const size_t at = FindAtBoundary(s, p);
    if (at == std::string::npos) {
        RValue_SetString(result, s.c_str());
        return;
    }
    std::string out = s.substr(0, at);
    const std::string after = s.substr(at + p.size());
    if (IsFunction(replacer)) {
        std::vector<RValue> callArgs{Text(p), RValue_MakeReal(static_cast<double>(at)), Text(s)};
        if (!CallReplacer(replacer.pObj, callArgs, out)) return;
    } else {
        ReportOddKind(replacer);
        std::string r;
        if (!TextOf(replacer, &r)) return;
        for (size_t k = 0; k < r.size(); ++k) {
            if (r[k] != '$' || k + 1 >= r.size()) {
                out += r[k];
                continue;
            }
            const char d = r[++k];
            if (d == '$') out += '$';
            else if (d == '&') out += p;
            else if (d == '`') out += s.substr(0, at);
            else if (d == '\'') out += after;
            else {
                out += '$';
                out += d;
            }
        }
    }
    out += after;
    RValue_SetString(result, out.c_str());
}

void JS_String_Split(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string s;
    if (!JS_String_ThisText(&s)) return;
    uint64_t limit = 4294967295u;
    if (argc >= 2 && args[1].Kind() != VALUE_UNDEFINED) {
        RValue n = RValue_MakeReal(0.0);
        const int32_t status = F_JS_ToNumber(&n, &args[1]);
        if (status == JS_STATUS_PENDING) return;
        const double t = status == JS_STATUS_OK ? std::trunc(n.val) : 0.0;
        if (t != t || std::isinf(t) || t == 0.0) {
            limit = 0;
        } else {
            const double wrapped = std::fmod(t, 4294967296.0);
            const uint64_t u = static_cast<uint64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped);
            limit = u >= 2147483648u ? 2147483648u : u;
        }
    }
    RValue made = RValue_MakeUndefined();
    JS_NewArrayObject(&made, 0);
    ZoObjectBase* store = JS_ArrayStore(made.pObj);
    RValue_Release(result);
    *result = made;
    const RValue separator = Arg(argc, args, 0);
    if (argc < 1 || separator.Kind() == VALUE_UNDEFINED) {
        Append(store, s);
        return;
    }
    if (separator.Kind() == VALUE_OBJECT && JS_IsRegExpObject(separator.pObj)) {
        if (limit > 0) SplitWithRegExp(store, separator.pObj, s, limit);
        return;
    }
    std::string r;
    if (!TextOf(separator, &r) || limit == 0) return;
    const size_t length = s.size();
    if (length == 0) {
        if (!r.empty()) Append(store, s);
        return;
    }
    size_t p = 0;
    for (;;) {
        size_t q = std::string::npos;
        if (r.empty()) {
            if (p + 1 < length) q = p + 1;
        } else {
            const size_t found = s.find(r, p);
            if (found != std::string::npos && found < length) q = found;
        }
        if (q == std::string::npos) break;
        if (!Append(store, s.substr(p, q - p)) || static_cast<uint64_t>(store->m_numSlots) >= limit) return;
        p = q + r.size();
        if (p == length) {
            Append(store, "");
            return;
        }
    }
    Append(store, s.substr(p));
}
