// Secure map files: the tag of this machine, round trips through a file and a
// buffer, and the inputs that load as nothing.
#include <gtest/gtest.h>

#include <string>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/secure_map_file.h"
#include "file_call_test.h"

namespace {

// Script maps are built through the built-ins, saved behind a tag, and loaded again into new maps.
// The tag fills the first 80 characters and is worked out from the device id, so a load succeeds
// where the id is the one used for the save. Saves answer 0 and loads a map handle of 0 or more;
// -1 means failure in both. Tests may replace the device id or the folder it is looked up in, and
// that state outlives a test body, so TearDown clears it before the next test.
class SecureMap : public FileCallTest {
protected:
    void SetUp() override {
        FileCallTest::SetUp();
        InitBufferFunctions();
    }
    // It runs even when an ASSERT ends a test early, so an override cannot leak into the next
    // test. The base part comes last, in reverse of SetUp.
    void TearDown() override {
        DsSecure_SetDeviceIdForTesting(nullptr);
        DsSecure_SetSystemRootForTesting(nullptr);
        Buffer_FreeAll();
        FileCallTest::TearDown();
    }
    // Serves numeric values; text values are read with Call and text() instead.
    static double Real(double map, const char* key) { return Num("ds_map_find_value", {Val(map), Val(key)}); }
};

TEST_F(SecureMap, TagIsEightyHexDigitsFromTheMachineId) {
    const std::string id = DsSecure_DeviceId();
    ASSERT_EQ(id.size(), 40u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    const std::string tag = DsSecure_MachineTag();
    EXPECT_EQ(tag.size(), 80u);
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The tag follows from the id alone, which lets other tests compute the expected tag with
    // DsSecure_TagFor.
    EXPECT_EQ(tag, DsSecure_TagFor(id));
    EXPECT_NE(tag, DsSecure_TagFor(std::string(40, '0')));
}

TEST_F(SecureMap, AMapRoundTripsThroughAFile) {
    const double map = Num("ds_map_create");
    Call("ds_map_add", {Val(map), Val("score"), Val(42.0)});
    Call("ds_map_add", {Val(map), Val("name"), Val("zo")});
    EXPECT_EQ(Num("ds_map_secure_save", {Val(map), Val("s.dat")}), 0);
    const std::string stored = Get(m_save / "s.dat");
    EXPECT_EQ(stored.substr(0, 80), DsSecure_MachineTag());
    const double loaded = Num("ds_map_secure_load", {Val("s.dat")});
    // Stops here on -1, since the lookups below need a real map handle.
    ASSERT_GE(loaded, 0);
    // The saved map is still alive, so the load has to answer a handle of its own.
    EXPECT_NE(loaded, map);
    EXPECT_EQ(Real(loaded, "score"), 42);
    EXPECT_EQ(Call("ds_map_find_value", {Val(loaded), Val("name")}).text(), "zo");
}

TEST_F(SecureMap, ForeignOrDamagedDataLoadsAsNothing) {
    const double map = Num("ds_map_create");
    Num("ds_map_secure_save", {Val(map), Val("good.dat")});
    const std::string good = Get(m_save / "good.dat");
    std::string otherTag = good;
    // Swaps the last tag character for another hex digit. Length and alphabet stay valid, so
    // comparing the tag is what has to reject the file.
    otherTag[79] = otherTag[79] == '0' ? '1' : '0';
    struct Case {
        const char* name;
        // short.dat is the right tag with nothing after it, tiny.dat is shorter than a tag, and
        // json.dat has the right tag, so its rejection has to come from the content behind it.
        std::string content;
    } cases[] = {{"tag.dat", otherTag}, {"short.dat", good.substr(0, 80)}, {"tiny.dat", "abc"},
                 {"json.dat", good.substr(0, 80) + "eyJhIjo="}};
    for (const Case& c : cases) {
        Put(m_save / c.name, c.content);
        EXPECT_EQ(Num("ds_map_secure_load", {Val(c.name)}), -1) << c.name;
    }
    EXPECT_EQ(Num("ds_map_secure_load", {Val("missing.dat")}), -1);
    // Another machine's file: written under another id, read under this one.
    DsSecure_SetDeviceIdForTesting("0123456789abcdef0123456789abcdef01234567");
    // The file is complete and well formed under the other id; clearing the override before the
    // load leaves the tag as the reason for -1.
    Num("ds_map_secure_save", {Val(map), Val("elsewhere.dat")});
    DsSecure_SetDeviceIdForTesting(nullptr);
    EXPECT_EQ(Num("ds_map_secure_load", {Val("elsewhere.dat")}), -1);
}

TEST_F(SecureMap, ADestroyedMapSavesAsEmptyAndBuffersRoundTrip) {
    const double gone = Num("ds_map_create");
    Call("ds_map_destroy", {Val(gone)});
    // A handle whose map is gone still produces a loadable file: the result is a map of size 0,
    // not the -1 of a failed load.
    Num("ds_map_secure_save", {Val(gone), Val("empty.dat")});
    const double empty = Num("ds_map_secure_load", {Val("empty.dat")});
    ASSERT_GE(empty, 0);
    EXPECT_EQ(Num("ds_map_size", {Val(empty)}), 0);

    const double map = Num("ds_map_create");
    Call("ds_map_add", {Val(map), Val("k"), Val(7.0)});
    // 16 bytes cannot hold even the 80-character tag, so the save relies on the buffer growing.
    const int32_t buffer = Buffer_Create(16, BUFFER_GROW, 1);
    Num("ds_map_secure_save_buffer", {Val(map), Val(static_cast<double>(buffer))});
    // The load starts at the buffer's position, so it goes back to where the tag begins.
    Buffer_Get(buffer)->m_position = 0;
    const double loaded = Num("ds_map_secure_load_buffer", {Val(static_cast<double>(buffer))});
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(Real(loaded, "k"), 7);
    // Reading from a position past the tag finds no tag there.
    Buffer_Get(buffer)->m_position = 3;
    EXPECT_EQ(Num("ds_map_secure_load_buffer", {Val(static_cast<double>(buffer))}), -1);
    EXPECT_EQ(Num("ds_map_secure_load_buffer", {Val(99.0)}), -1);
}

// Without a machine id the tag comes from the device id (the digest of a
// network hardware address); with neither, the save answers failure, logs
// and writes nothing.
TEST_F(SecureMap, WithoutAMachineIdTheDeviceIdTagsTheFile) {
    const std::filesystem::path system = m_root / "system";
    // The expected digest below belongs to the eth0 address, so choosing the loopback entry would
    // fail the test.
    Put(system / "sys/class/net/lo/address", "00:00:00:00:00:00\n");
    Put(system / "sys/class/net/eth0/address", "52:54:00:ab:cd:ef\n");
    DsSecure_SetSystemRootForTesting(system.c_str());
    const std::string id = DsSecure_DeviceId();
    ASSERT_EQ(id.size(), 40u);
    // SHA-1 of the address text in upper case.
    EXPECT_EQ(id, "49b20926171f9dff682a7f03f0d19f591dd9ce90");
    const double map = Num("ds_map_create");
    Call("ds_map_add", {Val(map), Val("k"), Val(3.0)});
    EXPECT_EQ(Num("ds_map_secure_save", {Val(map), Val("dev.dat")}), 0);
    EXPECT_EQ(Get(m_save / "dev.dat").substr(0, 80), DsSecure_TagFor(id));
    const double loaded = Num("ds_map_secure_load", {Val("dev.dat")});
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(Real(loaded, "k"), 3);

    // A machine id, when readable, comes first.
    Put(system / "etc/machine-id", "abc\n");
    // The id changes as soon as the file appears, so it has to be looked up again on each call and
    // not kept from the first.
    EXPECT_NE(DsSecure_DeviceId(), id);

    // Both sources vanish while the root override stays set, so the real machine's id cannot step
    // in.
    std::filesystem::remove_all(system);
    EXPECT_EQ(DsSecure_DeviceId(), "");
    EXPECT_EQ(Num("ds_map_secure_save", {Val(map), Val("none.dat")}), -1);
    EXPECT_FALSE(std::filesystem::exists(m_save / "none.dat"));
    EXPECT_NE(DebugText().find("ds_map_secure_save: this machine has no id"), std::string::npos) << DebugText();
    const int32_t buffer = Buffer_Create(16, BUFFER_GROW, 1);
    EXPECT_EQ(Num("ds_map_secure_save_buffer", {Val(map), Val(static_cast<double>(buffer))}), -1);
    // An unmoved position shows that the refused save put nothing in the buffer.
    EXPECT_EQ(Buffer_Get(buffer)->m_position, 0);
}

}  // namespace
