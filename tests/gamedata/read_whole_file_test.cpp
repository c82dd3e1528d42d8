// Reading a whole file into one block: small and large files alike, every
// byte comes back exactly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/memory_manager.h"
#include "gamedata/game_load.h"

namespace {

// Creates a new file with a unique name, which mkstemp writes over the X's in path, and returns
// that name, or an empty string if the file cannot be made. The caller has to remove the file.
std::string WriteFile(const std::vector<uint8_t>& bytes) {
    char path[] = "/tmp/zivuzo_read_whole_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than it is offered, so the loop goes on from what is done. An
        // error ends it early, and the test's size comparison then shows the short file.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    return path;
}

TEST(ReadWholeFile, EveryByteComesBackAtItsPlace) {
    // Odd sizes, small and several megabytes.
    for (size_t size : {size_t{1}, size_t{4099}, size_t{(4u << 20) - 1}, size_t{(4u << 20) + 1}, size_t{9u << 20}}) {
        std::vector<uint8_t> bytes(size);
        uint32_t x = 12345;
        for (uint8_t& b : bytes) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same on each run.
            // Taking the top byte gives content without a short repeating pattern, so a block read
            // to the wrong place would show.
            x = x * 1103515245u + 12345u;
            b = static_cast<uint8_t>(x >> 24);
        }
        const std::string path = WriteFile(bytes);
        ASSERT_FALSE(path.empty());
        // The call allocates the block and hands it over through this pointer, so the test frees
        // it with MemFree. The sizes tried include one byte below and one above 4 MiB.
        uint8_t* image = nullptr;
        int32_t got = 0;
        ASSERT_TRUE(Runner_ReadWholeFile(path.c_str(), image, got)) << size;
        ASSERT_EQ(static_cast<size_t>(got), size);
        EXPECT_EQ(std::vector<uint8_t>(image, image + got), bytes) << size;
        MemFree(image);
        std::remove(path.c_str());
    }
}

TEST(ReadWholeFile, MissingEmptyOrFolderFails) {
    const std::string empty = WriteFile({});
    // A path that does not exist, a file of no bytes, and a folder, which POSIX lets a program
    // open although it cannot be read as a file.
    for (const std::string& path : {std::string("/tmp/zivuzo_no_such_file.ios"), empty, std::string("/tmp")}) {
        // Starts as a non-null pointer, with a size of 7, to prove that a failed read resets both
        // outputs to null and 0.
        uint8_t* image = reinterpret_cast<uint8_t*>(&image);
        int32_t size = 7;
        EXPECT_FALSE(Runner_ReadWholeFile(path.c_str(), image, size)) << path;
        EXPECT_EQ(image, nullptr);
        EXPECT_EQ(size, 0);
    }
    std::remove(empty.c_str());
}

}  // namespace
