// Legacy music through the engine's own mixer: sound_play of an MP3 file
// (encoded here with LAME from a 1 kHz tone) and of a MIDI file (written
// here byte by byte, rendered with FluidSynth and the system's General MIDI
// sound font) is mixed with the other sounds; the samples of each pass are
// checked, and sound_isplaying answers what is heard.
#include <lame/lame.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/legacy_music.h"
#include "audio/legacy_sound.h"
#include "audio_fixture.h"
#include "base/file_names.h"
#include "base/shared_library.h"
#include "gamedata/command_line.h"
#include "support/program_needs.h"

namespace {

namespace fs = std::filesystem;

// A mono MP3 of `seconds` of a sine at `hz`, amplitude 0.5, 44100 Hz.
std::vector<uint8_t> EncodeTone(double hz, double seconds) {
    const int rate = 44100;
    std::vector<short> pcm(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(16384.0 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 5);
    EXPECT_EQ(lame_init_params(lame), 0);
    std::vector<uint8_t> mp3(pcm.size() * 2 + 7200);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                               static_cast<int>(mp3.size()));
    EXPECT_GE(n, 0);
    const int tail = lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    lame_close(lame);
    mp3.resize(static_cast<size_t>(n + (tail > 0 ? tail : 0)));
    return mp3;
}

void PutBE(std::vector<uint8_t>& v, uint32_t x, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A Standard MIDI File of one track: piano, middle C held for half a second
// (96 ticks a quarter note at the default 120 beats a minute).
std::vector<uint8_t> MiddleC() {
    const std::vector<uint8_t> events = {
        0x00, 0xC0, 0x00,        // program: acoustic grand piano
        0x00, 0x90, 60, 110,     // note on, middle C
        0x60, 0x80, 60, 0,       // 96 ticks later: note off
        0x00, 0xFF, 0x2F, 0x00,  // end of track
    };
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd'};
    PutBE(f, 6, 4);
    PutBE(f, 0, 2);   // format 0
    PutBE(f, 1, 2);   // one track
    PutBE(f, 96, 2);  // ticks per quarter note
    f.insert(f.end(), {'M', 'T', 'r', 'k'});
    PutBE(f, static_cast<uint32_t>(events.size()), 4);
    f.insert(f.end(), events.begin(), events.end());
    return f;
}

class LegacyMusic : public ManualMix {
protected:
    void SetUp() override {
        ManualMix::SetUp();
        m_audio = g_RunnerSettings.audioEnabled;
        g_RunnerSettings.audioEnabled = true;
        m_dir = fs::temp_directory_path() / ("zivuzo_music_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_bundle = File_GetBundleArea();
        File_SetBundleArea((m_dir.string() + "/").c_str());
        Music_Forget();
    }
    void TearDown() override {
        Sound_StopAll();
        Music_Free();
        g_LegacySound.currentMusic.clear();
        File_SetBundleArea(m_bundle.c_str());
        g_RunnerSettings.audioEnabled = m_audio;
        fs::remove_all(m_dir);
        ManualMix::TearDown();
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(m_dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    }
    // The left channel of `frames` frames of output.
    std::vector<float> Left(int32_t frames) {
        const std::vector<float> out = RenderFloat(frames);
        std::vector<float> left;
        for (int32_t i = 0; i < frames; ++i) left.push_back(out[2 * static_cast<size_t>(i)]);
        return left;
    }
    static double Rms(const std::vector<float>& s) {
        double sum = 0;
        for (float x : s) sum += static_cast<double>(x) * x;
        return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
    }
    static int Crossings(const std::vector<float>& s) {
        int n = 0;
        for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
        return n;
    }
    fs::path m_dir;
    std::string m_bundle;
    bool m_audio = false;
};

TEST_F(LegacyMusic, AnMp3PlaysThroughTheMixerAndStops) {
    Write("theme.mp3", EncodeTone(1000.0, 1.0));
    Sound_Play("theme.mp3", -1, true);
    EXPECT_EQ(g_LegacySound.currentMusicName, "theme.mp3");
    EXPECT_TRUE(Sound_IsPlaying("theme.mp3", -1));
    Left(4800);   // past the encoder's delay
    const std::vector<float> tone = Left(4800);   // 0.1 s at 48 kHz
    // A sine of amplitude 0.5, centred on two speakers: rms 0.5 / sqrt 2 * 0.707.
    EXPECT_NEAR(Rms(tone), 0.25, 0.05);
    // 1 kHz: 100 periods, 200 zero crossings in the pass.
    EXPECT_NEAR(Crossings(tone), 200, 6);
    Sound_Stop("theme.mp3", -1);
    EXPECT_FALSE(Sound_IsPlaying("theme.mp3", -1));
    Left(64);
    EXPECT_LT(Rms(Left(4800)), 1e-4);
}

TEST_F(LegacyMusic, AMidiFileIsRenderedAndEndsOnItsOwn) {
    ASSERT_FALSE(Music_FindSoundFont().empty()) << "no General MIDI sound font (timgm6mb-soundfont)";
    Write("tune.mid", MiddleC());
    Sound_Play("tune.mid", -1, false);
    EXPECT_TRUE(Sound_IsPlaying("tune.mid", -1));
    const std::vector<float> note = Left(9600);   // the first 0.2 s
    EXPECT_GT(Rms(note), 0.005);
    // Middle C (262 Hz) and its overtones: far fewer crossings than a 1 kHz tone.
    EXPECT_LT(Crossings(note), 2 * 1000 * 9600 / 48000);
    // The note, its release and a short tail, then the piece ends by itself
    // (not looped): silence.
    int passes = 0;
    while (Sound_IsPlaying("tune.mid", -1) && passes < 200) {
        Left(4800);
        ++passes;
    }
    EXPECT_FALSE(Sound_IsPlaying("tune.mid", -1));
    EXPECT_GE(passes, 5);
    EXPECT_LT(Rms(Left(4800)), 1e-4);
}

// FluidSynth and the libraries it needs are not loaded when the program
// starts; rendering the first MIDI file opens it.
TEST_F(LegacyMusic, FluidSynthIsOpenedByTheFirstMidiFileNotAtStart) {
    EXPECT_FALSE(test_support::ProgramNeeds("libfluidsynth."));
    ASSERT_FALSE(Music_FindSoundFont().empty()) << "no General MIDI sound font (timgm6mb-soundfont)";
    Write("first.mid", MiddleC());
    MusicPcm pcm;
    std::string error;
    ASSERT_TRUE(Music_RenderMIDI((m_dir / "first.mid").string(), Music_FindSoundFont(), &pcm, &error)) << error;
    EXPECT_FALSE(pcm.samples.empty());
    EXPECT_TRUE(LazyLibrary::IsLoaded("libfluidsynth.so.3"));
}

TEST_F(LegacyMusic, AMidiNamePlaysTheMp3OfTheSameNameWhenThereIsOne) {
    Write("song.mid", MiddleC());
    Write("song.mp3", EncodeTone(1000.0, 1.0));
    Sound_Play("song.mid", -1, true);
    Left(4800);
    EXPECT_NEAR(Crossings(Left(4800)), 200, 6);
}

TEST_F(LegacyMusic, AFileThatCannotBeOpenedPlaysNothing) {
    Write("broken.mp3", std::vector<uint8_t>(64, 0x55));
    Sound_Play("broken.mp3", -1, false);
    EXPECT_FALSE(Sound_IsPlaying("broken.mp3", -1));
    Sound_Play("missing.mp3", -1, false);
    EXPECT_FALSE(Sound_IsPlaying("missing.mp3", -1));
    EXPECT_LT(Rms(Left(4800)), 1e-4);
}

}  // namespace
