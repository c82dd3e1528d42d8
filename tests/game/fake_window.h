// A window size answered by the test: window_get_width/height swapped for
// functions answering the size set here, for windows the offscreen display
// cannot hold. The real functions come back when the swap ends.
#pragma once
#include "game_script_call.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"

namespace game_test {

class FakeWindow {
public:
    FakeWindow() {
        m_width = Find("window_get_width");
        m_height = Find("window_get_height");
        Function_Replace("window_get_width", [](RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
            *r = RValue_MakeReal(Size().w);
        });
        Function_Replace("window_get_height", [](RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
            *r = RValue_MakeReal(Size().h);
        });
    }
    ~FakeWindow() {
        Function_Replace("window_get_width", m_width);
        Function_Replace("window_get_height", m_height);
    }
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;
    void Set(double w, double h) { Size() = {w, h}; }

private:
    struct WH {
        double w = 0, h = 0;
    };
    static WH& Size() {
        static WH size;
        return size;
    }
    static TBuiltinFunction Find(const char* name) { return game_script::BuiltinOf(name); }
    TBuiltinFunction m_width = nullptr, m_height = nullptr;
};

}  // namespace game_test
