// The value half of the wrapper that compiled game code is written against
// (world/game_api.h adds instance access and the code macros, and is what
// game code includes):
//
// - `Value` owns one value record and releases it; its operators are the
//   engine's value operators (script/value/rvalue.h), its comparisons the
//   engine's comparison with the math epsilon (script/value/value_compare.h).
// - `Var` and `Function` are the variable and function name records the
//   compiled-game link fills in (LWL_VAR, LWL_FUNC: one line each);
//   `Function` objects are callable: name(a, b).
// - `VarRef` is a variable (or one element of it) behind some access:
//   `global[var]` here (user globals, and the game-wide built-ins such as
//   `room`), `self[var]` and targets in world/game_api.h.
// - `Frame` opens a handler's call frame and call context.
//
// Everything on the hot path is inline: a variable read is one getter call
// into the result, a write one setter call, and the numeric cases of the
// operators stay in registers.
#pragma once
#include <cmath>
#include <cstdint>
#include <utility>

#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/compiled_game.h"
#include "script/vm/global_variables.h"
#include "script/vm/runtime_error.h"

struct CInstance;

namespace lwl {

// The array index word of a plain (not indexed) variable access.
constexpr uint32_t NO_INDEX = 0x80000000u;

class Value;

// Out of line: the general cases.
int32_t CompareSlow(const RValue& a, const RValue& b);
void Modulo(RValue* left, const RValue& right);
void CallFunction(const CompiledFunctionRef& f, CInstance* self, CInstance* other, RValue* result, int32_t argc,
                  RValue** args);

// An owning value.
class Value {
public:
    Value() noexcept : m_v(RValue_MakeUndefined()) {}
    Value(double d) noexcept : m_v(RValue_MakeReal(d)) {}
    Value(int n) noexcept : m_v(RValue_MakeReal(n)) {}  // script numbers are reals
    Value(bool b) noexcept : m_v(RValue_MakeBool(b)) {}
    Value(const char* s) : m_v(RValue_MakeUndefined()) { RValue_SetString(&m_v, s); }
    Value(const Value& o) noexcept { CopyInto(m_v, o.m_v); }
    Value(Value&& o) noexcept : m_v(o.m_v) { o.m_v = RValue_MakeUndefined(); }
    ~Value() { RValue_Release(&m_v); }
    Value& operator=(const Value& o) {
        copy_value(&m_v, &o.m_v);
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            RValue_Release(&m_v);
            m_v = o.m_v;
            o.m_v = RValue_MakeUndefined();
        }
        return *this;
    }

    static Value Int32(int32_t n) { return Adopt(RValue_MakeInt32(n)); }
    static Value Int64(int64_t n) { return Adopt(RValue_MakeInt64(n)); }
    // Takes over the reference a record holds.
    static Value Adopt(const RValue& raw) {
        Value v;
        v.m_v = raw;
        return v;
    }
    // A copy of a record it does not own (one more reference).
    static Value Copy(const RValue& raw) {
        Value v;
        CopyInto(v.m_v, raw);
        return v;
    }
    // Hands the record over; this value is left undefined.
    RValue Release() noexcept {
        RValue r = m_v;
        m_v = RValue_MakeUndefined();
        return r;
    }

    RValue& raw() { return m_v; }
    const RValue& raw() const { return m_v; }
    RValue* ptr() { return &m_v; }
    uint32_t kind() const { return m_v.Kind(); }
    double real() const { return m_v.Kind() == VALUE_REAL ? m_v.val : RValue_ToReal(&m_v); }
    int32_t int32() const { return RValue_ToInt32(&m_v); }
    int64_t int64() const { return RValue_ToInt64(&m_v); }
    // The text of a string value (null for other kinds).
    const char* text() const { return RValue_GetString(&m_v); }
    explicit operator bool() const { return m_v.kind == VALUE_REAL ? m_v.val > 0.5 : RValue_ToBool(&m_v); }

