// Language tables: round trip, selection rules, current language.
#include <gtest/gtest.h>

#include "base/memory_manager.h"
#include "gamepack/chunk_writers.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;

// Wraps a language source in the smallest file these tests need: a header, then the language
// chunk. Each test loads the result and looks at g_Languages, which Language_Select,
// Language_Lookup and Language_GetCurrent also work on.
std::vector<uint8_t> LanguageFile(const gamepack::LanguageSource& s) {
    gamepack::GameFileWriter w;
    GeneralInfo g;
    g.version = 14;
    g.gameName = "lang";
    gamepack::WriteGeneral(w, g);
    gamepack::WriteLanguages(w, s);
    return w.Finish();
}

// The order of the languages matters to the selection test: English is at 0 (GB), 1 (no region)
// and 3 (US), with Spanish at 2 between them. The nullopt stands for a text that has no
// translation.
gamepack::LanguageSource Sample() {
    gamepack::LanguageSource s;
    s.keys = {"hello", "bye"};
    s.languages = {{"English", "GB", {"Hello", "Goodbye"}},
                   {"English", "", {"Hi", std::nullopt}},
                   {"Spanish", "ES", {"Hola", "Adios"}},
                   {"English", "US", {"Howdy", "Bye"}}};
    return s;
}

TEST(LanguageTables, RoundTripAndLookup) {
    std::vector<uint8_t> image = LanguageFile(Sample());
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    const LanguageTables& t = g_Languages;
    ASSERT_EQ(t.languageCount, 4);
    ASSERT_EQ(t.entryCount, 2);
    EXPECT_STREQ(t.keys[1], "bye");
    EXPECT_STREQ(t.languages[2].name, "Spanish");
    EXPECT_STREQ(t.languages[2].region, "ES");
    EXPECT_STREQ(t.languages[2].entries[0], "Hola");
    // A missing translation comes back as null, which keeps it apart from an empty text.
    EXPECT_EQ(t.languages[1].entries[1], nullptr);
    EXPECT_EQ(t.current, 0);
    // The lookup goes through the current language. That is 0 after a load, hence "Goodbye" and
    // not the "Bye" of language 3.
    EXPECT_STREQ(Language_Lookup("bye"), "Goodbye");
    EXPECT_EQ(Language_Lookup("missing"), nullptr);
}

TEST(LanguageTables, SelectionRules) {
    std::vector<uint8_t> image = LanguageFile(Sample());
    ASSERT_TRUE(LoadImage(image).ok);
    const struct {
        const char* name;
        const char* region;
        int32_t expected;
    } cases[] = {
        {"English", "US", 3},    // exact match wins at once
        {"English", "GB", 0},
        {"English", "AU", 1},    // a later same-name language with an empty region replaces the first
        {"Spanish", "MX", 2},
        {"French", "FR", 0},     // unknown name: language 0
    };
    for (const auto& c : cases) {
        // Reset to a value that no case expects, so a selection that did nothing could not pass on
        // the previous case's result.
        g_Languages.current = -1;
        // For Spanish with region MX there is neither an exact match nor a Spanish entry with an
        // empty region, so the first one with that name, 2, stands.
        Language_Select(c.name, c.region);
        EXPECT_EQ(g_Languages.current, c.expected) << c.name << " " << c.region;
    }
    g_Languages.current = 2;
    // A null name leaves the current language as it was.
    Language_Select(nullptr, "GB");
    EXPECT_EQ(g_Languages.current, 2);

    char *name = nullptr, *region = nullptr;
    Language_GetCurrent(&name, &region);
    EXPECT_STREQ(name, "Spanish");
    EXPECT_STREQ(region, "ES");
    // Both texts belong to the caller and have to be released with MemFree.
    MemFree(name);
    MemFree(region);
}

TEST(LanguageTables, EmptyAndBadTables) {
    gamepack::LanguageSource noEntries;
    // One language but no keys: the load succeeds and leaves no tables at all, so languageCount is
    // 0, not 1, and no language is current.
    noEntries.languages = {{"English", "", {}}};
    std::vector<uint8_t> image = LanguageFile(noEntries);
    ASSERT_TRUE(LoadImage(image).ok);
    EXPECT_EQ(g_Languages.languageCount, 0);
    EXPECT_EQ(g_Languages.entryCount, 0);
    EXPECT_EQ(g_Languages.current, -1);
    // Both pointers start as non-null values that must not be followed. Finding null afterwards
    // proves that the call writes its outputs even when there is no current language.
    char *name = reinterpret_cast<char*>(1), *region = reinterpret_cast<char*>(1);
    Language_GetCurrent(&name, &region);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(region, nullptr);

    std::vector<uint8_t> good = LanguageFile(Sample());
    size_t body = FindChunk(good, "LANG");
    std::vector<uint8_t> hugeCounts = good, badText = good;
    // The two counts are at body offsets 4 and 8. Each is the largest signed 32-bit value, and
    // their product does not fit in 32 bits.
    Poke32(hugeCounts, body + 4, 0x7FFFFFFF);
    Poke32(hugeCounts, body + 8, 0x7FFFFFFF);
    Poke32(badText, body + 12, 0xFFFFFFF0);
    for (auto* bad : {&hugeCounts, &badText}) {
        LoadResult r = LoadImage(*bad);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("language chunk"), std::string::npos) << r.error;
        // A refused chunk leaves no half-read tables behind.
        EXPECT_EQ(g_Languages.languageCount, 0);
    }
}

}  // namespace
