// Replays a fuzz target over stored inputs: every file named on the command
// line, or every file inside a named folder. A crash fails the test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/memory_manager.h"

// libFuzzer's own entry points, called here in its order: initialize once, then one call per
// input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
// Returns 1 only if the file can't be opened; the target's result is ignored, since a failed check
// ends the process instead of returning.
int ReplayFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    // The extra parentheses keep this from parsing as a function declaration. An empty file still
    // reaches the target, with size 0.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    // Must precede the check below, because this call sets up the pools.
    LLVMFuzzerInitialize(&argc, &argv);
    if (!MemoryManager::PoolsEnabled()) {
        std::fprintf(stderr, "the fuzz target must run with the memory manager's pools on\n");
        return 1;
    }
    int replayed = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            // Not recursive: subfolders are skipped.
            for (const auto& entry : std::filesystem::directory_iterator(p)) {
                if (!entry.is_regular_file()) continue;
                failed += ReplayFile(entry.path());
                ++replayed;
            }
        } else {
            failed += ReplayFile(p);
            ++replayed;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    // Collapsed to 1 because POSIX keeps only the low 8 bits: 256 failures would exit as 0.
    return failed ? 1 : 0;
}
