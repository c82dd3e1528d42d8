// String built-ins on 1 MB texts against plain std::string versions doing the
// same work: replace-all, position of a substring as a character index, UTF-8
// lower case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cwctype>
#include <string>

#include "base/memory_manager.h"
#include "script/string_functions.h"

namespace {

// About 1 MB of words, some with two-byte characters.
const std::string& Text() {
    static const std::string text = [] {
        const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
                               "caf\xC3\xA9", "Na\xC3\xAFve", "THE", "end"};
        std::string t;
        uint32_t x = 7;
        while (t.size() < (1u << 20)) {
            x = x * 1103515245u + 12345u;
            t += words[(x >> 16) % 12];
            t += ' ';
        }
        return t;
    }();
    return text;
}

// The needle sits at the very end, so the whole text is scanned.
const std::string& Haystack() {
    static const std::string text = Text() + "needle";
    return text;
}

void BM_ReplaceAll_Engine(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        char* out = String_Replace(text.c_str(), "the", "a", true);
        benchmark::DoNotOptimize(out);
        MemFree(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReplaceAll_Engine);

void BM_ReplaceAll_Std(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        std::string out;
        size_t from = 0;
        for (size_t at; (at = text.find("the", from)) != std::string::npos; from = at + 3) {
            out.append(text, from, at - from);
            out += "a";
        }
        out.append(text, from, std::string::npos);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReplaceAll_Std);

void BM_Pos_Engine(benchmark::State& state) {
    const std::string& text = Haystack();
    for (auto _ : state) benchmark::DoNotOptimize(String_Pos("needle", text.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Pos_Engine);

// The same answer from std::string: the byte offset of the needle, then the
// characters before it (every byte that is not a UTF-8 continuation byte).
void BM_Pos_Std(benchmark::State& state) {
    const std::string& text = Haystack();
    for (auto _ : state) {
        size_t at = text.find("needle");
        int64_t index = 0;
        if (at != std::string::npos) {
            for (size_t i = 0; i < at; ++i) index += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
            ++index;
        }
        benchmark::DoNotOptimize(index);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Pos_Std);

void BM_Lower_Engine(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        char* out = String_Lower(text.c_str());
        benchmark::DoNotOptimize(out);
        MemFree(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Lower_Engine);

// The same UTF-8 work on std::string: ASCII bytes through a table, other
// characters decoded, mapped with towlower and encoded again.
void BM_Lower_Std(benchmark::State& state) {
    const std::string& text = Text();
    std::setlocale(LC_CTYPE, "C.UTF-8");
    for (auto _ : state) {
        std::string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size();) {
            auto b = static_cast<unsigned char>(text[i]);
            if (b < 0x80) {
                out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
                ++i;
                continue;
            }
            // Two- and three-byte forms are all the text holds.
            uint32_t c;
            size_t n;
            if ((b & 0xE0) == 0xC0) {
                c = (b & 0x1Fu) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
                n = 2;
            } else {
                c = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                    (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
                n = 3;
            }
            i += n;
            c = static_cast<uint32_t>(std::towlower(static_cast<wint_t>(c)));
            if (c < 0x800) {
                out += static_cast<char>(0xC0 | c >> 6);
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | c >> 12);
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Lower_Std);

}  // namespace

BENCHMARK_MAIN();
