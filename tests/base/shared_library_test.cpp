// LazyLibrary: a library opened on first use, its symbols bound by name; a
// library or a symbol that is not there is answered false with the reason.
#include <gtest/gtest.h>

#include <cstring>

#include "base/shared_library.h"

namespace {

TEST(LazyLibrary, OpensOnFirstUseAndBindsSymbols) {
    LazyLibrary zlib("libz.so.1");
    EXPECT_EQ(zlib.Symbol("zlibVersion"), nullptr);  // not opened yet
    ASSERT_TRUE(zlib.Open());
    EXPECT_TRUE(zlib.Open());
    const char* (*version)() = nullptr;
    ASSERT_TRUE(zlib.Bind(version, "zlibVersion"));
    EXPECT_EQ(version()[0], '1');
    int (*missing)() = nullptr;
    EXPECT_FALSE(zlib.Bind(missing, "no_such_zlib_call"));
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(LazyLibrary::IsLoaded("libz.so.1"));
}

TEST(LazyLibrary, AMissingLibraryIsAnsweredFalseWithTheReason) {
    LazyLibrary gone("libzivuzo_not_there.so.7");
    EXPECT_FALSE(gone.Open());
    EXPECT_FALSE(gone.Open());
    EXPECT_NE(std::strstr(gone.Error(), "libzivuzo_not_there.so.7"), nullptr) << gone.Error();
    EXPECT_EQ(gone.Symbol("anything"), nullptr);
    EXPECT_FALSE(LazyLibrary::IsLoaded("libzivuzo_not_there.so.7"));
}

}  // namespace
