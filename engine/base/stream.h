// CStream: a growable little-endian memory stream with one read/write cursor,
// its upper-case hexadecimal text form and length-prefixed zlib blocks.
//
// Invariant kept by every operation: 0 <= position <= size <= kMaxSize. Stored
// lengths read from a stream are never trusted: negative ones are rejected and
// every length is bounded by the bytes that remain.
#pragma once
#include <cstddef>
#include <cstdint>

class TBitmap;

class CStream {
public:
    // Largest size a stream may grow to (sizes and positions are reported as int32).
    static constexpr int64_t kMaxSize = 0x7FFFFFFF;

    explicit CStream(int64_t size = 0);
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // Stream records come from the memory manager as well.
    static void* operator new(size_t bytes);
    static void operator delete(void* p);

    // Ownership.
    void FreeBuffer();
    void AttachBuffer(void* data, int64_t size);
    int64_t InitFromStream(CStream* source, int64_t n, bool share);

    uint8_t* GetBuffer() const { return m_pData; }
    int32_t GetSize() const { return static_cast<int32_t>(m_Size); }
    int32_t GetPosition() const { return static_cast<int32_t>(m_Position); }
    // Positions outside [0, size] are refused (the cursor stays where it was).
    void SetPosition(int64_t position);
    int64_t Seek(int64_t offset, int origin);

    // Writing (grows the data as needed).
    void WriteInteger(uint32_t value);
    void WriteInteger64(uint64_t value);
    void WriteReal(double value);
    void WriteBoolean(bool flag);
    void WriteString(const char* text);
    int64_t WriteBuffer(const void* bytes, int64_t n);
    int64_t Reserve(int64_t n);

    // Reading (never grows the data). A value cut short by the end of the data
    // reads its missing bytes as zero and consumes only the bytes present.
    uint32_t ReadInteger();
    uint64_t ReadInteger64();
    double ReadReal();
    bool ReadBoolean();
    char* ReadString();
    void ReadString(char** out);
    int64_t ReadBuffer(void* destination, int64_t n);
    TBitmap* ReadBitmap();
    void SkipBlock();
    CStream* ReadStream();

    // Text and files.
    void ConvertToString(char** out);
    void ConvertFromString(const char* text);
    void SaveToFile(const char* path);
    void LoadFromFile(const char* fileName, int64_t skip);

    // Byte permutation of older stored script text; Scramble is its inverse.
    void Unscramble(uint32_t seed, int64_t offset, int64_t length);
    void Scramble(uint32_t seed, int64_t offset, int64_t length);

    bool m_External;
    int64_t m_Size;
    int64_t m_Position;
    uint8_t* m_pData;

    // Bytes between the position and the end (0 for a position outside the data).
    int64_t Remaining() const;

private:
    bool EnsureRoom(int64_t n);
    int64_t ReadPartial(void* out, int64_t n);
    bool ClampRange(int64_t& offset, int64_t& length) const;
};

// Length-prefixed zlib blocks.
CStream* ZDecompressStream(CStream* source);
void ZCompressStream(CStream* destination, CStream* source);

// Where `CStream::LoadFromFile` finds files: the save area first, then the
// application bundle. The platform layer installs these at start-up; while they
// are unset nothing is found. Read functions return a buffer from the memory
// manager that the stream frees, and its length through the out-parameter.
struct StreamFileSource {
    bool (*saveFileExists)(const char* name);
    uint8_t* (*readSaveFile)(const char* name, int32_t* length);
    bool (*bundleFileExists)(const char* name);
    uint8_t* (*readBundleFile)(const char* name, int32_t* length);
};
void Stream_SetFileSource(const StreamFileSource* source);

// Makes a bitmap from its stored form (installed by the assets folder);
// `CStream::ReadBitmap` answers null while it is unset.
using StreamBitmapLoader = TBitmap* (*)(CStream* stream);
void Stream_SetBitmapLoader(StreamBitmapLoader loader);