    Value& operator+=(const Value& r) {
        m_v += r.m_v;
        return *this;
    }
    Value& operator-=(const Value& r) {
        m_v -= r.m_v;
        return *this;
    }
    Value& operator*=(const Value& r) {
        m_v *= r.m_v;
        return *this;
    }
    Value& operator/=(const Value& r) {
        m_v /= r.m_v;
        return *this;
    }
    Value& operator%=(const Value& r) {
        Modulo(&m_v, r.m_v);
        return *this;
    }
    // Plain numbers: the engine's typed forms (an int32 value plus an int
    // stays int32), otherwise the number as a real.
    Value& operator+=(int n) {
        if (m_v.kind == VALUE_REAL) m_v.val += n;
        else m_v.AddInt(n);
        return *this;
    }
    Value& operator+=(double d) {
        if (m_v.kind == VALUE_REAL) m_v.val += d;
        else m_v.AddReal(d);
        return *this;
    }
    Value& operator-=(double d) {
        m_v -= RValue_MakeReal(d);
        return *this;
    }
    Value& operator*=(double d) {
        m_v *= RValue_MakeReal(d);
        return *this;
    }
    Value& operator/=(double d) {
        m_v /= RValue_MakeReal(d);
        return *this;
    }
    Value& operator%=(double d) {
        Modulo(&m_v, RValue_MakeReal(d));
        return *this;
    }
    Value& operator++() {
        RValue_PreIncrement(&m_v);
        return *this;
    }
    Value& operator--() {
        RValue_PreDecrement(&m_v);
        return *this;
    }
    Value operator++(int) {
        Value old;
        RValue_PostIncrement(&old.m_v, &m_v);
        return old;
    }
    Value operator--(int) {
        Value old;
        RValue_PostDecrement(&old.m_v, &m_v);
        return old;
    }

    // The record copy of RValue::CopyFrom; a byte copy for kinds without a reference.
    static void CopyInto(RValue& dst, const RValue& src) {
        if (RValue_NeedsRelease(src.kind)) dst.CopyFrom(src);
        else dst = src;
    }

private:
    RValue m_v;
};
static_assert(sizeof(Value) == sizeof(RValue), "a Value is one value record");

// ---- Arithmetic: the engine's two-operand forms ----
// A temporary left operand is changed in place (the same copy-then-compound
// rule as RValue_Add and its siblings, without the copy).

#define LWL_BINARY_OPERATOR(op, compound)                                             \
    inline Value operator op(Value&& a, const Value& b) {                             \
        a compound b;                                                                 \
        return std::move(a);                                                          \
    }                                                                                 \
    inline Value operator op(const Value& a, const Value& b) {                        \
        Value t(a);                                                                   \
        t compound b;                                                                 \
        return t;                                                                     \
    }                                                                                 \
    inline Value operator op(Value&& a, double b) {                                   \
        a compound b;                                                                 \
        return std::move(a);                                                          \
    }                                                                                 \
    inline Value operator op(const Value& a, double b) {                              \
        Value t(a);                                                                   \
        t compound b;                                                                 \
        return t;                                                                     \
    }                                                                                 \
    inline Value operator op(double a, const Value& b) {                              \
        Value t(a);                                                                   \
        t compound b;                                                                 \
        return t;                                                                     \
    }

LWL_BINARY_OPERATOR(+, +=)
LWL_BINARY_OPERATOR(-, -=)
LWL_BINARY_OPERATOR(*, *=)
LWL_BINARY_OPERATOR(/, /=)
LWL_BINARY_OPERATOR(%, %=)
#undef LWL_BINARY_OPERATOR

