// Saving buffers to files and loading files into buffers in the background of
// the game loop. A built-in queues the work and answers a request id; the
// request's poll callback does the file work on the main thread in the next
// asynchronous phase, which then raises event 72 with the map
// {"id", "status" (1 every file done, else 0), "error" 0}. Several saves (or
// several loads) can form one named group, written to (read from) the group's
// folder in the save area.
#pragma once
#include <cstdint>

constexpr int32_t BUFFER_ASYNC_EVENT = 72;

// The typed forms of the built-ins. Misuse is reported as a runtime error.
int32_t BufferAsync_Save(int32_t buffer, const char* name, int32_t offset, int32_t size);
int32_t BufferAsync_Load(int32_t buffer, const char* name, int32_t offset, int32_t size);
void BufferAsync_GroupBegin(const char* name);
int32_t BufferAsync_GroupEnd();
// 1 for "subtitle", "slottitle" and "showdialog", else 0. "temprloc" admits
// only a folder inside the save area to the writable paths.
int32_t BufferAsync_GroupOption(const char* option, const char* text, double value);
// Drops pending entries, the open group and the options (shutdown and tests).
void BufferAsync_Reset();

void InitBufferAsyncFunctions();
