// Fills the particle module's room hooks from the runner's room and timer.
#pragma once

void Runner_InstallParticleHooks();
