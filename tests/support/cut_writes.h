// Ways to make a write fail part-way, for the tests of every kind of write:
// a file-size limit on the process, a full disk, a read-only disk, and the
// folder the file goes in replaced by a file. The two disk cases mount a
// small tmpfs on the folder and are skipped where mounting is refused.
//
// ExpectCutShort runs a whole case: it writes the old file, cuts writes
// short, writes again and checks what every kind of write must do. Cutter
// and StderrCatcher are its parts.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/file_locations.h"
#include "base/file_writer.h"
#include "base/memory_manager.h"

namespace cut_writes {

enum class Way { SizeLimit, FullDisk, ReadOnlyDisk, FolderIsAFile };

inline const char* Name(Way way) {
    switch (way) {
    case Way::SizeLimit: return "SizeLimit";
    case Way::FullDisk: return "FullDisk";
    case Way::ReadOnlyDisk: return "ReadOnlyDisk";
    case Way::FolderIsAFile: return "FolderIsAFile";
    }
    return "?";
}

// True when the old file is still there to read after the cut.
inline bool KeepsOldFile(Way way) { return way != Way::FolderIsAFile; }

// What stands in the folder's place after a FolderIsAFile cut.
inline const char* kFolderStandIn = "not a folder";

// Use: Prepare(folder) before the old file is written, Cut() once it is on
// the disk, Restore() (also run by the destructor) before looking again.
class Cutter {
public:
    explicit Cutter(Way way) : m_way(way) {}
    ~Cutter() {
        Restore();
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    Cutter(const Cutter&) = delete;
    Cutter& operator=(const Cutter&) = delete;

    // Makes the folder; a 64 KiB tmpfs on it for the disk cases. False (with
    // the reason in *why) when that mount is refused: the case is skipped.
    bool Prepare(const std::filesystem::path& folder, std::string* why) {
        m_folder = folder;
        std::filesystem::create_directories(folder);
        if (m_way != Way::FullDisk && m_way != Way::ReadOnlyDisk) return true;
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            *why = std::string("mount refused: ") + std::strerror(errno);
            return false;
        }
        m_mounted = true;
        return true;
    }

    void Cut() {
        switch (m_way) {
        case Way::SizeLimit: {
            // The process may write no more than 16 bytes to a file; going
            // past it fails the write instead of killing the process.
            ::getrlimit(RLIMIT_FSIZE, &m_savedLimit);
            m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
            rlimit small = m_savedLimit;
            small.rlim_cur = 16;
            ::setrlimit(RLIMIT_FSIZE, &small);
            break;
        }
        case Way::FullDisk: {
            // A filler takes every free block.
            std::FILE* f = std::fopen((m_folder / "filler").c_str(), "wb");
            if (f != nullptr) {
                std::string block(4096, 'f');
                while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
                }
                std::fclose(f);
            }
            break;
        }
        case Way::ReadOnlyDisk:
            ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k");
            break;
        case Way::FolderIsAFile:
            std::filesystem::remove_all(m_folder);
            std::ofstream(m_folder, std::ios::binary) << kFolderStandIn;
            break;
        }
        m_cut = true;
    }

    void Restore() {
        if (!m_cut) return;
        m_cut = false;
        switch (m_way) {
        case Way::SizeLimit:
            ::setrlimit(RLIMIT_FSIZE, &m_savedLimit);
            ::signal(SIGXFSZ, m_oldHandler);
            break;
        case Way::FullDisk: std::filesystem::remove(m_folder / "filler"); break;
        case Way::ReadOnlyDisk: ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT, "size=64k"); break;
        case Way::FolderIsAFile: break;
        }
    }

private:
    Way m_way;
    std::filesystem::path m_folder;
    bool m_mounted = false;
    bool m_cut = false;
    rlimit m_savedLimit{};
    sighandler_t m_oldHandler = SIG_DFL;
};

