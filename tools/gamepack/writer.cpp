// The container writer: chunk layout, the strings chunk and offset fix-ups.
#include "gamepack/writer.h"

#include <cstdio>
#include <cstring>

namespace gamepack {

// Builds the file image in two stages. While chunks are filled, each offset field is written as a
// zero placeholder and noted as a fix-up, since no file position is known yet. Finish then gathers
// the texts, fixes where every chunk starts, and replaces the placeholders with absolute file
// offsets as it copies the bodies out. WriteFile checks the tags, calls Finish and stores the
// result through a temporary file.
void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ChunkBuilder::U16(uint16_t v) {
    m_body.push_back(static_cast<uint8_t>(v));
    m_body.push_back(static_cast<uint8_t>(v >> 8));
}

// Low word first, which keeps all eight bytes little-endian.
void ChunkBuilder::U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
}

// Stores the bit pattern of the float unchanged; memcpy avoids the aliasing trouble of a pointer
// cast.
void ChunkBuilder::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void ChunkBuilder::Raw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_body.insert(m_body.end(), p, p + size);
}

void ChunkBuilder::Text(const std::string& text) {
    // Size() must be read before the placeholder is appended, because it is the position of the
    // field itself. The value is an index into this chunk's own m_texts; duplicates are merged
    // later, in Finish.
    m_fixups.push_back({FixupKind::Text, Size(), static_cast<uint32_t>(m_texts.size())});
    m_texts.push_back(text);
    U32(0);
}

void ChunkBuilder::LocalOffset(uint32_t bodyPosition) {
    m_fixups.push_back({FixupKind::Local, Size(), bodyPosition});
    U32(0);
}

// Appends nothing: the four bytes at fieldPosition must already exist by the time Finish patches
// them.
void ChunkBuilder::LocalOffsetAt(uint32_t fieldPosition, uint32_t bodyPosition) {
    m_fixups.push_back({FixupKind::Local, fieldPosition, bodyPosition});
}

// Keeps the address of the other builder, so it must be the one held by the writer; a copy of it
// would not be found in Finish.
void ChunkBuilder::OffsetIn(const ChunkBuilder& chunk, uint32_t bodyPosition) {
    m_fixups.push_back({FixupKind::Foreign, Size(), bodyPosition, &chunk});
    U32(0);
}

