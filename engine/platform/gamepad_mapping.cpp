// The gamepad mapping database: parsing mapping strings and database texts,
// the lookup by GUID, the export text and the start-up loading.
#include "platform/gamepad_mapping.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <vector>

#include "base/console.h"
#include "base/file_names.h"
#include "base/memory_manager.h"

// Keeps a linked list of controller mappings parsed from text, one mapping per line: GUID, name,
// then role:value fields. Database texts are split into lines, and each line goes through
// CreateFromString, which puts the entry at the head of the list and offers its source text to the
// sink. The newest entry thus comes first, and FindFromGUID lets later loads override earlier
// ones. Entries belong to the list until FreeAll.
SGamepadMapping* SGamepadMapping::s_pGPDatabaseEntries = nullptr;

namespace gamepad_mapping_detail {

// Null until GamepadMappings_SetSink sets it; entries made before that are handed over then.
GamepadMappingSink g_Sink = nullptr;

void Hand(const SGamepadMapping& e) {
    if (g_Sink != nullptr && GamepadMappings_ForThisMachine(e)) g_Sink(e.source.c_str());
}

// Indexed by role number, the same number that indexes an entry's bindings. Parsing and export
// both use the table, so its order has to match the role constants.
constexpr const char* kRoleNames[kGamepadRoleCount] = {
    "a",        "b",          "x",         "y",     "leftshoulder", "rightshoulder", "lefttrigger",
    "righttrigger", "guide",  "start",     "leftstick", "rightstick", "dpup",        "dpdown",
    "dpleft",   "dpright",    "leftx",     "lefty", "rightx",       "righty",        "back"};

// This platform answers os_type 1.
constexpr int32_t kRunningPlatform = kGamepadPlatformMac;


// Used only when a mapping has a platform field. Letter case is ignored, and any text other than
// the two known ones counts as Windows.
int32_t PlatformFromText(const std::string& v) {
    if (strcasecmp(v.c_str(), "mac os x") == 0) return kGamepadPlatformMac;
    if (strcasecmp(v.c_str(), "linux") == 0) return kGamepadPlatformLinux;
    return kGamepadPlatformWindows;
}

const char* PlatformName(int32_t platform) {
    if (platform == kGamepadPlatformMac) return "Mac OS X";
    if (platform == kGamepadPlatformLinux) return "linux";
    return "Windows";
}

}  // namespace gamepad_mapping_detail

// Read by the same parser as a file, so each mapping must end in \n and lines starting with # are
// skipped. A value such as h0.4 means hat 0 with mask 4, b12 button 12 and a2 axis 2.
const char* const g_GamepadMappingsBuiltin =
    "# Windows - DINPUT\n"
    "# OS X\n"
    "030000005e0400008e02000000000000,X360 Controller,a:b0,b:b1,back:b9,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,"
    "guide:b10,leftshoulder:b4,leftstick:b6,lefttrigger:a2,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b7,"
    "righttrigger:a5,rightx:a3,righty:a4,start:b8,x:b2,y:b3,platform:Mac OS X,\n"
    "030000004c050000c405000000000000,PS4 Controller,a:b1,b:b2,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
    "dpup:h0.1,guide:b12,leftshoulder:b4,leftstick:b10,lefttrigger:a3,leftx:a0,lefty:a1,rightshoulder:b5,"
    "rightstick:b11,righttrigger:a4,rightx:a2,righty:a5,start:b9,x:b0,y:b3,platform:Mac OS X,\n"
    "030000005e040000e002000001000000,Xbox Wireless Controller,a:b0,b:b1,back:b6,dpdown:h0.4,dpleft:h0.8,"
    "dpright:h0.2,dpup:h0.1,leftshoulder:b4,leftstick:b8,lefttrigger:a2,leftx:a0,lefty:a1,rightshoulder:b5,"
    "rightstick:b9,righttrigger:a5,rightx:a3,righty:a4,start:b7,x:b2,y:b3,platform:Mac OS X,\n"
    "030000005e0400008e02000001000000,Steam Virtual GamePad,a:b0,b:b1,back:b9,dpdown:b12,dpleft:b13,dpright:b14,"
    "dpup:b11,leftshoulder:b4,leftstick:b6,lefttrigger:+a2,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b7,"
    "righttrigger:-a2,rightx:a3,righty:a4,start:b8,x:b2,y:b3,platform:Mac OS X,\n";

