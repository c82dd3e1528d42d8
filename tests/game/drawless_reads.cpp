// The game tests' hosts fill no pixels unless a test asks them to: a test
// whose game read pixels meanwhile (screen_save, surface_getpixel ...) and
// never looked at the count fails, as what it read was never drawn.
#include <gtest/gtest.h>

#include "game_host.h"

namespace {

void FailOnUndrawnPixelReads(int64_t reads) {
    ADD_FAILURE() << "the game read pixels " << reads
                  << " time(s) while the test host was not drawing: the test must draw (GameHost::Options::draw)";
}

const bool kUndrawnPixelReadsHooked = [] {
    game_test::GameHost::SetUnseenPixelReadsHook(FailOnUndrawnPixelReads);
    return true;
}();

}  // namespace
