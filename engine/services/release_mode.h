// lwl_release_mode's switch between the fast built-ins' variants with
// argument tests (true, the default) and without.
#pragma once

void Zoko_SetReleaseMode(bool argumentTests);
// True while the variants with argument tests are selected.
bool Zoko_ReleaseModeChecksArguments();
