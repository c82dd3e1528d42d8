// SOND, AGRP and AUDO writers.
#include "gamepack/chunk_writers_audio.h"

#include <cstring>

namespace gamepack {

void WriteSounds(GameFileWriter& w, const std::vector<std::optional<SoundSource>>& sounds) {
    ChunkBuilder& c = w.AddChunk("SOND");
    const uint32_t n = static_cast<uint32_t>(sounds.size());
    c.U32(n);
    const uint32_t table = c.Size();
    c.Zeros(4ull * n);
    for (uint32_t i = 0; i < n; ++i) {
        if (!sounds[i]) continue;
        const SoundSource& s = *sounds[i];
        const uint32_t at = c.Size();
        c.Text(s.name);
        c.I32(s.kind);
        if (s.extension.empty()) c.NoText(); else c.Text(s.extension);
        if (s.fileName.empty()) c.NoText(); else c.Text(s.fileName);
        c.I32(s.effects);
        c.F32(s.gain);
        c.F32(s.pan);
        c.I32(s.group);
        c.I32(s.audioIndex);
        c.LocalOffsetAt(table + 4 * i, at);
    }
}

void WriteAudioGroups(GameFileWriter& w, const std::vector<std::string>& groups) {
    ChunkBuilder& c = w.AddChunk("AGRP");
    const uint32_t n = static_cast<uint32_t>(groups.size());
    c.U32(n);
    const uint32_t table = c.Size();
    c.Zeros(4ull * n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t at = c.Size();
        c.Text(groups[i]);
        c.LocalOffsetAt(table + 4 * i, at);
    }
}

void WriteAudioData(GameFileWriter& w, const std::vector<std::optional<Bytes>>& entries) {
    ChunkBuilder& c = w.AddChunk("AUDO");
    const uint32_t n = static_cast<uint32_t>(entries.size());
    c.U32(n);
    const uint32_t table = c.Size();
    c.Zeros(4ull * n);
    for (uint32_t i = 0; i < n; ++i) {
        if (!entries[i]) continue;
        while (c.Size() % 4 != 0) c.U8(0);
        const uint32_t at = c.Size();
        c.U32(static_cast<uint32_t>(entries[i]->size()));
        c.Raw(entries[i]->data(), entries[i]->size());
        c.LocalOffsetAt(table + 4 * i, at);
    }
}

Bytes AudioGroupFile(const std::vector<std::optional<Bytes>>& entries) {
    Bytes out;
    const uint32_t n = static_cast<uint32_t>(entries.size());
    PutU32(out, n);
    out.resize(4 + 4ull * n, 0);
    for (uint32_t i = 0; i < n; ++i) {
        if (!entries[i]) continue;
        while (out.size() % 4 != 0) out.push_back(0);
        const uint32_t at = static_cast<uint32_t>(out.size());
        PutU32(out, static_cast<uint32_t>(entries[i]->size()));
        out.insert(out.end(), entries[i]->begin(), entries[i]->end());
        for (int b = 0; b < 4; ++b) out[4 + 4 * i + b] = static_cast<uint8_t>(at >> (8 * b));
    }
    return out;
}

bool SoundKindOfData(const Bytes& data, int32_t& kind) {
    if (data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 && std::memcmp(data.data() + 8, "WAVE", 4) == 0) {
        kind = kSoundKindWav;
        return true;
    }
    if (data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0) {
        kind = kSoundKindOggMemory;
        return true;
    }
    return false;
}

}  // namespace gamepack
