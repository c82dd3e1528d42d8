// gamepack SOURCE_DIR OUT.ios: packs a game source folder into a game data file.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gamepack SOURCE_DIR OUT.ios\n");
        return 2;
    }
    std::fprintf(stderr, "gamepack: packing is not available yet (%s -> %s)\n", argv[1], argv[2]);
    return 1;
}
