// An instance's saved record: the fixed part and the variables round-trip,
// the box is written current and read without recomputation, a differing
// variable count warns once, a cut record changes nothing; the copy keeps
// the destination's path start; the dump's first lines.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

#include "assets/asset_tables.h"
#include "assets/sprite_record.h"
#include "base/console.h"
#include "script/value/value_serialise.h"
#include "world/instance.h"
#include "world/instance_copy.h"
#include "world/instance_save.h"
#include "world/object_kinds.h"

namespace {

// Joins the text of every Output call into one string, so a test sees the whole output however
// many calls wrote it. The line buffer cuts a single call at 511 characters.
struct Capture : tagIConsole {
    std::string text;
    void Output(const char* format, ...) override {
        char line[512];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
};

class InstanceSave : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedCount = InstanceVariableCount;
        // Sample fills cells 0 and 2 of these three variables, and the round trip expects a count
        // of 3 in the record. The count and the console are global, so TearDown puts both back.
        InstanceVariableCount = 3;
        m_savedConsole = g_pDebugConsole;
        g_pDebugConsole = &m_console;
    }
    void TearDown() override {
        g_pDebugConsole = m_savedConsole;
        InstanceVariableCount = m_savedCount;
        Object_ClearAll();
    }
    static std::unique_ptr<CInstance> Sample() {
        auto i = std::make_unique<CInstance>(100123, -1, false, 12.0f, 34.0f);
        i->i_imageangle = 45.0f;
        i->i_imageblend = 0x123456;
        i->i_depth = -20.5f;
        i->i_hspeed() = 3.0f;
        i->i_timer[11] = 77;
        i->i_pathindex = 2;
        i->i_pathxstart = 9.0f;
        i->m_timelinePrevious = 1.5f;
        i->Hot().i_timelinerunning = 1;
        i->m_outsideRoom = 1;
        i->m_layerId = 42;
        // Marks the box as current, so that the edges set by hand below are what gets saved.
        i->m_bboxDirty() = 0;
        i->i_bbox[0] = 1;  // left
        i->i_bbox[1] = 2;  // top
        i->i_bbox[2] = 3;  // right
        i->i_bbox[3] = 4;  // bottom
        // Cell 1 is left unset, so the record also has to carry a variable without a value between
        // a number and a string.
        RValue_SetReal(i->SlotCell(0), 5.0);
        RValue_SetString(i->SlotCell(2), "saved");
        return i;
    }

    Capture m_console;
    tagIConsole* m_savedConsole = nullptr;
    uint32_t m_savedCount = 0;
};

TEST_F(InstanceSave, RecordRoundTrips) {
    auto source = Sample();
    MemoryValueBuffer out;
    CInstance_SaveToBuffer(source.get(), &out);
    // 64 fixed values, the count, then three values.
    int32_t stored[4];
    // The record orders the edges differently from i_bbox: 1, 2, 3, 4 in memory has 3 in second
    // place here. The later checks on i_bbox[1] and i_bbox[2] show that loading turns the order
    // back.
    std::memcpy(stored, out.Data() + 108, sizeof stored);
    EXPECT_EQ(stored[0], 1);
    EXPECT_EQ(stored[1], 3) << "the record holds left, right, top, bottom";
    int32_t count = 0;
    std::memcpy(&count, out.Data() + kSavedInstanceFixedBytes, 4);
    EXPECT_EQ(count, 3);

    // Made with another id, object and position than the sample, so a match below can only come
    // from the record.
    auto loaded = std::make_unique<CInstance>(0, 0, false, 0.0f, 0.0f);
    MemoryValueBuffer in(out.Data(), out.Size());
    ASSERT_TRUE(CInstance_LoadFromBuffer(loaded.get(), &in, false));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(loaded->i_id, 100123);
    EXPECT_EQ(loaded->i_x(), 12.0f);
    EXPECT_EQ(loaded->i_imageangle, 45.0f);
    EXPECT_EQ(loaded->i_imageblend, 0x123456u);
    EXPECT_EQ(loaded->i_depth, -20.5f);
    EXPECT_EQ(loaded->i_timer[11], 77);
    EXPECT_EQ(loaded->i_pathxstart, 9.0f);
    EXPECT_EQ(loaded->m_timelinePrevious, 1.5f);
    EXPECT_EQ(loaded->m_outsideRoom, 1);
    EXPECT_EQ(loaded->m_layerId, 42);
    EXPECT_EQ(loaded->i_bbox[1], 2);
    EXPECT_EQ(loaded->i_bbox[2], 3);
    EXPECT_FALSE(loaded->m_bboxDirty());
    EXPECT_EQ(loaded->SlotCell(0)->val, 5.0);
    EXPECT_STREQ(RValue_GetString(loaded->SlotCell(2)), "saved");
    EXPECT_TRUE(m_console.text.empty());

    // Saved again: the same bytes.
    MemoryValueBuffer again;
    // Comparing the bytes of a second save also covers the fields that have no check of their own
    // above.
    CInstance_SaveToBuffer(loaded.get(), &again);
    ASSERT_EQ(again.Size(), out.Size());
    for (uint64_t k = 0; k < out.Size(); ++k) ASSERT_EQ(again.Data()[k], out.Data()[k]) << "byte " << k;
}

