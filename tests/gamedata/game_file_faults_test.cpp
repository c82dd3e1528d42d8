// Damaged game data files end the load with a clear reason, never a crash.
#include <gtest/gtest.h>

#include <random>

#include "gamepack/chunk_writers.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;

// Builds in memory the small complete image that the tests in this group start from: header,
// options, one language, two page entries, one sheet, a one-item global list, an empty chunk and
// the strings. The first test shows that it loads as written, so a failure in the later ones comes
// from the damage they add to their own copy.
std::vector<uint8_t> FullFile() {
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.versionNumbers[0] = 2;
    g.gameName = "faults";
    g.roomOrder = {0, 1};
    gamepack::WriteGeneral(w, g);
    gamepack::OptionsSource o;
    o.options.constants = {{"A", "1"}, {"B", "2"}};
    gamepack::WriteOptions(w, o);
    gamepack::LanguageSource l;
    l.keys = {"k"};
    l.languages = {{"English", "", {"text"}}};
    gamepack::WriteLanguages(w, l);
    std::vector<gamepack::TexturePageEntry> pages(2);
    gamepack::WriteTexturePages(w, pages);
    gamepack::WriteTextureSheets(w, {{0, 0, {1, 2, 3, 4}}}, true);
    gamepack::WriteGlobalInit(w, {0});
    w.AddEmptyChunk("SPRT");
    w.AddStringsChunk();
    return w.Finish();
}

TEST(GameFileFaults, TheSampleFileLoads) {
    std::vector<uint8_t> image = FullFile();
    LoadResult r = LoadImage(image);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.error.empty());
}

TEST(GameFileFaults, ContainerFaultsNameTheirReason) {
    std::vector<uint8_t> good = FullFile();
    std::vector<uint8_t> wrongSize = good, unknownTag = good, overrun = good, notForm = good, tiny(8, 0);
    // The field at offset 4 counts the bytes after the first 8, so writing the full length makes
    // it 8 too large.
    Poke32(wrongSize, 4, static_cast<uint32_t>(good.size()));
    // FindChunk gives the offset of a chunk's body. The tag stands 8 bytes before that and the
    // chunk's length 4 bytes before, which is what the next poke relies on.
    std::memcpy(unknownTag.data() + FindChunk(unknownTag, "SPRT") - 8, "ABCD", 4);
    Poke32(overrun, FindChunk(overrun, "OPTN") - 4, 0x7FFFFFF0);
    std::memcpy(notForm.data(), "RIFF", 4);
    // The zero size field agrees with an 8-byte file (8 - 8 = 0) and the tag is right, so the
    // short length is the only thing left to refuse.
    std::memcpy(tiny.data(), "FORM", 4);
    const struct {
        const char* name;
        std::vector<uint8_t>* image;
        const char* reason;
    } cases[] = {
        {"wrong size field", &wrongSize, "size field"},
        {"unknown tag", &unknownTag, "unknown chunk ABCD"},
        {"chunk past the end", &overrun, "OPTN"},
        {"not a FORM file", &notForm, "FORM"},
        {"8-byte file", &tiny, "too small"},
    };
    for (const auto& c : cases) {
        LoadResult r = LoadImage(*c.image);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
    }
    // An image with no bytes at all must fail too; no particular reason is asked of it.
    std::vector<uint8_t> none;
    EXPECT_FALSE(LoadImage(none).ok);
}

TEST(GameFileFaults, EveryTruncationFails) {
    std::vector<uint8_t> good = FullFile();
    // Stops one byte short of the full length, because the whole file does load.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        LoadResult r = LoadImage(cut);
        EXPECT_FALSE(r.ok) << n;
        EXPECT_FALSE(r.error.empty()) << n;
        // The size field is mended to match: the chunks themselves are now cut.
        if (n >= 8) {
            // A cut that falls between two chunks can now be a valid shorter file, so a load is
            // allowed to succeed here. Only a failure has to give a reason.
            Poke32(cut, 4, static_cast<uint32_t>(n - 8));
            r = LoadImage(cut);
            if (!r.ok) {
                EXPECT_FALSE(r.error.empty()) << n;
            }
        }
    }
}

TEST(GameFileFaults, RandomCorruptionNeverCrashes) {
    const std::vector<uint8_t> good = FullFile();
    // The fixed seed, with plain remainders in place of a library distribution, gives the same
    // damage on each run, so a reported round can be repeated.
    std::mt19937 rng(12345);
    int failed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bad = good;
        // From 1 to 8 bytes are written. Two may land on the same place, or write the value
        // already there, so a round may change less than that and still load.
        int flips = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < flips; ++i) {
            size_t at = rng() % bad.size();
            // About a quarter of the writes are 0xFF, which turns lengths, counts and offsets into
            // very large values.
            bad[at] = (rng() % 4 == 0) ? 0xFF : static_cast<uint8_t>(rng());
        }
        LoadResult r = LoadImage(bad);
        if (!r.ok) {
            ++failed;
            EXPECT_FALSE(r.error.empty()) << round;
        }
    }
    // If no round failed, the check for a reason above would never have run.
    EXPECT_GT(failed, 0);
}

}  // namespace
