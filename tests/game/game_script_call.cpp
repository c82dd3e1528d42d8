/*
 * Lets tests call the game's compiled scripts and built-ins directly and read its globals by slot.
 * Run hands a script its arguments as an array of pointers and falls back on the running host's
 * title instance as self. A listener added while the program loads resets the window state before
 * each test.
 */
#include "game_script_call.h"

#include <gtest/gtest.h>

#include "game/indices.h"
#include "platform/window_layer.h"
#include "platform/window_options.h"
#include "world/instance.h"

namespace game_script {

namespace {
// The real game's title asks for full screen at its first start (a new
// slot's option). The wish and the shell's full-screen state outlive a host
// in this process, where every host makes a new window: each test starts
// from a window that is not full screen.
class FreshWindowListener : public ::testing::EmptyTestEventListener {
    // Runs before the fixture's SetUp, so the flags are clear before a host started there makes
    // its window.
    void OnTestStart(const ::testing::TestInfo&) override {
        g_WindowLayer.fullScreen = false;
        g_WindowShell.fullScreen = false;
        g_WindowShell.needsResize = false;
    }
};
// The constant exists only to run this at load time; the listener list owns the object and deletes
// it.
const bool g_listenerAdded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshWindowListener);
    return true;
}();
}  // namespace

TBuiltinFunction BuiltinOf(const char* name) {
    int32_t id = -1;
    if (!Function_Find(name, &id)) return nullptr;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction f = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(id, &record, &f, &argc, &flag);
    return f;
}

CInstance* Title() {
    game_test::GameHost* host = game_test::GameHost::Current();
    if (host == nullptr) return nullptr;
    auto all = host->Instances(game_idx::obj_title, false, true);
    return all.empty() ? nullptr : all[0];
}

lwl::Value Run(ScriptFn fn, std::initializer_list<Arg> args, CInstance* self) {
    lwl::Value result;
    std::vector<lwl::Value> values;
    for (const Arg& a : args) values.push_back(a.value);
    // Pointers are taken only once values is full, since a growing vector moves its elements and
    // would leave earlier pointers dangling.
    std::vector<RValue*> ptrs;
    for (lwl::Value& v : values) ptrs.push_back(v.ptr());
    if (self == nullptr) self = Title();
    fn(self, self, result.ptr(), static_cast<int32_t>(ptrs.size()), ptrs.empty() ? nullptr : ptrs.data());
    return result;
}

lwl::Value Global(int32_t slot, int32_t index) {
    lwl::Value v;
    // Slot 3 is asked for as 100003; a negative index reads the variable without an array index.
    Variable_GetGlobal(100000 + slot, index < 0 ? lwl::NO_INDEX : static_cast<uint32_t>(index), v.ptr());
    return v;
}

std::string Base64(const std::string& bytes) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The uint8_t casts matter: a negative char would set the high bits and index past the
        // alphabet. "Man" becomes "TWFu", and a lone "M" becomes "TQ==" below.
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += a[n >> 18];
        out += a[(n >> 12) & 63];
        out += a[(n >> 6) & 63];
        out += a[n & 63];
    }
    if (bytes.size() - i == 1) {
        const uint32_t n = uint8_t(bytes[i]) << 16;
        out += a[n >> 18];
        out += a[(n >> 12) & 63];
        out += "==";
    } else if (bytes.size() - i == 2) {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += a[n >> 18];
        out += a[(n >> 12) & 63];
        out += a[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace game_script
