// Fills the script layer's host table from the layers above it. The runner
// calls it once at initialisation; tests that need real names call it too.
#pragma once

void Host_InstallAll();
