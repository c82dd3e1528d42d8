// UTF-16 views of UTF-8 texts, String objects and String.prototype.
#include "objectlib/js_string.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <utf8proc.h>

#include "base/memory_manager.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_global.h"
#include "objectlib/js_object.h"
#include "script/vm/context_stack.h"
#include "script/vm/variable_names.h"

namespace js_string_detail {

// Implements script strings on UTF-8 text while counting positions in UTF-16 units, as scripts
// expect. Methods fetch the text of this with JS_String_ThisText and their arguments with ArgText
// or Position; those that search or cut expand the text into a C_UTF16String and convert the
// result back with JS_UnitsToUTF8. A String object keeps its text twice, as a primitive and as
// units, and has one placeholder property per unit, which JS_String_GetOwnProperty fills when it
// is first read. Until JS_String_Init has set the string prototype, new String objects fall back
// to the object prototype.
constexpr uint32_t kMethodBits = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;

// Decodes one code point and advances; 0 at the end of the text. Continuation
// bytes are taken as they come, but a zero byte always ends the text.
uint32_t Decode(const unsigned char*& p) {
    const uint32_t lead = *p;
    if (lead == 0) return 0;
    int32_t extra = 0;
    uint32_t cp = lead;
    if (lead >= 0x80) {
        // The high bits of the lead byte give the number of bytes that follow. C3 A9 has one: the
        // lead leaves 3, and (3 << 6) | 0x29 is 0xE9.
        if ((lead & 0x20) == 0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0x10) == 0) {
            extra = 2;
            cp = lead & 0x0F;
        } else {
            extra = 3;
            cp = lead & 0x07;
        }
    }
    for (int32_t k = 1; k <= extra; ++k) {
        // The following bytes are checked in order before use, so the terminator is never passed.
        // A sequence cut short ends the text and leaves p where it was.
        if (p[k] == 0) return 0;
    }
    for (int32_t k = 1; k <= extra; ++k) cp = (cp << 6) | (p[k] & 0x3F);
    p += 1 + extra;
    return cp;
}

