// One value in a byte stream (the building block of every container's text
// form), and the hexadecimal text envelope around such a stream.
//
// Layout of a value: int32 kind word (the whole word, marks included), then a
// payload chosen by that word: 8-byte double (real, bool); int32 length and
// bytes (string); int32 row count, then per row an int32 length and its
// elements (array); 8 raw bytes (pointer, int64); int32 (int32); nothing
// (undefined and every unsupported kind word).
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"
#include "base/stream.h"

// Layout versions understood by ReadValue.
constexpr int32_t DS_VALUE_CURRENT = 0;  // the layout WriteValue writes
constexpr int32_t DS_VALUE_LEGACY = 1;   // every value a double followed by a text
constexpr int32_t DS_VALUE_OLDER = 2;    // reals, strings and arrays only

// Appends the value to the stream. Unsupported kind words write only the kind
// word and log "Attempting to WriteValue for unsupported type %d".
void WriteValue(CStream* stream, const RValue* value);

// Replaces the value (released first) by one read from the stream in the given
// layout. Answers false when the stream ends before the value does, or when a
// length or count in it cannot fit in the bytes that remain (or arrays nest
// unreasonably deep); the value is then left undefined and nothing large was
// allocated. Unsupported kind words are not a failure: they log "Attempting to
// ReadValue for unsupported type %d" and give undefined.
bool ReadValue(RValue* value, CStream* stream, int32_t version);

// Bytes left to read in the stream.
inline int64_t DS_StreamRemaining(const CStream* stream) {
    int64_t left = stream->m_Size - stream->m_Position;
    return left > 0 ? left : 0;
}

// Reads an int32; false (and *out = 0) when fewer than 4 bytes remain.
bool DS_ReadInt32(CStream* stream, int32_t* out);

// The upper-case hexadecimal text of the bytes written so far (a new
// memory-manager text owned by the caller; null when nothing was written).
char* DS_StreamToText(CStream* stream);

// Fills the stream from a container text, positioned at 0. False (stream left
// empty) unless the text is a non-empty, even-length run of hexadecimal digits.
bool DS_StreamFromText(CStream* stream, const char* text);
