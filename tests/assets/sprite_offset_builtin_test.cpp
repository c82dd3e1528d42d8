// sprite_set_offset takes any origin a script gives, however far outside the
// frame: the sprite keeps it and culls by the distance to its farthest
// corner, with no overflow on the way.
#include <gtest/gtest.h>

#include <cstdint>

#include "assets/asset_tables.h"
#include "assets/builtins_assets.h"
#include "assets/sprite_record.h"
#include "script/script_test_support.h"

namespace sprite_offset_builtin_test {

class SpriteOffsetBuiltin : public ::testing::Test {
protected:
    void SetUp() override {
        Assets_ClearTables();
        Function_Free();
        InitSpriteResourceFunctions();
        CSprite frame;
        frame.m_frameCount = 1;
        frame.m_width = 20;
        frame.m_height = 10;
        m_sprite = Sprite_AddRecord("spr_frame", frame);
    }
    void TearDown() override {
        Function_Free();
        Assets_ClearTables();
    }
    int32_t m_sprite = -1;
};

TEST_F(SpriteOffsetBuiltin, AnyOriginKeepsItsPlaceAndCullRadius) {
    struct Row {
        double x, y;
        int32_t xOrigin, yOrigin, radius;
    };
    const Row rows[] = {
        {10, 5, 10, 5, 12},   // the middle: corner (20, 10) from (10, 5) is sqrt(125) away
        {46341, 46341, 46341, 46341, 65537},
        {-46341, 46341, -46341, 46341, 65551},
        {1e6, -1e6, 1000000, -1000000, 1414221},
        {2147483647.0, 2147483647.0, INT32_MAX, INT32_MAX, INT32_MAX},
        {-2147483648.0, -2147483648.0, INT32_MIN, INT32_MIN, INT32_MAX},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        CallBuiltin("sprite_set_offset", {Val(static_cast<double>(m_sprite)), Val(r.x), Val(r.y)});
        EXPECT_EQ(CallBuiltin("sprite_get_xoffset", {Val(static_cast<double>(m_sprite))}).raw().val, r.xOrigin);
        EXPECT_EQ(CallBuiltin("sprite_get_yoffset", {Val(static_cast<double>(m_sprite))}).raw().val, r.yOrigin);
        EXPECT_EQ(Sprite_Data(m_sprite)->m_cullRadius, r.radius);
    }
}

}  // namespace sprite_offset_builtin_test
