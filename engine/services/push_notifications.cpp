// The push-event queue under "PushQMutex" and the push_ built-ins.
#include "services/push_notifications.h"

#include "base/console.h"
#include "base/memory_manager.h"
#include "base/mutex.h"
#include "script/value/rvalue.h"
#include "script/vm/builtin_functions.h"

namespace push_notifications_detail {

// Made on first use; a function-local static is made once even when two
// threads queue at the same time.
Mutex& Lock() {
    static Mutex mutex("PushQMutex");
    return mutex;
}
// Singly linked, newest event first. The list owns its nodes, and adding or clearing events
// changes it only under Lock().
PushEvent* g_head = nullptr;

// Answers 0, unlike the other three built-ins, which answer -1. The arguments are left unnamed
// because none is read.
void Schedule(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(r, 0.0);
    g_pDebugConsole->Output("Push notification functionality not supported on this platform\n");
}

void NoNotification(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, -1.0); }

constexpr BuiltinRegistration kRows[] = {
    {"push_local_notification", Schedule, 4, 0},
    {"push_get_first_local_notification", NoNotification, 1, 0},
    {"push_get_next_local_notification", NoNotification, 1, 0},
    {"push_cancel_local_notification", NoNotification, 1, 0},
};

}  // namespace push_notifications_detail

// Keeps only the low byte of the flag, so 0x1FF is stored as 0xFF.
PushEvent::PushEvent(uint32_t f, uint32_t t, const char* s) : flag(f & 0xFFu), type(t), text(String_Duplicate(s)) {}

// Frees the text this event owns. Copying is deleted in the class, so two events can't free the
// same text.
PushEvent::~PushEvent() {
    MemFree(text);
    text = nullptr;
}

void InitPushFunctions() {
    namespace d = push_notifications_detail;
    g_pTraceConsole->Output("InitPushFunctions...");
    // The row count comes from the array's size, so a row added to kRows is registered without a
    // change here.
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}

// Calling Lock() for its side effect creates the mutex; later calls find it already made.
void Push_InitQueue() { push_notifications_detail::Lock(); }

void Push_QueueEvent(uint32_t flag, uint32_t type, const char* text) {
    namespace d = push_notifications_detail;
    // The event is built before the lock is taken, so the mutex covers just the two pointer
    // writes.
    auto* e = new PushEvent(flag, type, text);
    g_pDebugConsole->Output("Queue PushEvent: type=%d\n", static_cast<int32_t>(type));
    Push_InitQueue();
    Mutex& lock = d::Lock();
    lock.Lock();
    // Queuing A and then B leaves B -> A.
    e->next = d::g_head;
    d::g_head = e;
    lock.Unlock();
}

void Push_ProcessEvents() {}

const PushEvent* Push_QueueHead() { return push_notifications_detail::g_head; }

void Push_ClearQueue() {
    namespace d = push_notifications_detail;
    Mutex& lock = d::Lock();
    lock.Lock();
    while (d::g_head != nullptr) {
        // The link is read before the delete, since it lives inside the node being freed. Pointers
        // obtained from Push_QueueHead dangle after this loop.
        PushEvent* next = d::g_head->next;
        delete d::g_head;
        d::g_head = next;
    }
    lock.Unlock();
}
