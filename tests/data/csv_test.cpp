// Comma-separated files read into grids.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/text_lines.h"
#include "data/csv_load.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Builds a scratch folder with a save area and a bundle area and points the file layer at them, so
// CSV_Load finds only what a test writes there.
class CsvLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time out of each other's folders.
        // Leftovers under the same name are removed first.
        m_root = fs::temp_directory_path() / ("zivuzo_csv_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "save");
        fs::create_directories(m_root / "bundle");
        File_SetSaveArea((m_root / "save").c_str());
        File_SetBundleArea((m_root / "bundle").c_str());
    }
    void TearDown() override {
        int32_t length = 0;
        DS_GetGridPool(&length);
        // Tests do not free the grids they load, so each slot in the pool is destroyed here.
        for (int32_t i = 0; i < length; ++i) DS_DestroyGridSlot(i);
        // The areas are global settings. They are reset before the folders disappear, so later
        // tests do not look in deleted paths.
        File_SetSaveArea(nullptr);
        File_SetBundleArea(nullptr);
        fs::remove_all(m_root);
    }
    void Write(const char* area, const std::string& name, const std::string& content) {
        // Binary mode keeps "\r" and "\n" as given, which the line break cases need. The temporary
        // stream closes at the end of the statement, so the file is complete before it is loaded.
        std::ofstream(m_root / area / name, std::ios::binary) << content;
    }
    // The grid's cells row by row; a cell that is not a string shows as "<0>".
    static Rows Cells(int32_t id) {
        int32_t length = 0;
        CDS_Grid** pool = DS_GetGridPool(&length);
        EXPECT_TRUE(id >= 0 && id < length && pool[id] != nullptr);
        // Repeats the condition because EXPECT_TRUE does not stop the function, and ASSERT_TRUE
        // cannot be used in one that returns a value.
        if (!(id >= 0 && id < length && pool[id] != nullptr)) return {};
        const CDS_Grid* grid = pool[id];
        Rows rows(static_cast<size_t>(grid->Height()));
        for (int32_t y = 0; y < grid->Height(); ++y) {
            for (int32_t x = 0; x < grid->Width(); ++x) {
                const RValue* cell = grid->Cell(x, y);
                // A cell that no field reached still holds the real 0. Any other kind or number
                // shows as "<other>", so it cannot pass for an untouched cell.
                bool zero = cell->Kind() == VALUE_REAL && cell->val == 0.0;
                rows[static_cast<size_t>(y)].push_back(cell->Kind() == VALUE_STRING ? RValue_GetString(cell)
                                                       : zero                       ? "<0>"
                                                                                    : "<other>");
            }
        }
        return rows;
    }
    fs::path m_root;
};

}  // namespace

