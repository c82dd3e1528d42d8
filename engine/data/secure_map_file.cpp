// Machine tag, stored form and the typed secure map operations.
#include "data/secure_map_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/base64.h"
#include "base/console.h"
#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "base/sha1.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_pools.h"
#include "data/json_codec.h"

namespace secure_map_file_detail {

// The fixed parts of the tag rule; saving and loading must agree on them.
constexpr size_t kIndexSource = 17;
constexpr uint8_t kOddMask = 0x5B;
constexpr uint8_t kEvenMask = 0xC3;

bool g_testIdSet = false;
std::string g_testId;
std::string g_systemRoot;  // prefix of the system files read (tests)

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::string();
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

std::string Hex40(const uint32_t* words) {
    char text[41];
    for (int i = 0; i < 5; ++i) std::snprintf(text + i * 8, 9, "%08x", words[i]);
    return std::string(text, 40);
}

void Digest(const std::string& text, uint32_t* out) {
    SHA1Context c;
    SHA1_Reset(&c);
    // The terminating zero byte is part of the digested text.
    SHA1_Input(&c, text.c_str(), static_cast<uint32_t>(text.size() + 1));
    SHA1_Result(&c);
    std::memcpy(out, c.hash, sizeof c.hash);
}

std::string Sha1Hex(const std::string& text) {
    SHA1Context c;
    SHA1_Reset(&c);
    SHA1_Input(&c, text.data(), static_cast<uint32_t>(text.size()));
    SHA1_Result(&c);
    return Hex40(c.hash);
}

// The hardware address of the first network interface (by name) that has
// one, as "%02X:%02X:%02X:%02X:%02X:%02X"; "" when there is none.
std::string HardwareAddress() {
    std::error_code error;
    const std::filesystem::path folder = g_systemRoot + "/sys/class/net";
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name == "lo") continue;
        std::string text = ReadFirstLine((folder / name / "address").c_str());
        unsigned b[6];
        char tail;
        if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &tail) != 6)
            continue;
        if ((b[0] | b[1] | b[2] | b[3] | b[4] | b[5]) == 0) continue;
        char out[18];
        std::snprintf(out, sizeof out, "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
        return out;
    }
    return std::string();
}

}  // namespace secure_map_file_detail

std::string DsSecure_DeviceId() {
    namespace d = secure_map_file_detail;
    if (d::g_testIdSet) return d::g_testId;
    std::string machine = d::ReadFirstLine((d::g_systemRoot + "/etc/machine-id").c_str());
    if (machine.empty()) machine = d::ReadFirstLine((d::g_systemRoot + "/var/lib/dbus/machine-id").c_str());
    if (!machine.empty()) return d::Sha1Hex(machine);
    // No machine id: the device id, the digest of a network interface's
    // hardware address.
    const std::string address = d::HardwareAddress();
    return address.empty() ? std::string() : d::Sha1Hex(address);
}

void DsSecure_SetSystemRootForTesting(const char* root) {
    secure_map_file_detail::g_systemRoot = root != nullptr ? root : "";
}

void DsSecure_SetDeviceIdForTesting(const char* id) {
    namespace d = secure_map_file_detail;
    d::g_testIdSet = id != nullptr;
    d::g_testId = id != nullptr ? id : "";
}

std::string DsSecure_TagFor(const std::string& id) {
    namespace d = secure_map_file_detail;
    if (id.empty()) return std::string();
    const size_t n = id.size();
    const size_t index = static_cast<unsigned char>(id[d::kIndexSource % n]) % n;
    const uint8_t mask = (index & 1) != 0 ? d::kOddMask : d::kEvenMask;
    char inserted[8];
    std::snprintf(inserted, sizeof inserted, "%03d", static_cast<unsigned char>(id[index]) ^ mask);
    const std::string s = id.substr(0, index) + inserted + id.substr(index);
    uint32_t a[5];
    uint32_t b[5];
    d::Digest(s, a);
    d::Digest(inserted, b);
    std::string tag;
    char word[9];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(word, sizeof word, "%08x", a[i]);
        tag += word;
        std::snprintf(word, sizeof word, "%08x", b[i]);
        tag += word;
    }
    return tag;
}

std::string DsSecure_MachineTag() { return DsSecure_TagFor(DsSecure_DeviceId()); }

