// Writes the demo's collision sound: a short two-tone beep as a 16-bit mono
// WAV file, made at build time so that no recorded sound is shipped.
//   make_beep OUT.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;
// Long enough to be still playing when the step that started it has ended,
// even when a frame takes a few hundred milliseconds on a loaded machine.
constexpr double kSeconds = 0.8;
constexpr double kPi = 3.14159265358979323846;

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_beep OUT.wav\n");
        return 2;
    }
    const int frames = static_cast<int>(kRate * kSeconds);
    std::vector<uint8_t> samples;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // 880 Hz, then an octave up for the second half; a short fade at
        // both ends keeps it from clicking.
        const double freq = i < frames / 2 ? 880.0 : 1760.0;
        const double fade = std::fmin(1.0, std::fmin(i, frames - 1 - i) / (0.005 * kRate));
        const double v = 0.4 * fade * std::sin(2.0 * kPi * freq * t);
        Put16(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
    }
    std::vector<uint8_t> wav;
    PutTag(wav, "RIFF");
    Put32(wav, static_cast<uint32_t>(36 + samples.size()));
    PutTag(wav, "WAVE");
    PutTag(wav, "fmt ");
    Put32(wav, 16);
    Put16(wav, 1);  // PCM
    Put16(wav, 1);  // mono
    Put32(wav, kRate);
    Put32(wav, kRate * 2);
    Put16(wav, 2);
    Put16(wav, 16);
    PutTag(wav, "data");
    Put32(wav, static_cast<uint32_t>(samples.size()));
    wav.insert(wav.end(), samples.begin(), samples.end());
    FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) return 1;
    const bool ok = std::fwrite(wav.data(), 1, wav.size(), out) == wav.size();
    return std::fclose(out) == 0 && ok ? 0 : 1;
}