// value + int keeps an int32 value int32 (RValue::AddInt); the other
// operators take an int as a real, as the engine's int forms do.
inline Value operator+(Value&& a, int b) {
    a += b;
    return std::move(a);
}
inline Value operator+(const Value& a, int b) {
    Value t(a);
    t += b;
    return t;
}
inline Value operator+(int a, const Value& b) { return static_cast<double>(a) + b; }
inline Value operator-(Value&& a, int b) { return std::move(a) - static_cast<double>(b); }
inline Value operator-(const Value& a, int b) { return a - static_cast<double>(b); }
inline Value operator-(int a, const Value& b) { return static_cast<double>(a) - b; }
inline Value operator*(Value&& a, int b) { return std::move(a) * static_cast<double>(b); }
inline Value operator*(const Value& a, int b) { return a * static_cast<double>(b); }
inline Value operator*(int a, const Value& b) { return static_cast<double>(a) * b; }
inline Value operator/(Value&& a, int b) { return std::move(a) / static_cast<double>(b); }
inline Value operator/(const Value& a, int b) { return a / static_cast<double>(b); }
inline Value operator/(int a, const Value& b) { return static_cast<double>(a) / b; }
inline Value operator%(Value&& a, int b) { return std::move(a) % static_cast<double>(b); }
inline Value operator%(const Value& a, int b) { return a % static_cast<double>(b); }
inline Value operator%(int a, const Value& b) { return static_cast<double>(a) % b; }

// Negation is multiplication by the int32 -1 (reals and bools change sign
// and keep their kind, integers stay integers); other kinds are reported.
inline Value operator-(Value&& a) {
    a.raw() *= RValue_MakeInt32(-1);
    return std::move(a);
}
inline Value operator-(const Value& a) { return -Value(a); }
inline Value operator+(const Value& a) { return a; }
inline bool operator!(const Value& a) { return !static_cast<bool>(a); }

// ---- Comparison: -1, 0 or 1, reals equal within the math epsilon ----

inline int32_t Compare(const RValue& a, const RValue& b) {
    if ((a.kind | b.kind) == VALUE_REAL) {
        const double d = a.val - b.val;
        if (!(std::fabs(d) > g_MathEpsilon)) return 0;  // NaN compares equal, as the engine's comparison does
        return d < 0 ? -1 : 1;
    }
    return CompareSlow(a, b);
}
inline int32_t Compare(const Value& a, const Value& b) { return Compare(a.raw(), b.raw()); }
inline int32_t Compare(const Value& a, double b) { return Compare(a.raw(), RValue_MakeReal(b)); }
inline int32_t Compare(double a, const Value& b) { return Compare(RValue_MakeReal(a), b.raw()); }

// Kind pairs without an order (an array and a string) are only unequal:
// every ordering test on them is false.
#define LWL_COMPARISON(op, test)                                                             \
    inline bool operator op(const Value& a, const Value& b) { return Compare(a, b) test; }   \
    inline bool operator op(const Value& a, double b) { return Compare(a, b) test; }         \
    inline bool operator op(double a, const Value& b) { return Compare(a, b) test; }
LWL_COMPARISON(==, == 0)
LWL_COMPARISON(!=, != 0)
#undef LWL_COMPARISON

int32_t CompareOrdered(const RValue& a, const RValue& b);  // 2 when the pair has no order
inline int32_t Order(const RValue& a, const RValue& b) {
    if ((a.kind | b.kind) == VALUE_REAL) return Compare(a, b);
    return CompareOrdered(a, b);
}
#define LWL_ORDERING(op, test)                                                                                  \
    inline bool operator op(const Value& a, const Value& b) {                                                   \
        const int32_t c = Order(a.raw(), b.raw());                                                              \
        return c != 2 && c test;                                                                                \
    }                                                                                                           \
    inline bool operator op(const Value& a, double b) {                                                         \
        const int32_t c = Order(a.raw(), RValue_MakeReal(b));                                                   \
        return c != 2 && c test;                                                                                \
    }                                                                                                           \
    inline bool operator op(double a, const Value& b) {                                                         \
        const int32_t c = Order(RValue_MakeReal(a), b.raw());                                                   \
        return c != 2 && c test;                                                                                \
    }
LWL_ORDERING(<, < 0)
LWL_ORDERING(<=, <= 0)
LWL_ORDERING(>, > 0)
LWL_ORDERING(>=, >= 0)
#undef LWL_ORDERING

// ---- Variable records and proxies ----

// A variable the game names: its record gets its id at link time.
class Var {
public:
    Var(const char* name, CompiledGameRegistry* set) : m_record{name, -1} {
        CompiledGame_RegisterVariable(&m_record, set);
    }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
    int32_t id() const { return m_record.id; }
    const CompiledVariable& record() const { return m_record; }

private:
    CompiledVariable m_record;
};