bool DsSecure_CheckTag(const char* data, int32_t length) {
    const std::string tag = DsSecure_MachineTag();
    if (tag.size() != DS_SECURE_TAG_LENGTH || data == nullptr) return false;
    char stored[DS_SECURE_TAG_LENGTH] = {};
    std::memcpy(stored, data, static_cast<size_t>(length < DS_SECURE_TAG_LENGTH ? (length > 0 ? length : 0)
                                                                                  : DS_SECURE_TAG_LENGTH));
    return std::memcmp(stored, tag.data(), DS_SECURE_TAG_LENGTH) == 0;
}

std::string DsSecure_Encode(int32_t mapId) {
    const std::string tag = DsSecure_MachineTag();
    if (tag.empty()) return std::string();
    char* json = nullptr;
    {
        DsMutexGuard lock;
        Json_MapToText(mapId, &json);
    }
    const char* text = json != nullptr ? json : "{ }";
    const int32_t count = static_cast<int32_t>(std::strlen(text)) + 1;
    std::vector<char> encoded(static_cast<size_t>(4 * ((count + 2) / 3) + 1));
    Base64_Encode(text, count, encoded.data());
    MemFree(json);
    return tag + encoded.data();
}

int32_t DsSecure_Decode(const char* data, int32_t length) {
    if (data == nullptr || length < DS_SECURE_TAG_LENGTH || !DsSecure_CheckTag(data, length)) return -1;
    const std::string text(data + DS_SECURE_TAG_LENGTH, static_cast<size_t>(length - DS_SECURE_TAG_LENGTH));
    const int32_t capacity = ((length - 79) * 3) / 4 + 4;
    std::vector<char> decoded(static_cast<size_t>(capacity), 0);
    Base64_Decode(text.c_str(), capacity, decoded.data(), true);
    if (decoded[0] == '\0') return -1;
    DsMutexGuard lock;
    return Json_TextToMap(decoded.data(), -1);
}

int32_t DsSecure_Save(int32_t mapId, const char* name) {
    const std::string stored = DsSecure_Encode(mapId);
    if (stored.empty()) {
        g_pDebugConsole->Output("ds_map_secure_save: this machine has no id to tag the file with; %s not saved\n",
                                name != nullptr ? name : "");
        return -1;
    }
    if (name == nullptr || !LoadSave_WriteFile(name, stored.data(), stored.size())) {
        g_pDebugConsole->Output("ds_map_secure_save: could not write %s\n", name != nullptr ? name : "");
        return -1;
    }
    return 0;
}

int32_t DsSecure_Load(const char* name) {
    if (name == nullptr) return -1;
    int32_t size = 0;
    char* bytes = LoadSave_ReadFile(name, &size);
    if (bytes == nullptr) return -1;
    const int32_t id = DsSecure_Decode(bytes, size);
    MemFree(bytes);
    return id;
}

int32_t DsSecure_SaveBuffer(int32_t mapId, int32_t bufferId) {
    const std::string stored = DsSecure_Encode(mapId);
    if (stored.empty()) {
        g_pDebugConsole->Output("ds_map_secure_save_buffer: this machine has no id to tag the data with; nothing written\n");
        return -1;
    }
    RValue text = RValue_MakeUndefined();
    RValue_SetString(&text, stored.c_str());
    const int32_t result = Buffer_WriteValue(bufferId, BUFFER_TEXT, &text);
    RValue_Release(&text);
    return result;
}

int32_t DsSecure_LoadBuffer(int32_t bufferId) {
    IBuffer* buffer = Buffer_Get(bufferId);
    if (buffer == nullptr) return -1;
    // Room for the tag even when a wrapping buffer is shorter than it.
    const int32_t room = buffer->m_size > DS_SECURE_TAG_LENGTH ? buffer->m_size : DS_SECURE_TAG_LENGTH;
    std::vector<char> bytes(static_cast<size_t>(room) + 1, 0);
    int32_t got = buffer->ReadBlock(bytes.data(), 1, DS_SECURE_TAG_LENGTH);
    if (got < DS_SECURE_TAG_LENGTH) return -1;
    const int32_t rest = buffer->m_size - DS_SECURE_TAG_LENGTH;
    if (rest > 0) got += buffer->ReadBlock(bytes.data() + DS_SECURE_TAG_LENGTH, 1, rest);
    return DsSecure_Decode(bytes.data(), got);
}
