// Thread record on POSIX threads.
#include "base/thread.h"

#include <cerrno>
#include <ctime>

#include "base/mutex.h"

bool Thread::Start(Function fn, void* arg, int) {
    argument = arg;
    function = fn;
    running.store(1);
    pthread_t h;
    error = pthread_create(&h, nullptr, &Thread::Entry, this);
    if (error != 0) {
        running.store(0);
        return false;
    }
    handle = h;
    return true;
}

void* Thread::Entry(void* record) {
    auto* self = static_cast<Thread*>(record);
    intptr_t result = self->function ? self->function(self) : 0;
    self->running.store(0);
    return reinterpret_cast<void*>(result);
}

void Thread::Join() {
    if (handle == 0) return;
    pthread_join(handle, nullptr);
    handle = 0;
}

void Thread::RequestStop() {
    if (stopMutex) stopMutex->Lock();
    stopRequested.store(1);
    if (stopMutex) stopMutex->Unlock();
}

bool Thread::StopRequested() {
    if (stopMutex) stopMutex->Lock();
    bool stop = stopRequested.load() != 0;
    if (stopMutex) stopMutex->Unlock();
    return stop;
}

void Thread_Sleep(int32_t milliseconds) {
    if (milliseconds <= 0) return;
    timespec ts;
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
