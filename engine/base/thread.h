// A thread record: starts a function on a system thread, lets its owner ask it
// to stop, and joins it.
//
// Owner protocol: allocate the record zeroed, make its stop mutex ("TermMutex"),
// Start it; to stop: RequestStop, Join, delete the stop mutex, delete the record.
// The thread function polls StopRequested between units of work.
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>

class Mutex;

struct Thread {
    using Function = intptr_t (*)(Thread* record);

    pthread_t handle = 0;
    int32_t error = 0;                         // result of the thread creation, 0 = started
    std::atomic<uint8_t> stopRequested{0};     // set by the owner
    std::atomic<uint8_t> running{0};           // 1 from Start until the function has returned
    void* argument = nullptr;                  // the owner's context
    Function function = nullptr;               // the thread body
    Mutex* stopMutex = nullptr;                // guards stopRequested; made by the owner

    // Stores function and argument and starts the thread. On failure keeps the
    // error, clears running and answers false. The priority class is accepted
    // and not used.
    bool Start(Function fn, void* arg, int priorityClass);
    // Waits for the thread to end; does nothing when it never started or was
    // already joined.
    void Join();
    // Sets the stop flag under the stop mutex (when there is one).
    void RequestStop();
    bool StopRequested();

    // System thread entry: runs the function with the record, then clears running.
    static void* Entry(void* record);
};

// Sleeps for the given milliseconds; zero or negative returns at once.
void Thread_Sleep(int32_t milliseconds);