// Writes the shortest form: 0x20AC becomes E2 82 AC. A lone surrogate is written as three bytes
// like any other value of that size. The last branch covers all 21 bits that Decode can produce;
// larger values add nothing.
void Encode(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x1FFFFF) {
        out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The position conversion: NaN 0, magnitudes of 2^31 and more (and the infinities) INT32_MIN.
int32_t Position(const RValue* v) {
    RValue n = RValue_MakeReal(0.0);
    // A failed conversion also counts as position 0.
    if (F_JS_ToNumber(&n, v) != JS_STATUS_OK) return 0;
    const double d = n.val;
    if (d != d) return 0;
    const double t = std::trunc(d);
    // The range is tested before the cast, since casting a double that does not fit in int32_t is
    // undefined.
    if (!(t > -2147483648.0 && t < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(t);
}

// The returned value is a plain copy of the argument that owns nothing, so callers do not release
// it.
RValue ArgOrUndefined(int32_t argc, RValue* args, int32_t i) { return i < argc ? args[i] : RValue_MakeUndefined(); }

// The text is passed as a C string, so it ends at the first zero byte.
void SetText(RValue* result, const std::string& text) { RValue_SetString(result, text.c_str()); }

std::string TextOfUnits(const C_UTF16String& s, int64_t start, int64_t end) {
    // An empty or reversed range gives "". The end is not checked against the length, so callers
    // clamp it first.
    if (end <= start) return "";
    return JS_UnitsToUTF8(s.units + start, end - start);
}

// The caller must make sure that k + t.length does not pass the end of s, because the comparison
// reads that many units unchecked.
bool UnitsAt(const C_UTF16String& s, int32_t k, const C_UTF16String& t) {
    return std::memcmp(s.units + k, t.units, sizeof(uint16_t) * static_cast<size_t>(t.length)) == 0;
}

bool IsTrimSpace(uint32_t cp) {
    return cp == 9 || cp == 10 || cp == 12 || cp == 13 || cp == 32 || cp == 0xA0 || cp == 0x2028 || cp == 0x2029;
}

// Text of argument i converted with ToString; false when the method must end.
bool ArgText(int32_t argc, RValue* args, int32_t i, std::string* out) {
    const RValue v = ArgOrUndefined(argc, args, i);
    RValue text = RValue_MakeUndefined();
    const int32_t status = F_JS_ToString(&text, &v);
    // The output changes only when the conversion gave text. A plain failure throws below, while a
    // pending exception is left as it is.
    if (status == JS_STATUS_OK && RValue_GetString(&text) != nullptr) *out = RValue_GetString(&text);
    RValue_Release(&text);
    if (status == JS_STATUS_FAILED) JSThrowTypeError("NoMessage");
    return status == JS_STATUS_OK;
}

template <typename Map>
void MapCase(RValue* result, Map map) {
    std::string text;
    if (!JS_String_ThisText(&text)) return;
    std::string out;
    // The mapping is one code point to one, so a case form that needs several characters is not
    // produced. Values from 0x110000 up lie outside Unicode and are copied unmapped.
    const auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
    while (uint32_t cp = Decode(p)) Encode(cp < 0x110000 ? static_cast<uint32_t>(map(static_cast<utf8proc_int32_t>(cp))) : cp, out);
    SetText(result, out);
}

}  // namespace js_string_detail

using namespace js_string_detail;

// ---- Conversions ----

C_UTF16String::C_UTF16String(const char* utf8) {
    // A null text is treated as an empty one.
    const auto* start = reinterpret_cast<const unsigned char*>(utf8 != nullptr ? utf8 : "");
    int64_t count = 0;
    // The first pass only counts, so that the buffer can be allocated once at its exact size. Both
    // passes must count alike: two units above 0xFFFF, otherwise one.
    for (const unsigned char* p = start; uint32_t cp = Decode(p);) count += cp > 0xFFFF ? 2 : 1;
    // At least one unit is requested, so that an empty text does not ask for zero bytes.
    units = static_cast<uint16_t*>(MemAllocClear(sizeof(uint16_t) * static_cast<uint64_t>(count > 0 ? count : 1)));
    length = static_cast<int32_t>(count);
    int64_t i = 0;
    for (const unsigned char* p = start; uint32_t cp = Decode(p);) {
        if (cp > 0xFFFF) {
            // 0x1F600 less 0x10000 is 0xF600, whose upper bits give 0x3D and the unit 0xD83D. The
            // low ten bits are 0x200 and give 0xDE00; the subtraction does not alter them, so the
            // next line uses cp directly.
            units[i++] = static_cast<uint16_t>(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF));
            units[i++] = static_cast<uint16_t>(0xDC00 | (cp & 0x3FF));
        } else {
            units[i++] = static_cast<uint16_t>(cp);
        }
    }
}

C_UTF16String::~C_UTF16String() { MemFree(units); }

std::string JS_UnitsToUTF8(const uint16_t* units, int64_t count) {
    std::string out;
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t u = units[i];
        uint32_t cp = u;
        // A high and a low surrogate are joined again: D83D DE00 gives 0x1F400 | 0x200, which is
        // 0x1F600. A high one that is the last unit of the range has no partner to look at and is
        // encoded by itself, so half a pair can still be returned as text.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            const uint32_t next = units[i + 1];
            if (next >= 0xDC00 && next <= 0xDFFF) {
                cp = (((u - 0xD800) << 10) + 0x10000) | (next - 0xDC00);
                ++i;
            } else {
                continue;  // a high surrogate before another unit is dropped
            }
        }
        // A zero unit ends the text, and the units after it are dropped.
        if (cp == 0) break;
        Encode(cp, out);
    }
    return out;
}

void JS_UTF16_ToUTF8String(const C_UTF16String* s, int32_t start, int32_t count, RValue* out) {
    // The range is not checked here: start and count must stay within the units of s.
    RValue_SetString(out, JS_UnitsToUTF8(s->units + start, count).c_str());
}

