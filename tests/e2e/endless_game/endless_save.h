// The save that step n of the endless fixture's game writes (a line with the
// step number, 64 KiB of filler, a closing line with the step number again),
// shared by the game and the tests that read it back: a reader can tell a
// whole file from a cut or mixed one.
#pragma once
#include <string>

inline std::string EndlessSaveText(int n) {
    std::string text = "step " + std::to_string(n) + "\n";
    const std::string filler(63, '.');
    for (int line = 0; line < 1024; ++line) text += filler + "\n";
    return text + "end " + std::to_string(n) + "\n";
}
