// Feeds arbitrary bytes to the INI parser, then looks up, changes and writes
// back what was read: never a crash, never a read past the text.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/memory_manager.h"
#include "data/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    IniFile ini;
    ini.OpenFromText(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    for (IniSection* s = ini.Sections(); s != nullptr; s = s->next)
        for (IniKey* k = s->keys; k != nullptr; k = k->next) ini.ReadInt(s->name, k->key, 0);
    ini.ReadFloat("a", "b", 0.f);
    ini.WriteString("a", "b", "c");
    char* text = ini.GetText();
    IniFile again;
    again.OpenFromText(text);
    MemFree(text);
    if (ini.Sections() != nullptr) ini.DeleteSection(ini.Sections()->name);
    return 0;
}
