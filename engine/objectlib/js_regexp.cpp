// RegExp objects: construction over pcre_compile, exec, test and toString.
#include "objectlib/js_regexp.h"

#include <cstring>
#include <pcre.h>

#include "base/console.h"
#include "objectlib/js_array.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_object.h"
#include "script/vm/arguments.h"
#include "script/vm/context_stack.h"

namespace js_regexp_detail {

// Wraps PCRE patterns in script objects. The constructor compiles and studies a pattern and keeps
// both on the object, while the source, the flags and lastIndex are ordinary properties. Exec and
// test turn their argument into text, start at lastIndex only when "global" is set, and search
// through JS_RegExp_Search, the one place that runs pcre_exec and sets its limits. Errors are
// thrown as script exceptions that do not unwind the C++ code, so each helper reports failure and
// its caller returns. JS_RegExp_Init has to run before objects are constructed, because it creates
// their prototype.
constexpr uint32_t kMethodBits = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;

void Console(const char* text) {
    if (g_pDebugConsole != nullptr) g_pDebugConsole->Output("%s", text);
}

// The flag affects only the default text; the named codes read the same either way.
const char* ErrorText(int32_t rc, bool correctSpelling) {
    switch (rc) {
        case PCRE_ERROR_NOMEMORY: return "PCRE_ERROR_NOMEMORY error\n";
        case PCRE_ERROR_UNKNOWN_NODE: return "PCRE_ERROR_UNKNOWN_NODE error\n";
        case PCRE_ERROR_BADMAGIC: return "PCRE_ERROR_BADMAGIC error\n";
        case PCRE_ERROR_BADOPTION: return "PCRE_ERROR_BADOPTION error\n";
        case PCRE_ERROR_NULL: return "PCRE_ERROR_NULL error\n";
        case PCRE_ERROR_MATCHLIMIT: return "PCRE_ERROR_MATCHLIMIT error\n";
        case PCRE_ERROR_RECURSIONLIMIT: return "PCRE_ERROR_RECURSIONLIMIT error\n";
        default: return correctSpelling ? "unknown error\n" : "unkown error\n";
    }
}

// Text of a value with ToString; false when the caller must end (it threw
// `message` for a failed conversion, or an exception is pending).
bool TextOf(const RValue& v, std::string* out, const char* message) {
    RValue text = RValue_MakeUndefined();
    const int32_t status = F_JS_ToString(&text, &v);
    // The output keeps its old content unless the conversion gave text, so callers start with an
    // empty string.
    if (status == JS_STATUS_OK && RValue_GetString(&text) != nullptr) *out = RValue_GetString(&text);
    RValue_Release(&text);
    // Only a plain failure throws here. Any other status that is not OK means an exception is
    // already pending.
    if (status == JS_STATUS_FAILED) JSThrowTypeError(message);
    return status == JS_STATUS_OK;
}

int32_t ReadInt(ZoObjectBase* o, const char* name) {
    RValue v = RValue_MakeUndefined();
    JS_Object_GetCopy(o, &v, name);
    // A missing or undefined property reads as 0.
    if (v.Kind() == VALUE_UNSET || v.Kind() == VALUE_UNDEFINED) return 0;
    // The single value is passed as an argument list of one, hence index 0.
    const int32_t n = ZoGetInt32(&v, 0);
    RValue_Release(&v);
    return n;
}

ZoObjectBase* ThisRegExp() {
    ZoObjectBase* self = JS_ThisObject();
    if (!JS_IsRegExpObject(self)) {
        // After the throw the function still returns, and the null tells the caller to end.
        JSThrowTypeError("NoMessage");
        return nullptr;
    }
    return self;
}

void SetNull(RValue* result) {
    RValue_Release(result);
    result->kind = VALUE_NULL;
}

}  // namespace js_regexp_detail

bool JS_IsRegExpObject(const ZoObjectBase* object) {
    // The class name is the whole test, so the prototype made in JS_RegExp_Init passes as well,
    // although Init gives it no pattern.
    return object != nullptr && object->m_class != nullptr && std::strcmp(object->m_class, "RegExp") == 0;
}

void JS_RegExp_ReleasePattern(void* pattern, void* study) {
    // Study data has its own release function and is optional, since pcre_study may return null.
    // Each pointer is therefore tested by itself.
    if (study != nullptr) pcre_free_study(static_cast<pcre_extra*>(study));
    if (pattern != nullptr) pcre_free(pattern);
}

