// Opening the output: the SDL device over SDL's dummy driver, the fall-back to
// the silent device, whose thread lets sound time pass; the glue's open and
// close; the device queries.
#include <cstdlib>
#include <string>

#include "audio/device/sdl_output_device.h"
#include "audio/silent_device.h"
#include "audio/zo_openal.h"
#include "audio_fixture.h"
#include "base/thread.h"

namespace {
// Sets an environment variable for a scope.
class ScopedEnv {
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; the tests
    // here pass literals.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        // Copied before setenv runs, as that call may invalidate the string getenv returned.
        if (old) m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was unset before is removed again; setting it to an empty string would
        // leave it defined.
        if (m_had) setenv(m_name, m_old.c_str(), 1); else unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

// Plays a 10 ms sound on the open device and waits (up to a few seconds) for
// the device's own mixing to finish it.
bool SoundRunsOut(ALCdevice_struct* device) {
    // The device is closed further down, so a caller must not use it after this call.
    ALCcontext* context = alcCreateContext(device);
    alcMakeContextCurrent(context);
    std::vector<int16_t> samples(480, 1000);
    uint32_t buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    // 480 mono samples of 2 bytes make the 960 bytes, and 480 / 48000 gives the 10 ms.
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), 960, 48000);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcePlay(source);
    int32_t state = AL_PLAYING;
    // Only the device's own mixing can move the source on, as nothing is rendered by hand here. If
    // it never does, the loop ends after at least 5 seconds with the state still AL_PLAYING, and
    // the result is false.
    for (int i = 0; i < 5000 && state == AL_PLAYING; ++i) {
        Thread_Sleep(1);
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    }
    alcMakeContextCurrent(nullptr);
    alcCloseDevice(device);  // mixing has stopped before the context goes
    alcDestroyContext(context);
    return state == AL_STOPPED;
}

TEST(OutputDevice, SilentDeviceMixesOnItsThread) {
    ZoOpenAL_SetSilentOutput(true);
    ALCdevice_struct* device = alcOpenDevice();
    // Switched back before the ASSERT, which leaves the test on failure and would otherwise carry
    // silent output into later tests.
    ZoOpenAL_SetSilentOutput(false);
    ASSERT_NE(dynamic_cast<ALCdevice_null*>(device), nullptr);
    EXPECT_EQ(device->format, AL_FORMAT_STEREO16);
    EXPECT_EQ(device->speakerCount, 2);
    EXPECT_TRUE(SoundRunsOut(device));
}

TEST(OutputDevice, SdlDummyDriverGivesFloatStereo) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ALCdevice_struct* device = alcOpenDevice();
    auto* sdl = dynamic_cast<ALCdevice_sdl*>(device);
    // The cast tells the SDL device from the silent one that a failed start would give.
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(device->format, AL_FORMAT_STEREO_FLOAT32);
    EXPECT_GT(device->frequency, 0);
    EXPECT_EQ(device->speakerCount, 2);
    EXPECT_TRUE(SoundRunsOut(device));
}

TEST(OutputDevice, FallsBackToTheSilentDevice) {
    // SDL has no driver of this name, so its audio cannot start and the fall-back is taken. The
    // variable has to be set before the device is opened.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    ConsoleCapture release(g_pReleaseConsole);
    ALCdevice_struct* device = alcOpenDevice();
    EXPECT_NE(dynamic_cast<ALCdevice_null*>(device), nullptr);
    EXPECT_NE(release.Text().find("Could not initialize audio output device.  Falling back to use dummy output.\n"),
              std::string::npos);
    alcCloseDevice(device);
}

TEST(Glue, InitOnceAndExit) {
    ZoOpenAL_SetSilentOutput(true);
    int argc = 1;
    char* argv[] = {const_cast<char*>("zivuzo"), nullptr};
    EXPECT_FALSE(ZoOpenAL_Init(&argc, nullptr));
    EXPECT_TRUE(ZoOpenAL_Init(nullptr, nullptr));
    EXPECT_NE(g_ZoOpenAL.current.load(), nullptr);
    // Both arguments are given this time; what stands in the way is the context made by the call
    // before.
    EXPECT_FALSE(ZoOpenAL_Init(&argc, argv));
    EXPECT_TRUE(ZoOpenAL_Exit());
    EXPECT_EQ(g_ZoOpenAL.current.load(), nullptr);
    EXPECT_FALSE(ZoOpenAL_Exit());
    // Reached even when a check above fails, since EXPECT lets the test go on.
    ZoOpenAL_SetSilentOutput(false);
}

TEST(DeviceQueries, NamesAndUnsupportedParameters) {
    ALCdevice_manual device;
    EXPECT_STREQ(alcGetString(&device, ALC_DEVICE_SPECIFIER), "ZoOpenAL Device");
    EXPECT_EQ(alcGetString(nullptr, ALC_DEVICE_SPECIFIER), nullptr);
    ConsoleCapture debug(g_pDebugConsole);
    EXPECT_EQ(alcGetString(&device, ALC_CAPTURE_DEVICE_SPECIFIER), nullptr);
    EXPECT_EQ(alcGetString(&device, 7), nullptr);
    // Starts at a value that shows whether a query wrote: 5 stays for the unsupported parameter,
    // while the capture query replaces it with 0.
    int32_t value = 5;
    alcGetIntegerv(&device, 4, 1, &value);
    EXPECT_EQ(value, 5);
    alcGetIntegerv(&device, ALC_CAPTURE_SAMPLES, 1, &value);
    EXPECT_EQ(value, 0);
    // The capture holds the messages of several queries, so each is searched for instead of
    // comparing the whole text.
    EXPECT_NE(debug.Text().find("does not support getting the name of a device\n"), std::string::npos);
    EXPECT_NE(debug.Text().find("ZoOpenAl alcGetIntegerv currently does not support parameter 7\n"), std::string::npos);
    EXPECT_NE(debug.Text().find("ZoOpenAl alcGetIntegerv currently does not support parameter 4\n"), std::string::npos);
}
}  // namespace
