// The value wrapper that the compiled game is written against, so that a
// handler reads like the script it stands for. Game code includes this header
// (and the runner's public headers), nothing else:
//
//   LWL_VAR(hp);
//   LWL_VAR(armour);
//   LWL_FUNC(instance_destroy);
//   LWL_OBJECT_EVENT(obj_hero, Create, 0) { self[hp] = 10; self[armour] = self[hp] * 2; }
//
// The values, operators, records and calls are in script/vm/game_value.h;
// this header adds what needs the instance world:
// - `self[var]`, `other[var]` and `Target(id)[var]` read and assign through
//   Variable_GetValue / Variable_SetValue and their target forms;
//   `self[var][i]` is element i (flat index row * 32000 + column).
// - One macro per code kind builds the code name, registers the function in
//   the current registration table and opens its call frame:
//   LWL_OBJECT_EVENT, LWL_SCRIPT, LWL_ROOM_CREATE, LWL_INSTANCE_CREATE (the
//   code kinds but the script also register the handler without its frame,
//   for the step's walks that call it for many instances in one frame, and a
//   Step handler its walk form, which runs the body in the walk's loop). The
//   body sees `self`, `other`, `global` (and `args` in a script, which
//   returns a Value).
#pragma once
#include "script/vm/builtin_variables.h"
#include "script/vm/game_value.h"
#include "world/event_walk.h"
#include "world/instance.h"
#include "world/variable_access.h"

namespace lwl {

// Where a proxy reads and writes: one instance, or the instances a target
// designates. A plain number in a user variable the instance has reached
// before is copied in place (the same copy the general path makes);
// everything else goes through Variable_GetValue / Variable_SetValue.
struct InstanceAccess {
    CInstance* inst;
    void Get(int32_t id, uint32_t index, RValue* out) const {
        if (index == NO_INDEX && inst != nullptr && !RValue_NeedsRelease(out->kind)) {
            const RValue* cell = inst->KnownUserCell(id - USER_VARIABLE_BASE);
            if (cell != nullptr && cell->kind == VALUE_REAL) {
                *out = *cell;
                return;
            }
        }
        Variable_GetValue(inst, id, index, out);
    }
    void Set(int32_t id, uint32_t index, RValue* v) const {
        if (index == NO_INDEX && inst != nullptr && v->kind == VALUE_REAL) {
            RValue* cell = inst->KnownUserCell(id - USER_VARIABLE_BASE);
            if (cell != nullptr && !RValue_NeedsRelease(cell->kind)) {
                *cell = *v;
                return;
            }
        }
        Variable_SetValue(inst, id, index, v);
    }
};
struct TargetAccess {
    int32_t target;
    void Get(int32_t id, uint32_t index, RValue* out) const { Variable_GetValueOnTarget(target, id, index, out); }
    void Set(int32_t id, uint32_t index, RValue* v) const { Variable_SetValueOnTarget(target, id, index, v); }
};

// `self` and `other` in a handler: the instance pointer, plus variable access.
class Instance {
public:
    explicit Instance(CInstance* p) : m_p(p) {}
    operator CInstance*() const { return m_p; }
    CInstance* operator->() const { return m_p; }
    VarRef<InstanceAccess> operator[](const Var& v) const { return {InstanceAccess{m_p}, v.id(), NO_INDEX}; }

private:
    CInstance* m_p;
};

// The instances a target designates (self -1, other -2, all -3, an object
// kind or an instance id): Target(obj_wall)[solid] = 1.
class Target {
public:
    explicit Target(int32_t target) : m_target(target) {}
    explicit Target(const Value& v) : m_target(v.int32()) {}
    VarRef<TargetAccess> operator[](const Var& v) const { return {TargetAccess{m_target}, v.id(), NO_INDEX}; }

private:
    int32_t m_target;
};

}  // namespace lwl

// ---- Code: one macro per code kind ----