bool JS_RegExp_ReadBool(ZoObjectBase* rx, const char* name) {
    RValue v = RValue_MakeUndefined();
    JS_Object_GetCopy(rx, &v, name);
    // The unset case is decided before JS_ToBoolean is asked, so a missing property reads as
    // false.
    const bool b = v.Kind() != VALUE_UNSET && JS_ToBoolean(&v);
    RValue_Release(&v);
    return b;
}

void JS_RegExp_SetLastIndex(ZoObjectBase* rx, double value, bool throwFlag) {
    const RValue v = RValue_MakeReal(value);
    JS_Object_Put(rx, &v, "lastIndex", throwFlag);
}

int32_t JS_RegExp_CaptureCount(ZoObjectBase* rx) {
    // Counts the groups without the whole match: /(a)(b)?/ gives 2. A failed query also gives 0.
    int count = 0;
    if (rx->m_pPattern == nullptr) return 0;
    if (pcre_fullinfo(static_cast<pcre*>(rx->m_pPattern), static_cast<pcre_extra*>(rx->m_pPatternStudy),
                      PCRE_INFO_CAPTURECOUNT, &count) != 0)
        return 0;
    return count;
}

int32_t JS_RegExp_Search(ZoObjectBase* rx, const std::string& subject, int32_t start, int32_t* vector, int32_t size,
                         bool correctSpelling) {
    using namespace js_regexp_detail;
    pcre_extra extra;
    std::memset(&extra, 0, sizeof extra);
    // The limits go into a local copy of the study block, so the data stored on the object stays
    // unchanged from search to search.
    if (rx->m_pPatternStudy != nullptr) extra = *static_cast<pcre_extra*>(rx->m_pPatternStudy);
    // The bits are added with OR, because the study's own flags must survive for pcre_exec to use
    // its data. Without the two new bits the limit fields would be ignored.
    extra.flags |= PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION;
    extra.match_limit = JS_REGEXP_MATCH_LIMIT;
    extra.match_limit_recursion = JS_REGEXP_RECURSION_LIMIT;
    // PCRE uses two thirds of the vector for offset pairs and the rest as workspace, so a size of
    // 30 holds 10 pairs. The subject is passed with its length, and start is a byte offset into
    // it.
    const int32_t rc = pcre_exec(static_cast<pcre*>(rx->m_pPattern), &extra, subject.data(),
                                 static_cast<int>(subject.size()), start, 0, vector, size);
    // 0: the vector was too small; it holds as many pairs as fit.
    if (rc == 0) return size / 3;
    // A plain "no match" (-1) stays silent. Lower codes are printed, and only the two limit codes
    // also throw; the negative code is returned in each case.
    if (rc < -1) {
        Console(ErrorText(rc, correctSpelling));
        if (rc == PCRE_ERROR_MATCHLIMIT || rc == PCRE_ERROR_RECURSIONLIMIT)
            JSThrowRangeError("RegExp too complex: the match limit was reached");
    }
    return rc;
}