// A built-in variable named through `global`: a game-wide one (room, score
// ...) is read and written through its own getter and setter; an instance's
// own (x, depth ...) has no global form and is reported, as is a write to a
// read-only one.
void GetGlobalBuiltin(int32_t id, uint32_t index, RValue* out);
void SetGlobalBuiltin(int32_t id, uint32_t index, RValue* v);

// Where a proxy reads and writes; instances and targets are in world/game_api.h.
struct GlobalAccess {
    void Get(int32_t id, uint32_t index, RValue* out) const {
        if (static_cast<uint32_t>(id) <= BUILTIN_VARIABLE_LAST_ID) GetGlobalBuiltin(id, index, out);
        else Variable_GetGlobal(id, index, out);
    }
    void Set(int32_t id, uint32_t index, RValue* v) const {
        if (static_cast<uint32_t>(id) <= BUILTIN_VARIABLE_LAST_ID) SetGlobalBuiltin(id, index, v);
        else Variable_SetGlobal(id, index, v);
    }
};

// One variable (or one element of it) through an access: reads give a Value,
// assignments store a copy.
template <class Access>
class VarRef {
public:
    VarRef(Access access, int32_t id, uint32_t index) : m_access(access), m_id(id), m_index(index) {}

    Value get() const {
        Value v;
        m_access.Get(m_id, m_index, v.ptr());
        return v;
    }
    operator Value() const { return get(); }
    explicit operator bool() const { return static_cast<bool>(get()); }
    // Element i of an array variable (flat index row * 32000 + column).
    VarRef operator[](int32_t i) const { return VarRef(m_access, m_id, static_cast<uint32_t>(i)); }

    const VarRef& operator=(const Value& v) const {
        m_access.Set(m_id, m_index, const_cast<RValue*>(&v.raw()));
        return *this;
    }
    const VarRef& operator=(const VarRef& r) const { return *this = r.get(); }
    template <class A>
    const VarRef& operator=(const VarRef<A>& r) const {
        return *this = r.get();
    }

    template <class T>
    const VarRef& operator+=(T&& r) const {
        return *this = get() += std::forward<T>(r);
    }
    template <class T>
    const VarRef& operator-=(T&& r) const {
        return *this = get() -= std::forward<T>(r);
    }
    template <class T>
    const VarRef& operator*=(T&& r) const {
        return *this = get() *= std::forward<T>(r);
    }
    template <class T>
    const VarRef& operator/=(T&& r) const {
        return *this = get() /= std::forward<T>(r);
    }
    template <class T>
    const VarRef& operator%=(T&& r) const {
        return *this = get() %= std::forward<T>(r);
    }
    const VarRef& operator++() const { return *this = ++get(); }
    const VarRef& operator--() const { return *this = --get(); }
    Value operator++(int) const {
        Value v = get();
        Value old = v++;
        *this = v;
        return old;
    }
    Value operator--(int) const {
        Value v = get();
        Value old = v--;
        *this = v;
        return old;
    }

private:
    Access m_access;
    int32_t m_id;
    uint32_t m_index;
};

// `global` in a handler.
struct Globals {
    VarRef<GlobalAccess> operator[](const Var& v) const { return {GlobalAccess{}, v.id(), NO_INDEX}; }
};

// ---- Calls ----

// The self and other of the running handler, which calls through LWL_FUNC use.
struct Context {
    CInstance* self = nullptr;
    CInstance* other = nullptr;
};
inline Context g_Context;

// A handler's frame: links the code name into the frame chain and makes the
// handler's instances the call context, both for the handler's lifetime.
class Frame : public CallFrameGuard {
public:
    Frame(const char* name, CInstance* self, CInstance* other) : CallFrameGuard(name), m_saved(g_Context) {
        g_Context.self = self;
        g_Context.other = other;
    }
    ~Frame() { g_Context = m_saved; }

private:
    Context m_saved;
};

