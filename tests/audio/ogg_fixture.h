// Ogg fixtures (tiny sine-tone files written once by tools/oggfixture) and
// the engine fixture for playing them: sounds made from their bytes, and a
// wait that ticks the engine while the decoder threads work.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "audio/ogg_audio.h"
#include "audio_engine_fixture.h"

inline std::filesystem::path OggFixturePath(const char* name) {
    return std::filesystem::path(ZIVUZO_TEST_SOURCE_DIR) / "data" / name;
}

inline std::vector<uint8_t> ReadOggFixture(const char* name) {
    std::ifstream in(OggFixturePath(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OggEngine : public AudioEngine {
protected:
    // A sound asset holding the fixture's bytes in memory (streamed, or
    // decoded whole when `whole`).
    int32_t AddOgg(const char* fixture, bool whole = false, const char* name = "ogg") {
        m_oggs.push_back(std::make_unique<std::vector<uint8_t>>(ReadOggFixture(fixture)));
        CAudioSound* s = new CAudioSound();
        s->fileName = name;
        s->compressed = whole ? 0 : 1;
        s->decompressOnLoad = whole ? 1 : 0;
        s->compressedData = m_oggs.back()->data();
        s->compressedLength = static_cast<int32_t>(m_oggs.back()->size());
        if (whole) s->alBuffer = DecompressOgg(s);
        g_Audio.sounds.push_back(s);
        g_Audio.names.emplace_back(std::string(name));
        return static_cast<int32_t>(g_Audio.sounds.size() - 1);
    }
    // Ticks the engine (and mixes `frames` per round) until the condition
    // holds; false when it still does not after a few seconds.
    template <typename F>
    bool WaitFor(F condition, int32_t frames = 0) {
        for (int round = 0; round < 400; ++round) {
            if (condition()) return true;
            if (frames > 0) RenderFloat(frames);
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_oggs;
};
