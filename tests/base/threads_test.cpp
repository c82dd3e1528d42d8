/*
 * Runs real threads against the mutex, the thread wrapper and the ring buffer. A thread function
 * gets its Thread and finds its data through the argument pointer, so locals passed this way must
 * live until Join. Atomics carry progress back to the test while a thread runs. A thread that
 * loops until stopped needs RequestStop before Join, or the join never returns.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "base/mutex.h"
#include "base/ring_buffer.h"
#include "base/thread.h"

namespace {

struct LockProbe {
    Mutex* mutex;
    // Atomic because the test reads it while the other thread may be writing it.
    std::atomic<int> acquired{0};
};

intptr_t TakeLockOnce(Thread* t) {
    auto* probe = static_cast<LockProbe*>(t->argument);
    probe->mutex->Lock();
    probe->acquired = 1;
    probe->mutex->Unlock();
    return 0;
}

intptr_t RunUntilStopped(Thread* t) {
    auto* loops = static_cast<std::atomic<int>*>(t->argument);
    while (!t->StopRequested()) {
        // The count also tells the test that the thread has really started.
        ++*loops;
        Thread_Sleep(1);
    }
    return 42;
}

}  // namespace

TEST(Mutex, RecursiveLockNeedsAsManyUnlocks) {
    Mutex m("TestMutex");
    LockProbe probe{&m};
    ASSERT_TRUE(m.Lock());
    ASSERT_TRUE(m.Lock());
    Thread other;
    ASSERT_TRUE(other.Start(&TakeLockOnce, &probe, 1));
    // Gives the other thread time to reach Lock. If it is slower than this, the check below still
    // passes, so a slow machine cannot cause a false failure.
    Thread_Sleep(20);
    EXPECT_EQ(probe.acquired.load(), 0);
    m.Unlock();
    Thread_Sleep(20);
    EXPECT_EQ(probe.acquired.load(), 0) << "one unlock of two released the mutex";
    m.Unlock();
    other.Join();
    EXPECT_EQ(probe.acquired.load(), 1);
    EXPECT_EQ(other.running.load(), 0);
}

TEST(Thread, StartStopJoin) {
    std::atomic<int> loops{0};
    Thread t;
    Mutex stop("TermMutex");
    // The thread holds only a pointer, so the mutex must stay alive until Join.
    t.stopMutex = &stop;
    ASSERT_TRUE(t.Start(&RunUntilStopped, &loops, 2));
    EXPECT_EQ(t.error, 0);
    EXPECT_EQ(t.argument, &loops);
    while (loops.load() == 0) sched_yield();
    // Reliable here: a loop has been counted and no stop requested, so the function cannot have
    // returned.
    EXPECT_EQ(t.running.load(), 1);
    t.RequestStop();
    t.Join();
    EXPECT_EQ(t.running.load(), 0);
    t.Join();  // a second join does nothing
}

TEST(Thread, StartFailureLeavesRunningClear) {
    // A default stack larger than the address space makes thread creation fail.
    pthread_attr_t saved, huge;
    ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
    ASSERT_EQ(pthread_attr_init(&huge), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&huge, size_t{1} << 47), 0);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    std::atomic<int> loops{0};
    Thread t;
    bool started = t.Start(&RunUntilStopped, &loops, 1);
    // Restored before the checks, so a failure here does not leave later threads with the huge
    // stack size.
    pthread_setattr_default_np(&saved);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&saved);
    // Should the thread start after all, it uses locals of this test and must be ended before they
    // go.
    if (started) {
        t.RequestStop();
        t.Join();
    }
    EXPECT_FALSE(started);
    EXPECT_NE(t.error, 0);
    EXPECT_EQ(t.running.load(), 0);
    t.Join();  // nothing to wait for
}

TEST(RingBuffer, EdgeCases) {
    RingBuffer rb(8);
    uint8_t out[16] = {};
    // Empty: nothing to read, positions unchanged.
    EXPECT_EQ(rb.Read(out, 4), 0u);
    EXPECT_EQ(rb.GetReadAvailable(), 0u);
    EXPECT_EQ(rb.GetWriteAvailable(), 7u);
    // Capacity 8 holds 7 bytes.
    const uint8_t in[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // One slot stays free, so that full and empty differ; only 7 of the 10 bytes are taken.
    EXPECT_EQ(rb.Write(in, 10), 7u);
    EXPECT_EQ(rb.Write(in, 1), 0u);
    EXPECT_EQ(rb.GetReadAvailable(), 7u);
    EXPECT_EQ(rb.GetWriteAvailable(), 0u);
    // Read 5, then write 5 that cross the end of the storage.
    EXPECT_EQ(rb.Read(out, 5), 5u);
    EXPECT_EQ(0, std::memcmp(out, in, 5));
    EXPECT_EQ(rb.Write(in + 5, 5), 5u);
    EXPECT_EQ(rb.Read(out, 16), 7u);
    // 6 and 7 were left by the first read; the second write added 6 to 10 after them.
    const uint8_t expected[] = {6, 7, 6, 7, 8, 9, 10};
    EXPECT_EQ(0, std::memcmp(out, expected, 7));
    EXPECT_EQ(rb.GetReadAvailable(), 0u);

    // With one slot kept free these sizes hold nothing. For 0, an unsigned capacity - 1 would wrap
    // to a huge number.
    for (uint64_t tiny : {uint64_t{0}, uint64_t{1}}) {
        RingBuffer none(tiny);
        EXPECT_EQ(none.Write(in, 3), 0u) << tiny;
        EXPECT_EQ(none.Read(out, 3), 0u) << tiny;
        EXPECT_EQ(none.GetWriteAvailable(), 0u) << tiny;
    }
}

namespace {
struct Stream {
    RingBuffer* rb;
    uint32_t total;
};
// Both sides compute the byte from its position, so no copy is shared. Adding i >> 8 shifts the
// pattern between blocks of 256: position 0 gives 0, position 256 gives 1793 % 251 = 36.
uint8_t StreamByte(uint32_t i) { return static_cast<uint8_t>((i * 7u + (i >> 8)) % 251u); }

intptr_t Produce(Thread* t) {
    auto* s = static_cast<Stream*>(t->argument);
    uint8_t chunk[97];
    uint32_t sent = 0, step = 1;
    while (sent < s->total) {
        // Gives 1 to 97, the size of chunk; varying lengths make the writes meet the end of the
        // storage at different places.
        uint32_t n = step % 97 + 1;
        if (n > s->total - sent) n = s->total - sent;
        for (uint32_t i = 0; i < n; ++i) chunk[i] = StreamByte(sent + i);
        uint32_t w = s->rb->Write(chunk, n);
        // A write may take only part of the chunk. Advancing by w makes the next round rebuild the
        // refused bytes.
        sent += w;
        if (w == 0) sched_yield();
        ++step;
    }
    return 0;
}
}  // namespace

TEST(RingBuffer, ProducerAndConsumerKeepByteOrder) {
    RingBuffer rb(1000);
    Stream s{&rb, 1u << 20};
    Thread producer;
    ASSERT_TRUE(producer.Start(&Produce, &s, 1));
    std::vector<uint8_t> received;
    received.reserve(s.total);
    uint8_t buf[131];
    uint32_t step = 0;
    while (received.size() < s.total) {
        uint32_t n = rb.Read(buf, step++ % 131 + 1);
        received.insert(received.end(), buf, buf + n);
        if (n == 0) sched_yield();
    }
    producer.Join();
    uint32_t bad = 0;
    // Counts mismatches so that a broken stream gives one failure, not up to a million.
    for (uint32_t i = 0; i < s.total; ++i) bad += received[i] != StreamByte(i);
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(rb.GetReadAvailable(), 0u);
}
