// Instance records made one after another lie in address order (side by
// side where no freed slot lies between), each with the fields the step's
// walks read in one hot line apart from the record, the hot lines of records
// made in a row packed in a row; freed slots are used again lowest first, and
// a block left empty goes back unless it is the last.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "world/instance.h"
#include "world/instance_pool.h"

namespace {

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(InstancePoolTest, RecordsMadeInARowLieSideBySide) {
    if (!InstancePool_IsPooled()) GTEST_SKIP() << "records are plain allocations in this build";
    std::vector<CInstance*> made;
    for (int k = 0; k < 64; ++k) made.push_back(new CInstance(0, -1, false, 0.0f, 0.0f));
    // A block may fill on the way: count the steps up.
    int32_t ascending = 0;
    for (size_t k = 1; k < made.size(); ++k)
        if (Address(made[k]) > Address(made[k - 1])) ++ascending;
    EXPECT_GE(ascending, 60);
    int32_t packed = 0;
    for (size_t k = 1; k < made.size(); ++k)
        if (Address(&made[k]->Hot()) == Address(&made[k - 1]->Hot()) + sizeof(InstanceHot)) ++packed;
    EXPECT_GE(packed, 60);
    for (const CInstance* i : made) {
        EXPECT_EQ(Address(i) % 128, 0u);
        // The hot line is apart from the record.
        EXPECT_TRUE(Address(&i->Hot()) + sizeof(InstanceHot) <= Address(i) || Address(&i->Hot()) >= Address(i + 1));
    }
    for (CInstance* i : made) delete i;
}

// Everything the image pass, the step events (a Step handler's position and
// speed reads included) and the motion phase read of an instance without
// friction, gravity, path or skeleton lies in the instance's hot line.
TEST(InstancePoolTest, TheStepsFieldsShareOneLine) {
    const auto* i = new CInstance(0, -1, false, 0.0f, 0.0f);
    const uintptr_t line = Address(&i->m_pNext());
    EXPECT_EQ(line % 64, 0u);
    const void* fields[] = {&i->m_pObject(),     &i->m_creationPass(), &i->i_x(),          &i->i_y(),
                            &i->i_hspeed(),      &i->i_vspeed(),       &i->i_xprevious(),  &i->i_yprevious(),
                            &i->i_imageindex(),  &i->i_imagespeed(),   &i->i_spriteindex(), &i->i_marked(),
                            &i->i_deactivated(), &i->m_bboxDirty()};
    for (const void* field : fields) EXPECT_LT(Address(field) - line, 64u) << Address(field) - line;
    // The timeline's running flag and the step's extras flag follow the box flag.
    EXPECT_LT(Address(&i->m_bboxDirty()) + 1 - line, 64u);
    delete i;
}

TEST(InstancePoolTest, FreedSlotsAreUsedAgainAndOneEmptiedBlockIsKept) {
    if (!InstancePool_IsPooled()) GTEST_SKIP() << "records are plain allocations in this build";
    const int32_t before = InstancePool_BlockCount();
    auto* a = new CInstance(0, -1, false, 0.0f, 0.0f);
    const uintptr_t slot = Address(a);
    delete a;
    auto* b = new CInstance(0, -1, false, 0.0f, 0.0f);
    EXPECT_EQ(Address(b), slot);
    // Two freed: the lower is handed out first.
    auto* c = new CInstance(0, -1, false, 0.0f, 0.0f);
    CInstance* low = Address(b) < Address(c) ? b : c;
    const uintptr_t lowSlot = Address(low);
    delete b;
    delete c;
    auto* d = new CInstance(0, -1, false, 0.0f, 0.0f);
    EXPECT_EQ(Address(d), lowSlot);
    delete d;
    // More than a block's worth, then all freed: one emptied block stays.
    std::vector<CInstance*> many;
    for (int k = 0; k < 6000; ++k) many.push_back(new CInstance(0, -1, false, 0.0f, 0.0f));
    EXPECT_GT(InstancePool_BlockCount(), before);
    for (CInstance* i : many) delete i;
    many.clear();
    EXPECT_LE(InstancePool_BlockCount(), before + 1);
    // Made until a block is got: deleting and making that last one again
    // keeps the block.
    const int32_t start = InstancePool_BlockCount();
    do many.push_back(new CInstance(0, -1, false, 0.0f, 0.0f));
    while (InstancePool_BlockCount() == start);
    const int32_t edge = InstancePool_BlockCount();
    for (int round = 0; round < 3; ++round) {
        delete many.back();
        EXPECT_EQ(InstancePool_BlockCount(), edge);
        many.back() = new CInstance(0, -1, false, 0.0f, 0.0f);
    }
    for (CInstance* i : many) delete i;
}

}  // namespace
