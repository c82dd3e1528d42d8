// The process heap on large pages.
#pragma once

// Marks a reserve at the heap's top for transparent huge pages and keeps
// large blocks (textures, the game file's image) in the heap, so that the
// memory the start-up touches for the first time comes in 2 MB pages
// instead of one fault per 4 KB page. Once per process; later calls do
// nothing. Answers whether the reserve was marked.
bool Platform_UseLargeHeapPages();
