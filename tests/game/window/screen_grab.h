// Fast reads of Xvfb's screen: its frame-buffer file (-fbdir, an XWD image
// the server keeps its screen in) mapped once, each grab a copy of its
// pixels (a few milliseconds for a 2560 x 1440 screen, where decoding the
// file as ReadXwd does takes far longer), so the screen can be grabbed
// every few milliseconds while a program starts.
#pragma once
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace game_window_test {

class ScreenGrab {
public:
    ScreenGrab() = default;
    ScreenGrab(const ScreenGrab&) = delete;
    ScreenGrab& operator=(const ScreenGrab&) = delete;
    ~ScreenGrab() { Close(); }

    // Maps the file once the server has written its header; false before
    // (or for a form other than 32 bits a pixel).
    bool Open(const std::filesystem::path& file) {
        if (map_ != nullptr) return true;
        const int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_size < 100) {
            ::close(fd);
            return false;
        }
        void* m = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (m == MAP_FAILED) return false;
        const auto* b = static_cast<const uint8_t*>(m);
        const auto field = [&](int i) {
            const uint8_t* p = b + 4 * i;
            return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
        };
        const uint64_t start = uint64_t{field(0)} + uint64_t{field(19)} * 12;
        width = static_cast<int>(field(4));
        height = static_cast<int>(field(5));
        stride_ = field(12);
        if (field(1) != 7 || field(11) != 32 || field(7) != 0 || width <= 0 || height <= 0 ||
            uint64_t{static_cast<uint32_t>(width)} * 4 > stride_ ||
            start + uint64_t{stride_} * static_cast<uint64_t>(height) > static_cast<uint64_t>(st.st_size)) {
            ::munmap(m, static_cast<size_t>(st.st_size));
            return false;
        }
        for (int c = 0; c < 3; ++c) {
            const uint32_t mask = field(14 + c);
            shift_[c] = 0;
            while (mask != 0 && ((mask >> shift_[c]) & 1u) == 0) ++shift_[c];
        }
        map_ = m;
        size_ = static_cast<size_t>(st.st_size);
        start_ = start;
        return true;
    }
    // A copy of the screen as it is now.
    void Grab() {
        pixels_.resize(static_cast<size_t>(stride_) * height);
        std::memcpy(pixels_.data(), static_cast<const uint8_t*>(map_) + start_, pixels_.size());
    }
    // A pixel of the last grab: red, green, blue.
    void At(int x, int y, uint8_t rgb[3]) const {
        uint32_t v = 0;
        std::memcpy(&v, pixels_.data() + static_cast<size_t>(y) * stride_ + static_cast<size_t>(x) * 4, 4);
        for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(v >> shift_[c]);
    }

    int width = 0, height = 0;

private:
    void Close() {
        if (map_ != nullptr) ::munmap(map_, size_);
        map_ = nullptr;
    }
    void* map_ = nullptr;
    size_t size_ = 0;
    uint64_t start_ = 0;
    uint32_t stride_ = 0;
    int shift_[3] = {16, 8, 0};
    std::vector<uint8_t> pixels_;
};

}  // namespace game_window_test
