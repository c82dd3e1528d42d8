// The INI parser, lookups, changes and text form.
#include "data/ini_file.h"


#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/memory_manager.h"

namespace ini_file_detail {

bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
bool IsComment(char c) { return c == ';' || c == '#'; }

// A new zero-terminated copy of `length` bytes (a zero byte inside ends the text).
char* CopyBytes(const char* from, int32_t length) {
    char* t = static_cast<char*>(MemAlloc(static_cast<uint64_t>(length) + 1));
    if (length > 0) std::memcpy(t, from, static_cast<size_t>(length));
    t[length] = '\0';
    return t;
}

char* CopyText(const char* from) {
    if (from == nullptr) from = "";
    return CopyBytes(from, static_cast<int32_t>(std::strlen(from)));
}

IniKey* NewKey(char* key, char* value) {
    IniKey* k = static_cast<IniKey*>(MemAllocClear(sizeof(IniKey)));
    k->key = key;
    k->value = value;
    return k;
}

IniSection* NewSection(char* name) {
    IniSection* s = static_cast<IniSection*>(MemAllocClear(sizeof(IniSection)));
    s->name = name;
    return s;
}

void FreeKey(IniKey* k) {
    MemFree(k->key);
    MemFree(k->value);
    MemFree(k);
}

void FreeSection(IniSection* s) {
    for (IniKey* k = s->keys; k != nullptr;) {
        IniKey* next = k->next;
        FreeKey(k);
        k = next;
    }
    MemFree(s->name);
    MemFree(s);
}

uint64_t TextFormSize(const IniSection* sections) {
    uint64_t n = 0;
    for (const IniSection* s = sections; s != nullptr; s = s->next) {
        n += std::strlen(s->name) + 4;
        for (const IniKey* k = s->keys; k != nullptr; k = k->next) n += std::strlen(k->key) + std::strlen(k->value) + 5;
    }
    return n;
}

void Append(char*& out, const char* text) {
    size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    out += n;
}

}  // namespace ini_file_detail

using namespace ini_file_detail;

IniFile::IniFile() = default;

IniFile::~IniFile() { Clear(); }

void IniFile::Clear() {
    for (IniSection* s = m_sections; s != nullptr;) {
        IniSection* next = s->next;
        FreeSection(s);
        s = next;
    }
    m_sections = nullptr;
    MemFree(m_fileName);
    m_fileName = nullptr;
    MemFree(m_text);
    m_text = nullptr;
    m_textSize = 0;
    m_position = 0;
    m_line = 0;
    m_dirty = 0;
}

bool IniFile::Open(const char* fileName, bool /*load*/) {
    Clear();
    if (fileName != nullptr) m_fileName = CopyText(fileName);
    return Parse();
}

bool IniFile::OpenFromText(const char* text) {
    return OpenFromText(text, text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0);
}

bool IniFile::OpenFromText(const char* text, int32_t length) {
    Clear();
    if (text == nullptr || length < 0) length = 0;
    m_text = CopyBytes(text, length);
    m_textSize = length;
    return Parse();
}

char* IniFile::LoadText(const char* fileName, int32_t* length) {
    int32_t n = 0;
    char* t = fileName != nullptr ? LoadSave_ReadSaveOrBundle(fileName, &n) : nullptr;
    if (length != nullptr) *length = t != nullptr ? n : 0;
    return t;
}

bool IniFile::WriteFile(const char* fileName, const char* bytes, int32_t length) {
    if (fileName == nullptr || length < 0 || (bytes == nullptr && length > 0)) return false;
    return LoadSave_WriteFile(fileName, bytes, static_cast<size_t>(length));
}

bool IniFile::Parse() {
    if (m_text == nullptr) {
        m_text = LoadText(m_fileName, &m_textSize);
        if (m_text == nullptr) {
            m_textSize = 0;
            return false;
        }
    }
    m_position = 0;
    m_line = 0;
    const unsigned char* u = reinterpret_cast<const unsigned char*>(m_text);
    if (m_textSize >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) m_position = 3;
    IniSection* current = ReadSection();
    if (current != nullptr) {
        current->next = m_sections;
        m_sections = current;
        while (m_position < m_textSize) {
            IniKey* k = ReadKey();
            if (k != nullptr) {
                k->next = current->keys;
                current->keys = k;
            } else if (m_position < m_textSize && m_text[m_position] == '[') {
                IniSection* s = ReadSection();
                if (s == nullptr) break;
                s->next = m_sections;
                m_sections = s;
                current = s;
            }
        }
    }
    MemFree(m_text);
    m_text = nullptr;
    m_textSize = 0;
    m_position = 0;
    return true;
}

void IniFile::SkipBlanks() {
    while (m_position < m_textSize && (IsBlank(m_text[m_position]) || IsComment(m_text[m_position]))) {
        char c = m_text[m_position];
        if (IsComment(c)) {
            while (m_position < m_textSize && m_text[m_position] != '\n' && m_text[m_position] != '\r') ++m_position;
            ++m_line;
        } else if (c == '\n') {
            ++m_line;
        }
        if (m_position < m_textSize) ++m_position;
    }
}

IniSection* IniFile::ReadSection() {
    SkipBlanks();
    while (m_position < m_textSize && m_text[m_position] != '[') ++m_position;
    if (m_position >= m_textSize) return nullptr;
    int32_t start = m_position + 1;
    int32_t end = start;
    while (end < m_textSize && m_text[end] != ']') ++end;
    if (end >= m_textSize) {
        m_position = m_textSize;
        return nullptr;
    }
    m_position = end + 1;
    return NewSection(CopyBytes(m_text + start, end - start));
}

