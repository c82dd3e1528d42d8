// The runner's answers to the platform services, filled at start-up by the
// runner (runner/app/host_install.cpp); the defaults do nothing.
#pragma once

struct ServicesRunnerHooks {
    // Launch `game` when this game ends and come back to `exitGame` after it.
    void (*setPendingGame)(const char* game, const char* exitGame);
};
extern ServicesRunnerHooks g_ServicesRunnerHooks;
