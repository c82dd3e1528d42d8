// A manual output device with a current context: each Render mixes one pass
// on demand, so samples can be checked exactly.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/al_calls.h"
#include "audio/al_context.h"
#include "audio/al_formats.h"
#include "audio/manual_device.h"
#include "base/console.h"

// Gives tests an output device that mixes when asked, with no audio hardware and no timing of its
// own. Open creates the device and a current context, RenderFloat pulls one pass of samples from
// it, and Close takes both down again. The helpers below the fixture build WAV files in memory
// byte by byte and capture console text.
class ManualMix : public ::testing::Test {
protected:
    // Closes what is open first, so a test can call it again to get another format or rate than
    // the one from SetUp.
    void Open(int32_t format = AL_FORMAT_STEREO_FLOAT32, int32_t frequency = 48000) {
        Close();
        device = new ALCdevice_manual(format, frequency);
        context = alcCreateContext(device);
        alcMakeContextCurrent(context);
        g_ZoOpenAL.mixClock.store(0);
        g_ZoOpenAL.frameTime.store(0);
    }
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
    // The context is released and destroyed before its device. The constant buffer's id is
    // forgotten, since it must not be used with the next context, and the global output limiter
    // goes back on for the next test.
    void Close() {
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
            context = nullptr;
        }
        delete device;
        device = nullptr;
        constantBuffer = 0;
        ZoOpenAL_SetOutputLimiter(true);
    }

    // One pass of float output: frames x output channels samples.
    std::vector<float> RenderFloat(int32_t frames) {
        // The -99 lies far outside the normal sample range, so a sample the pass did not write
        // stands out.
        std::vector<float> out(static_cast<size_t>(frames) * ALFormat_Channels(device->format), -99.0f);
        device->Render(out.data(), frames);
        return out;
    }

    uint32_t NewBuffer(int32_t format, const void* data, int32_t size, int32_t frequency) {
        uint32_t id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, format, data, size, frequency);
        return id;
    }
    uint32_t NewSource() {
        uint32_t id = 0;
        alGenSources(1, &id);
        return id;
    }
    // A source looping a constant 0.5 at 48000 Hz, heard unpanned, not yet playing.
    uint32_t ConstantLoop() {
        // Made on first use and then shared by later sources; the size is in bytes, 64 floats of
        // 4.
        if (constantBuffer == 0) constantBuffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, constant.data(), 64 * 4, 48000);
        const uint32_t source = NewSource();
        alSourcei(source, AL_BUFFER, static_cast<int32_t>(constantBuffer));
        alSourcei(source, AL_LOOPING, 1);
        alSourcei(source, AL_SOURCE_UNPANNED, 1);
        return source;
    }
    int32_t SourceInt(uint32_t source, int32_t parameter) {
        // Stays -1 if the query writes nothing.
        int32_t v = -1;
        alGetSourcei(source, parameter, &v);
        return v;
    }

    ALCdevice_manual* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<float> constant = std::vector<float>(64, 0.5f);
    uint32_t constantBuffer = 0;
};

// Catches what a console prints while it lives.
class ConsoleCapture {
public:
    // m_slot refers to the caller's own pointer, so the old console must be saved before the slot
    // is redirected.
    explicit ConsoleCapture(tagIConsole*& console) : m_slot(console), m_saved(console) { m_slot = &m_text; }
    ~ConsoleCapture() { m_slot = m_saved; }
    std::string Text() const { return m_text.Text(); }

private:
    tagIConsole*& m_slot;
    tagIConsole* m_saved;
    TErrStreamConsole m_text;
};

// A WAV file in memory built from its parts.
inline void PutU16(std::vector<uint8_t>& v, uint16_t x) {
    // Low byte first, as WAV files need: 0x1234 is stored as 34 12.
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
inline void PutChunk(std::vector<uint8_t>& v, const char* id, const std::vector<uint8_t>& payload) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(id[i]));
    PutU32(v, static_cast<uint32_t>(payload.size()));
    for (uint8_t b : payload) v.push_back(b);
}
inline std::vector<uint8_t> FmtPayload(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t audioFormat = 1) {
    std::vector<uint8_t> p;
    PutU16(p, audioFormat);
    PutU16(p, channels);
    PutU32(p, rate);
    // Bytes per second, then bytes per frame: 16-bit mono at 48000 Hz gives 96000 and 2.
    PutU32(p, rate * channels * bits / 8);
    PutU16(p, static_cast<uint16_t>(channels * bits / 8));
    PutU16(p, bits);
    return p;
}
inline std::vector<uint8_t> RiffWave(const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
    // The size counts the four letters of WAVE and the chunks but not the first eight bytes. Eight
    // mono samples make 48 bytes of chunks, a size of 52 and a file of 60.
    PutU32(v, static_cast<uint32_t>(chunks.size() + 4));
    v.insert(v.end(), {'W', 'A', 'V', 'E'});
    for (uint8_t b : chunks) v.push_back(b);
    return v;
}
inline std::vector<uint8_t> Samples16(const std::vector<int16_t>& s) {
    std::vector<uint8_t> p;
    // The cast keeps the bit pattern of negative samples: -16384 becomes 0xC000, stored as 00 C0.
    for (int16_t x : s) PutU16(p, static_cast<uint16_t>(x));
    return p;
}
// A whole 16-bit PCM WAV.
inline std::vector<uint8_t> Wav16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "fmt ", FmtPayload(channels, rate, 16));
    PutChunk(chunks, "data", Samples16(samples));
    return RiffWave(chunks);
}
