// The engine fixture with the asynchronous events caught: every posted map
// is kept (with its sub-kind and buffer) for the test to read, then destroyed.
#pragma once
#include <map>
#include <string>

#include "audio_engine_fixture.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/event_maps.h"

// Catches the events the audio engine posts, by replacing the two posting hooks while a test runs.
// Both lead to Keep, which copies the map into a PostedEvent, text and numbers apart, and then
// destroys the map.
struct PostedEvent {
    int32_t sub = 0;
    int32_t buffer = -1;
    std::map<std::string, double> reals;
    std::map<std::string, std::string> texts;
};

class AudioEvents : public AudioEngine {
protected:
    void SetUp() override {
        AudioEngine::SetUp();
        m_saved = g_AudioHooks;
        s_events = &m_events;
        g_AudioHooks.postMapEvent = [](int32_t map, int32_t sub) { return Keep(map, sub, -1); };
        g_AudioHooks.postMapEventWithBuffer = [](int32_t map, int32_t sub, int32_t b) { return Keep(map, sub, b); };
    }
    // The engine shuts down before the hooks are restored, so an event posted on the way still
    // finds a list to go to.
    void TearDown() override {
        AudioEngine::TearDown();
        g_AudioHooks = m_saved;
        s_events = nullptr;
    }
    // Static, with no fixture at hand, so it reaches the running test's list through s_events.
    static int32_t Keep(int32_t map, int32_t sub, int32_t buffer) {
        PostedEvent e;
        e.sub = sub;
        e.buffer = buffer;
        if (CDS_Map* m = DS_GetMap(map)) {
            for (CDS_MapEntry* x = m->FindFirst(); x != nullptr; x = m->FindNext(&x->m_key)) {
                const std::string key = RValue_GetString(&x->m_key);
                if (const char* text = RValue_GetString(&x->m_value))
                    e.texts[key] = text;
                else
                    e.reals[key] = x->m_value.val;
            }
        }
        DS_DestroyMapById(map);
        s_events->push_back(e);
        return 0;
    }
    std::vector<PostedEvent> m_events;
    static inline std::vector<PostedEvent>* s_events = nullptr;

private:
    AudioHooks m_saved;
};
