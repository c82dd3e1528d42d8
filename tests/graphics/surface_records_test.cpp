// Surface records without GL: ids, the application surface's cached size,
// unknown ids.
#include <gtest/gtest.h>

#include "graphics/graphics_state.h"
#include "graphics/surfaces.h"

namespace {

// Exercises the surface table through its public calls, with ids as the only link between them.
// The table and its id counter outlast a test, so ids are compared with each other and not with
// fixed numbers, and TearDown frees what a test left.
class SurfaceRecords : public ::testing::Test {
protected:
    void TearDown() override { GR_Surface_FreeAll(); }
};

TEST_F(SurfaceRecords, IdsGrowPastFreedOnes) {
    // Declarators are initialised from left to right, so the ids rise from a to c.
    const int32_t a = GR_Surface_Create(4, 4, -1), b = GR_Surface_Create(4, 4, -1), c = GR_Surface_Create(4, 4, -1);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    GR_Surface_Free(b, false);
    EXPECT_FALSE(GR_Surface_Exists(b));
    // The freed id b is not handed out again, so an old id cannot come to mean a new surface.
    EXPECT_EQ(GR_Surface_Create(4, 4, -1), c + 1);
    EXPECT_EQ(GR_Surface_Create(4, 4, b), -1);   // a freed id is not a live record
}

TEST_F(SurfaceRecords, TheApplicationSurfaceKeepsItsSizeInACache) {
    const int32_t app = GR_Surface_Create(64, 32, -1);
    g_ApplicationSurface = app;
    ASSERT_TRUE(GR_Surface_Resize(app, 40, 30));
    EXPECT_EQ(GR_Surface_GetWidth(app), 40);
    GR_Surface_Free(app, false);   // not without force
    EXPECT_TRUE(GR_Surface_Exists(app));
    ASSERT_TRUE(GR_Surface_FreeTextureOnly(app));
    // Without its texture the application surface stays alive and reports 1 by 1, not the earlier
    // 40 by 30.
    EXPECT_EQ(GR_Surface_GetWidth(app), 1);
    EXPECT_EQ(GR_Surface_GetHeight(app), 1);
    GR_Surface_Free(app, true);
    EXPECT_FALSE(GR_Surface_Exists(app));
}

TEST_F(SurfaceRecords, UnknownIdsAnswerTheirDefaults) {
    const int32_t id = 12345;
    EXPECT_EQ(GR_Surface_GetWidth(id), -1);
    EXPECT_EQ(GR_Surface_GetTexture(id), -1);
    EXPECT_FALSE(GR_Surface_FreeTextureOnly(id));
    EXPECT_EQ(GR_Surface_ReleaseTexture(id), nullptr);
    EXPECT_FALSE(GR_Surface_Draw(id, 0, 0));
    EXPECT_FALSE(GR_Surface_SetTarget(4, id));
    EXPECT_FALSE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetTarget(0), -1);
}

}  // namespace
