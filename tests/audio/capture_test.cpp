// The capture ring and its resampling read-back, through the capture core fed
// by hand; the capture calls of the layer over the SDL device.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/al_context.h"
#include "audio/capture_device.h"
#include "base/ring_buffer.h"

namespace {
class CaptureCore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(capture.BeginInput(48000, 16000, 32000));
        capture.recording.store(1);
    }
    void Push(const std::vector<int16_t>& samples) {
        capture.PushInput(samples.data(), static_cast<uint32_t>(samples.size() * 2));
    }
    std::vector<int16_t> Capture(int32_t n) {
        std::vector<int16_t> out(static_cast<size_t>(n), 12345);
        capture.captureSamples(out.data(), n);
        return out;
    }
    ALCdevice_capture capture;
};

// The read-back over the whole input at once: each output sample is the
// halving running mean of the input samples since the previous one.
std::vector<int16_t> WholeInputReadBack(const std::vector<int16_t>& in, int32_t n, float ratio) {
    const int64_t total = (static_cast<int64_t>(2.0f * (static_cast<float>(n) * ratio)) & ~int64_t{1}) / 2;
    auto at = [&](int64_t i) -> int32_t { return i < total && i < static_cast<int64_t>(in.size()) ? in[i] : 0; };
    std::vector<int16_t> out;
    const uint64_t step = static_cast<uint64_t>(ratio * 16384.0f);
    uint64_t acc = 0;
    int64_t r = 0;
    for (int32_t i = 0; i < n; ++i, acc += step) {
        const int64_t t = static_cast<int64_t>(acc >> 14);
        int32_t v = at(r);
        if (r != t) {
            for (int64_t s = r; s < t; ++s) v = (v + at(s)) >> 1;
            r = t;
        }
        out.push_back(static_cast<int16_t>(v));
    }
    return out;
}

TEST_F(CaptureCore, ThreeToOneRunningMean) {
    EXPECT_FLOAT_EQ(capture.ratio, 3.0f);
    EXPECT_EQ(capture.ring->Capacity(), 32u * 96000u);
    Push({100, 200, 400, 800, -100, -300, 7, 9, 11, -3, 0, 0});
    EXPECT_EQ(capture.availableSamples(), 4);
    EXPECT_EQ(Capture(4), (std::vector<int16_t>{100, 275, 25, 9}));
    EXPECT_EQ(capture.ring->GetReadAvailable(), 0u);  // the whole request left the ring
}

TEST_F(CaptureCore, NegativeMeansRoundDown) {
    Push({-3, -3, 0, 0, 0, 0});
    // (-3 + -3) / 2 = -3, then (-3 + 0) / 2 = -1.5 -> -2.
    EXPECT_EQ(Capture(2), (std::vector<int16_t>{-3, -2}));
}

TEST_F(CaptureCore, SecondsOfInputAtOnceStayInsideTheScratch) {
    // 2.5 seconds of input in one request: more than the one-second scratch.
    std::vector<int16_t> input(120000);
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<int16_t>((i * 7919) % 65536 - 32768);
    Push(input);
    EXPECT_EQ(capture.availableSamples(), 40000);
    const std::vector<int16_t> out = Capture(40000);
    EXPECT_EQ(out, WholeInputReadBack(input, 40000, 3.0f));
    EXPECT_EQ(capture.ring->GetReadAvailable(), 0u);
}

TEST_F(CaptureCore, MissingInputReadsAsSilence) {
    Push({300, 300, 300, 300, 300, 300});
    EXPECT_EQ(Capture(4), (std::vector<int16_t>{300, 300, 300, 0}));
}

TEST_F(CaptureCore, AvailableSamplesAtTheInputRatio) {
    std::vector<int16_t> second(48000, 1);
    Push(second);
    EXPECT_EQ(capture.availableSamples(), 16000);  // 96000 bytes at ratio 3
}

TEST_F(CaptureCore, InputIsKeptOnlyWhileRecordingAndInWholeSamples) {
    capture.recording.store(0);
    Push({1, 2, 3});
    EXPECT_EQ(capture.ring->GetReadAvailable(), 0u);
    capture.recording.store(1);
    const int16_t s[2] = {5, 6};
    capture.PushInput(s, 3);
    EXPECT_EQ(capture.ring->GetReadAvailable(), 2u);
}

TEST(CaptureCalls, OneCaptureDeviceAndItsList) {
    ALCdevice_struct* first = alcCaptureOpenDevice("default", 16000, AL_FORMAT_MONO16, 32000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(alcCaptureOpenDevice(nullptr, 8000, AL_FORMAT_MONO8, 1), first);
    const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list, "default");
    EXPECT_EQ(list[8], '\0');  // the empty name that ends the list

    // Over SDL's dummy driver (or without any input) start, read, stop and
    // close never fail loudly.
    alcCaptureStart(first);
    int32_t available = -1;
    alcGetIntegerv(first, ALC_CAPTURE_SAMPLES, 1, &available);
    EXPECT_GE(available, 0);
    std::vector<int16_t> out(static_cast<size_t>(available) + 1);
    alcCaptureSamples(first, out.data(), available);
    alcCaptureStop(first);
    EXPECT_TRUE(alcCaptureCloseDevice(first));
    EXPECT_EQ(static_cast<ALCdevice_capture*>(first)->ring, nullptr);
}
}  // namespace
