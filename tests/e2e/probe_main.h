// The main() of a probe game that writes what it sees to a file: the file is
// named first, the runner's own options follow. The file stays open while
// the runner plays and is closed when it returns.
#pragma once

#include <cstdio>

#include "runner/app/runner_startup.h"

namespace e2e_probe {

inline int RunWritingTo(int argc, char** argv, const char* usage, std::FILE** out) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    *out = std::fopen(argv[1], "w");
    if (*out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    argv[1] = argv[0];
    const int status = Runner_Main(argc - 1, argv + 1);
    std::fclose(*out);
    *out = nullptr;
    return status;
}

}  // namespace e2e_probe