TEST_F(InstanceSave, VariableCountMismatchWarnsAndCutRecordsChangeNothing) {
    auto source = Sample();
    MemoryValueBuffer out;
    CInstance_SaveToBuffer(source.get(), &out);
    // The record was saved with 3 variables and is loaded with 4 expected. The load still
    // succeeds, and comparing the whole console text shows that the warning came exactly once.
    InstanceVariableCount = 4;
    auto loaded = std::make_unique<CInstance>(0, 0, false, 0.0f, 0.0f);
    MemoryValueBuffer in(out.Data(), out.Size());
    ASSERT_TRUE(CInstance_LoadFromBuffer(loaded.get(), &in, false));
    EXPECT_EQ(m_console.text, "WARNING! game_load variable mismatch - unpredictable results!");

    // Tries every length short of the full record, so the cut falls in the fixed part, in the
    // count and in each value. The id 7 and x 1.0 must survive even when only the last byte is
    // missing, so nothing may be written to the instance before the whole record has been read.
    for (size_t cut = 0; cut < out.Size(); ++cut) {
        auto fresh = std::make_unique<CInstance>(7, 0, false, 1.0f, 2.0f);
        MemoryValueBuffer part(out.Data(), cut);
        ASSERT_FALSE(CInstance_LoadFromBuffer(fresh.get(), &part, false)) << cut;
        ASSERT_EQ(fresh->i_id, 7) << cut;
        ASSERT_EQ(fresh->i_x(), 1.0f) << cut;
    }
    // A variable count beyond the bytes left is refused at once.
    std::vector<uint8_t> bytes(out.Data(), out.Data() + out.Size());
    const int32_t huge = 0x7FFFFFFF;
    std::memcpy(&bytes[kSavedInstanceFixedBytes], &huge, 4);
    MemoryValueBuffer bad(bytes.data(), bytes.size());
    SavedInstance staged;
    EXPECT_FALSE(Instance_ReadRecord(&bad, staged));
}

TEST_F(InstanceSave, CopyKeepsThePathStartAndDumpLabelsLineUp) {
    auto source = Sample();
    auto copy = std::make_unique<CInstance>(5, -1, false, 0.0f, 0.0f);
    // Differs from the sample's 9.0, so a path start taken over by the copy would show.
    copy->i_pathxstart = -1.0f;
    CInstance_CopyFrom(copy.get(), source.get(), false);
    EXPECT_EQ(copy->i_id, 100123);
    EXPECT_EQ(copy->i_pathxstart, -1.0f);
    EXPECT_EQ(copy->m_layerId, 42);
    EXPECT_EQ(copy->i_timer[11], 77);

    Capture dump;
    CInstance_DebugDump(source.get(), &dump);
    // rfind with position 0 is a starts-with test. The text stops at the bracket, so the name
    // printed for no sprite is left open.
    EXPECT_EQ(dump.text.rfind("i_id                   = 100123\ni_spriteindex          = -1(", 0), 0u);
    EXPECT_NE(dump.text.find("i_timer[11]           = 77\n"), std::string::npos);
    EXPECT_NE(dump.text.find("i_timelinerunning\t     = 1\n"), std::string::npos);
    EXPECT_NE(dump.text.find("i_x                    = 12.000000\n"), std::string::npos);
}

TEST_F(InstanceSave, DumpNamesTheSprite) {
    auto source = Sample();
    CSprite hero;
    hero.m_width = hero.m_height = 4;
    source->i_spriteindex() = Sprite_AddRecord("spr_hero", hero);
    Capture dump;
    CInstance_DebugDump(source.get(), &dump);
    const std::string line = "i_spriteindex          = " + std::to_string(source->i_spriteindex()) + "(spr_hero)\n";
    EXPECT_NE(dump.text.find(line), std::string::npos) << dump.text;
    // The instance outlives the tables cleared next, so it first lets go of the index of a sprite
    // that will be gone.
    source->i_spriteindex() = -1;
    Assets_ClearTables();
}

}  // namespace
