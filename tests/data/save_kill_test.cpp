// A process killed while it saves leaves the old file whole: whole-file
// writes go to a temporary file that is renamed over the target.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/file_locations.h"
#include "file_call_test.h"

namespace {

using SaveKill = FileCallTest;

TEST_F(SaveKill, KilledWriterLeavesAWholeFile) {
    const std::string big(4 << 20, 'A'), other(3 << 20, 'B');
    ASSERT_TRUE(LoadSave_WriteFile("slot.sav", big.data(), big.size()));
    const std::string path = LoadSave_GetSavePath("slot.sav");
    for (int round = 0; round < 4; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves the two contents in turn until it is killed.
            ::close(ready[0]);
            ::alarm(60);  // never outlives a failed test
            for (int i = 0;; ++i) {
                const std::string& s = i % 2 ? big : other;
                File_WriteWholeAtomic(path.c_str(), s.data(), s.size());
                if (i == 0) (void)!::write(ready[1], "r", 1);
            }
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string now = Get(path);
        EXPECT_TRUE(now == big || now == other) << "size " << now.size();
    }
}

}  // namespace
