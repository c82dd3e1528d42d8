// Game data file writer: the FORM container, chunk bodies with texts and
// in-file offsets, and the strings chunk that holds every text.
//
// Texts are interned: a chunk writes a text field as a fix-up, and `Finish`
// lays the chunks out, writes the strings chunk and patches every field with
// the file offset of its text. The strings chunk goes where `AddStringsChunk`
// put it, else after the last chunk.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace gamepack {

using Bytes = std::vector<uint8_t>;

// Appends a little-endian 32-bit word.
void PutU32(Bytes& out, uint32_t v);

// The body of one chunk being written.
class ChunkBuilder {
public:
    void U8(uint8_t v) { m_body.push_back(v); }
    void U16(uint16_t v);
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v) { PutU32(m_body, v); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U64(uint64_t v);
    void F32(float v);
    void Raw(const void* data, size_t size);
    void Zeros(size_t count) { m_body.insert(m_body.end(), count, 0); }
    // A u32 field holding the file offset of the text (kept in the strings chunk).
    void Text(const std::string& text);
    // A u32 field holding 0: no text.
    void NoText() { U32(0); }
    // A u32 field holding the file offset of a byte of this chunk's body.
    void LocalOffset(uint32_t bodyPosition);
    // Makes the already written u32 field at `fieldPosition` hold the file
    // offset of a byte of this chunk's body (tables filled after their records).
    void LocalOffsetAt(uint32_t fieldPosition, uint32_t bodyPosition);
    // A u32 field holding the file offset of a byte of another chunk's body
    // (a chunk of the same writer).
    void OffsetIn(const ChunkBuilder& chunk, uint32_t bodyPosition);
    // Writable access to the body (for writers that patch their own bytes).
    uint8_t* At(uint32_t bodyPosition) { return m_body.data() + bodyPosition; }
    // Overwrites an already written u32 field.
    void PatchU32(uint32_t bodyPosition, uint32_t v);
    uint32_t Size() const { return static_cast<uint32_t>(m_body.size()); }
    const Bytes& Body() const { return m_body; }

private:
    friend class GameFileWriter;
    enum class FixupKind { Text, Local, Foreign };
    struct Fixup {
        FixupKind kind;
        uint32_t position;   // of the u32 field in the body
        uint32_t value;      // string index or body position
        const ChunkBuilder* chunk = nullptr;   // Foreign: the chunk `value` lies in
    };
    Bytes m_body;
    std::vector<Fixup> m_fixups;
    std::vector<std::string> m_texts;   // texts of this chunk, by fix-up value
};

class GameFileWriter {
public:
    // A new chunk at the end of the file; the reference stays valid.
    ChunkBuilder& AddChunk(const std::string& tag);
    // The first chunk with this tag, or null (writers that point into
    // another chunk, such as fonts into the page entries).
    ChunkBuilder* Find(const std::string& tag);
    // A chunk with no body (size 0).
    void AddEmptyChunk(const std::string& tag) { AddChunk(tag); }
    // Puts the strings chunk (STRG) here.
    void AddStringsChunk();
    // The whole file: "FORM", size, chunks.
    Bytes Finish();
    // Writes `Finish()` to a file; false with a message when it cannot.
    bool WriteFile(const std::string& path, std::string& error);

private:
    struct Chunk {
        std::string tag;
        ChunkBuilder body;
        bool isStrings = false;
    };
    std::deque<Chunk> m_chunks;
    bool m_hasStrings = false;
};

// A chunk tag must be exactly four printable ASCII characters.
bool IsValidTag(const std::string& tag);

}  // namespace gamepack
