// Reserved code slots: numbers kept as if the code objects were made at once,
// filled later exactly as Code_Create makes them, filled on demand when read,
// and freed with the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/test_game/test_game.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"

namespace {

// The owner of the reservations in these tests: records every slot it is
// asked about and, when it owns the slot, fills its reservation.
struct Owner {
    int32_t first = -1;
    std::vector<int32_t> ids;  // the code id of each reserved slot
    bool answers = true;
    std::vector<int32_t> asked;
};
Owner g_owner;

void FillHook(int32_t slot) {
    g_owner.asked.push_back(slot);
    if (!g_owner.answers || g_owner.first < 0) return;
    if (slot < g_owner.first || slot >= g_owner.first + static_cast<int32_t>(g_owner.ids.size())) return;
    for (size_t i = 0; i < g_owner.ids.size(); ++i)
        Code_CreateAt(g_owner.first + static_cast<int32_t>(i), g_owner.ids[i], 0);
    Code_EndReserve(g_owner.first);
}

class CodeReserveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Code_DeleteAll();
        CompiledGame_Describe(&m_d);
        g_pCodeDescriptor = &m_d;
        g_owner = Owner();
        g_pCodeFillReservedHook = FillHook;
    }
    void TearDown() override {
        Code_DeleteAll();
        g_pCodeFillReservedHook = nullptr;
        g_pCodeDescriptor = nullptr;
    }
    int32_t Find(const char* name) const { return CompiledGame_FindCode(&m_d, name); }
    CompiledCodeDescriptor m_d{};
};

TEST_F(CodeReserveTest, ReservedSlotsKeepTheNumbersAndFillAsCodeCreateMakesThem) {
    const int32_t create = Find("lwl_Object_obj_hero_Create_0");
    const int32_t step = Find("lwl_Object_obj_hero_Step_0");
    ASSERT_GE(create, 0);
    ASSERT_GE(step, 0);
    g_pCodeFillReservedHook = nullptr;  // nobody fills on demand here

    const int32_t before = Code_Create(create, 0);
    const int32_t first = Code_Reserve(4);
    const int32_t after = Code_Create(step, 0);
    EXPECT_EQ(first, before + 1);
    EXPECT_EQ(after, first + 4);
    EXPECT_EQ(Code_Count(), after + 1);
    for (int32_t s = first; s < first + 4; ++s) EXPECT_EQ(Code_GetByIndex(s), nullptr);

    // Filled out of order, as a room built late would.
    EXPECT_EQ(Code_CreateAt(first + 2, step, 0), first + 2);
    EXPECT_EQ(Code_CreateAt(first + 1, -1, 0), first + 1);
    EXPECT_EQ(Code_CreateAt(first, create, 0), first);
    const CCode* made = Code_GetByIndex(first + 2);
    const CCode* eager = Code_GetByIndex(after);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(eager, nullptr);
    EXPECT_EQ(made->m_index, eager->m_index);
    EXPECT_STREQ(made->m_pName, eager->m_pName);
    EXPECT_EQ(made->m_pCompiled, eager->m_pCompiled);
    EXPECT_EQ(made->m_kind, eager->m_kind);
    EXPECT_EQ(Code_GetByIndex(first + 1), nullptr);  // id -1 takes a slot and makes nothing
    ASSERT_NE(Code_GetByIndex(first), nullptr);
    EXPECT_EQ(Code_GetByIndex(first)->m_index, create);

    // A filled slot, and slots outside the array, are left as they are.
    EXPECT_EQ(Code_CreateAt(first + 2, create, 0), first + 2);
    EXPECT_EQ(Code_GetByIndex(first + 2), made);
    Code_CreateAt(Code_Count(), create, 0);
    Code_CreateAt(-3, create, 0);
    EXPECT_EQ(Code_Count(), after + 1);
    EXPECT_EQ(Code_Reserve(0), Code_Count());
}

TEST_F(CodeReserveTest, ReadingAnEmptyReservedSlotAsksItsOwnerOnce) {
    const int32_t create = Find("lwl_Object_obj_hero_Create_0");
    Code_Create(-1, 0);
    g_owner.first = Code_Reserve(2);
    g_owner.ids = {-1, create};
    const int32_t plain = Code_Create(-1, 0);

    EXPECT_EQ(Code_GetByIndex(plain), nullptr);  // not reserved: nobody asked
    EXPECT_TRUE(g_owner.asked.empty());
    const CCode* code = Code_GetByIndex(g_owner.first + 1);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->m_index, create);
    EXPECT_EQ(g_owner.asked, std::vector<int32_t>{g_owner.first + 1});
    // The reservation has ended: its empty slot (id -1) asks nobody again.
    EXPECT_EQ(Code_GetByIndex(g_owner.first), nullptr);
    EXPECT_EQ(g_owner.asked.size(), 1u);
}

TEST_F(CodeReserveTest, FillReservedFillsEveryReservationAndEndsThoseNobodyOwns) {
    const int32_t step = Find("lwl_Object_obj_hero_Step_0");
    const int32_t orphan = Code_Reserve(3);  // its owner was freed without ending it
    g_owner.first = Code_Reserve(1);
    g_owner.ids = {step};
    Code_FillReserved();
    EXPECT_EQ(g_owner.asked, (std::vector<int32_t>{orphan, g_owner.first}));
    ASSERT_NE(Code_GetByIndex(g_owner.first), nullptr);
    EXPECT_EQ(Code_GetByIndex(orphan), nullptr);
    EXPECT_EQ(g_owner.asked.size(), 2u);  // nothing left reserved
    Code_FillReserved();
    EXPECT_EQ(g_owner.asked.size(), 2u);

    // The code list holds the filled code object.
    bool listed = false;
    for (const CCode* c = g_pCodeList; c != nullptr; c = c->m_pNext) listed |= c == Code_GetByIndex(g_owner.first);
    EXPECT_TRUE(listed);
}

TEST_F(CodeReserveTest, DeleteAllTakesEveryArrayCodeOffTheListWhateverTheOrderTheyWereMade) {
    const int32_t create = Find("lwl_Object_obj_hero_Create_0");
    const int32_t step = Find("lwl_Object_obj_hero_Step_0");
    const int32_t listedBefore = g_CodeListCount;
    // A code object of the list that the array does not hold (a script's own).
    auto* own = new CCode();
    CCode_Construct(own, step, 0);
    const int32_t first = Code_Reserve(2);
    Code_Create(create, 0);
    Code_CreateAt(first + 1, step, 0);  // made last, sits at the head of the list
    Code_CreateAt(first, create, 0);
    EXPECT_EQ(g_CodeListCount, listedBefore + 4);

    Code_DeleteAll();
    EXPECT_EQ(Code_Count(), 0);
    EXPECT_EQ(g_CodeListCount, listedBefore + 1);
    int32_t found = 0;
    for (const CCode* c = g_pCodeList; c != nullptr; c = c->m_pNext) found += c == own;
    EXPECT_EQ(found, 1);
    delete own;
    EXPECT_EQ(g_CodeListCount, listedBefore);
    for (const CCode* c = g_pCodeList; c != nullptr; c = c->m_pNext) EXPECT_NE(c, own);
}

}  // namespace
