// Values in byte streams and the hexadecimal envelope of container texts.
#include "data/ds_value_io.h"

#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "script/value/ref_array.h"

namespace ds_value_io_detail {

// Arrays inside arrays: deeper texts are refused (and deeper values are not
// written) so that a crafted text or a self-holding array cannot exhaust the stack.
constexpr int kMaxArrayDepth = 64;

// Writes the kind word, then the payload that word calls for, and calls itself one level deeper
// for array elements. ReadCurrent must consume the same bytes for each kind, so change the two
// together. A real takes 4 + 8 = 12 bytes; an array of one row holding two reals takes 4 + 4 + 4 +
// 2 * 12 = 36.
void WriteValueAt(CStream* stream, const RValue* value, int depth) {
    uint32_t kindWord = value->kind;
    // The outermost array is at depth 0, so 64 nested levels are written and the next one becomes
    // a bare undefined. ReadArray refuses at the same depth, so nesting alone never makes a
    // written value unreadable.
    if (kindWord == VALUE_ARRAY && depth >= kMaxArrayDepth) {
        stream->WriteInteger(VALUE_UNDEFINED);
        return;
    }
    stream->WriteInteger(kindWord);
    switch (kindWord) {
        case VALUE_REAL:
        case VALUE_BOOL:
            stream->WriteReal(value->val);
            break;
        case VALUE_STRING:
            stream->WriteString(RValue_GetString(value));
            break;
        case VALUE_ARRAY: {
            const RefArray* array = value->pRefArray;
            // An array value without an array behind it is written as zero rows.
            int32_t rows = array ? array->m_rowCount : 0;
            stream->WriteInteger(static_cast<uint32_t>(rows));
            for (int32_t r = 0; r < rows; ++r) {
                const RefArrayRow& row = array->m_rows[r];
                // A row without elements counts as length 0 whatever m_length says, so the length
                // written matches the elements that follow.
                int32_t length = row.m_elements ? row.m_length : 0;
                stream->WriteInteger(static_cast<uint32_t>(length));
                for (int32_t i = 0; i < length; ++i) WriteValueAt(stream, &row.m_elements[i], depth + 1);
            }
            break;
        }
        case VALUE_PTR:
        case VALUE_INT64:
            stream->WriteInteger64(static_cast<uint64_t>(value->v64));
            break;
        case VALUE_UNDEFINED:
            break;
        case VALUE_INT32:
            stream->WriteInteger(static_cast<uint32_t>(value->v32));
            break;
        default:
            // Only the kind word has gone out by now. ReadCurrent takes no payload for such a kind
            // either, so the next value in the stream still lines up.
            g_pDebugConsole->Output("Attempting to WriteValue for unsupported type %d\n", static_cast<int>(kindWord));
            break;
    }
}

bool ReadDouble(CStream* stream, double* out) {
    // Checked before reading, so a short stream fails without moving its position.
    if (DS_StreamRemaining(stream) < 8) {
        *out = 0.0;
        return false;
    }
    *out = stream->ReadReal();
    return true;
}

// A length-prefixed text: a new memory-manager text, or null for length 0.
bool ReadText(CStream* stream, char** out, int32_t* outLength) {
    *out = nullptr;
    *outLength = 0;
    int32_t length;
    if (!DS_ReadInt32(stream, &length)) return false;
    // The length comes from the stream, so it is held against the bytes left before anything is
    // allocated: a length of 2000000000 with 100 bytes left fails here.
    if (length < 0 || length > DS_StreamRemaining(stream)) return false;
    if (length == 0) return true;
    // Widened before adding 1 for the closing zero, so the largest int32 length cannot overflow.
    char* text = static_cast<char*>(MemAlloc(static_cast<uint64_t>(length) + 1));
    if (!text) return false;
    stream->ReadBuffer(text, length);
    text[length] = 0;
    *out = text;
    *outLength = length;
    return true;
}

// Makes the released value a string that takes ownership of text (null: no text).
void AdoptString(RValue* value, char* text, int32_t length) {
    value->pRefString = RefString::Adopt(text, length);
    value->flags = 0;
    value->kind = VALUE_STRING;
}

// Declared ahead because the readers are mutually recursive: ReadArray reads its elements through
// this function, which reaches ReadArray again through ReadOlder or ReadCurrent.
bool ReadValueAt(RValue* value, CStream* stream, int32_t version, int depth);

// On failure the half-read array stays attached to the value; the ReadValueAt call above releases
// it, so no return here cleans up by itself.
bool ReadArray(RValue* value, CStream* stream, int32_t version, int depth) {
    if (depth >= kMaxArrayDepth) return false;
    int32_t rowCount;
    if (!DS_ReadInt32(stream, &rowCount)) return false;
    // Each row takes at least its 4-byte length.
    if (rowCount < 0 || rowCount > DS_StreamRemaining(stream) / 4) return false;
    RefArray* array = RefArray_Create(value);
    // The value becomes an array before any row is read, so whatever is allocated from here on
    // hangs from it when a later read fails.
    value->pRefArray = array;
    value->flags = 0;
    value->kind = VALUE_ARRAY;
    if (rowCount == 0) return true;
    array->m_rows = static_cast<RefArrayRow*>(MemAllocClear(static_cast<uint64_t>(rowCount) * sizeof(RefArrayRow)));
    if (!array->m_rows) return false;
    // Set only once the zero-filled rows exist, so the count never covers rows that are not there.
    // Rows not yet read have no elements and length 0.
    array->m_rowCount = rowCount;
    for (int32_t r = 0; r < rowCount; ++r) {
        int32_t length;
        if (!DS_ReadInt32(stream, &length)) return false;
        // Each element takes at least its 4-byte kind word.
        if (length < 0 || length > DS_StreamRemaining(stream) / 4) return false;
        if (length == 0) continue;
        RefArrayRow& row = array->m_rows[r];
        // The zero fill is needed: ReadValueAt releases each element before reading into it, which
        // must not meet leftover bytes.
        row.m_elements = static_cast<RValue*>(MemAllocClear(static_cast<uint64_t>(length) * sizeof(RValue)));
        if (!row.m_elements) return false;
        row.m_length = length;  // zero-filled elements read as real 0 until written
        int32_t elementVersion = version == DS_VALUE_OLDER ? DS_VALUE_OLDER : version;
        for (int32_t i = 0; i < length; ++i) {
            // A failure in one element fails the array, and so each array around it, up to the
            // outermost value.
            if (!ReadValueAt(&row.m_elements[i], stream, elementVersion, depth + 1)) return false;
        }
    }
    return true;
}

// The caller has already consumed the kind word, which plays no part here. The double is read only
// to step over it, and the result is a string even when the text has length 0.
bool ReadLegacy(RValue* value, CStream* stream) {
    double ignored;
    if (!ReadDouble(stream, &ignored)) return false;
    char* text;
    int32_t length;
    if (!ReadText(stream, &text, &length)) return false;
    AdoptString(value, text, length);
    return true;
}

bool ReadOlder(RValue* value, CStream* stream, uint32_t kindWord, int depth) {
    switch (kindWord) {
        case VALUE_REAL:
            value->kind = VALUE_REAL;
            return ReadDouble(stream, &value->val);
        case VALUE_STRING: {
            char* text;
            int32_t length;
            if (!ReadText(stream, &text, &length)) return false;
            AdoptString(value, text, length);
            return true;
        }
        case VALUE_ARRAY:
            // The layout is passed on, so elements are read by ReadOlder too.
            return ReadArray(value, stream, DS_VALUE_OLDER, depth);
        default:
            // The kind word stays with an all-zero payload. Kind words that are
            // no plain kind (marks, unknown kinds) and object references, which
            // cannot be zero, become undefined: a text must not make a
            // container the owner of some other structure.
            if (kindWord <= VALUE_ITERATOR && kindWord != VALUE_OBJECT && kindWord != VALUE_ACCESSOR) {
                value->kind = kindWord;
            }
            return true;
    }
}

bool ReadCurrent(RValue* value, CStream* stream, uint32_t kindWord, int depth) {
    switch (kindWord) {
        case VALUE_REAL:
        case VALUE_BOOL:
            value->kind = kindWord;
            return ReadDouble(stream, &value->val);
        case VALUE_STRING: {
            char* text;
            int32_t length;
            if (!ReadText(stream, &text, &length)) return false;
            if (text) {
                AdoptString(value, text, length);
            } else {
                // ReadText gives null for length 0. The legacy and older layouts keep that as a
                // string without text; this one turns it into real empty text.
                RValue_InitString(value, "");  // length 0: a present, empty text
            }
            value->flags = 0;
            return true;
        }
        case VALUE_ARRAY:
            return ReadArray(value, stream, DS_VALUE_CURRENT, depth);
        case VALUE_PTR:
        case VALUE_INT64:
            if (DS_StreamRemaining(stream) < 8) return false;
            value->v64 = static_cast<int64_t>(stream->ReadInteger64());
            value->kind = kindWord;
            return true;
        case VALUE_UNDEFINED:
            return true;
        case VALUE_INT32: {
            int32_t n;
            if (!DS_ReadInt32(stream, &n)) return false;
            value->v64 = 0;
            value->v32 = n;
            value->kind = VALUE_INT32;
            return true;
        }
        default:
            g_pDebugConsole->Output("Attempting to ReadValue for unsupported type %d\n", static_cast<int>(kindWord));
            return true;
    }
}

// Reads one value in three steps: release the old one, take the kind word, hand over to the reader
// for the layout. A version that is neither legacy nor older is read as current.
bool ReadValueAt(RValue* value, CStream* stream, int32_t version, int depth) {
    RValue_Release(value);
    int32_t word;
    if (!DS_ReadInt32(stream, &word)) return false;
    uint32_t kindWord = static_cast<uint32_t>(word);
    bool ok;
    if (version == DS_VALUE_LEGACY) {
        ok = ReadLegacy(value, stream);
    } else if (version == DS_VALUE_OLDER) {
        ok = ReadOlder(value, stream, kindWord, depth);
    } else {
        ok = ReadCurrent(value, stream, kindWord, depth);
    }
    // The one place where failed reads are undone, so the layout readers may set the kind before
    // their payload is complete.
    if (!ok) RValue_Release(value);
    return ok;
}

// Answers 0 to 15, or -1 for anything else, since 0 is itself a digit's value: 'b' gives 1 + 10 =
// 11.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace ds_value_io_detail

void WriteValue(CStream* stream, const RValue* value) { ds_value_io_detail::WriteValueAt(stream, value, 0); }

bool ReadValue(RValue* value, CStream* stream, int32_t version) {
    return ds_value_io_detail::ReadValueAt(value, stream, version, 0);
}

bool DS_ReadInt32(CStream* stream, int32_t* out) {
    if (DS_StreamRemaining(stream) < 4) {
        *out = 0;
        return false;
    }
    *out = static_cast<int32_t>(stream->ReadInteger());
    return true;
}

char* DS_StreamToText(CStream* stream) {
    char* text = nullptr;
    stream->ConvertToString(&text);
    return text;
}

// The whole text is checked before the stream is touched. "0A1" fails on its odd length; "0A1F"
// must give exactly 4 / 2 = 2 bytes, which the last line confirms.
bool DS_StreamFromText(CStream* stream, const char* text) {
    if (!text || !*text) return false;
    size_t length = std::strlen(text);
    if (length % 2 != 0) return false;
    for (size_t i = 0; i < length; ++i) {
        if (ds_value_io_detail::HexDigitValue(text[i]) < 0) return false;
    }
    stream->ConvertFromString(text);
    return stream->m_Size == static_cast<int64_t>(length / 2);
}
