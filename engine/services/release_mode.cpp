// The release-mode switch. The fast built-ins keep their argument tests in
// both modes today; the switch is kept for them to read.
#include "services/release_mode.h"

namespace release_mode_detail {
bool g_argumentTests = true;
}

void Zoko_SetReleaseMode(bool argumentTests) { release_mode_detail::g_argumentTests = argumentTests; }
bool Zoko_ReleaseModeChecksArguments() { return release_mode_detail::g_argumentTests; }
