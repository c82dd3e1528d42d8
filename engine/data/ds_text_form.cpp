// Text form of the containers: a little-endian byte stream written as
// upper-case hexadecimal. An int32 magic number names the container and the
// layout; the container's fields follow, then its values.
//
// Readers trust nothing in the text: every count, size and position is checked
// against the bytes that remain, the text is read into a temporary container,
// and only a text read to the end of its values replaces the content.
#include <cstring>

#include "base/memory_manager.h"
#include "base/stream.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_priority.h"
#include "data/ds_stack.h"
#include "data/ds_value_io.h"

namespace ds_text_form_detail {

constexpr int32_t kStackMagic = 102, kStackOlder = 101;
constexpr int32_t kQueueMagic = 202, kQueueOlder = 201;
constexpr int32_t kListMagic = 302, kListOlder = 301;
constexpr int32_t kMapMagic = 402, kMapOlder = 401;
constexpr int32_t kPriorityMagic = 502, kPriorityOlder = 501;
constexpr int32_t kGridMagic = 602, kGridOlder = 601;

// Smallest record of one value: its kind word.
constexpr int64_t kMinValueBytes = 4;

// Fills the stream and checks the magic; picks the value layout to read.
bool Open(CStream* stream, const char* text, int32_t magic, int32_t older, bool legacy, int32_t* version) {
    if (!DS_StreamFromText(stream, text)) return false;
    int32_t read;
    if (!DS_ReadInt32(stream, &read)) return false;
    if (read != magic && read != older) return false;
    if (legacy) {
        *version = DS_VALUE_LEGACY;
    } else {
        *version = read == older ? DS_VALUE_OLDER : DS_VALUE_CURRENT;
    }
    return true;
}

// A count of records that each take at least bytesEach bytes of what remains.
bool ReadCount(CStream* stream, int32_t* count, int64_t bytesEach) {
    if (!DS_ReadInt32(stream, count)) return false;
    return *count >= 0 && static_cast<int64_t>(*count) * bytesEach <= DS_StreamRemaining(stream);
}

// On a failure the values read so far are released again, so a refused text
// leaks nothing.
bool ReadValues(RValue* values, int32_t n, CStream* stream, int32_t version) {
    for (int32_t i = 0; i < n; ++i) {
        if (!ReadValue(&values[i], stream, version)) {
            ds_storage::ReleaseAll(values, i);
            return false;
        }
    }
    return true;
}

// Sized storage of exactly n slots (real 0).
bool Allocate(RValue** entries, int32_t* capacity, int32_t n) {
    return n == 0 || ds_storage::Grow(entries, capacity, n);
}

// Colon form of map texts: entries "F:KEY:VALUE" separated by one character.
int HexUpper(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsFieldEnd(char c) { return c == ',' || c == ':'; }

// A field as a string (hex pairs of its bytes) or a real (a double's bits,
// most significant first, at most 16 digits). Fills an uninitialised value.
bool ParseColonField(const char* field, size_t length, bool isString, RValue* out) {
    for (size_t i = 0; i < length; ++i) {
        if (HexUpper(field[i]) < 0) return false;
    }
    if (isString) {
        size_t bytes = length / 2;  // an odd last digit is ignored
        char* text = static_cast<char*>(MemAlloc(bytes + 1));
        if (!text) return false;
        for (size_t i = 0; i < bytes; ++i) {
            text[i] = static_cast<char>((HexUpper(field[2 * i]) << 4) | HexUpper(field[2 * i + 1]));
        }
        text[bytes] = 0;
        *out = RValue_MakeUndefined();
        RValue_InitString(out, text);
        out->flags = 0;
        MemFree(text);
        return true;
    }
    if (length > 16) return false;
    uint64_t bits = 0;
    for (size_t i = 0; i < length; ++i) bits = (bits << 4) | static_cast<uint64_t>(HexUpper(field[i]));
    if (length > 0) bits <<= 4 * (16 - length);
    double d;
    std::memcpy(&d, &bits, 8);
    *out = RValue_MakeReal(d);
    return true;
}

bool ReadColonForm(CDS_Map* map, const char* text) {
    size_t n = std::strlen(text), pos = 0;
    while (pos < n) {
        char flag = text[pos++];
        if (flag < '0' || flag > '3') return false;
        if (pos >= n || !IsFieldEnd(text[pos])) return false;
        ++pos;
        size_t keyStart = pos;
        while (pos < n && !IsFieldEnd(text[pos])) ++pos;
        if (pos >= n) return false;  // the key must end at its separator
        size_t keyLength = pos - keyStart;
        ++pos;
        size_t valueStart = pos;
        while (pos < n && !IsFieldEnd(text[pos])) ++pos;
        RValue key, value;
        if (!ParseColonField(text + keyStart, keyLength, (flag - '0') & 1, &key)) return false;
        if (!ParseColonField(text + valueStart, pos - valueStart, (flag - '0') & 2, &value)) {
            RValue_Release(&key);
            return false;
        }
        // Repeated keys give repeated entries in this form.
        map->AppendCopy(DS_MapHash(&key), &key, &value);
        RValue_Release(&key);
        RValue_Release(&value);
        if (pos < n) ++pos;  // the terminator
    }
    return true;
}

bool ReadBinaryMap(CDS_Map* map, const char* text) {
    CStream stream(0);
    int32_t version;
    if (!Open(&stream, text, kMapMagic, kMapOlder, false, &version)) return false;
    int32_t count;
    if (!DS_ReadInt32(&stream, &count)) return false;
    if (count < 1) return true;
    if (static_cast<int64_t>(count) * 2 * kMinValueBytes > DS_StreamRemaining(&stream)) return false;
    for (int32_t i = 0; i < count; ++i) {
        RValue key = RValue_MakeUndefined(), value = RValue_MakeUndefined();
        bool ok = ReadValue(&key, &stream, DS_VALUE_CURRENT) && ReadValue(&value, &stream, DS_VALUE_CURRENT);
        if (ok) map->Add(&key, &value);  // the first of two equal keys wins
        RValue_Release(&key);
        RValue_Release(&value);
        if (!ok) return false;
    }
    return true;
}

}  // namespace ds_text_form_detail

// ---- stack: count; values bottom first

char* CDS_Stack::WriteText() const {
    CStream stream(0);
    stream.WriteInteger(ds_text_form_detail::kStackMagic);
    stream.WriteInteger(static_cast<uint32_t>(m_count));
    for (int32_t i = 0; i < m_count; ++i) WriteValue(&stream, &m_entries[i]);
    return DS_StreamToText(&stream);
}

bool CDS_Stack::ReadText(const char* text, bool legacy) {
    using namespace ds_text_form_detail;
    CStream stream(0);
    int32_t version, count;
    if (!Open(&stream, text, kStackMagic, kStackOlder, legacy, &version)) return false;
    if (!ReadCount(&stream, &count, kMinValueBytes)) return false;
    CDS_Stack read;
    if (!Allocate(&read.m_entries, &read.m_capacity, count)) return false;
    if (!ReadValues(read.m_entries, count, &stream, version)) return false;
    read.m_count = count;
    SwapContents(read);  // the old content goes with the temporary
    return true;
}

// ---- queue: tail; head; capacity; every slot

char* CDS_Queue::WriteText() const {
    CStream stream(0);
    stream.WriteInteger(ds_text_form_detail::kQueueMagic);
    stream.WriteInteger(static_cast<uint32_t>(m_tail));
    stream.WriteInteger(static_cast<uint32_t>(m_head));
    stream.WriteInteger(static_cast<uint32_t>(m_capacity));
    for (int32_t i = 0; i < m_capacity; ++i) WriteValue(&stream, &m_entries[i]);
    return DS_StreamToText(&stream);
}

bool CDS_Queue::ReadText(const char* text, bool legacy) {
    using namespace ds_text_form_detail;
    CStream stream(0);
    int32_t version, tail, head, capacity;
    if (!Open(&stream, text, kQueueMagic, kQueueOlder, legacy, &version)) return false;
    if (!DS_ReadInt32(&stream, &tail) || !DS_ReadInt32(&stream, &head)) return false;
    if (!ReadCount(&stream, &capacity, kMinValueBytes)) return false;
    if (head < 0 || head > tail || tail > capacity) return false;
    CDS_Queue read;
    if (!Allocate(&read.m_entries, &read.m_capacity, capacity)) return false;
    if (!ReadValues(read.m_entries, capacity, &stream, version)) return false;
    read.m_head = head;
    read.m_tail = tail;
    SwapContents(read);
    return true;
}

// ---- list: count; values in order

char* CDS_List::WriteText() const {
    CStream stream(0);
    stream.WriteInteger(ds_text_form_detail::kListMagic);
    stream.WriteInteger(static_cast<uint32_t>(m_count));
    for (int32_t i = 0; i < m_count; ++i) WriteValue(&stream, &m_entries[i]);
    return DS_StreamToText(&stream);
}

bool CDS_List::ReadText(const char* text, bool legacy) {
    using namespace ds_text_form_detail;
    CStream stream(0);
    int32_t version, count;
    if (!Open(&stream, text, kListMagic, kListOlder, legacy, &version)) return false;
    if (!ReadCount(&stream, &count, kMinValueBytes)) return false;
    CDS_List read;
    if (!read.Reserve(count)) return false;
    read.MarkFresh(count);
    if (!ReadValues(read.m_entries, count, &stream, version)) return false;
    read.m_count = count;
    Clear();  // destroys the structures the old entries own
    SwapContents(read);
    return true;
}

// ---- map: count; key, value pairs in iteration order

char* CDS_Map::WriteText() const {
    CStream stream(0);
    stream.WriteInteger(ds_text_form_detail::kMapMagic);
    stream.WriteInteger(static_cast<uint32_t>(m_table->m_count));
    for (CDS_MapNode* n = FirstNode(); n; n = NextNode(n)) {
        WriteValue(&stream, &n->m_entry.m_key);
        WriteValue(&stream, &n->m_entry.m_value);
    }
    return DS_StreamToText(&stream);
}

bool CDS_Map::ReadText(const char* text) {
    using namespace ds_text_form_detail;
    if (!text || std::strlen(text) < 2) return false;
    CDS_Map read(m_table->m_bucketCount);
    bool ok = text[1] == ':' ? ReadColonForm(&read, text) : ReadBinaryMap(&read, text);
    if (!ok) return false;
    Clear();
    SwapContents(read);
    return true;
}

// ---- priority queue: count; priorities; values

char* CDS_Priority::WriteText() const {
    CStream stream(0);
    stream.WriteInteger(ds_text_form_detail::kPriorityMagic);
    stream.WriteInteger(static_cast<uint32_t>(m_count));
    for (int32_t i = 0; i < m_count; ++i) WriteValue(&stream, &m_priorities[i]);
    for (int32_t i = 0; i < m_count; ++i) WriteValue(&stream, &m_values[i]);
    return DS_StreamToText(&stream);
}

bool CDS_Priority::ReadText(const char* text, bool legacy) {
    using namespace ds_text_form_detail;
    CStream stream(0);
    int32_t version, count;
    if (!Open(&stream, text, kPriorityMagic, kPriorityOlder, legacy, &version)) return false;
    if (!ReadCount(&stream, &count, 2 * kMinValueBytes)) return false;
    CDS_Priority read;
    if (!Allocate(&read.m_priorities, &read.m_priorityCapacity, count)) return false;
    if (!Allocate(&read.m_values, &read.m_valueCapacity, count)) return false;
    if (!ReadValues(read.m_priorities, count, &stream, version)) return false;
    if (!ReadValues(read.m_values, count, &stream, version)) {
        ds_storage::ReleaseAll(read.m_priorities, count);
        return false;
    }
    read.m_count = count;
    SwapContents(read);
    return true;
}

// ---- grid: width; height; cells column by column

char* CDS_Grid::WriteText() const {
    CStream stream(0);
    stream.WriteInteger(ds_text_form_detail::kGridMagic);
    stream.WriteInteger(static_cast<uint32_t>(m_width));
    stream.WriteInteger(static_cast<uint32_t>(m_height));
    if (m_cells) {
        for (int32_t x = 0; x < m_width; ++x) {
            for (int32_t y = 0; y < m_height; ++y) WriteValue(&stream, Cell(x, y));
        }
    }
    return DS_StreamToText(&stream);
}

bool CDS_Grid::ReadText(const char* text, bool legacy) {
    using namespace ds_text_form_detail;
    CStream stream(0);
    int32_t version, width, height;
    if (!Open(&stream, text, kGridMagic, kGridOlder, legacy, &version)) return false;
    if (!DS_ReadInt32(&stream, &width) || !DS_ReadInt32(&stream, &height)) return false;
    if (width < 0 || height < 0) return false;
    int64_t cells = static_cast<int64_t>(width) * height;
    if (cells > DS_StreamRemaining(&stream) / kMinValueBytes) return false;
    CDS_Grid read(width, height);
    if (cells > 0 && !read.m_cells) return false;
    for (int32_t x = 0; x < width && cells > 0; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (!ReadValue(read.Cell(x, y), &stream, version)) return false;
        }
    }
    SwapContents(read);
    return true;
}
