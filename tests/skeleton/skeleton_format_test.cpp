// The texts behind skeleton sprites: the scramble of game data, the atlas
// text, and the JSON reader refusing unknown references and oversized counts
// with a message that names them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/skeleton/skeleton_data.h"
#include "assets/skeleton/skeleton_scramble.h"
#include "skeleton/skeleton_fixture.h"

namespace {

using namespace skeleton_test;

// Round-trips texts of 0, 1, 2 and 5 bytes and the whole one-bone JSON, which covers odd and even
// lengths and a zero-length call, where data() may be null.
TEST(SkeletonScramble, EachTextStartsFromTheSeed) {
    for (const std::string& text : {std::string(), std::string("{"), std::string("ab"), std::string("odd!!"),
                                   std::string(kOneBoneJson)}) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        Skeleton_Scramble(bytes.data(), bytes.size());
        // An empty text has no byte that could change, so the must-differ check would fail for it.
        if (!text.empty()) {
            EXPECT_NE(std::string(bytes.begin(), bytes.end()), text);
        }
        Skeleton_Unscramble(bytes.data(), bytes.size());
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    }
    // Byte i of a text depends only on i: the first byte of two texts
    // scrambles alike.
    uint8_t a[2] = {'x', 'y'}, b[1] = {'x'};
    // The arrays share their first byte but not their length, 2 against 1, so equal results for
    // byte 0 show that the length does not enter into it.
    Skeleton_Scramble(a, 2);
    Skeleton_Scramble(b, 1);
    EXPECT_EQ(a[0], b[0]);
}

TEST(SkeletonAtlas, PagesRegionsAndTextureCoordinates) {
    skel::Atlas atlas;
    std::string error;
    // kOneBoneAtlas ends in a newline, so the leading newline here makes an empty line, which ends
    // the first page and lets second.png start another. The added page leaves out format, filter
    // and repeat, and its region rotate and index, so the parser must accept texts without them.
    const std::string text = std::string(kOneBoneAtlas) +
                             "\nsecond.png\nsize: 8,8\nhalf\n  xy: 4, 0\n  size: 4, 8\n  orig: 6, 8\n  offset: 1, 0\n";
    ASSERT_TRUE(skel::Atlas_Parse(text.data(), text.size(), atlas, error)) << error;
    ASSERT_EQ(atlas.pages.size(), 2u);
    ASSERT_EQ(atlas.regions.size(), 2u);
    const skel::AtlasRegion* half = atlas.FindRegion("half");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->page->name, "second.png");
    // Coordinates are fractions of the region's own page: u is 4 / 8, u2 is (4 + 4) / 8 and v2 is
    // (0 + 8) / 8.
    EXPECT_FLOAT_EQ(half->u, 0.5f);
    EXPECT_FLOAT_EQ(half->u2, 1.0f);
    EXPECT_FLOAT_EQ(half->v2, 1.0f);
    EXPECT_EQ(half->originalWidth, 6);
    EXPECT_FLOAT_EQ(half->offsetX, 1.0f);
    // A forced page size (game data) replaces the text's.
    ASSERT_TRUE(skel::Atlas_Parse(text.data(), text.size(), atlas, error, 16, 16));
    // Now 4 / 16. The region is looked up again because half came from the earlier parse into the
    // same atlas.
    EXPECT_FLOAT_EQ(atlas.FindRegion("half")->u, 0.25f);
}

TEST(SkeletonAtlas, MalformedTextsAreRefused) {
    // In order: a size with no page name before it, a size that is not a number, a rotate value of
    // 45, and an xy with one number instead of two.
    const char* bad[] = {"size: 4,4\n", "page.png\nsize: x\n", "page.png\nr\n  rotate: 45\n",
                         "page.png\nr\n  xy: 1\n"};
    for (const char* text : bad) {
        skel::Atlas atlas;
        std::string error;
        EXPECT_FALSE(skel::Atlas_Parse(text, std::strlen(text), atlas, error)) << text;
        EXPECT_NE(error.find("atlas line"), std::string::npos) << error;
    }
}

TEST(SkeletonJson, ReadsBonesSlotsSkinsEventsAndAnimations) {
    skel::Atlas atlas;
    std::string error;
    ASSERT_TRUE(skel::Atlas_Parse(kOneBoneAtlas, std::strlen(kOneBoneAtlas), atlas, error));
    skel::SkeletonData data;
    ASSERT_TRUE(skel::SkeletonJson_Read(kOneBoneJson, std::strlen(kOneBoneJson), atlas, data, error)) << error;
    EXPECT_EQ(data.bones.size(), 1u);
    EXPECT_EQ(data.slots.size(), 2u);
    ASSERT_NE(data.defaultSkin, nullptr);
    // Skin entries are found by slot index and attachment name; 1 is "hit", the second slot in the
    // JSON.
    const skel::Attachment* box = data.defaultSkin->Find(1, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind, skel::ATTACHMENT_BOUNDING_BOX);
    ASSERT_EQ(data.animations.size(), 1u);
    // The last translate key, at 1 s, sets the duration; the event at 0.5 s comes earlier.
    EXPECT_FLOAT_EQ(data.animations[0]->duration, 1.0f);
    EXPECT_EQ(data.events[0].stringValue, "left");
}

TEST(SkeletonJson, UnknownReferencesAndBadCountsAreRefusedByName) {
    skel::Atlas atlas;
    std::string error;
    ASSERT_TRUE(skel::Atlas_Parse(kOneBoneAtlas, std::strlen(kOneBoneAtlas), atlas, error));
    struct Case {
        std::string json;
        const char* message;
    };
    std::string manyBones = R"({"bones": [{"name": "root"})";
    // The root is already in the text, so adding kMaxBones children makes one bone more than the
    // limit.
    for (int i = 0; i < skel::kMaxBones; ++i) manyBones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "root"})";
    manyBones += "]}";
    const Case cases[] = {
        {R"({"bones": [{"name": "root"}, {"name": "b", "parent": "nope"}]})", "unknown parent bone \"nope\""},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "arm"}]})", "unknown bone \"arm\""},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "x"}]})",
         "unknown attachment \"x\""},
        {R"({"bones": [{"name": "root"}], "skins": {"default": {"t": {}}}})", "unknown slot \"t\""},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
            "skins": {"default": {"s": {"r": {"path": "missing"}}}}})", "unknown region \"missing\""},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"events": [{"time": 0, "name": "boom"}]}}})",
         "unknown event \"boom\""},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"leg": {}}}}})", "unknown bone \"leg\""},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
            "animations": {"a": {"drawOrder": [{"time": 0, "offsets": [{"slot": "s", "offset": 5}]}]}}})",
         "offset out of range"},
        {manyBones, "bone count out of range"},
        {R"({"bones": [)", "skeleton JSON"},
        {std::string(40, '[') + std::string(40, ']'), "skeleton JSON"},
    };
    for (const Case& c : cases) {
        skel::SkeletonData data;
        EXPECT_FALSE(skel::SkeletonJson_Read(c.json.data(), c.json.size(), atlas, data, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refused read must leave no bones behind, even where the bone list itself was good and
        // the error came later, in the slots, skins or animations.
        EXPECT_TRUE(data.bones.empty());
    }
}

}  // namespace
