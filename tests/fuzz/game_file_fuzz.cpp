// Fuzz target: arbitrary bytes through both passes over a game data file,
// with the code chunks (CODE, VARI, FUNC) linked as the runner links them and
// the shader chunk (SHDR) read without a GL context, and the embedded images
// (EMBI).
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/console.h"
#include "script/vm/builtin_families.h"
#include "gamedata/code_linking.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "gamedata/language.h"
#include "gamedata/options_chunk.h"
#include "graphics/embedded_images.h"
#include "graphics/shader_table.h"
#include "script/vm/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (Console_SetHeadless(true), g_Error.headless = true, CodeLinking_RegisterChunkReaders(),
                         Shader_RegisterChunkReader(), EmbeddedImages_RegisterChunkReader(), true);
    (void)ready;
    if (size > 0x7FFFFFFF) return 0;
    // The readers rewrite the image in place (texture-page remap): work on a copy.
    std::vector<uint8_t> image(data, data + size);
    GameData_Forget();
    GeneralInfo_Reset();
    Language_Free();
    Option_SetDefaults();
    Runner_ResetBuiltinRegistration();
    Error_ResetForRelaunch();
    CodeLinking_Reset();
    uint8_t* p = image.empty() ? nullptr : image.data();
    if (Code_Load(p, static_cast<int32_t>(size))) GameData_ProcessChunks(p, static_cast<int32_t>(size));
    Language_Free();
    EmbeddedImages_Clear();
    GameData_Forget();
    return 0;
}