// One frame for a run of calls of the same handler's frameless form
// (CompiledCodeEntry::pEventInFrame): what each call's Frame would do, the
// code name linked and the caller's context kept once for the run. Enter
// before each call (it sets the call's instances); Leave before anything
// else runs between the calls, so that it sees the chain and the context
// as they were.
class SharedFrame {
public:
    explicit SharedFrame(const char* name) : m_saved(g_Context) { m_frame = {nullptr, name, 0}; }
    ~SharedFrame() { Leave(); }
    SharedFrame(const SharedFrame&) = delete;
    SharedFrame& operator=(const SharedFrame&) = delete;
    void Enter(CInstance* self, CInstance* other) {
        if (!m_linked) {
            m_frame.m_prev = *g_ppCallFrameHead;
            *g_ppCallFrameHead = &m_frame;
            m_linked = true;
        }
        g_Context.self = self;
        g_Context.other = other;
    }
    void Leave() {
        if (!m_linked) return;
        *g_ppCallFrameHead = m_frame.m_prev;
        g_Context = m_saved;
        m_linked = false;
    }

private:
    CallFrame m_frame;
    Context m_saved;
    bool m_linked = false;
};

namespace call_detail {
// An argument's record: a Value is borrowed, anything else becomes a Value in
// the caller's storage slot.
inline RValue* Slot(const Value& v, Value&) { return const_cast<RValue*>(&v.raw()); }
inline RValue* Slot(Value& v, Value&) { return v.ptr(); }
inline RValue* Slot(Value&& v, Value&) { return v.ptr(); }  // lives to the end of the call's full expression
template <class T>
inline RValue* Slot(T&& x, Value& storage) {
    storage = Value(std::forward<T>(x));
    return storage.ptr();
}
}  // namespace call_detail

// A built-in, script or extension function called by its name record.
class Function {
public:
    Function(const char* name, CompiledGameRegistry* set) : m_record{name, -1} {
        CompiledGame_RegisterFunction(&m_record, set);
    }
    Function(const Function&) = delete;
    Function& operator=(const Function&) = delete;
    const CompiledFunctionRef& record() const { return m_record; }

    template <class... A>
    Value operator()(A&&... a) const {
        constexpr int32_t n = static_cast<int32_t>(sizeof...(A));
        Value storage[n > 0 ? n : 1];
        RValue* args[n > 0 ? n : 1];
        int32_t i = 0;
        ((args[i] = call_detail::Slot(std::forward<A>(a), storage[i]), ++i), ...);
        return Call(n, args);
    }
    // Calls with a script's own arguments passed on: test_sum.apply(args).
    template <class ArgList>
    Value apply(const ArgList& list) const {
        return Call(list.count(), list.records());
    }
    // Calls with argc records.
    Value Call(int32_t argc, RValue** args) const {
        Value result;
        const int32_t index = m_record.index;
        if (static_cast<uint32_t>(index) < static_cast<uint32_t>(FUNCTION_ID_SCRIPT))
            Function_CallByIndex(g_Context.self, g_Context.other, result.ptr(), argc, index, args);
        else
            CallFunction(m_record, g_Context.self, g_Context.other, result.ptr(), argc, args);
        return result;
    }

private:
    CompiledFunctionRef m_record;
};

// A script's arguments: args[i] (undefined past the end), args.count().
class Args {
public:
    Args(int32_t argc, RValue** argv) : m_argc(argc), m_argv(argv) {}
    int32_t count() const { return m_argc; }
    RValue** records() const { return m_argv; }
    Value operator[](int32_t i) const { return i >= 0 && i < m_argc ? Value::Copy(*m_argv[i]) : Value(); }

private:
    int32_t m_argc;
    RValue** m_argv;
};

}  // namespace lwl

// ---- Declarations: one line each ----

// A variable the code names: `hp` in self[hp], global[hp] ...
#define LWL_VAR(name) static ::lwl::Var name(#name, lwl_registration_set())
// The same under another C++ name (for names C++ has taken).
#define LWL_VAR_AS(identifier, name) static ::lwl::Var identifier(name, lwl_registration_set())
// A callable built-in, script or extension function: name(a, b).
#define LWL_FUNC(name) static ::lwl::Function name(#name, lwl_registration_set())
#define LWL_FUNC_AS(identifier, name) static ::lwl::Function identifier(name, lwl_registration_set())