// Sets the binding from one value; null, empty or unreadable text leaves it as it was. "b12"
// becomes kind button, index 12, with hatMask -1 as for everything that is not a hat.
void SGamepadEntry::FromString(const char* value) {
    if (value == nullptr || value[0] == 0) return;
    switch (value[0]) {
        case 'a':
            kind = kAxis;
            index = static_cast<int32_t>(std::strtol(value + 1, nullptr, 10));
            hatMask = -1;
            return;
        case 'b':
            kind = kButton;
            index = static_cast<int32_t>(std::strtol(value + 1, nullptr, 10));
            hatMask = -1;
            return;
        case 'h': {
            kind = kHat;
            // One digit is read as the hat number and the mask follows the dot: "h0.8" gives index
            // 0 and mask 8. Without a dot the mask is 0.
            index = value[1] >= '0' && value[1] <= '9' ? value[1] - '0' : 0;
            const char* dot = std::strchr(value + 1, '.');
            hatMask = dot != nullptr ? static_cast<int32_t>(std::strtol(dot + 1, nullptr, 10)) : 0;
            return;
        }
        case '+':
        case '-':
            // The binding stays unset and nothing is logged, but the sink still gets the half
            // axis, since it receives the whole source text.
            if (value[1] == 'a') return;  // a half axis: SDL's to read
            [[fallthrough]];
        default:
            g_pDebugConsole->Output("Unable to parse gamepad mapping value - %s", value);
            return;
    }
}

SGamepadMapping::SGamepadMapping(const char* guid, const char* deviceName) {
    // Own copies made with strdup, so the destructor releases them with free and not delete. Null
    // becomes empty text, so both can be compared and printed without a check.
    GUID = strdup(guid != nullptr ? guid : "");
    name = strdup(deviceName != nullptr ? deviceName : "");
}

SGamepadMapping::~SGamepadMapping() {
    std::free(GUID);
    std::free(name);
}

// Ignores letter case; -1 for an unknown name, which lets CreateFromString pass over fields it has
// no role for.
int32_t SGamepadMapping::RoleFromName(const char* role) {
    for (int32_t i = 0; i < kGamepadRoleCount; ++i)
        if (strcasecmp(gamepad_mapping_detail::kRoleNames[i], role) == 0) return i;
    return -1;
}

// Needs at least two commas, after the GUID and after the name; otherwise it answers null and adds
// nothing. The entry returned belongs to the list, so callers must not delete it. A GUID already
// present is not replaced: both entries stay.
SGamepadMapping* SGamepadMapping::CreateFromString(const char* text) {
    using namespace gamepad_mapping_detail;
    if (text == nullptr) return nullptr;
    const std::string s(text);
    const size_t first = s.find(',');
    if (first == std::string::npos) return nullptr;
    const size_t second = s.find(',', first + 1);
    if (second == std::string::npos) return nullptr;
    auto* entry = new SGamepadMapping(s.substr(0, first).c_str(), s.substr(first + 1, second - first - 1).c_str());
    entry->next = s_pGPDatabaseEntries;
    s_pGPDatabaseEntries = entry;
    // Each turn takes the text up to the next comma or the end. A comma at the very end leaves no
    // further field, so the usual closing comma does no harm.
    size_t at = second + 1;
    while (at < s.size()) {
        size_t end = s.find(',', at);
        if (end == std::string::npos) end = s.size();
        const std::string field = s.substr(at, end - at);
        at = end + 1;
        const size_t colon = field.find(':');
        if (colon == std::string::npos) break;  // the entry keeps what came before
        const std::string key = field.substr(0, colon);
        const std::string value = field.substr(colon + 1);
        if (strcasecmp(key.c_str(), "platform") == 0) {
            entry->platform = PlatformFromText(value);
            continue;
        }
        const int32_t role = RoleFromName(key.c_str());
        // A role given twice keeps the last value that could be read.
        if (role >= 0 && !value.empty()) entry->bindings[role].FromString(value.c_str());
    }
    // Source and platform must both be set before Hand, which tests the platform and passes on the
    // source.
    entry->source = s;
    Hand(*entry);
    return entry;
}

// Null turns the handing over off. Any other sink first gets the entries already loaded, then each
// new one as it is parsed.
void GamepadMappings_SetSink(GamepadMappingSink sink) {
    using namespace gamepad_mapping_detail;
    g_Sink = sink;
    if (sink == nullptr) return;
    std::vector<const SGamepadMapping*> entries;
    for (const SGamepadMapping* e = SGamepadMapping::s_pGPDatabaseEntries; e != nullptr; e = e->next)
        entries.push_back(e);
    // The list runs newest first, so it is walked backwards to give the sink the entries in the
    // order they were loaded, as it would have got them live.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) Hand(**it);
}