uint32_t JS_UTF8_CharCodeAt(const char* text, int64_t i) {
    // A null text, a negative index and an index past the end all give 0.
    if (text == nullptr || i < 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int64_t unit = 0;
    // Each call walks the text from its start without building the units, so the cost grows with
    // the index.
    while (uint32_t cp = Decode(p)) {
        if (cp > 0xFFFF) {
            // A pair takes two positions. When the second character of a text is above 0xFFFF,
            // index 1 gives its high half, index 2 its low half, and the next character is at 3.
            if (i == unit) return 0xD800 | (((cp - 0x10000) >> 10) & 0x3FF);
            if (i == unit + 1) return 0xDC00 | (cp & 0x3FF);
            unit += 2;
        } else {
            if (i == unit) return cp;
            unit += 1;
        }
    }
    return 0;
}

// ---- String objects ----

void JS_NewStringObject(RValue* out, const RValue* text) {
    JS_StandardObject(out);
    ZoObjectBase* o = out->pObj;
    o->m_class = "String";
    // The fallback serves strings made before JS_String_Init has set the prototype.
    o->m_pPrototype = g_JSLibrary.stringPrototype != nullptr ? g_JSLibrary.stringPrototype : g_JSLibrary.objectPrototype;
    // Installs the lookup that turns index names into characters.
    o->m_getOwnProperty = JS_String_GetOwnProperty;
    ContextStack_Push(o);
    const char* s = RValue_GetString(text);
    RValue primitive = RValue_MakeUndefined();
    RValue_InitString(&primitive, s != nullptr ? s : "");
    o->AddRValue("[[PrimitiveValue]]", &primitive, 0);
    // The units are built from the primitive's text, so this must come before the primitive is
    // released.
    auto* units = new C_UTF16String(RValue_GetString(&primitive));
    RValue_Release(&primitive);
    RValue* cell = o->FindOrAllocSlotByName("[[PrimitiveValue_UTF16]]");
    RValue_Release(cell);
    *cell = RValue_MakePtr(units);
    cell->flags = VALUE_FLAG_OWNED;
    const int32_t length = units->length;
    const RValue placeholder = RValue_MakeUndefined();
    // Each unit gets a property named by its index, so "abc" has "0", "1" and "2". They hold
    // undefined, which JS_String_GetOwnProperty takes to mean "not filled yet".
    for (int32_t i = 0; i < length; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%d", i);
        o->AddRValue(name, &placeholder, JS_ATTR_ALL);
    }
    o->AddReal("length", length, 0);
    ContextStack_Pop();
}

bool JS_String_GetOwnProperty(ZoObjectBase* object, RValue* out, const char* name) {
    *out = JS_Absent();
    const int32_t id = Variable_FindSlot(object, name);
    RValue* cached = id >= 0 && object->m_slotMap != nullptr ? object->m_slotMap->Find(static_cast<uint32_t>(id)) : nullptr;
    // A stored value is answered directly. An undefined one may be an unfilled placeholder, so it
    // goes on to the index test.
    if (cached != nullptr && cached->Kind() != VALUE_UNSET && cached->Kind() != VALUE_UNDEFINED) {
        *out = *cached;
        return true;
    }
    RValue key = RValue_MakeUndefined();
    RValue_InitString(&key, name != nullptr ? name : "");
    const int32_t i = Position(&key);
    RValue_Release(&key);
    // The name is an index only if its number converts back to the same text. "1" passes, while
    // "01" gives "1", "-1" gives "1" and "abc" gives "0", so these are refused. The absolute value
    // is taken as a double, where INT32_MIN has a positive counterpart.
    RValue index = RValue_MakeReal(std::fabs(static_cast<double>(i)));
    RValue text = RValue_MakeUndefined();
    const bool same = F_JS_ToString(&text, &index) == JS_STATUS_OK && RValue_GetString(&text) != nullptr &&
                      name != nullptr && std::strcmp(RValue_GetString(&text), name) == 0;
    RValue_Release(&text);
    if (!same) return false;
    RValue* units = object->FindSlotByName("[[PrimitiveValue_UTF16]]");
    // The pointer is used only if the cell really holds one; otherwise s is null and is caught
    // below.
    const auto* s = units != nullptr && units->Kind() == VALUE_PTR ? static_cast<C_UTF16String*>(units->ptr) : nullptr;
    if (s == nullptr || i < 0 || i >= s->length) {
        *out = RValue_MakeUndefined();
        return true;
    }
    // The character is kept in the placeholder, so that the lent value has an owner.
    RValue* cell = object->FindOrAllocSlotByName(name);
    RValue_Release(cell);
    // One unit is converted, so half of a surrogate pair becomes a text of its own. Later lookups
    // of this name end at the stored-value test above.
    RValue_InitString(cell, JS_UnitsToUTF8(s->units + i, 1).c_str());
    // The filled cell is enumerable only, so it loses the wider attributes of the placeholder.
    cell->flags = JS_ATTR_ENUMERABLE;
    *out = *cell;
    return true;
}

bool JS_String_ThisText(std::string* out) {
    ZoObjectBase* self = JS_ThisObject();
    // Without a this object the value stays undefined and is converted as such. Otherwise v only
    // borrows self, so it is not released.
    RValue v = RValue_MakeUndefined();
    if (self != nullptr) {
        v.pObj = self;
        v.kind = VALUE_OBJECT;
    }
    RValue text = RValue_MakeUndefined();
    const int32_t status = F_JS_ToString(&text, &v);
    if (status == JS_STATUS_OK && RValue_GetString(&text) != nullptr) *out = RValue_GetString(&text);
    RValue_Release(&text);
    if (status == JS_STATUS_FAILED) JSThrowTypeError("NoMessage");
    return status == JS_STATUS_OK;
}

// ---- The constructor ----

void JS_String_Call(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // A call without arguments gives the empty text, unlike an explicit undefined, which is
    // converted.
    if (argc < 1 || args[0].Kind() == VALUE_UNSET) {
        RValue_SetString(result, "");
        return;
    }
    std::string text;
    if (ArgText(argc, args, 0, &text)) SetText(result, text);
}

void JS_String_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue text = RValue_MakeUndefined();
    if (argc > 0) {
        const int32_t status = F_JS_ToString(&text, &args[0]);
        if (status != JS_STATUS_OK) {
            RValue_Release(&text);
            // Only a plain failure throws here; with an exception already pending the function
            // just returns. Either way result stays as it was.
            if (status == JS_STATUS_FAILED) JSThrowTypeError("Could not convert argument to a string in new String");
            return;
        }
    } else {
        RValue_InitString(&text, "");
    }
    RValue made = RValue_MakeUndefined();
    JS_NewStringObject(&made, &text);
    // The new object has made its own copy of the text, so this one can go.
    RValue_Release(&text);
    RValue_Release(result);
    *result = made;
}

