// The README's make commands: the configure step `make` would run (`make -n`,
// nothing is executed) keeps the build kind that SANITIZE asks for even when
// CMAKE_FLAGS is given on the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What `make -n configure ARGS` prints in the source folder.
std::string DryRunConfigure(const std::string& args) {
    // A make that runs the tests passes its own variables down through the
    // environment; the dry run must see only the arguments given.
    const std::string command = "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u SANITIZE -u BUILD -u CMAKE_FLAGS "
                                "make --no-print-directory -n -C \"" +
                                std::string(ZIVUZO_E2E_SOURCE) +
                                "/../..\" configure " + args + " 2>&1";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    return out;
}

TEST(MakefileFlags, SanitizeSurvivesCmakeFlagsFromTheCommandLine) {
    const struct {
        const char* args;
        std::vector<const char*> expected;
    } cases[] = {
        {"SANITIZE=1", {"-B build-asan", "-DZIVUZO_SANITIZE=ON", "-DCMAKE_BUILD_TYPE=Debug"}},
        {"SANITIZE=1 CMAKE_FLAGS=-DZIVUZO_BENCH=OFF",
         {"-B build-asan", "-DZIVUZO_BENCH=OFF", "-DZIVUZO_SANITIZE=ON", "-DCMAKE_BUILD_TYPE=Debug",
          "-DZIVUZO_UNITY=OFF"}},
        {"CMAKE_FLAGS=-DZIVUZO_BENCH=OFF", {"-B build ", "-DZIVUZO_BENCH=OFF", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"}},
    };
    for (const auto& c : cases) {
        const std::string out = DryRunConfigure(c.args);
        for (const char* flag : c.expected) {
            EXPECT_NE(out.find(flag), std::string::npos) << c.args << ": " << flag << "\n" << out;
        }
    }
    EXPECT_EQ(DryRunConfigure("CMAKE_FLAGS=-DZIVUZO_BENCH=OFF").find("ZIVUZO_SANITIZE"), std::string::npos);
}

}  // namespace
