// The silent device's mixer thread.
#include "audio/silent_device.h"

#include "audio/al_formats.h"
#include "audio/al_mixer.h"
#include "base/memory_manager.h"
#include "base/mutex.h"
#include "base/thread.h"
#include "base/timing.h"

namespace {
intptr_t MixerThread(Thread* record) {
    auto* device = static_cast<ALCdevice_null*>(record->argument);
    const int64_t blockBytes = static_cast<int64_t>(ALFormat_BytesPerFrame(device->format)) * device->updateSize;
    device->mixBlock = MemoryManager::Alloc(static_cast<uint64_t>(blockBytes), "Sound/ZoOpenAL/ALCdevice_null", 68, true);
    int64_t t0 = Timing_Time();
    while (!record->StopRequested()) {
        int64_t due = (Timing_Time() - t0) * device->frequency / 1000000;
        if (due >= device->updateSize) {
            do {
                ALu_Mix(device, device->mixBlock, device->updateSize);
                ALu_Advance(device, device->updateSize);
                due -= device->updateSize;
                t0 += static_cast<int64_t>(device->updateSize) * 1000000 / device->frequency;
            } while (due >= device->updateSize);
        } else {
            Thread_Sleep(1);
        }
    }
    return 0;
}
}  // namespace

bool ALCdevice_null::startPlayback() {
    if (thread) return true;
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
        thread->RequestStop();
        thread->Join();
        delete thread->stopMutex;
        delete thread;
    }
    MemFree(mixBlock);
}
