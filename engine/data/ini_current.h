// The one INI file the ini_* built-ins work on, and the direct forms that
// compiled game code calls (Ini_Open, Ini_Close, Ini_ReadReal, Ini_WriteReal).
// Opening another INI or closing it writes a changed INI to its file first.
#pragma once
#include <string>

class IniFile;

// The open INI, or null.
IniFile* Ini_Current();
// Closes the open INI (writing it when changed), then opens the named file
// (save area first, then the game folder). A null name changes nothing.
void Ini_Open(const char* name);
// As Ini_Open with an INI parsed from the text (null counts as ""); never written.
void Ini_OpenFromString(const char* text);
// Closes the open INI (writing it when changed) and returns its text form;
// "" when none is open.
std::string Ini_Close();

// With no INI open the readers and writers report "Trying to read from
// undefined INI file" (the deleters "Trying to change undefined INI file").
// False: no INI open. Otherwise *found says whether the key was there.
bool Ini_ReadString(const char* section, const char* key, std::string* value, bool* found);
// The stored value as atof, or the default when the key (or the INI) is missing.
double Ini_ReadReal(const char* section, const char* key, double def);
bool Ini_WriteString(const char* section, const char* key, const char* value);
// Stores the value as "%f" text.
bool Ini_WriteReal(const char* section, const char* key, double value);
// 1 or 0; -1 when no INI is open.
int Ini_KeyExists(const char* section, const char* key);
int Ini_SectionExists(const char* section);
bool Ini_KeyDelete(const char* section, const char* key);
bool Ini_SectionDelete(const char* section);
