// INI texts in memory: sections of key/value pairs, parsed from a file or a
// string, looked up, changed, and turned back into text (written to the save
// area when something changed).
//
// Records are put at the head of their lists, so sections and keys are kept
// newest first and lookups find the newest match. Nothing keeps names unique.
// Every text is a memory-manager block; GetText's result is freed with MemFree.
#pragma once
#include <cstdint>

struct IniKey {
    IniKey* next;
    char* key;
    char* value;
};

struct IniSection {
    IniSection* next;
    IniKey* keys;
    char* name;
};

class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Loads the named file (save area first, then the game folder) and parses
    // it. False when no file was found: the INI is then empty, and a later
    // change writes the file. The load flag makes no difference.
    bool Open(const char* fileName, bool load = true);
    // Parses a copy of the text (the first `length` bytes; the zero-terminated
    // length without one). Always true; the INI has no file name.
    bool OpenFromText(const char* text);
    bool OpenFromText(const char* text, int32_t length);

    IniSection* FindSection(const char* section) const;
    IniKey* FindKey(const char* section, const char* key) const;
    const char* ReadString(const char* section, const char* key, const char* def) const;
    // As atoi (saturated to 32 bits); the default only when the key is missing.
    int32_t ReadInt(const char* section, const char* key, int32_t def) const;
    // As atof narrowed to a float; the default only when the key is missing.
    float ReadFloat(const char* section, const char* key, float def) const;

    // Adds or replaces an entry (a null value stores ""). The section
    // "SYSTEM_COMMAND" stores nothing; its key "INI_FILE_FLUSH" with the value
    // "NOW" writes the file at once. False for a null section or key.
    bool WriteString(const char* section, const char* key, const char* value);
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* section);

    // The text form ("[name]\r\n", then "key=\"value\"\r\n" per key), zero
    // terminated; writes it to the file first when the INI changed.
    char* GetText();
    // Length of the text form without its terminator.
    int32_t TextSize() const;

    // The file's bytes (save area first, then the game folder) with a zero
    // beyond them, or null; the length through *length when not null.
    static char* LoadText(const char* fileName, int32_t* length);
    // Writes the bytes as the whole file of that name in the save area,
    // making its folders; through a temporary file beside it and a rename.
    static bool WriteFile(const char* fileName, const char* bytes, int32_t length);

    const char* FileName() const { return m_fileName; }
    IniSection* Sections() const { return m_sections; }
    bool Dirty() const { return m_dirty != 0; }

private:
    void Clear();
    bool Parse();
    void SkipBlanks();
    IniSection* ReadSection();
    IniKey* ReadKey();

    char* m_fileName = nullptr;
    int32_t m_textSize = 0;
    IniSection* m_sections = nullptr;
    int32_t m_position = 0;
    char* m_text = nullptr;
    int32_t m_line = 0;
    uint8_t m_dirty = 0;
};