void JS_RegExp_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_regexp_detail;
    // The arguments are borrowed, as plain copies, and are not released here.
    const RValue pattern = argc > 0 ? args[0] : RValue_MakeUndefined();
    const RValue flags = argc > 1 ? args[1] : RValue_MakeUndefined();
    std::string source, flagText;
    if (pattern.Kind() == VALUE_OBJECT && JS_IsRegExpObject(pattern.pObj)) {
        // Flags may not be combined with an existing RegExp, not even the same ones.
        if (flags.Kind() != VALUE_UNDEFINED) {
            JSThrowTypeError("flags is not undefined at RegExp construction");
            return;
        }
        RValue s = RValue_MakeUndefined();
        JS_Object_GetCopy(pattern.pObj, &s, "source");
        if (RValue_GetString(&s) != nullptr) source = RValue_GetString(&s);
        RValue_Release(&s);
        // The flags are turned back into letters so that both branches feed the same parser below.
        // A global, multiline source object gives "gm".
        if (JS_RegExp_ReadBool(pattern.pObj, "global")) flagText += 'g';
        if (JS_RegExp_ReadBool(pattern.pObj, "ignoreCase")) flagText += 'i';
        if (JS_RegExp_ReadBool(pattern.pObj, "multiline")) flagText += 'm';
    } else {
        // Undefined is tested before converting, so a missing pattern or missing flags give empty
        // text and not the text of undefined.
        if (pattern.Kind() != VALUE_UNDEFINED &&
            !TextOf(pattern, &source, "Could not convert pattern argument to a string in new RegExp"))
            return;
        if (flags.Kind() != VALUE_UNDEFINED &&
            !TextOf(flags, &flagText, "Could not convert flags argument to a string in new RegExp"))
            return;
    }
    bool global = false, ignoreCase = false, multiline = false;
    for (char c : flagText) {
        bool* flag = c == 'g' ? &global : c == 'i' ? &ignoreCase : c == 'm' ? &multiline : nullptr;
        // A letter outside g, i and m is rejected, and so is a repeated one: in "gg" the second g
        // finds its flag already set.
        if (flag == nullptr || *flag) {
            JSThrowSyntaxError("malformed flags in RegExp");
            return;
        }
        *flag = true;
    }
    // "global" has no compile option: it only decides where exec and test start searching.
    const int options = PCRE_JAVASCRIPT_COMPAT | (ignoreCase ? PCRE_CASELESS : 0) | (multiline ? PCRE_MULTILINE : 0);
    const char* error = nullptr;
    int errorOffset = 0;
    // The pattern is handed over as zero-terminated text. The script object is made only after
    // compiling succeeds, so a syntax error leaves nothing to free and result untouched.
    pcre* compiled = pcre_compile(source.c_str(), options, &error, &errorOffset, nullptr);
    if (compiled == nullptr) {
        JSThrowSyntaxError(error != nullptr ? error : "NoMessage");
        return;
    }
    const char* studyError = nullptr;
    // Null is a normal answer when studying finds nothing useful; the search and the release both
    // allow for it.
    pcre_extra* study = pcre_study(compiled, 0, &studyError);
    RValue made;
    JS_StandardObject(&made);
    ZoObjectBase* rx = made.pObj;
    rx->m_class = "RegExp";
    rx->m_pPrototype = g_JSLibrary.regExpPrototype;
    // From here on the object holds the compiled data, which JS_RegExp_ReleasePattern frees later.
    rx->m_pPattern = compiled;
    rx->m_pPatternStudy = study;
    ContextStack_Push(rx);
    // Attributes of 0 make the source and the flags read-only and hidden from enumeration. Only
    // lastIndex below is writable, since searches and scripts move it.
    rx->AddString("source", source.c_str(), 0);
    rx->AddBool("global", global, 0);
    rx->AddBool("ignoreCase", ignoreCase, 0);
    rx->AddBool("multiline", multiline, 0);
    rx->AddReal("lastIndex", 0, JS_ATTR_WRITABLE);
    ContextStack_Pop();
    RValue_Release(result);
    *result = made;
}

void JS_RegExp_Exec(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_regexp_detail;
    ZoObjectBase* rx = ThisRegExp();
    if (rx == nullptr) return;
    std::string subject;
    const RValue arg = argc > 0 ? args[0] : RValue_MakeUndefined();
    if (!TextOf(arg, &subject, "Could not convert pattern argument to a string in new RegExp")) return;
    const int64_t length = static_cast<int64_t>(subject.size());
    const int32_t lastIndex = ReadInt(rx, "lastIndex");
    const int32_t i = JS_RegExp_ReadBool(rx, "global") ? lastIndex : 0;
    // The result is null from here on, so each early return below reports "no match".
    SetNull(result);
    // A start equal to the length is allowed, because an empty match can still occur there. With
    // "abc", 3 is searched while 4 resets lastIndex to 0 and ends.
    if (i < 0 || i > length) {
        JS_RegExp_SetLastIndex(rx, 0, false);
        return;
    }
    // 100 entries hold 33 offset pairs: the whole match and up to 32 groups.
    int32_t vector[100];
    const int32_t rc = JS_RegExp_Search(rx, subject, i, vector, 100);
    if (rc < 0) {
        JS_RegExp_SetLastIndex(rx, 0, false);
        return;
    }
    const int32_t groups = JS_RegExp_CaptureCount(rx);
    JS_RegExp_SetLastIndex(rx, vector[2 * (rc - 1) + 1], true);
    RValue made = RValue_MakeUndefined();
    JS_NewArrayObject(&made, 0);
    ZoObjectBase* a = made.pObj;
    ContextStack_Push(a);
    // The offset counts bytes of the UTF-8 text, not characters.
    a->AddReal("index", vector[0], JS_ATTR_ALL);
    a->AddString("input", subject.c_str(), JS_ATTR_ALL);
    const RValue count = RValue_MakeReal(groups + 1);
    // The length is written before the cells are filled, so that the store has a cell for each
    // group. Two groups give a length of 3, cells 0 to 2.
    JS_Object_Put(a, &count, "length", false);
    ZoObjectBase* store = JS_ArrayStore(a);
    for (int32_t g = 0; g <= groups && store != nullptr && g < store->m_numSlots; ++g) {
        RValue* cell = store->SlotCell(g);
        RValue_Release(cell);
        const char* text = nullptr;
        // Groups from rc on took no part in the match and get no text. For /(a)(b)?/ on "a", rc is
        // 2 and there are 2 groups, so cell 2 stays without one.
        if (g < rc && pcre_get_substring(subject.c_str(), vector, rc, g, &text) >= 0) {
            RValue_InitString(cell, text);
            // PCRE allocated this substring, so it goes back through PCRE's own release function.
            pcre_free_substring(text);
        }
        cell->flags = JS_ATTR_ALL;
    }
    ContextStack_Pop();
    RValue_Release(result);
    *result = made;
}

