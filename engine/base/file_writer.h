// The background file writer: durable whole-file writes off the frame.
//
// A save hands its path and bytes to FileWriter_Queue and goes on; one writer
// thread writes each to a temporary file beside the target, flushes it to
// the disk, renames it over the target and flushes the folder (the same
// steps as File_WriteWholeAtomic), one job at a time in queue order. A newer
// write of a path replaces a queued one of that path that has not started.
//
// Readers never see stale data: a whole-file read of a path with a pending
// write is served the newest pending bytes (FileWriter_PendingBytes), an
// existence test counts a pending write as present, and every other use of a
// path (streamed reads and writes, delete, rename, copy, folder listing) first
// waits until its writes have landed (FileWriter_WaitFor / FileWriter_WaitAll).
// Paths are compared in a canonical form: the real path of the folder plus
// the file name.
//
// Errors known up front (no path, missing or unwritable folder, a folder in
// the way) are answered by Queue at once; a later failure leaves the old file
// whole, is printed on stderr and counted (FileWriter_FailureCount).
// FileWriter_Drain waits until every queued write has landed; the runner's
// shutdown calls it and so does program exit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Queues a whole-file write; false (nothing queued) for an error known now.
// When the writer is off (FileWriter_SetEnabled(false)) it writes at once
// and answers the write's result.
bool FileWriter_Queue(const char* path, const void* data, size_t length);

// The newest pending bytes of the path: true with a copy in *out when a write
// of it is queued or under way.
bool FileWriter_PendingBytes(const char* path, std::string* out);
bool FileWriter_IsPending(const char* path);
// Waits until no write of the path is queued or under way.
void FileWriter_WaitFor(const char* path);
// Waits until every queued write has landed.
void FileWriter_WaitAll();
// WaitAll, then ends the writer thread (a later Queue starts it again).
void FileWriter_Drain();

// Writes that failed on the writer thread since start (or the last reset).
int32_t FileWriter_FailureCount();
// The path of the last failed write ("" when none).
std::string FileWriter_LastFailure();
void FileWriter_ResetFailures();

// On by default. Off: Queue writes at once on the caller's thread.
void FileWriter_SetEnabled(bool enabled);
bool FileWriter_Enabled();

// The canonical form of a path used to match writes and reads.
std::string FileWriter_Key(const char* path);
