// Fuzz target: arbitrary bytes as a model's text form. Whatever is read must
// write out again in a form that reads back to the same commands.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Model3D model;
    Model3D_ParseText(model, data, size);
    std::string text;
    for (const std::string& line : Model3D_TextLines(model, false)) text += line;
    Model3D again;
    if (!Model3D_ParseText(again, reinterpret_cast<const uint8_t*>(text.data()), text.size())) std::abort();
    if (again.primitives.size() != model.primitives.size()) std::abort();
    for (size_t i = 0; i < model.primitives.size(); ++i)
        if (again.primitives[i].kind != model.primitives[i].kind) std::abort();
    return 0;
}