// Catches what is printed on stderr, through a pipe: a captured file would
// itself meet the size limit.
class StderrCatcher {
public:
    StderrCatcher() {
        std::fflush(stderr);
        if (::pipe2(m_pipe, O_CLOEXEC) != 0) return;
        ::fcntl(m_pipe[0], F_SETFL, O_NONBLOCK);
        m_saved = ::dup(2);
        ::dup2(m_pipe[1], 2);
    }
    ~StderrCatcher() { Text(); }
    StderrCatcher(const StderrCatcher&) = delete;
    StderrCatcher& operator=(const StderrCatcher&) = delete;

    // Puts stderr back and answers what was printed since the start.
    std::string Text() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
            ::close(m_pipe[1]);
            char chunk[4096];
            for (ssize_t n; (n = ::read(m_pipe[0], chunk, sizeof chunk)) > 0;) m_text.append(chunk, static_cast<size_t>(n));
            ::close(m_pipe[0]);
        }
        return m_text;
    }

private:
    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
    std::string m_text;
};

// The file by name from the save area, as the game reads it ("<null>" when
// there is none).
inline std::string ReadByName(const char* name) {
    int32_t size = 0;
    char* data = LoadSave_ReadFile(name, &size);
    std::string s = data ? std::string(data, static_cast<size_t>(size)) : "<null>";
    MemFree(data);
    return s;
}

inline std::string Disk(const std::filesystem::path& path) {
    FileWriter_WaitAll();
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
}

// One kind of write, as a game makes it.
struct Write {
    // Writes the old bytes (fresh false) or the new ones (fresh true); false
    // when the call answered that it failed (true also when it has no answer).
    std::function<bool(bool fresh)> write;
    // Reads the file back by name, as the game would.
    std::function<std::string()> read;
    bool hasAnswer = true;
};

// The case for one way of failing: the old file is written, writes are cut
// short, the new write must answer false (where it has an answer), print
// "_WriteFile : <file>" on stderr, and leave the old file whole with nothing
// beside it, so that a read right after gives the old bytes. With the folder
// replaced by a file, the read finds no file and the file in the folder's
// place is untouched. False, with the reason in *skipped, when this machine
// cannot set the way up; the folder is removed afterwards.
inline bool ExpectCutShort(Way way, const std::filesystem::path& file, const Write& w, std::string* skipped) {
    namespace fs = std::filesystem;
    const fs::path folder = file.parent_path();
    SCOPED_TRACE(Name(way));
    bool ran = false;
    {
        Cutter cutter(way);
        std::string why;
        if (!cutter.Prepare(folder, &why)) {
            *skipped += std::string(Name(way)) + ": " + why + "; ";
        } else {
            ran = true;
            const std::string missing = w.read();
            EXPECT_TRUE(w.write(false));
            const std::string before = Disk(file);
            EXPECT_NE(before, "<missing>");
            cutter.Cut();
            bool answer = true;
            std::string read, printed;
            {
                StderrCatcher catcher;
                answer = w.write(true);
                read = w.read();
                FileWriter_WaitAll();
                printed = catcher.Text();
            }
            std::vector<std::string> beside;
            if (fs::is_directory(folder))
                for (const auto& e : fs::directory_iterator(folder))
                    if (e.path().filename() != "filler") beside.push_back(e.path().filename().string());
            cutter.Restore();
            if (w.hasAnswer) {
                EXPECT_FALSE(answer);
            }
            EXPECT_NE(printed.find("_WriteFile : " + file.string()), std::string::npos) << printed;
            if (KeepsOldFile(way)) {
                EXPECT_EQ(read, w.read());
                EXPECT_EQ(Disk(file), before);
                EXPECT_EQ(beside, std::vector<std::string>{file.filename().string()});  // no temporary file
            } else {
                EXPECT_EQ(read, missing);
                EXPECT_EQ(Disk(folder), kFolderStandIn);
            }
        }
    }  // unmounted here
    fs::remove_all(folder);
    return ran;
}

}  // namespace cut_writes
