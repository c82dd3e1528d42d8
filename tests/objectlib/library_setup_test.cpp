// A packed game data file with the script-object flag: loading it builds the
// library's globals and the "resource" object; without the flag neither exists.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gamedata/code_linking.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_objects.h"
#include "gamepack/chunk_writers_rooms.h"
#include "objectlib/js_array.h"
#include "objectlib/js_primitives.h"
#include "room/room_table.h"
#include "runner/app/prepare_sequence.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/constants.h"
#include "script/vm/context_stack.h"
#include "script/vm/global_variables.h"
#include "script/vm/runtime_error.h"
#include "support/load_helper.h"
#include "world/object_kinds.h"

namespace {

using namespace gamepack;

// Answers the number of arguments it was given, whatever they are.
void AnyArgs(RValue* result, CInstance*, CInstance*, int32_t argc, RValue*) { RValue_SetReal(result, argc); }
bool ReadScore(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, 42);
    return true;
}
// Accepts the write and drops it, so score reads as 42 at all times.
bool WriteScore(CInstance*, uint32_t, RValue*) { return true; }
void IgnoreExit(int) {}

class LibrarySetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        int32_t id = -1;
        // SetUp runs once per test but the function, constant and variable tables last for the
        // whole program, so each name is added only when it is not there yet. This has to happen
        // before Load, which builds the built-ins object out of these tables.
        if (!Function_Find("test_lib_three", &id)) Function_Add("test_lib_three", AnyArgs, 3, 0);
        if (!Function_Find("test_lib_any", &id)) Function_Add("test_lib_any", AnyArgs, -1, 0);
        if (Constant_Find("test_lib_constant") == nullptr) Constant_AddReal("test_lib_constant", 5);
        if (BuiltInVariable_Find("score") < 0) BuiltInVariable_Add("score", ReadScore, WriteScore, true);
        // Starting from an empty registry keeps the chunk readers and hooks below from being
        // registered a second time by the next test.
        GameData_ResetRegistry();
        Object_RegisterChunkReader();
        Room_RegisterChunkReaders();
        GameData_AddResetHook(Runner_LinkBeforeChunks);
        GameData_AddAfterWalkHook(Runner_LinkAfterChunks);
        m_savedExit = g_pVMErrorExitHook;
        g_pVMErrorExitHook = IgnoreExit;
        g_Error.windowEnabled = false;
        g_Error.headless = true;
    }
    void TearDown() override {
        // The library's globals go first, while the rooms, objects and game data they were built
        // from still exist.
        JS_FreeGlobalObjects();
        Room_FreeAll();
        Object_ClearAll();
        GameData_Forget();
        CodeLinking_Reset();
        GameData_ResetRegistry();
        // The switch is shared by the whole program; left on, it would reach the next test, which
        // may load a file without the flag.
        ScriptObjectModelEnabled = 0;
        g_pVMErrorExitHook = m_savedExit;
        g_Error.ending = false;
        g_Error.flag = false;
    }
    // Objects: "thing", a gap, "obj_c"; rooms: a gap, "thing".
    void Load(uint32_t infoFlags) {
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.gameName = g.fileName = "objlib";
        g.versionNumbers[0] = 1;
        // The only field that differs between the two tests.
        g.infoFlags = infoFlags;
        g.lastInstanceId = 100050;
        // Room 0 is a gap, so the order names index 1, the only room there is.
        g.roomOrder = {1};
        WriteGeneral(w, g);
        // An entry without a value is written as a gap and still takes up an index: "thing" is
        // object 0 and "obj_c" is object 2, not 1.
        std::vector<std::optional<ObjectSource>> objects(3);
        objects[0] = ObjectSource();
        objects[0]->name = "thing";
        objects[2] = ObjectSource();
        objects[2]->name = "obj_c";
        WriteObjects(w, objects, 14);
        std::vector<std::optional<RoomSource>> rooms(2);
        rooms[1] = RoomSource();
        // Shares its name with object 0 on purpose: the two indices differ, so the value found
        // under "thing" tells which table won.
        rooms[1]->name = "thing";
        WriteRooms(w, rooms);
        // Kept in a member so that the bytes outlive Load: the fixture is destroyed only after
        // TearDown has forgotten the game data.
        m_image = w.Finish();
        gamepack_test::LoadResult r = gamepack_test::LoadImage(m_image);
        // A failed ASSERT leaves only Load, not the test that called it, which is why the tests
        // check the global object again right after.
        ASSERT_TRUE(r.ok) << r.error;
    }
    static RValue Get(ZoObjectBase* o, const char* name) {
        RValue v = RValue_MakeUndefined();
        JS_Object_GetCopy(o, &v, name);
        return v;
    }
    static ZoObjectBase* GetObject(ZoObjectBase* o, const char* name) {
        RValue v = Get(o, name);
        return v.Kind() == VALUE_OBJECT ? v.pObj : nullptr;
    }
    static RValue Call(ZoObjectBase* self, ZoObjectBase* holder, const char* name, std::vector<RValue> args) {
        RValue fn = Get(holder, name);
        RValue result = RValue_MakeUndefined();
        JS_ResetExceptionState();
        // When the name holds no object the call is skipped and the result stays undefined, so
        // callers check the kind of what they get back.
        if (fn.Kind() == VALUE_OBJECT) JS_Call(self, &result, fn.pObj, static_cast<int32_t>(args.size()), args.data());
        return result;
    }
    // Gives the error's "name" property, such as "RangeError", and "" when nothing or something
    // other than an object was thrown.
    static std::string ThrownName() {
        if (g_JSException.thrown.Kind() != VALUE_OBJECT) return "";
        RValue name = Get(g_JSException.thrown.pObj, "name");
        const char* text = RValue_GetString(&name);
        std::string out = text != nullptr ? text : "";
        RValue_Release(&name);
        return out;
    }
    std::vector<uint8_t> m_image;
    TVMErrorExitHook m_savedExit = nullptr;
};