IniKey* IniFile::ReadKey() {
    SkipBlanks();
    if (m_position >= m_textSize || m_text[m_position] == '[') return nullptr;
    int32_t start = m_position;
    int32_t equals = start;
    while (equals < m_textSize && m_text[equals] != '=') ++equals;
    if (equals >= m_textSize) {
        m_position = m_textSize;
        return nullptr;
    }
    int32_t keyEnd = equals;
    while (keyEnd > start && (IsBlank(m_text[keyEnd - 1]) || IsComment(m_text[keyEnd - 1]))) --keyEnd;
    m_position = equals + 1;
    int32_t lineBefore = m_line;
    SkipBlanks();
    if (m_line != lineBefore) return nullptr;
    if (m_position >= m_textSize) return NewKey(CopyBytes(m_text + start, keyEnd - start), CopyText(""));
    char first = m_text[m_position];
    int32_t valueStart, valueEnd;
    if (first == '\'' || first == '"') {
        valueStart = m_position + 1;
        valueEnd = valueStart;
        while (valueEnd < m_textSize && m_text[valueEnd] != first && m_text[valueEnd] != '\n' &&
               m_text[valueEnd] != '\r')
            ++valueEnd;
        m_position = valueEnd;
        if (valueEnd < m_textSize && m_text[valueEnd] == first) {
            while (m_position < m_textSize && m_text[m_position] != '\n' && m_text[m_position] != '\r') ++m_position;
        }
    } else {
        valueStart = m_position;
        valueEnd = valueStart;
        while (valueEnd < m_textSize && m_text[valueEnd] != '\n' && m_text[valueEnd] != '\r' &&
               !IsComment(m_text[valueEnd]))
            ++valueEnd;
        m_position = valueEnd;
        while (valueEnd > valueStart && (m_text[valueEnd - 1] == ' ' || m_text[valueEnd - 1] == '\t')) --valueEnd;
    }
    return NewKey(CopyBytes(m_text + start, keyEnd - start), CopyBytes(m_text + valueStart, valueEnd - valueStart));
}

IniSection* IniFile::FindSection(const char* section) const {
    if (section == nullptr) return nullptr;
    for (IniSection* s = m_sections; s != nullptr; s = s->next)
        if (std::strcmp(s->name, section) == 0) return s;
    return nullptr;
}

IniKey* IniFile::FindKey(const char* section, const char* key) const {
    IniSection* s = FindSection(section);
    if (s == nullptr || key == nullptr) return nullptr;
    for (IniKey* k = s->keys; k != nullptr; k = k->next)
        if (std::strcmp(k->key, key) == 0) return k;
    return nullptr;
}

const char* IniFile::ReadString(const char* section, const char* key, const char* def) const {
    IniKey* k = FindKey(section, key);
    return k != nullptr ? k->value : def;
}

int32_t IniFile::ReadInt(const char* section, const char* key, int32_t def) const {
    IniKey* k = FindKey(section, key);
    if (k == nullptr) return def;
    long long v = std::strtoll(k->value, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

float IniFile::ReadFloat(const char* section, const char* key, float def) const {
    IniKey* k = FindKey(section, key);
    if (k == nullptr) return def;
    double v = std::strtod(k->value, nullptr);
    if (std::isnan(v)) return static_cast<float>(v);
    if (v > FLT_MAX) return HUGE_VALF;
    if (v < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(v);
}

bool IniFile::WriteString(const char* section, const char* key, const char* value) {
    m_dirty = 1;
    if (section != nullptr && std::strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (key != nullptr && value != nullptr && std::strcmp(key, "INI_FILE_FLUSH") == 0 &&
            std::strcmp(value, "NOW") == 0)
            MemFree(GetText());
        return true;
    }
    if (section == nullptr || key == nullptr) return false;
    IniSection* s = FindSection(section);
    if (s != nullptr) {
        for (IniKey* k = s->keys; k != nullptr; k = k->next) {
            if (std::strcmp(k->key, key) == 0) {
                MemFree(k->value);
                k->value = CopyText(value);
                return true;
            }
        }
    } else {
        s = NewSection(CopyText(section));
        s->next = m_sections;
        m_sections = s;
    }
    IniKey* k = NewKey(CopyText(key), CopyText(value));
    k->next = s->keys;
    s->keys = k;
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key) {
    IniSection* s = FindSection(section);
    if (s == nullptr || key == nullptr) return false;
    for (IniKey** at = &s->keys; *at != nullptr; at = &(*at)->next) {
        if (std::strcmp((*at)->key, key) == 0) {
            IniKey* k = *at;
            *at = k->next;
            FreeKey(k);
            m_dirty = 1;
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(const char* section) {
    if (section == nullptr) return false;
    for (IniSection** at = &m_sections; *at != nullptr; at = &(*at)->next) {
        if (std::strcmp((*at)->name, section) == 0) {
            IniSection* s = *at;
            *at = s->next;
            FreeSection(s);
            m_dirty = 1;
            return true;
        }
    }
    return false;
}

int32_t IniFile::TextSize() const {
    uint64_t n = TextFormSize(m_sections);
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

char* IniFile::GetText() {
    uint64_t size = TextFormSize(m_sections);
    char* text = static_cast<char*>(MemAlloc(size + 1));
    char* out = text;
    for (const IniSection* s = m_sections; s != nullptr; s = s->next) {
        *out++ = '[';
        Append(out, s->name);
        Append(out, "]\r\n");
        for (const IniKey* k = s->keys; k != nullptr; k = k->next) {
            Append(out, k->key);
            Append(out, "=\"");
            Append(out, k->value);
            Append(out, "\"\r\n");
        }
    }
    *out = '\0';
    if (m_dirty != 0) {
        if (m_fileName != nullptr && size <= INT32_MAX) WriteFile(m_fileName, text, static_cast<int32_t>(size));
        m_dirty = 0;
    }
    return text;
}
