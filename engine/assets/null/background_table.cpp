// Least stand-in for the background table: records added by tests.
#include "assets/background_table.h"

#include <string>
#include <utility>
#include <vector>

namespace background_table_null_detail {

// Keeps the background records in one vector, built on first use, that the functions here reach
// through this accessor. A record's index is its position in the vector. Adding only appends, so
// earlier indices hold until the table is cleared, after which numbering starts at 0 again.
std::vector<std::pair<std::string, CBackground>>& Backgrounds() {
    static std::vector<std::pair<std::string, CBackground>> backgrounds;
    return backgrounds;
}

}  // namespace background_table_null_detail

bool Background_Exists(int32_t index) { return Background_Data(index) != nullptr; }

CBackground* Background_Data(int32_t index) {
    auto& backgrounds = background_table_null_detail::Backgrounds();
    if (index < 0 || index >= static_cast<int32_t>(backgrounds.size())) return nullptr;
    // Points into the vector's own storage, so the pointer holds only until an add makes the
    // vector grow or the table is cleared.
    return &backgrounds[index].second;
}

int32_t Background_Find(const char* name) {
    if (name == nullptr) return -1;
    const auto& backgrounds = background_table_null_detail::Backgrounds();
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        // With duplicate names the lowest index wins.
        if (backgrounds[i].first == name) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Background_AddRecord(const char* name, int32_t width, int32_t height) {
    auto& backgrounds = background_table_null_detail::Backgrounds();
    CBackground background;
    background.m_width = width;
    background.m_height = height;
    backgrounds.emplace_back(name != nullptr ? name : "", background);
    return static_cast<int32_t>(backgrounds.size()) - 1;
}

void Background_ClearTable() { background_table_null_detail::Backgrounds().clear(); }
