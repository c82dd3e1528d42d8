// ZIP extraction over libzip.
#include "data/zip_unzip.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"

namespace zip_unzip_detail {

// Streams one entry into a temporary file beside its target and renames it
// over the target only when exactly the entry's recorded size arrived, so a
// short or failed read leaves any earlier file whole and writes nothing.
bool WriteEntry(zip_t* archive, zip_uint64_t index, const std::string& path) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return false;
    zip_file_t* in = zip_fopen_index(archive, index, 0);
    if (in == nullptr) return false;
    std::string temp;
    FILE* out = File_BeginAtomic(path.c_str(), &temp);
    bool ok = out != nullptr;
    zip_uint64_t total = 0;
    char block[65536];
    while (ok) {
        zip_int64_t n = zip_fread(in, block, sizeof block);
        if (n < 0) ok = false;
        if (n <= 0) break;
        total += static_cast<zip_uint64_t>(n);
        ok = total <= stat.size && std::fwrite(block, 1, static_cast<size_t>(n), out) == static_cast<size_t>(n);
    }
    zip_fclose(in);
    if (ok && total != stat.size) {
        g_pDebugConsole->Output("UNZIP: read underflow detected\n");
        ok = false;
    }
    return out != nullptr && File_FinishAtomic(out, temp, path.c_str(), ok);
}

// Recorded Unix permissions become 0755 when any execute bit is set, else
// 0644: no set-id or sticky bits, nothing writable by others.
void ApplyMode(zip_t* archive, zip_uint64_t index, const std::string& path) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return;
    if (system != ZIP_OPSYS_UNIX) return;
    const mode_t recorded = static_cast<mode_t>((attributes >> 16) & 0777);
    if (recorded == 0) return;
    ::chmod(path.c_str(), (recorded & 0111) != 0 ? 0755 : 0644);
}

}  // namespace zip_unzip_detail

bool Zip_EntryNameIsSafe(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    std::string s = name;
    for (char& c : s)
        if (c == '\\') c = '/';
    if (s[0] == '/' || (s.size() >= 2 && s[1] == ':')) return false;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find('/', start);
        if (end == std::string::npos) end = s.size();
        if (s.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

int32_t Zip_ExtractTo(const char* archivePath, const char* targetPath) {
    using namespace zip_unzip_detail;
    int error = 0;
    // The archive and the files it writes as they are once queued saves have landed.
    FileWriter_WaitAll();
    zip_t* archive = archivePath && *archivePath ? zip_open(archivePath, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr) {
        g_pDebugConsole->Output("Unable to open %s for decompression\n", archivePath ? archivePath : "");
        return 0;
    }
    std::string target = targetPath ? targetPath : "";
    if (!target.empty() && target.back() != '/') target += '/';
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // Entries extracted: files written and folders made; a refused or
    // failed entry is not counted.
    int32_t extracted = 0;
    for (zip_int64_t i = 0; target.size() > 1 && i < count; ++i) {
        zip_uint64_t index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(archive, index, 0);
        if (!Zip_EntryNameIsSafe(raw)) {
            g_pDebugConsole->Output("UNZIP: Skipped unsafe entry name %s\n", raw ? raw : "");
            continue;
        }
        std::string name = raw;
        for (char& c : name)
            if (c == '\\') c = '/';
        std::string path = target + name;
        if (path.back() == '/') {
            File_CreateDirectory(path.data());
            if (extracted < INT32_MAX) ++extracted;
            continue;
        }
        File_CreateDirectoriesFor(path.c_str());
        if (!WriteEntry(archive, index, path)) {
            g_pDebugConsole->Output("UNZIP: Failed to write compressed file entry :o\n");
            continue;
        }
        ApplyMode(archive, index, path);
        if (extracted < INT32_MAX) ++extracted;
    }
    zip_discard(archive);
    return extracted;
}

int32_t Zip_Unzip(const char* archive, const char* folder) {
    if (archive == nullptr || folder == nullptr) return 0;
    std::string source;
    if (LoadSave_SaveFileExists(archive)) source = LoadSave_GetSavePath(archive);
    else source = LoadSave_FindBundleFile(archive);
    if (source.empty()) source = LoadSave_GetSavePath(archive);
    std::string target = LoadSave_GetSavePath(folder);
    if (target.empty()) {
        g_pDebugConsole->Output("Unable to open %s for decompression\n", archive);
        return 0;
    }
    return Zip_ExtractTo(source.c_str(), target.c_str());
}
