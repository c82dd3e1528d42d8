// gamepack SOURCE_DIR OUT.ios: packs a game source folder into a game data file.
#include <cstdio>
#include <string>

#include "gamepack/source_folder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gamepack SOURCE_DIR OUT.ios\n");
        return 2;
    }
    std::string error;
    if (!gamepack::PackFolder(argv[1], argv[2], error)) {
        std::fprintf(stderr, "gamepack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
