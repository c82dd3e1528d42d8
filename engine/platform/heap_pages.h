// The process heap on large pages.
#pragma once
#include <atomic>
#include <cstddef>

// Marks a reserve at the heap's top for transparent huge pages and keeps
// large blocks (textures, the game file's image) in the heap, so that the
// memory the start-up touches for the first time comes in 2 MB pages
// instead of one fault per 4 KB page. Once per process; later calls do
// nothing. Answers whether the reserve was marked.
bool Platform_UseLargeHeapPages();

// Faults in the reserve's pages from its start up to the heap's likely size
// at the first frame, without writing them (the heap may be handing them
// out at the same time), so that later first touches find them there; to be
// run on a thread of its own while the process waits anyway. Stops early
// when `stop` is raised. Answers the bytes made ready.
size_t Platform_PrefaultLargeHeap(const std::atomic<bool>& stop);
