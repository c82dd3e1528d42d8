// The open INI of the ini_* built-ins.
#include "data/ini_current.h"

#include <cstdio>
#include <cstdlib>

#include "base/memory_manager.h"
#include "data/ini_file.h"
#include "script/vm/runtime_error.h"

namespace ini_current_detail {

IniFile* g_ini = nullptr;

std::string CloseCurrent() {
    if (g_ini == nullptr) return {};
    char* text = g_ini->GetText();
    std::string out = text ? text : "";
    MemFree(text);
    delete g_ini;
    g_ini = nullptr;
    return out;
}

IniFile* ForReading() {
    if (g_ini == nullptr) Error_ShowRuntime("Trying to read from undefined INI file", false);
    return g_ini;
}

IniFile* ForChanging() {
    if (g_ini == nullptr) Error_ShowRuntime("Trying to change undefined INI file", false);
    return g_ini;
}

}  // namespace ini_current_detail

IniFile* Ini_Current() { return ini_current_detail::g_ini; }

void Ini_Open(const char* name) {
    if (name == nullptr) return;
    ini_current_detail::CloseCurrent();
    auto* ini = new IniFile();
    ini->Open(name, true);
    ini_current_detail::g_ini = ini;
}

void Ini_OpenFromString(const char* text) {
    ini_current_detail::CloseCurrent();
    auto* ini = new IniFile();
    ini->OpenFromText(text ? text : "");
    ini_current_detail::g_ini = ini;
}

std::string Ini_Close() { return ini_current_detail::CloseCurrent(); }

bool Ini_ReadString(const char* section, const char* key, std::string* value, bool* found) {
    IniFile* ini = ini_current_detail::ForReading();
    if (ini == nullptr) return false;
    IniKey* k = ini->FindKey(section, key);
    *found = k != nullptr;
    if (k != nullptr && value != nullptr) *value = k->value ? k->value : "";
    return true;
}

double Ini_ReadReal(const char* section, const char* key, double def) {
    IniFile* ini = ini_current_detail::ForReading();
    if (ini == nullptr) return def;
    IniKey* k = ini->FindKey(section, key);
    return k != nullptr && k->value != nullptr ? std::atof(k->value) : def;
}

bool Ini_WriteString(const char* section, const char* key, const char* value) {
    IniFile* ini = ini_current_detail::ForReading();
    return ini != nullptr && ini->WriteString(section, key, value);
}

bool Ini_WriteReal(const char* section, const char* key, double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return Ini_WriteString(section, key, text);
}

int Ini_KeyExists(const char* section, const char* key) {
    IniFile* ini = ini_current_detail::ForReading();
    if (ini == nullptr) return -1;
    return ini->FindKey(section, key) != nullptr ? 1 : 0;
}

int Ini_SectionExists(const char* section) {
    IniFile* ini = ini_current_detail::ForReading();
    if (ini == nullptr) return -1;
    return ini->FindSection(section) != nullptr ? 1 : 0;
}

bool Ini_KeyDelete(const char* section, const char* key) {
    IniFile* ini = ini_current_detail::ForChanging();
    return ini != nullptr && ini->DeleteKey(section, key);
}

bool Ini_SectionDelete(const char* section) {
    IniFile* ini = ini_current_detail::ForChanging();
    return ini != nullptr && ini->DeleteSection(section);
}
