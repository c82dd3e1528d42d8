// Every test program runs with the host table filled as the runner fills it.
#include <gtest/gtest.h>

#include "runner/app/host_install.h"

namespace {
class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Host_InstallAll(); }
};
const auto* const g_hostEnvironment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);
}  // namespace
