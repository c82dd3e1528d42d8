// Input recording and playback: one fixed-size frame per step, played back
// in place of the platform input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "base/console.h"
#include "gamedata/command_line.h"
#include "platform/input_recording.h"
#include "platform/input_state.h"
#include "platform/input_step.h"
#include "platform/view_input.h"

namespace {

// Runs the input through a real file: Start restarts it with the wanted options, Feed supplies a
// step's platform input, IO_Update latches and records or plays one frame, and Seen turns the
// step's state into text. A recorded and a played run can then be compared step by step as
// strings. The options live in the global g_RunnerSettings and are read by IO_Init, so they must
// be set between IO_Shutdown and IO_Init. Other tests skip the file and work on the bytes of a
// single frame.
class InputRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing a recording.
        m_path = ::testing::TempDir() + "input_recording_test_" + std::to_string(::getpid()) + ".rec";
        std::remove(m_path.c_str());
        View_ResetInput();
    }
    void TearDown() override {
        // The options go off before IO_Init below, or it would start recording or playback again
        // for the next test.
        g_RunnerSettings.recordInput = g_RunnerSettings.playbackInput = false;
        g_RunnerSettings.inputFile.clear();
        IO_Shutdown();
        IO_Init();
        std::remove(m_path.c_str());
    }
    // Starts the input as the runner does with -record / -playback.
    void Start(bool record, bool playback) {
        // Ends the previous run under its own options before they are replaced, so a recording is
        // finished before it is played back.
        IO_Shutdown();
        g_RunnerSettings.recordInput = record;
        g_RunnerSettings.playbackInput = playback;
        g_RunnerSettings.inputFile = m_path;
        IO_Init();
        View_ResetInput();
    }
    long FileSize() const {
        FILE* f = std::fopen(m_path.c_str(), "rb");
        // -1 tells a file that cannot be opened from an empty one, which gives 0.
        if (f == nullptr) return -1;
        std::fseek(f, 0, SEEK_END);
        const long n = std::ftell(f);
        std::fclose(f);
        return n;
    }
    // What a step shows of the input: keys and buttons held or edged, the
    // text and the pointer.
    static std::string Seen() {
        // Each item is a prefix and a number: key 65 both pressed and held reads "p65 d65 ". The
        // text stands in quotes, so an empty one still shows.
        std::string s;
        for (int32_t k = 0; k < kIOKeys; ++k) {
            if (IO_KeyPressed(k)) s += "p" + std::to_string(k) + " ";
            if (IO_KeyDown(k)) s += "d" + std::to_string(k) + " ";
            if (IO_KeyReleased(k)) s += "r" + std::to_string(k) + " ";
        }
        for (int32_t b = 1; b <= 3; ++b) {
            if (IO_ButtonPressed(b, 0)) s += "mp" + std::to_string(b) + " ";
            if (IO_ButtonDown(b, 0)) s += "md" + std::to_string(b) + " ";
        }
        if (IO_WheelUp(0)) s += "wu ";
        s += std::string("'") + IO_GetKeyboardString() + "' ";
        s += std::to_string(g_IOState.liveMouseX) + "," + std::to_string(g_IOState.liveMouseY);
        return s;
    }
    // Feeds step n's platform input.
    static void Feed(int n) {
        // Between them the steps cover a key press and release, typed text, a button press and
        // release, pointer movement and the wheel. Step 4 feeds nothing, so a step without new
        // input is recorded too.
        switch (n) {
            case 0: View_KeyDown(65); View_AppendToIOString('a'); break;
            case 1: View_MouseButton(1, true, false); View_UpdateMousePos(10, 20, 100, 100, 100, 100); break;
            case 2: View_KeyUp(65); View_ScrollWheel(1); break;
            case 3: View_MouseButton(1, false, false); View_KeyDown(90); break;
            default: break;
        }
    }
    std::string m_path;
};

TEST_F(InputRecordingTest, RecordedRunPlaysBackStepByStep) {
    constexpr int kSteps = 5;
    Start(true, false);
    ASSERT_TRUE(IO_IsRecording());
    std::vector<std::string> live;
    for (int n = 0; n < kSteps; ++n) {
        Feed(n);
        IO_Update();
        live.push_back(Seen());
    }
    // Checked while recording is still on: each step has added exactly one frame, the one without
    // input included.
    EXPECT_EQ(FileSize(), static_cast<long>(kInputFrameSize) * kSteps);

    Start(false, true);
    ASSERT_TRUE(IO_IsPlayingBack());
    std::vector<std::string> played;
    for (int n = 0; n < kSteps; ++n) {
        // Keys 70 to 74 were never recorded, so any of them reaching a step would make its text
        // differ from the live run.
        View_KeyDown(70 + n);  // live input is ignored during playback
        IO_Update();
        played.push_back(Seen());
    }
    EXPECT_EQ(played, live);
    // The file has ended: the last frame's held key stays, its edges go.
    IO_Update();
    IO_Update();
    // Key 90 went down in step 3 and no step released it, so the last frame holds it.
    EXPECT_TRUE(IO_KeyDown(90));
    EXPECT_FALSE(IO_KeyPressed(90));
}

