// Recording: 16-bit mono input at 16000 Hz from a capture device, handed to
// the game a tenth of a second or more at a time as a new buffer with an
// asynchronous event.
#include <cstring>

#include "audio/al_context.h"
#include "audio/al_enums.h"
#include "audio/audio_engine.h"
#include "base/console.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/event_maps.h"

// Keeps a list of device names and a table of open recorders, and everything here works on those
// two. Audio_GetRecorderCount fills the names, so it has to run before a device index means
// anything to Audio_GetRecorderInfo or Audio_StartRecording. Starting turns a device index into a
// slot of the recorder table. That slot, not the device index, is what Audio_StopRecording takes
// and what a capture event carries as channel_index. Audio_CaptureTick has to be called repeatedly
// to move the waiting samples out of the open devices.
AudioRecordingState g_AudioRecording;

namespace audio_recording_detail {

constexpr int32_t kRecordingEvent = 73;
constexpr uint32_t kRate = 16000;

// Both callers reject index < 0 and index > size, so index == size arrives here and must be tested
// before names is read. With two names, index 2 counts as missing without touching names[2].
bool NameMissing(int32_t index) {
    const auto& names = g_AudioRecording.deviceNames;
    return index == static_cast<int32_t>(names.size()) || names[static_cast<size_t>(index)].empty();
}

}  // namespace audio_recording_detail

int32_t Audio_GetRecorderCount() {
    auto& names = g_AudioRecording.deviceNames;
    names.clear();
    const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    if (list == nullptr) return 0;
    // The list is a run of zero-terminated names closed by an empty one. Mic, zero, Line, zero,
    // zero is walked in steps of 4 and 5 and gives two names.
    for (const char* p = list; *p != '\0'; p += strlen(p) + 1) names.emplace_back(p);
    return static_cast<int32_t>(names.size());
}

int32_t Audio_GetRecorderInfo(int32_t index) {
    const auto& names = g_AudioRecording.deviceNames;
    if (index < 0 || index > static_cast<int32_t>(names.size())) {
        g_pDebugConsole->Output("audio_get_recorder_info: device %d not available\n", index);
        return -1;
    }
    if (audio_recording_detail::NameMissing(index)) {
        g_pDebugConsole->Output("audio_get_recorder_info: device %d no longer attached\n", index);
        return -1;
    }
    const char* none = nullptr;
    return CreateDsMap(5, "name", 0.0, names[static_cast<size_t>(index)].c_str(), "index", static_cast<double>(index),
                       none, "data_format", static_cast<double>(BUFFER_S16), none, "sample_rate",
                       static_cast<double>(audio_recording_detail::kRate), none, "channels", 0.0, none);
}

int32_t Audio_StartRecording(int32_t index) {
    using namespace audio_recording_detail;
    AudioRecordingState& r = g_AudioRecording;
    if (index < 0 || index > static_cast<int32_t>(r.deviceNames.size())) {
        g_pDebugConsole->Output("audio_start_recording: device %d out of range\n", index);
        return -1;
    }
    if (NameMissing(index)) {
        g_pDebugConsole->Output("audio_start_recording: device %d not available\n", index);
        return -1;
    }
    const std::string& name = r.deviceNames[static_cast<size_t>(index)];
    CAudioRecorder* rec = nullptr;
    // Recorders are matched by device name, since a fresh Audio_GetRecorderCount may list the same
    // device under another index.
    for (CAudioRecorder* x : r.recorders)
        if (x && x->deviceName == name) rec = x;
    if (rec && rec->recording) {
        g_pDebugConsole->Output("audio_start_recording: device %d already recording\n", index);
        return -1;
    }
    if (rec == nullptr) {
        size_t slot = 0;
        while (slot < r.recorders.size() && r.recorders[slot] != nullptr) ++slot;
        // The slot is chosen before the device opens and filled after it, so a failed open leaves
        // a null entry that the next start reuses.
        if (slot == r.recorders.size()) r.recorders.push_back(nullptr);
        // The last argument counts sample frames: 32000 at 16000 Hz lets the device hold two
        // seconds between ticks.
        ALCdevice_struct* device = alcCaptureOpenDevice(name.c_str(), kRate, AL_FORMAT_MONO16, 32000);
        Audio_CheckError("alcCaptureOpenDevice");
        if (device == nullptr) {
            g_pDebugConsole->Output("audio_start_recording : Unable to open recording device '%s'\n", name.c_str());
            return -1;
        }
        rec = new CAudioRecorder();
        rec->sampleRate = kRate;
        rec->format = AL_FORMAT_MONO16;
        rec->deviceName = name;
        rec->device = device;
        r.recorders[slot] = rec;
    }
    alcCaptureStart(rec->device);
    Audio_CheckError("alcCaptureStart");
    rec->recording = true;
    for (size_t i = 0; i < r.recorders.size(); ++i)
        if (r.recorders[i] == rec) return static_cast<int32_t>(i);
    g_pDebugConsole->Output("audio_start_recording: error finding recording device\n");
    return -1;
}