void JS_String_FromCharCode(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::vector<uint16_t> units;
    units.reserve(static_cast<size_t>(std::max(argc, 0)));
    for (int32_t i = 0; i < argc; ++i) {
        RValue n = RValue_MakeReal(0.0);
        const int32_t status = F_JS_ToNumber(&n, &args[i]);
        if (status == JS_STATUS_PENDING) return;
        const double t = status == JS_STATUS_OK ? std::trunc(n.val) : 0.0;
        // The comparison t == t rejects NaN, and the bounds keep the cast to int64_t defined.
        // Unusable values become unit 0.
        const bool usable = t == t && t > -9.2e18 && t < 9.2e18;
        // Only the low 16 bits count: 65601 gives 65, and -1 gives 65535.
        units.push_back(usable ? static_cast<uint16_t>(static_cast<int64_t>(t) & 0xFFFF) : 0);
    }
    // Converting all units together lets neighbouring surrogates join: 0xD83D followed by 0xDE00
    // becomes one character.
    SetText(result, JS_UnitsToUTF8(units.data(), static_cast<int64_t>(units.size())));
}

// ---- String.prototype ----

void JS_String_ToString(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    ZoObjectBase* self = JS_ThisObject();
    // Only objects of class "String" are accepted; other values are not converted here.
    if (self == nullptr || self->m_class == nullptr || std::strcmp(self->m_class, "String") != 0) {
        JSThrowTypeError("NoMessage");
        return;
    }
    RValue v;
    // The value is lent by the object, so it is not released.
    JS_GetOwnProperty(self, &v, "[[PrimitiveValue]]");
    const char* s = RValue_GetString(&v);
    RValue_SetString(result, s != nullptr ? s : "");
}

void JS_String_CharAt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string text;
    if (!JS_String_ThisText(&text)) return;
    const RValue at = ArgOrUndefined(argc, args, 0);
    // A position outside the text gives unit 0, at which JS_UnitsToUTF8 stops, so the result is
    // the empty text.
    const uint16_t unit = static_cast<uint16_t>(JS_UTF8_CharCodeAt(text.c_str(), Position(&at)));
    SetText(result, JS_UnitsToUTF8(&unit, 1));
}