void JS_RegExp_Test(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_regexp_detail;
    ZoObjectBase* rx = ThisRegExp();
    if (rx == nullptr) return;
    std::string subject;
    const RValue arg = argc > 0 ? args[0] : RValue_MakeUndefined();
    if (!TextOf(arg, &subject, "Could not convert pattern argument to a string in new RegExp")) return;
    const int32_t lastIndex = ReadInt(rx, "lastIndex");
    const int32_t i = JS_RegExp_ReadBool(rx, "global") ? lastIndex : 0;
    bool matched = false;
    // A start outside the text answers false without a search.
    if (i >= 0 && i <= static_cast<int64_t>(subject.size())) {
        int32_t vector[30];
        // Ten pairs are enough here, since only success matters: a pattern with more groups makes
        // the search return 10, which still counts as a match.
        matched = JS_RegExp_Search(rx, subject, i, vector, 30) >= 0;
    }
    RValue_SetBool(result, matched);
}

void JS_RegExp_ToString(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    using namespace js_regexp_detail;
    ZoObjectBase* rx = ThisRegExp();
    if (rx == nullptr) return;
    RValue source = RValue_MakeUndefined();
    JS_Object_GetCopy(rx, &source, "source");
    // An absent source is replaced by undefined, so that the unset kind does not reach
    // ZoGetString.
    if (source.Kind() == VALUE_UNSET) source = RValue_MakeUndefined();
    const char* s = ZoGetString(&source, 0);
    std::string text = std::string("/") + (s != nullptr ? s : "") + "/";
    RValue_Release(&source);
    // The letters come in the fixed order g, i, m, whatever order the flags were given in.
    if (JS_RegExp_ReadBool(rx, "global")) text += 'g';
    if (JS_RegExp_ReadBool(rx, "ignoreCase")) text += 'i';
    if (JS_RegExp_ReadBool(rx, "multiline")) text += 'm';
    RValue_SetString(result, text.c_str());
}

void JS_RegExp_Init() {
    using namespace js_regexp_detail;
    RValue v;
    JS_StandardObject(&v);
    ZoObjectBase* proto = v.pObj;
    ContextStack_Push(proto);
    proto->m_class = "RegExp";
    // Constructed objects take their prototype from here.
    g_JSLibrary.regExpPrototype = proto;
    // The method bits leave out the enumerable one, so for-in loops do not list these methods.
    proto->AddObject("toString", JS_NewNativeFunction(JS_RegExp_ToString, 0), kMethodBits);
    proto->AddObject("exec", JS_NewNativeFunction(JS_RegExp_Exec, 1), kMethodBits);
    proto->AddObject("test", JS_NewNativeFunction(JS_RegExp_Test, 1), kMethodBits);
    CScriptRef* ctor = JS_NewNativeFunction(JS_RegExp_Construct, 2);
    // Calling RegExp and using it with new run the same function.
    ctor->m_pConstruct = JS_RegExp_Construct;
    RValue* slot = ctor->FindOrAllocSlot(JS_SLOT_PROTOTYPE);
    RValue_Release(slot);
    // The prototype slot is filled by hand, and "constructor" below closes the circle between the
    // two objects.
    slot->pObj = proto;
    slot->flags = kMethodBits;
    slot->kind = VALUE_OBJECT;
    proto->AddObject("constructor", ctor, 0);
    ContextStack_Pop();
    // The name is published last, when the constructor and the prototype are complete.
    JS_AddGlobal("RegExp", ctor);
}
