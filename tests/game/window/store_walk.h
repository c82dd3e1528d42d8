// A walk from the program's start into the store by keys alone, shared by
// the in-process check (tests/game/store_test.cpp) and the real program's
// screenshot under Xvfb, which plays it back as an input recording. The
// save folder holds the language (English, slot 3 last used) and slot 3
// with one tool in a window; the menu cursor is moved by the arrow keys and
// Enter confirms.
#pragma once
#include <string>

namespace store_walk {

// A key held from step `first` to step `last`; its release is seen at last + 1.
struct Hold {
    int key;
    int first, last;
};

constexpr int kEnter = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// The hub's cursor starts at its placed spot whatever the window's size, so
// it is pushed into the bottom-right corner first and brought back a fixed
// distance, which lands on the store button from 1024 x 768 to 1280 x 720.
inline constexpr Hold kHolds[] = {
    {kDown, 20, 29},     // the title: from the centre onto slot 3
    {kRight, 20, 22},
    {kEnter, 110, 110},  // choose it once the splash has gone: the space hub
    {kLeft, 115, 184},   // the hub: into the bottom-left corner
    {kDown, 115, 184},
    {kRight, 190, 199},  // back onto the store button's picture
    {kUp, 190, 202},
    {kEnter, 210, 210},  // into the store
};
// Steps after which the store is up.
constexpr int kSteps = 240;

inline const char* const kSettingsIni = "[Info]\r\nlang=\"0\"\r\nlast_save=\"3\"\r\n";
inline const char* const kSlotIni = "[options]\r\nfullscreen=\"0\"\r\n[tools]\r\ntotal=\"1\"\r\n";

// The files hold base64 of their INI text.
inline std::string Base64(const std::string& in) {
    static const char* const k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    }
    if (i + 1 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}

}  // namespace store_walk