void JS_String_CharCodeAt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string text;
    if (!JS_String_ThisText(&text)) return;
    const RValue at = ArgOrUndefined(argc, args, 0);
    RValue_SetReal(result, JS_UTF8_CharCodeAt(text.c_str(), Position(&at)));
}

void JS_String_Concat(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string text;
    if (!JS_String_ThisText(&text)) return;
    for (int32_t i = 0; i < argc; ++i) {
        std::string part;
        // A failed argument ends the call before result is written, so no partial text is
        // returned.
        if (!ArgText(argc, args, i, &part)) return;
        text += part;
    }
    SetText(result, text);
}

void JS_String_IndexOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string text, search;
    // The text of this is converted before the argument, and a failure in the first skips the
    // second.
    if (!JS_String_ThisText(&text) || !ArgText(argc, args, 0, &search)) return;
    const C_UTF16String s(text.c_str()), t(search.c_str());
    int32_t start = 0;
    if (argc >= 2) start = Position(&args[1]);
    // The start is kept within the text: with length 5, 9 becomes 5.
    start = std::clamp(start, 0, s.length);
    double found = -1;
    if (t.length == 0) {
        // An empty search text is found at the clamped start, so in "abc" from 9 the answer is 3.
        found = start;
    } else {
        // The bound keeps UnitsAt within the text, and 64-bit arithmetic keeps the sum from
        // overflowing. A search text longer than the rest gives no round at all, and the answer
        // stays -1.
        for (int64_t k = start; k + t.length <= s.length; ++k) {
            if (UnitsAt(s, static_cast<int32_t>(k), t)) {
                found = static_cast<double>(k);
                break;
            }
        }
    }
    RValue_SetReal(result, found);
}

void JS_String_LastIndexOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string text, search;
    if (!JS_String_ThisText(&text) || !ArgText(argc, args, 0, &search)) return;
    const C_UTF16String s(text.c_str()), t(search.c_str());
    int64_t start = argc >= 2 ? Position(&args[1]) : s.length;
    // The scan starts no later than the last place where the search text fits: length 5 and a
    // search of 2 give 3. If the search text is the longer one, this is negative and the loop does
    // not run.
    const int64_t k0 = std::min<int64_t>(start, static_cast<int64_t>(s.length) - t.length);
    double found = -1;
    for (int64_t k = k0; k >= 0; --k) {
        if (UnitsAt(s, static_cast<int32_t>(k), t)) {
            found = static_cast<double>(k);
            break;
        }
    }
    RValue_SetReal(result, found);
}

