// Fuzz target: arbitrary bytes as a game data file through the chunk loop
// with the FONT reader registered, then what text layout asks of the fonts
// it loaded (names, glyph lookups, widths and wrapped heights).
#include <cstdint>
#include <string>
#include <vector>

#include "assets/font_table.h"
#include "base/console.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "gamedata/options_chunk.h"
#include "graphics/font.h"
#include "graphics/text_layout.h"
#include "script/vm/builtin_families.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (Console_SetHeadless(true), Font_RegisterChunkReader(), true);
    (void)ready;
    if (size > 0x7FFFFFFF) return 0;
    std::vector<uint8_t> image(data, data + size);
    GameData_Forget();
    GeneralInfo_Reset();
    Option_SetDefaults();
    Runner_ResetBuiltinRegistration();
    uint8_t* p = image.empty() ? nullptr : image.data();
    if (Code_Load(p, static_cast<int32_t>(size)) && GameData_ProcessChunks(p, static_cast<int32_t>(size))) {
        for (int32_t i = 0; i < Font_Count(); ++i) {
            CFontLW* f = Font_Data(i);
            if (f == nullptr) continue;
            Font_Find(Font_GetName(i));
            for (uint32_t c : {0u, 32u, 65u, 0x25AFu, 0xFFFFu}) f->FindGlyph(c);
            std::string text = "Hello, wrapped world#second line";
            (void)Text_Height(f, text.data(), -1, 40);
            std::string again = "Hello";
            (void)Text_Width(f, again.data(), -1, -1);
        }
    }
    Font_Init();
    GameData_Forget();
    return 0;
}