void ChunkBuilder::PatchU32(uint32_t bodyPosition, uint32_t v) {
    for (int i = 0; i < 4; ++i) m_body[bodyPosition + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool IsValidTag(const std::string& tag) {
    if (tag.size() != 4) return false;
    // The range starts above the space (32), so a tag padded with a space is refused.
    for (char c : tag)
        if (c < 33 || c > 126) return false;
    return true;
}

ChunkBuilder& GameFileWriter::AddChunk(const std::string& tag) {
    // A deque keeps references to its elements valid when it grows at the end, which callers and
    // Foreign fix-ups rely on.
    m_chunks.push_back(Chunk{tag, ChunkBuilder{}, false});
    return m_chunks.back().body;
}

ChunkBuilder* GameFileWriter::Find(const std::string& tag) {
    for (Chunk& c : m_chunks)
        if (c.tag == tag) return &c.body;
    return nullptr;
}

void GameFileWriter::AddStringsChunk() {
    if (m_hasStrings) return;
    // The body stays empty; the flag tells Finish to put the generated strings there.
    m_chunks.push_back(Chunk{"STRG", ChunkBuilder{}, true});
    m_hasStrings = true;
}

// Every chunk's size is a multiple of 4, so each chunk (and the records the
// runner reads in place from it, such as texture-page entries) starts aligned.
static uint32_t PaddedSize(uint32_t size) { return (size + 3u) & ~3u; }

Bytes GameFileWriter::Finish() {
    // Intern every text in order of first use.
    std::vector<std::string> texts;
    std::map<std::string, uint32_t> index;
    for (const Chunk& c : m_chunks)
        for (const std::string& t : c.body.m_texts)
            if (index.emplace(t, static_cast<uint32_t>(texts.size())).second) texts.push_back(t);
    // Chunks are copied below: foreign offsets find theirs by original address.
    std::map<const ChunkBuilder*, size_t> chunkIndex;
    for (size_t i = 0; i < m_chunks.size(); ++i) chunkIndex[&m_chunks[i].body] = i;
    // Patching works on this copy, so the writer's own chunks keep their placeholders. Order is
    // unchanged and a strings chunk can only be added at the end, so the indices in chunkIndex fit
    // both deques.
    std::deque<Chunk> chunks = m_chunks;
    if (!m_hasStrings && !texts.empty()) chunks.push_back(Chunk{"STRG", ChunkBuilder{}, true});

    // The size is needed before layout, as the strings chunk may precede others. For "ab" and "c":
    // 4 + 8 for count and offsets, then 7 and 6 for the records, 25 in all, padded to 28.
    uint32_t stringsSize = 4 + 4 * static_cast<uint32_t>(texts.size());
    for (const std::string& t : texts) stringsSize += 4 + static_cast<uint32_t>(t.size()) + 1;

    // Lay the chunks out.
    std::vector<uint32_t> dataStart;
    uint32_t pos = 8, stringsStart = 0;
    for (const Chunk& c : chunks) {
        // Skips the chunk's tag and size. The first chunk's data starts at 16; with a 5-byte body
        // padded to 8, the next chunk's data starts at 32.
        dataStart.push_back(pos + 8);
        uint32_t size = c.isStrings ? stringsSize : c.body.Size();
        if (c.isStrings) stringsStart = pos + 8;
        pos += 8 + PaddedSize(size);
    }

    // The strings chunk: count, record offsets, then {u32 length, text, NUL}.
    std::vector<uint32_t> textOffset(texts.size());
    ChunkBuilder strings;
    strings.U32(static_cast<uint32_t>(texts.size()));
    uint32_t record = stringsStart + 4 + 4 * static_cast<uint32_t>(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        strings.U32(record);
        // Text fields point at the characters, past the length word, while the table above points
        // at the record.
        textOffset[i] = record + 4;
        record += 4 + static_cast<uint32_t>(texts[i].size()) + 1;
    }
    for (const std::string& t : texts) {
        strings.U32(static_cast<uint32_t>(t.size()));
        strings.Raw(t.data(), t.size());
        strings.U8(0);
    }

    Bytes out;
    out.insert(out.end(), {'F', 'O', 'R', 'M'});
    // The size leaves out the 8 bytes of the FORM header itself.
    PutU32(out, pos - 8);
    for (size_t i = 0; i < chunks.size(); ++i) {
        Chunk& c = chunks[i];
        ChunkBuilder& body = c.isStrings ? strings : c.body;
        for (const auto& f : body.m_fixups) {
            uint32_t v = 0;
            switch (f.kind) {
                case ChunkBuilder::FixupKind::Text: v = textOffset[index[body.m_texts[f.value]]]; break;
                case ChunkBuilder::FixupKind::Local: v = dataStart[i] + f.value; break;
                case ChunkBuilder::FixupKind::Foreign: {
                    auto it = chunkIndex.find(f.chunk);
                    // A builder that does not belong to this writer gives offset 0.
                    v = it != chunkIndex.end() ? dataStart[it->second] + f.value : 0;
                    break;
                }
            }
            body.PatchU32(f.position, v);
        }
        out.insert(out.end(), c.tag.begin(), c.tag.end());
        PutU32(out, PaddedSize(body.Size()));
        out.insert(out.end(), body.m_body.begin(), body.m_body.end());
        out.resize(out.size() + (PaddedSize(body.Size()) - body.Size()), 0);
    }
    return out;
}

bool GameFileWriter::WriteFile(const std::string& path, std::string& error) {
    // Tags are checked before any file is opened, so a bad one leaves the disk untouched.
    for (const Chunk& c : m_chunks) {
        if (!IsValidTag(c.tag)) {
            error = path + ": chunk tag \"" + c.tag + "\" is not four printable characters";
            return false;
        }
    }
    Bytes bytes = Finish();
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        error = path + ": cannot open for writing";
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes buffered bytes and can fail too. It stands first so that the file is closed
    // even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

}  // namespace gamepack
