// A named recursive mutex over POSIX threads. The name only documents the
// instance ("MemoryManagerMutex", "ZoRingBufferMutex", "TermMutex" ...).
#pragma once
#include <pthread.h>

class Mutex {
public:
    explicit Mutex(const char* name);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Second construction entry: (re)creates the system mutex. Only for a
    // mutex that no thread holds.
    void Init(const char* name);

    // Blocks until held; true when the system call succeeded. A holder may
    // lock again and must unlock as often.
    bool Lock() { return pthread_mutex_lock(&m_mutex) == 0; }
    void Unlock() { pthread_mutex_unlock(&m_mutex); }

private:
    void* m_reserved = nullptr;  // kept for layout, never written
    pthread_mutex_t m_mutex;
};
