// The silent device's mixer thread.
#include "audio/silent_device.h"

#include "audio/al_formats.h"
#include "audio/al_mixer.h"
#include "base/memory_manager.h"
#include "base/mutex.h"
#include "base/thread.h"
#include "base/timing.h"

namespace {
// Allocates the block on the first call and hands back the same one after that. It holds one
// update of updateSize frames, so a single mix into it must not ask for more frames than that.
void* MixBlock(ALCdevice_null* device) {
    if (device->mixBlock == nullptr) {
        const int64_t blockBytes = static_cast<int64_t>(ALFormat_BytesPerFrame(device->format)) * device->updateSize;
        device->mixBlock =
            MemoryManager::Alloc(static_cast<uint64_t>(blockBytes), "Sound/ZoOpenAL/ALCdevice_null", 68, true);
    }
    return device->mixBlock;
}

intptr_t MixerThread(Thread* record) {
    auto* device = static_cast<ALCdevice_null*>(record->argument);
    MixBlock(device);
    int64_t t0 = Timing_Time();
    while (!record->StopRequested()) {
        // Turns the microseconds since t0 into frames. At 44100 Hz, 50000 microseconds make 2205
        // frames; with an updateSize of 1024 two passes run and 157 frames stay due.
        int64_t due = (Timing_Time() - t0) * device->frequency / 1000000;
        if (due >= device->updateSize) {
            do {
                ALu_Mix(device, device->mixBlock, device->updateSize);
                ALu_Advance(device, device->updateSize);
                due -= device->updateSize;
                // t0 moves on by the length of the mixed update instead of jumping to the present,
                // so the time of frames not yet mixed still counts in the next round.
                t0 += static_cast<int64_t>(device->updateSize) * 1000000 / device->frequency;
            } while (due >= device->updateSize);
        } else {
            Thread_Sleep(1);
        }
    }
    return 0;
}
}  // namespace

void ALCdevice_null::Step(int32_t stepsPerSecond) {
    if (stepsPerSecond <= 0) return;
    // Whole frames are taken out and the remainder stays in carry. At 44100 Hz and 64 steps per
    // second a step mixes 689 frames and leaves 4; on the 16th step the leftovers reach 64 and
    // that step mixes 690.
    carry += frequency;
    int64_t due = carry / stepsPerSecond;
    carry -= due * stepsPerSecond;
    void* block = MixBlock(this);
    while (due > 0) {
        const int32_t frames = static_cast<int32_t>(due < updateSize ? due : updateSize);
        ALu_Mix(this, block, frames);
        ALu_Advance(this, frames);
        if (recording) Record(block, frames);
        due -= frames;
    }
}

void ALCdevice_null::Record(const void* block, int32_t frames) {
    // Counts samples, not frames: a stereo block of 512 frames gives 1024 values, interleaved as
    // they were mixed.
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(ALFormat_Channels(format));
    if (ALFormat_BytesPerSample(format) == 4) {
        const auto* in = static_cast<const float*>(block);
        recording->insert(recording->end(), in, in + count);
    } else if (ALFormat_BytesPerSample(format) == 2) {
        const auto* in = static_cast<const int16_t*>(block);
        for (size_t i = 0; i < count; ++i) recording->push_back(static_cast<float>(in[i]) / 32768.0f);
    }
}

bool ALCdevice_null::startPlayback() {
    if (thread || stepped) return true;
    thread = new Thread();
    thread->stopMutex = new Mutex("TermMutex");
    if (!thread->Start(&MixerThread, this, 0)) {
        // Without its thread the device stays silent and time stands still.
        delete thread->stopMutex;
        delete thread;
        thread = nullptr;
    }
    return true;
}

void ALCdevice_null::stopPlayback() {
    if (thread) thread->RequestStop();
}

ALCdevice_null::~ALCdevice_null() {
    if (thread) {
        // The thread mixes into mixBlock through this device, so it must be joined before its
        // record and the block are freed.
        thread->RequestStop();
        thread->Join();
        delete thread->stopMutex;
        delete thread;
    }
    MemFree(mixBlock);
}