TEST_F(LibrarySetupTest, TheFlagBuildsTheGlobalsAndTheResourceObject) {
    // 0x8000 is the script-object flag; the other bit is also set in the test without it.
    Load(0x8000 | 2);
    ZoObjectBase* global = g_pGlobalVariables;
    ASSERT_NE(global, nullptr);
    ASSERT_EQ(g_JSLibrary.globalObject, global);
    EXPECT_EQ(GetObject(global, "global"), global);
    // The built-ins object: lengths as registered, -1 for any number of arguments.
    ZoObjectBase* lw = GetObject(global, "lw");
    ASSERT_NE(lw, nullptr);
    EXPECT_EQ(Get(GetObject(lw, "test_lib_three"), "length").val, 3);
    EXPECT_EQ(Get(GetObject(lw, "test_lib_any"), "length").val, -1);
    EXPECT_EQ(Get(lw, "test_lib_constant").val, 5);
    EXPECT_EQ(Get(lw, "score").val, 42) << "global built-in variables read through their getters";
    // "resource": the later table wins, empty slots give nothing.
    ZoObjectBase* resource = GetObject(global, "resource");
    ASSERT_NE(resource, nullptr);
    // Object "thing" has index 0 and room "thing" index 1, so 1 shows that the room's entry
    // replaced the object's.
    EXPECT_EQ(Get(resource, "thing").val, 1) << "the room's index, not the object's";
    EXPECT_EQ(Get(resource, "obj_c").val, 2);
    RValue own;
    JS_GetOwnProperty(resource, &own, "thing");
    // Compared without a mask: the entry is enumerable but neither writable nor configurable.
    EXPECT_EQ(own.flags, JS_ATTR_ENUMERABLE);
    ZoObjectBase* keysOf = GetObject(global, "Object");
    RValue resourceValue = RValue_MakeUndefined();
    resourceValue.pObj = resource;
    resourceValue.kind = VALUE_OBJECT;
    RValue names = Call(keysOf, keysOf, "keys", {resourceValue});
    // Two names out of three filled slots, since "thing" occurs in both tables and the gaps add
    // none.
    EXPECT_EQ(JS_ArrayStore(names.pObj)->m_numSlots, 2);

    // The library works on the loaded globals.
    ZoObjectBase* arrayCtor = GetObject(global, "Array");
    ASSERT_NE(arrayCtor, nullptr);
    // The first argument of F_JS_New is the constructor and the rest go to it, so this is new
    // Array(3.5), whose length is not a whole number.
    RValue args[2] = {RValue_MakeUndefined(), RValue_MakeReal(3.5)};
    args[0].pObj = arrayCtor;
    args[0].kind = VALUE_OBJECT;
    RValue made = RValue_MakeUndefined();
    JS_ResetExceptionState();
    F_JS_New(&made, nullptr, nullptr, 2, args);
    EXPECT_EQ(ThrownName(), "RangeError");
    args[1] = RValue_MakeReal(0);
    F_JS_New(&made, nullptr, nullptr, 2, args);
    // The exception state is not reset between the two calls and may still hold the RangeError, so
    // success is judged by the kind of the result.
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    RValue one = RValue_MakeReal(1);
    JS_Object_Put(made.pObj, &one, "5", true);
    // Writing index 5 to an empty array raises the length to 5 + 1 = 6.
    EXPECT_EQ(Get(made.pObj, "length").val, 6);
    RValue keys = Call(keysOf, keysOf, "keys", {made});
    RValue all = Call(keysOf, keysOf, "getOwnPropertyNames", {made});
    EXPECT_EQ(JS_ArrayStore(keys.pObj)->m_numSlots, 0);
    // Seven fits the six indices 0 to 5 plus "length", so the holes 0 to 4 count as names too.
    // Above, keys finds none because elements are not enumerable.
    EXPECT_EQ(JS_ArrayStore(all.pObj)->m_numSlots, 7);
    ZoObjectBase* three = GetObject(lw, "test_lib_three");
    RValue bound = Call(three, g_JSLibrary.functionPrototype, "bind", {RValue_MakeUndefined(), one});
    ASSERT_EQ(bound.Kind(), VALUE_OBJECT);
    // The first argument of bind is the this value and only the second is a bound argument, so of
    // three parameters 3 - 1 = 2 are left.
    EXPECT_EQ(Get(bound.pObj, "length").val, 2);
}

TEST_F(LibrarySetupTest, WithoutTheFlagNothingIsBuilt) {
    Load(2);
    ZoObjectBase* global = g_pGlobalVariables;
    ASSERT_NE(global, nullptr);
    // The variables' global object exists either way, but the library must not have adopted it.
    // This also relies on JS_FreeGlobalObjects having cleared the pointer when an earlier test
    // loaded the flag.
    EXPECT_EQ(g_JSLibrary.globalObject, nullptr);
    EXPECT_FALSE(global->HasProperty("resource"));
    EXPECT_FALSE(global->HasProperty("Array"));
}

}  // namespace
