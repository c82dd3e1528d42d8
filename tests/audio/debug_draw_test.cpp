// The audio debug overlay, drawn into a recorder.
#include <string>
#include <vector>

#include "audio/al_debug_draw.h"
#include "audio_fixture.h"

namespace {
struct Drawn {
    float x, y;
    std::string text;  // empty for a rectangle
    uint32_t colour;
};
std::vector<Drawn> s_drawn;

int32_t Width(const char* text) { return static_cast<int32_t>(std::string(text).size()) * 8; }
void Text(float x, float y, const char* text, uint32_t, uint32_t colour2) { s_drawn.push_back({x, y, text, colour2}); }
void Rect(float x, float y, float, float, uint32_t colour) { s_drawn.push_back({x, y, "", colour}); }

TEST_F(ManualMix, DebugOverlayListsSourcesAndQueues) {
    const int16_t data[4] = {};
    uint32_t buffers[2] = {NewBuffer(AL_FORMAT_MONO16, data, 8, 48000), NewBuffer(AL_FORMAT_MONO16, data, 8, 48000)};
    alBufferLabel(buffers[0], "step");
    const uint32_t source = NewSource();
    alSourceQueueBuffers(source, 2, buffers);
    alSourcePlay(source);
    NewSource();  // initial: not listed
    s_drawn.clear();
    Audio_DebugDraw({&Width, &Text, &Rect});

    ASSERT_GE(s_drawn.size(), 2u);
    EXPECT_EQ(s_drawn[0].text, "Audio Debug!");
    EXPECT_EQ(s_drawn[1].text, "Active Sources");
    // id, buffer, processed, queued, gain, label, position, then two bars.
    const std::vector<std::string> texts = {"1", "1", "0", "2", "65536", "step      ", "00000000"};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(s_drawn[2 + i].text, texts[i]) << i;
        EXPECT_EQ(s_drawn[2 + i].y, 128.0f);
        EXPECT_EQ(s_drawn[2 + i].colour, 0xFFFFFFFFu);
    }
    EXPECT_EQ(s_drawn[2 + 1].x, 10.0f + 24.0f);  // after the width of "MMM"
    const float bars = 10 + 4 * 24 + 40 + 3 * 64;
    EXPECT_EQ(s_drawn[9].x, bars);     // first queued buffer
    EXPECT_EQ(s_drawn[10].text, "1");  // its id
    EXPECT_EQ(s_drawn[11].colour, 0xFFFF0000u);  // the play position mark
    EXPECT_EQ(s_drawn[12].x, bars + 105);
    EXPECT_EQ(s_drawn.size(), 14u);
}
}  // namespace
