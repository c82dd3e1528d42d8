// The window tests of the SDL view run this test program again inside an
// X server of their own (xvfb-run): the run's whole output, and that it
// passed.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace platform_test {

// Runs `command` (the program again, inside xvfb-run) and expects it to end
// well with every test it ran passed; `what` names the run in a failure.
inline void ExpectRunInsidePasses(const std::string& command, const std::string& what) {
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof(buf), p) != nullptr) out += buf;
    const int status = ::pclose(p);
    EXPECT_EQ(status, 0) << what << "\n" << out;
    EXPECT_EQ(out.find("FAILED"), std::string::npos) << what << "\n" << out;
    EXPECT_NE(out.find("[  PASSED  ] "), std::string::npos) << what << "\n" << out;
}

}  // namespace platform_test
