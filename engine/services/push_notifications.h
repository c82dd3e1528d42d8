// Push notifications: the queue through which a platform's notification
// layer hands received notifications to the runner, and the local
// notification built-ins. This platform has no notification service: the
// built-ins answer fixed values and nothing fills the queue.
#pragma once
#include <cstdint>

struct PushEvent {
    PushEvent(uint32_t flag, uint32_t type, const char* text);
    ~PushEvent();
    PushEvent(const PushEvent&) = delete;
    PushEvent& operator=(const PushEvent&) = delete;
    PushEvent* next = nullptr;
    uint32_t flag;  // a byte-sized value
    uint32_t type;
    char* text;     // owned copy
};

// Registers the four push_ built-ins.
void InitPushFunctions();
void Push_InitQueue();
// Puts a notification at the front of the queue (any thread).
void Push_QueueEvent(uint32_t flag, uint32_t type, const char* text);
// Once per step, in the asynchronous phase: nothing to hand on here.
void Push_ProcessEvents();
// The queue's newest event (tests), and dropping every event.
const PushEvent* Push_QueueHead();
void Push_ClearQueue();