// Decides what the sink gets: entries for Linux and those naming no platform. FindFromGUID goes by
// kRunningPlatform instead, so changing one does not change the other.
bool GamepadMappings_ForThisMachine(const SGamepadMapping& e) {
    return e.platform == kGamepadPlatformNone || e.platform == kGamepadPlatformLinux;
}

// Answers how many mappings were added. The bytes need no final zero, as size sets their end, and
// lines that cannot be parsed are logged and skipped without stopping the rest.
int32_t SGamepadMapping::CreateFromFileAsString(const char* bytes, int32_t size) {
    if (bytes == nullptr || size < 1) return 0;
    const std::string text(bytes, static_cast<size_t>(size));
    int32_t added = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of("\r\n", at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Skips a whole run of line ends, so \r\n counts as one break and blank lines vanish.
        at = end == std::string::npos ? text.size() : text.find_first_not_of("\r\n", end);
        if (at == std::string::npos) at = text.size();
        // Only a # in the first column makes a comment line.
        if (line.empty() || line[0] == '#') continue;
        // A zero byte inside the text ends the line, as for any C text.
        if (CreateFromString(line.c_str()) != nullptr) ++added;
        else g_pDebugConsole->Output("Unable to parse mapping string - %s\n", line.c_str());
    }
    return added;
}

int32_t SGamepadMapping::CreateFromFile(const char* fileName) {
    int32_t length = 0;
    char* bytes = File_ReadWhole(fileName, &length);
    if (bytes == nullptr) return 0;
    // The parser copies what it keeps, so the file's bytes can be freed right after. A file that
    // cannot be read adds 0.
    const int32_t added = CreateFromFileAsString(bytes, length);
    MemFree(bytes);
    return added;
}

// Takes 16 bytes and compares them as 32 hex digits, in any letter case. Only entries of the
// running platform match, and of several with the same GUID the one loaded last is found. The
// result stays valid until FreeAll.
SGamepadMapping* SGamepadMapping::FindFromGUID(const uint8_t* guid) {
    if (guid == nullptr) return nullptr;
    char digits[33];
    // Each call writes two digits and a zero that the next call overwrites; the last zero lands in
    // digits[32]. Bytes 0x03, 0x00 give "0300".
    for (int i = 0; i < 16; ++i) std::snprintf(digits + 2 * i, 3, "%02x", guid[i]);
    for (SGamepadMapping* e = s_pGPDatabaseEntries; e != nullptr; e = e->next)
        if (e->platform == gamepad_mapping_detail::kRunningPlatform && strcasecmp(e->GUID, digits) == 0) return e;
    return nullptr;
}

// Builds the text from the parsed bindings, not from the source, so half axes and unknown fields
// are absent. Fields follow the order of kRoleNames and lines run newest first.
std::string SGamepadMapping::Export() {
    using namespace gamepad_mapping_detail;
    std::string out;
    char buf[64];
    for (const SGamepadMapping* e = s_pGPDatabaseEntries; e != nullptr; e = e->next) {
        out += e->GUID;
        out += ',';
        out += e->name;
        out += ",platform:";
        out += PlatformName(e->platform);
        out += ',';
        for (int32_t r = 0; r < kGamepadRoleCount; ++r) {
            const SGamepadEntry& b = e->bindings[r];
            if (b.kind == SGamepadEntry::kNone) continue;
            if (b.kind == SGamepadEntry::kAxis) std::snprintf(buf, sizeof buf, "a%d", b.index);
            else if (b.kind == SGamepadEntry::kButton) std::snprintf(buf, sizeof buf, "b%d", b.index);
            else std::snprintf(buf, sizeof buf, "h%d.%d", b.index, b.hatMask);
            out += kRoleNames[r];
            out += ':';
            out += buf;
            out += ',';
        }
        out += '\n';
    }
    return out;
}

void SGamepadMapping::FreeAll() {
    while (s_pGPDatabaseEntries != nullptr) {
        SGamepadMapping* e = s_pGPDatabaseEntries;
        // The head moves on before the delete, since the next pointer is inside the entry.
        // Pointers handed out earlier are invalid afterwards.
        s_pGPDatabaseEntries = e->next;
        delete e;
    }
}

// The order sets the priority: the file overrides the built-in text, and the environment variable,
// taken as one mapping, overrides both. Nothing is cleared first, so a second run would add the
// entries again.
void GamepadMappings_LoadAll() {
    SGamepadMapping::CreateFromFileAsString(g_GamepadMappingsBuiltin,
                                            static_cast<int32_t>(std::strlen(g_GamepadMappingsBuiltin)));
    SGamepadMapping::CreateFromFile("gamecontrollerdb.txt");
    if (const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG")) SGamepadMapping::CreateFromString(env);
}