#define LWL_CODE_(codeName) LWL_CODE_WITH_WALK_(codeName, nullptr)
#define LWL_CODE_WITH_WALK_(codeName, walkForm)                                                                \
    static void codeName##_body(::lwl::Instance self, ::lwl::Instance other, ::lwl::Globals global);           \
    void codeName(CInstance* self, CInstance* other);                                                          \
    static void codeName##_inFrame(CInstance* self, CInstance* other) {                                        \
        codeName##_body(::lwl::Instance(self), ::lwl::Instance(other), ::lwl::Globals{});                      \
    }                                                                                                          \
    static CompiledGameRegistrar codeName##_register(lwl_registration_set(), #codeName, &codeName,             \
                                                     &codeName##_inFrame, walkForm);                           \
    void codeName(CInstance* self, CInstance* other) {                                                         \
        ::lwl::Frame frame(#codeName, self, other);                                                            \
        codeName##_body(::lwl::Instance(self), ::lwl::Instance(other), ::lwl::Globals{});                      \
    }                                                                                                          \
    static inline void codeName##_body([[maybe_unused]] ::lwl::Instance self,                                  \
                                       [[maybe_unused]] ::lwl::Instance other,                                 \
                                       [[maybe_unused]] ::lwl::Globals global)

// A Step handler (begin, normal or end) also gets a walk form: its body in
// the step walk's own loop (EventWalk_Run), with no call per instance. Other
// events get none. LWL_IS_STEP_(event) is 1 for the token Step, else 0.
#define LWL_CAT_(a, b) LWL_CAT_I_(a, b)
#define LWL_CAT_I_(a, b) a##b
#define LWL_PROBE_(x) x, 1,
#define LWL_CHECK_N_(x, n, ...) n
#define LWL_CHECK_(...) LWL_CHECK_N_(__VA_ARGS__, 0, )
#define LWL_STEP_PROBE_Step LWL_PROBE_(~)
#define LWL_IS_STEP_(event) LWL_CHECK_(LWL_STEP_PROBE_##event)
#define LWL_WALK_FORM_0(codeName) nullptr
#define LWL_WALK_FORM_1(codeName)                                                                              \
    +[](CompiledWalk& walk) {                                                                                  \
        EventWalk_Run<true>(walk, [](CInstance* instance) {                                                    \
            codeName##_body(::lwl::Instance(instance), ::lwl::Instance(instance), ::lwl::Globals{});          \
        });                                                                                                    \
    }
#define LWL_WALK_FORM_(event, codeName) LWL_CAT_(LWL_WALK_FORM_, LWL_IS_STEP_(event))(codeName)

// An object event: LWL_OBJECT_EVENT(obj_hero, Step, 0) is lwl_Object_obj_hero_Step_0.
#define LWL_OBJECT_EVENT(object, event, number)                                                                \
    LWL_CODE_WITH_WALK_(lwl_Object_##object##_##event##_##number,                                              \
                        LWL_WALK_FORM_(event, lwl_Object_##object##_##event##_##number))
// A room's creation code: lwl_Room_<room>_Create.
#define LWL_ROOM_CREATE(room) LWL_CODE_(lwl_Room_##room##_Create)
// The creation code of the instance placed in a room with this id:
// lwl_RoomCC_<room>_<id>_Create.
#define LWL_INSTANCE_CREATE(room, id) LWL_CODE_(lwl_RoomCC_##room##_##id##_Create)

// A script: LWL_SCRIPT(scr_move) { return args[0] + 1; } is lwl_Script_scr_move.
#define LWL_SCRIPT(name)                                                                                       \
    static ::lwl::Value lwl_Script_##name##_body(::lwl::Instance self, ::lwl::Instance other,                  \
                                                 ::lwl::Globals global, ::lwl::Args args);                     \
    RValue* lwl_Script_##name(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args); \
    static CompiledGameRegistrar lwl_register_Script_##name(lwl_registration_set(), "lwl_Script_" #name,      \
                                                            &lwl_Script_##name);                               \
    RValue* lwl_Script_##name(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) { \
        ::lwl::Frame frame("lwl_Script_" #name, self, other);                                                  \
        ::lwl::Value answer = lwl_Script_##name##_body(::lwl::Instance(self), ::lwl::Instance(other),           \
                                                       ::lwl::Globals{}, ::lwl::Args(argc, args));             \
        RValue_Release(result);                                                                                \
        *result = answer.Release();                                                                            \
        return result;                                                                                         \
    }                                                                                                          \
    static inline ::lwl::Value lwl_Script_##name##_body(                                                      \
        [[maybe_unused]] ::lwl::Instance self, [[maybe_unused]] ::lwl::Instance other,                         \
        [[maybe_unused]] ::lwl::Globals global, [[maybe_unused]] ::lwl::Args args)