TEST_F(InputRecordingTest, BothOptionsPlayBackAndRecordNothing) {
    Start(true, false);
    View_KeyDown(66);
    // Two frames are recorded: key 66 goes down in the first and is only held in the second.
    IO_Update();
    IO_Update();
    Start(true, true);
    EXPECT_TRUE(IO_IsPlayingBack());
    EXPECT_FALSE(IO_IsRecording());
    IO_Update();
    // The press edge comes from the recorded first frame; no key was sent after the restart.
    EXPECT_TRUE(IO_KeyPressed(66));
    IO_Update();
    // Recording along with playback would have changed the size from the two frames written above.
    EXPECT_EQ(FileSize(), 2L * kInputFrameSize) << "nothing was appended";
}

TEST_F(InputRecordingTest, MissingPlaybackFileLeavesTheStepsWithoutInput) {
    // SetUp removed the file and nothing recorded one, so there is no frame to play.
    Start(false, true);
    EXPECT_TRUE(IO_IsPlayingBack());
    View_KeyDown(67);
    IO_Update();
    EXPECT_FALSE(IO_KeyDown(67));
}

TEST_F(InputRecordingTest, FrameLayoutAndShortFrames) {
    IO_Init();
    // The values sit at the ends of their fields or need more than one byte, so a shifted offset
    // or a wrong byte order shows.
    g_IOState.lastChar = 0x1234;
    g_IOState.keyDown[255] = 1;
    g_IOState.wheelDown[9] = 1;
    g_IOState.liveMouseY = -2;
    uint8_t frame[kInputFrameSize];
    IO_EncodeInputFrame(frame);
    const struct {
        int offset;
        uint8_t byte;
    } cases[] = {{0, 0x34}, {1, 0x12}, {2060 + 255, 1}, {3008 + 9, 1}, {3018, 0}, {3030, 0xFE}, {3033, 0xFF}};
    for (const auto& c : cases) EXPECT_EQ(frame[c.offset], c.byte) << c.offset;
    // Clears the values set above, so what is found after decoding came from the frame.
    IO_Init();
    // A frame cut inside the key-down field fills what it has.
    EXPECT_EQ(IO_DecodeInputFrame(frame, 2060 + 100), 4);
    // The last character lies before the cut and is read; the byte of key 255 lies beyond the 2160
    // bytes given, so that key stays up.
    EXPECT_EQ(IO_GetLastChar(), 0x1234);
    EXPECT_FALSE(IO_KeyDown(255));
    // A text without its terminator ends after 1024 characters.
    for (int i = 0; i < 1025; ++i) {
        // Fills all 1025 two-byte units of the text, the terminator's place included, with 0x263A.
        // That character takes three bytes in UTF-8, so the 1024 kept give 3072 bytes.
        frame[2 + 2 * i] = 0x3A;
        frame[3 + 2 * i] = 0x26;
    }
    IO_DecodeInputFrame(frame, kInputFrameSize);
    EXPECT_EQ(std::string(IO_GetKeyboardString()).size(), 1024u * 3);
}

// Keeps what the release console was given.
struct CapturingConsole : tagIConsole {
    std::string text;
    // The format is argument 2 because the object itself counts as argument 1.
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char line[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        // Appends, so a message sent in several calls can still be found as one text; a single
        // call is cut at 1023 characters.
        text += line;
    }
};

TEST_F(InputRecordingTest, APlaybackFileThatCannotBeOpenedIsReported) {
    CapturingConsole console;
    tagIConsole* saved = g_pReleaseConsole;
    g_pReleaseConsole = &console;
    // The folder does not exist, so opening the file fails whatever the file's name.
    m_path = ::testing::TempDir() + "no_such_folder_" + std::to_string(::getpid()) + "/missing.rec";
    Start(false, true);
    // The console is a local object, so the global pointer is put back before the test ends and
    // TearDown uses the input again.
    g_pReleaseConsole = saved;
    EXPECT_NE(console.text.find("Could not open the input playback file " + m_path), std::string::npos) << console.text;
    // Playback still holds the input, as with a file that has ended.
    EXPECT_TRUE(IO_IsPlayingBack());
}

}  // namespace
