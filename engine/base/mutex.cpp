// Recursive mutex construction and destruction.
#include "base/mutex.h"

Mutex::Mutex(const char* name) { Init(name); }

Mutex::~Mutex() { pthread_mutex_destroy(&m_mutex); }

void Mutex::Init(const char*) {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // AllocInternal holds the manager mutex while BucketAlloc locks it again on the same thread; a
    // plain mutex would deadlock there.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}