void JS_String_LocaleCompare(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string text, other;
    if (!JS_String_ThisText(&text) || !ArgText(argc, args, 0, &other)) return;
    // The comparison is by bytes, which for UTF-8 is the order of the code points; no language
    // rules apply. The sign is reduced to -1, 0 or 1 below.
    const int c = std::strcmp(text.c_str(), other.c_str());
    RValue_SetReal(result, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

void JS_String_Slice(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string text;
    if (!JS_String_ThisText(&text)) return;
    const C_UTF16String s(text.c_str());
    const int64_t len = s.length;
    // Negative positions count from the end and stop at 0, while large ones stop at the length.
    // With length 5, -2 gives 3, -9 gives 0 and 8 gives 5.
    auto place = [len](int64_t v) { return v < 0 ? std::max<int64_t>(len + v, 0) : std::min(v, len); };
    const RValue a0 = ArgOrUndefined(argc, args, 0), a1 = ArgOrUndefined(argc, args, 1);
    const int64_t start = place(Position(&a0));
    // A missing or undefined end means the end of the text. A start at or past the end gives "" in
    // TextOfUnits.
    const int64_t end = a1.Kind() == VALUE_UNDEFINED ? len : place(Position(&a1));
    SetText(result, TextOfUnits(s, start, end));
}

void JS_String_Substring(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    std::string text;
    if (!JS_String_ThisText(&text)) return;
    const C_UTF16String s(text.c_str());
    const RValue a0 = ArgOrUndefined(argc, args, 0), a1 = ArgOrUndefined(argc, args, 1);
    // Unlike slice, negative positions become 0 here and do not count from the end.
    const int64_t start = std::clamp<int64_t>(Position(&a0), 0, s.length);
    const int64_t end = a1.Kind() == VALUE_UNDEFINED ? s.length : std::clamp<int64_t>(Position(&a1), 0, s.length);
    // The two ends are put in order first, so on "hello" the arguments 3 and 1 give the same "el"
    // as 1 and 3.
    SetText(result, TextOfUnits(s, std::min(start, end), std::max(start, end)));
}

void JS_String_ToLowerCase(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { MapCase(result, utf8proc_tolower); }

void JS_String_ToUpperCase(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { MapCase(result, utf8proc_toupper); }

void JS_String_Trim(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    std::string text;
    if (!JS_String_ThisText(&text)) return;
    const auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
    std::string out;
    size_t keep = 0;
    bool started = false;
    while (uint32_t cp = Decode(p)) {
        if (!started && IsTrimSpace(cp)) continue;
        started = true;
        Encode(cp, out);
        // Remembers the output size after the last character that is not a space. Inner spaces
        // stay, and the cut below removes trailing ones: "  a b " builds "a b " and keeps 3 bytes.
        // A text of spaces alone keeps 0.
        if (!IsTrimSpace(cp)) keep = out.size();
    }
    out.resize(keep);
    SetText(result, out);
}

void JS_String_Init() {
    RValue v;
    JS_StandardObject(&v);
    ZoObjectBase* proto = v.pObj;
    ContextStack_Push(proto);
    proto->m_class = "[[String]]";
    // From here on JS_NewStringObject links new objects to this prototype.
    g_JSLibrary.stringPrototype = proto;
    proto->AddString("[[PrimitiveValue]]", "", 0);
    proto->AddReal("length", 0, 0);
    struct Row {
        const char* name;
        TNativeFunction function;
        int32_t length;
    };
    const Row methods[] = {
        {"toString", JS_String_ToString, 0},       {"valueOf", JS_String_ToString, 0},
        {"charAt", JS_String_CharAt, 1},           {"charCodeAt", JS_String_CharCodeAt, 1},
        {"concat", JS_String_Concat, 1},           {"indexOf", JS_String_IndexOf, 1},
        {"lastIndexOf", JS_String_LastIndexOf, 1}, {"localeCompare", JS_String_LocaleCompare, 1},
        {"slice", JS_String_Slice, 2},             {"substring", JS_String_Substring, 2},
        {"toLowerCase", JS_String_ToLowerCase, 0}, {"toUpperCase", JS_String_ToUpperCase, 0},
        {"toLocaleLowerCase", JS_Unimplemented, 0}, {"toLocaleUpperCase", JS_Unimplemented, 0},
        {"trim", JS_String_Trim, 0},               {"match", JS_String_Match, 1},
        {"search", JS_String_Search, 1},           {"replace", JS_String_Replace, 2},
        {"split", JS_String_Split, 2},
    };
    // The methods are writable and configurable but not enumerable, so for-in loops do not list
    // them.
    for (const Row& m : methods) proto->AddObject(m.name, JS_NewNativeFunction(m.function, m.length), kMethodBits);
    CScriptRef* ctor = JS_NewNativeFunction(JS_String_Call, 1);
    // Calling String converts to a plain text, while new makes a String object, so the two have
    // separate functions.
    ctor->m_pConstruct = JS_String_Construct;
    // This one sits on the constructor and not on the prototype, so it is reached as
    // String.fromCharCode.
    ctor->AddObject("fromCharCode", JS_NewNativeFunction(JS_String_FromCharCode, 1), 0);
    RValue* slot = ctor->FindOrAllocSlot(JS_SLOT_PROTOTYPE);
    RValue_Release(slot);
    // The prototype slot is filled by hand with attributes of 0, and "constructor" below links
    // back from the prototype.
    slot->pObj = proto;
    slot->flags = 0;
    slot->kind = VALUE_OBJECT;
    proto->AddObject("constructor", ctor, 0);
    ContextStack_Pop();
    // The global name is added last, when both objects are complete and refer to each other.
    JS_AddGlobal("String", ctor);
}
