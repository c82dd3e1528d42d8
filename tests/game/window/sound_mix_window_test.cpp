// Four C4 charges over planet 1's music in the real program: the keys of
// SoundMixRoute (tests/game/sound_mix_test.cpp) played under Xvfb with SDL's
// disk audio driver, whose file holds the mixer's own output (float stereo
// at the device's rate). No sample of it reaches full scale, and the bursts
// are heard well over the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "route_replay.h"

namespace {

class SoundMixWindow : public route_replay::RouteWindowTest {};

TEST_F(SoundMixWindow, FourChargesOverTheMusicStayBelowFullScale) {
    const route_replay::fs::path file = dir / "mix.raw";
    audioDriver = "disk";
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    route_replay::RouteWindow w;
    w.entry.planet = 1;
    w.entry.slotIni = "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n[tools]\r\ntotal=\"2\"\r\n1=\"1\"\r\n9=\"1\"\r\n";
    w.routeTest = "SoundMixRoute.*";
    w.replay = "four_charges";
    Play(w);
    Stop();
    ::unsetenv("SDL_DISKAUDIOFILE");
    // Kept for a closer listen when asked for.
    if (const char* keep = std::getenv("ZIVUZO_KEEP_MIX")) route_replay::fs::copy_file(
        file, keep, route_replay::fs::copy_options::overwrite_existing);
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> mix(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + mix.size() * sizeof(float), reinterpret_cast<char*>(mix.data()));
    // 48 kHz stereo: the menus and the route take well over ten seconds.
    ASSERT_GT(mix.size(), 10u * 48000 * 2) << "too little output in " << file;
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    // The level of each 100 ms; the loudest (a burst) well above the median
    // (the music, the menus' silence aside).
    std::vector<double> levels;
    for (size_t i = 0; i + 9600 <= mix.size(); i += 9600) {
        double e = 0;
        for (size_t k = i; k < i + 9600; ++k) e += static_cast<double>(mix[k]) * mix[k];
        levels.push_back(10 * std::log10(std::max(e / 9600, 1e-12)));
    }
    std::vector<double> sounding;
    for (double l : levels)
        if (l > -60) sounding.push_back(l);
    ASSERT_FALSE(sounding.empty());
    std::sort(sounding.begin(), sounding.end());
    const double median = sounding[sounding.size() / 2], loudest = sounding.back();
    std::printf("four charges over the music: peak %.3f, loudest 100 ms %.1f dB, median %.1f dB\n", peak, loudest,
                median);
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(loudest, median + 6);
}

}  // namespace