int32_t Audio_StopRecording(int32_t slot) {
    auto& recorders = g_AudioRecording.recorders;
    CAudioRecorder* rec = slot >= 0 && slot < static_cast<int32_t>(recorders.size()) ? recorders[static_cast<size_t>(slot)] : nullptr;
    if (rec == nullptr || !rec->recording) {
        g_pDebugConsole->Output("audio_stop_recording : recorder %d is not currently recording\n", slot);
        return -1;
    }
    alcCaptureStop(rec->device);
    alcCaptureCloseDevice(rec->device);
    delete rec;
    // The entry is set to null, not erased, so the other recorders keep their slots. With 0, 1 and
    // 2 in use, stopping 1 leaves 2 valid and lets the next new device take 1.
    recorders[static_cast<size_t>(slot)] = nullptr;
    return 0;
}

void Audio_StopAllRecording() {
    auto& recorders = g_AudioRecording.recorders;
    for (size_t i = 0; i < recorders.size(); ++i)
        if (recorders[i] && recorders[i]->recording) Audio_StopRecording(static_cast<int32_t>(i));
    for (CAudioRecorder* rec : recorders) delete rec;
    recorders.clear();
    // With the names gone, Audio_StartRecording refuses even index 0, through NameMissing, until
    // Audio_GetRecorderCount runs again.
    g_AudioRecording.deviceNames.clear();
}

void Audio_CaptureTick() {
    using namespace audio_recording_detail;
    auto& recorders = g_AudioRecording.recorders;
    for (size_t i = 0; i < recorders.size(); ++i) {
        CAudioRecorder* rec = recorders[i];
        if (rec == nullptr || !rec->recording) continue;
        int32_t n = 0;
        alcGetIntegerv(rec->device, ALC_CAPTURE_SAMPLES, 1, &n);
        // At 16000 Hz, 1600 samples are exactly a tenth of a second and still wait; 1601 pass and
        // become 3202 bytes. A skipped device keeps its samples, so they build up for a later
        // tick.
        if (static_cast<float>(n) / static_cast<float>(rec->sampleRate) <= 0.1f) continue;
        const int32_t id = Buffer_Create(2 * n, BUFFER_FAST, 0);
        IBuffer* b = Buffer_Get(id);
        // Without a buffer nothing has been read from the device yet, so the samples stay there
        // for the next tick.
        if (b == nullptr) continue;
        alcCaptureSamples(rec->device, b->m_pData, n);
        b->m_usedSize = std::min(2 * n, b->m_size);
        const char* none = nullptr;
        const int32_t map = CreateDsMap(3, "buffer_id", static_cast<double>(id), none, "channel_index",
                                        static_cast<double>(i), none, "data_len", static_cast<double>(2 * n), none);
        Audio_PostMapEvent(map, kRecordingEvent, id);
    }
}