TEST_F(CsvLoad, ReadsLinesFieldsAndQuotes) {
    struct Case {
        const char* name;
        std::string text;
        Rows cells;
    };
    // The first line sets the width: with "a,b,c" the fourth field of the next line is dropped,
    // and a shorter line leaves its last cells at 0. An empty first line counts as one field, so
    // of "x,y" only "x" is kept.
    const Case cases[] = {
        {"crlf then lf", "a,b\r\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"cr only", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        {"quoted comma", "\"x,y\",z\n", {{"x,y", "z"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",q\n", {{"say \"hi\"", "q"}}},
        {"empty quoted field", "\"\",x\n", {{"", "x"}}},
        {"numbers stay texts", "1,2.5\n", {{"1", "2.5"}}},
        {"extra field dropped", "a,b,c\n1,2,3,4\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"short line", "a,b\nc\n", {{"a", "b"}, {"c", "<0>"}}},
        {"empty line", "a,b\n\nc,d\n", {{"a", "b"}, {"<0>", "<0>"}, {"c", "d"}}},
        {"empty first line", "\nx,y\n", {{"<0>"}, {"x"}}},
        {"final line without break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"utf-8", "\xC3\xA9,\xE2\x82\xAC\n", {{"\xC3\xA9", "\xE2\x82\xAC"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, while the grids pile up until TearDown.
        Write("save", "t.csv", c.text);
        int32_t id = CSV_Load("t.csv");
        ASSERT_GE(id, 0);
        EXPECT_EQ(Cells(id), c.cells);
    }
}

TEST_F(CsvLoad, FailuresGiveMinusOne) {
    Write("save", "empty.csv", "");
    // One line with no line break is refused, although a last line without a break is fine when
    // another line comes before it.
    Write("save", "one_line.csv", "a,b");
    // This file really exists, next to the two areas, so the "../" and absolute names fail because
    // of where they lead and not because nothing is there.
    std::ofstream(m_root / "outside.csv") << "a,b\n";
    const std::string names[] = {"missing.csv", "empty.csv", "one_line.csv", "../outside.csv",
                                 (m_root / "outside.csv").string(), ""};
    for (const std::string& name : names) EXPECT_EQ(CSV_Load(name.c_str()), -1) << name;
    EXPECT_EQ(CSV_Load(nullptr), -1);
}

TEST_F(CsvLoad, SaveAreaFirstThenGameFolder) {
    Write("bundle", "both.csv", "bundle\n");
    Write("bundle", "only.csv", "only\n");
    Write("save", "both.csv", "save\n");
    // The name exists in both areas and the save area wins; the bundle is used when the save area
    // has no such file.
    EXPECT_EQ(Cells(CSV_Load("both.csv")), (Rows{{"save"}}));
    EXPECT_EQ(Cells(CSV_Load("only.csv")), (Rows{{"only"}}));
}

TEST_F(CsvLoad, FillGridAndLineHelpers) {
    // The id is checked first: the line pointer is null while the count is 1, and the answer is
    // still false.
    EXPECT_FALSE(CSV_FillGrid(nullptr, 1, -1));
    EXPECT_FALSE(CSV_FillGrid(nullptr, 1, 1000000));
    int32_t id = DS_CreateGrid(2, 1);
    // A writable array and not a literal, because the function takes char* lines.
    char line[] = "p,q,r";
    char* lines[] = {line};
    // Zero lines is a success that leaves the grid as it was.
    EXPECT_TRUE(CSV_FillGrid(lines, 0, id));
    EXPECT_EQ(Cells(id), (Rows{{"<0>", "<0>"}}));
    // The grid is 2 wide, so the third field "r" is dropped.
    EXPECT_TRUE(CSV_FillGrid(lines, 1, id));
    EXPECT_EQ(Cells(id), (Rows{{"p", "q"}}));

    Grid_SetCellString(nullptr, 0, 0, "x");
    int32_t length = 0;
    CDS_Grid* grid = DS_GetGridPool(&length)[id];
    // Valid columns are 0 and 1. Writes outside the grid, like the one through a null grid above,
    // are ignored.
    Grid_SetCellString(grid, 2, 0, "outside");
    Grid_SetCellString(grid, 0, -1, "outside");
    Grid_SetCellString(grid, 1, 0, "in");
    EXPECT_EQ(Cells(id), (Rows{{"p", "in"}}));

    struct Fields {
        const char* line;
        int32_t count;
    };
    // The count is the commas outside quotes plus one, so an empty line has 1 field. A quote in
    // the middle of a field, as in x"y,z, does not shield the comma after it.
    const Fields fields[] = {{"a,b,c", 3}, {"\"a,b\",c", 2}, {"", 1}, {"a,\"b,c\"", 2}, {",", 2}, {"x\"y,z", 2}};
    for (const Fields& f : fields) EXPECT_EQ(CSV_CountFields(f.line), f.count) << f.line;

    struct Breaks {
        const char* text;
        int32_t count;
    };
    // "\r\n" is one break, but "\n\r" is two, and "\r\r\n" is a lone "\r" followed by a pair. Text
    // after the last break adds nothing, so "abc" gives 0.
    const Breaks breaks[] = {{"a\r\nb\nc\r", 3}, {"\n\r", 2}, {"\r\r\n", 2}, {"abc", 0}, {"\r\n\r\n", 2}};
    for (const Breaks& b : breaks) EXPECT_EQ(Text_CountLineBreaks(b.text), b.count) << b.text;
}
