// draw_texture_flush tells the debugger: the tag "Flushed all textures" of
// kind 4 reaches the frame data in layer-era data that keeps the debugger on.
#include <gtest/gtest.h>

#include <string>

#include "base/text_lines.h"
#include "debugger/debug_test_support.h"
#include "gamedata/general_info.h"
#include "graphics/builtins_d3d.h"
#include "net/debug_commands.h"
#include "script/script_test_support.h"

namespace {

using namespace debug_test;

TEST(TextureFlushTag, FlushTellsTheDebuggerUnlessItIsSwitchedOff) {
    const GeneralInfo saved = g_GeneralInfo;
    const uint8_t savedFormat = g_NewFormat;
    g_NewFormat = 1;   // the debugger sends tags for layer-era data only
    static bool registered = false;
    if (!registered) {
        Init3DFunctionsFor(true);
        registered = true;
    }
    struct Case {
        bool newFormat;
        uint8_t debugByte;
        bool tagged;
    };
    const std::string tag = std::string("Flushed all textures") + '\0';
    for (Case c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
        Debug_ResetFrameData();
        g_GeneralInfo.newFormat = c.newFormat;
        g_GeneralInfo.debugByte = c.debugByte;
        EXPECT_EQ(CallBuiltin("draw_texture_flush", {}).raw().val, 0.0);
        const std::string reply = Handle(Request(1, U32(9) + U32(0)));
        const size_t at = reply.find(tag);
        EXPECT_EQ(at != std::string::npos, c.tagged) << c.newFormat << " " << int(c.debugByte);
        if (at != std::string::npos && at >= 6) {
            EXPECT_EQ(ReadU32(reply, at - 4), tag.size());
        }
    }
    g_GeneralInfo = saved;
    g_NewFormat = savedFormat;
    Debug_ResetFrameData();
}

}  // namespace
