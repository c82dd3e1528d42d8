// The background file writer: durable whole-file writes off the frame.
//
// A save hands its path and bytes to FileWriter_Queue, which writes them to a
// temporary file beside the target at once (the cheap part, and the one that
// meets a full disk, a size limit or a read-only folder) and goes on; one
// writer thread then flushes that file to the disk, renames it over the
// target and flushes the folder (the same steps as File_WriteWholeAtomic),
// one job at a time in queue order. A newer write of a path replaces a
// queued one of that path that has not started, and removes its temporary
// file.
//
// Readers never see stale data: a whole-file read of a path with a pending
// write is served the newest pending bytes (FileWriter_PendingBytes), an
// existence test counts a pending write as present, and every other use of a
// path (streamed reads and writes, delete, rename, copy, folder listing) first
// waits until its writes have landed (FileWriter_WaitFor / FileWriter_WaitAll).
// Paths are compared in a canonical form: the real path of the folder plus
// the file name.
//
// A write that cannot be made is never answered as made: Queue answers false
// when the temporary file cannot be written whole (or a folder is in the
// way). A later failure (the flush or the rename) drops the job, so reads see
// the disk again with the old file whole; it is counted
// (FileWriter_FailureCount). Every failure is printed on stderr
// ("_WriteFile : <path> <reason>").
// FileWriter_Drain waits until every queued write has landed; the runner's
// shutdown calls it and so does program exit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Queues a whole-file write; false (nothing queued, the old file untouched)
// when its bytes could not be written to the temporary file.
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
