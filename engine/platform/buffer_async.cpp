// Asynchronous buffer save and load: pending entries, groups, options and the
// request record whose poll callback does the file work.
#include "platform/buffer_async.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/memory_manager.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/event_maps.h"
#include "platform/http_requests.h"
#include "script/vm/runtime_error.h"

namespace buffer_async_detail {

// Queues saves and loads of buffers and turns them into requests that do the file work later.
// BufferAsync_Save and BufferAsync_Load put an entry on a pending list; with no group open Start
// runs at once, else the list waits for BufferAsync_GroupEnd. Start moves the entries into a
// request record, whose poll callback Run writes or reads the files and whose Process builds the
// result map. The pending lists, the open group and the options are globals shared by these
// functions, so the order for a group is begin, then saves or loads, then end.
struct AsyncEntry {
    std::string name;
    std::vector<uint8_t> data;  // a save's bytes, copied when queued
    // For a save this is the count after clamping to the buffer. A load keeps the script's number,
    // since the file's length is not known until Run, and a negative one means the whole file.
    int32_t size = 0;
    // A save's offset is where its bytes came from in the buffer; a load's is where the file's
    // bytes go.
    int32_t offset = 0;
    // A load's destination: found again by id when the load runs, and used
    // only while that id still names the same buffer object.
    int32_t bufferId = -1;
    IBuffer* buffer = nullptr;
};

using EntryList = std::vector<AsyncEntry>;  // newest first

// Values set here last from one group to the next until they are set again or BufferAsync_Reset
// runs. The exception is accountIndex, which goes back to -1 at each successful match of begin and
// end.
struct Options {
    std::string subtitle;
    std::string slotTitle;
    bool showDialog = true;
    int32_t savePadIndex = -1;
    int32_t saveSlotSize = -1;
    int32_t outOfSpaceMessage = 0;
    int32_t accountIndex = -1;
};

EntryList g_pendingSaves;
EntryList g_pendingLoads;
// Null means that no group is open. The pointer is what gets tested, not the text, so a group with
// an empty name still counts as open.
std::unique_ptr<std::string> g_openGroup;
Options g_options;

}  // namespace buffer_async_detail

struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    using HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT;
    // The record owns its entries, so scripts can fill the pending lists again before this request
    // has run.
    buffer_async_detail::EntryList m_entries;
    std::string m_groupName;
    int32_t m_save = 0;
    int32_t m_status = 1;
    int32_t m_error = 0;
    int32_t m_fromGroupEnd = 0;
};

namespace buffer_async_detail {

int32_t Process(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    // The cast relies on Start being the place that pairs Process and Run with this record type;
    // neither may be given to another kind of request.
    auto* r = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(record);
    *asyncLoad = CreateDsMap(3, "id", static_cast<double>(r->m_id), static_cast<const char*>(nullptr), "status",
                             static_cast<double>(r->m_status), static_cast<const char*>(nullptr), "error",
                             static_cast<double>(r->m_error), static_cast<const char*>(nullptr));
    return BUFFER_ASYNC_EVENT;
}

bool SaveEntry(const std::string& folder, const AsyncEntry& e) {
    // Without this test an empty folder and the name "a.sav" would join to "/a.sav", a path at the
    // root of the disk.
    if (folder.empty()) return false;
    const std::string path = folder + "/" + e.name;
    return LoadSave_WriteFile(path.c_str(), e.data.data(), e.data.size());
}

// The bytes of a load: the group's copy in the save area, else in the game
// folder, else the plain name from the save area, else from the game folder.
char* ReadForLoad(const std::string& group, const std::string& name, int32_t* size) {
    const std::string joined = group + "/" + name;
    // Once the save area has the file, its read is the final answer, even if it yields null. The
    // game folder has no such test: there a null read moves the search on to the plain name.
    if (LoadSave_SaveFileExists(joined.c_str())) return LoadSave_ReadFile(joined.c_str(), size);
    if (char* bytes = LoadSave_ReadBundleFile(joined.c_str(), size)) return bytes;
    if (LoadSave_SaveFileExists(name.c_str())) return LoadSave_ReadFile(name.c_str(), size);
    return LoadSave_ReadBundleFile(name.c_str(), size);
}

bool LoadEntry(const std::string& group, const AsyncEntry& e) {
    int32_t size = 0;
    char* bytes = ReadForLoad(group, e.name, &size);
    if (bytes == nullptr) return false;
    bool ok = false;
    IBuffer* buffer = Buffer_Get(e.bufferId);
    if (buffer != nullptr && buffer == e.buffer) {
        // A size of -1 with a file of 120 bytes copies 120; a size of 40 asks for 40.
        const int32_t count = e.size < 0 ? size : e.size;
        ok = buffer->CopyMemory(reinterpret_cast<const uint8_t*>(bytes), size, 0, count, e.offset, true, false,
                                false) >= 0;
    }
    // The bytes belong to this function, so they are freed also when the buffer has gone and
    // nothing was copied.
    MemFree(bytes);
    return ok;
}

void Run(HTTP_REQ_CONTEXT* record) {
    auto* r = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(record);
    // A finished record must not do its file work a second time if it is polled again.
    if (r->m_state == HTTP_REQ_COMPLETE) return;
    if (r->m_save) {
        const std::string folder = LoadSave_GetSavePath(r->m_groupName.c_str());
        // One failed file sets the status to 0 but does not stop the rest: if the second of three
        // fails, the first and third are still written.
        for (const AsyncEntry& e : r->m_entries)
            if (!SaveEntry(folder, e)) r->m_status = 0;
    } else {
        for (const AsyncEntry& e : r->m_entries)
            if (!LoadEntry(r->m_groupName, e)) r->m_status = 0;
    }
    r->m_state = HTTP_REQ_COMPLETE;
}

int32_t Start(bool save, EntryList* list, const char* group, bool fromGroupEnd) {
    // The list is one of the two globals cleared below, so its entries have to be moved out first.
    // Both lists are then empty whichever way this function ends, and a refused load leaves
    // nothing behind for the next group.
    EntryList entries = std::move(*list);
    g_pendingSaves.clear();
    g_pendingLoads.clear();
    if (!save) {
        int32_t checked = 0;
        int32_t bundleAt = -1;
        for (const AsyncEntry& e : entries) {
            g_pDebugConsole->Output("LOAD: checking file %s\n", e.name.c_str());
            ++checked;
            if (LoadSave_BundleFileExists(e.name.c_str())) {
                bundleAt = checked - 1;
                break;
            }
        }
        g_pDebugConsole->Output("LOAD: numFiles %d, numBundleFiles %d\n", checked, bundleAt >= 0 ? 1 : 0);
        if (bundleAt > 0) {
            VM_Error("Do not mix buffer loads from bundle and savedata in one group.");
            return -1;
        }
    }
    auto* r = new ASYNC_SAVE_LOAD_REQ_CONTEXT(nullptr, 0, Process, nullptr, nullptr, false);
    r->m_entries = std::move(entries);
    r->m_groupName = group;
    r->m_save = save ? 1 : 0;
    r->m_status = 1;
    r->m_error = 0;
    r->m_fromGroupEnd = fromGroupEnd ? 1 : 0;
    // From here the record carries its own entries, group name and direction, which is all that
    // Run reads.
    r->m_pPoll = Run;
    return r->m_id;
}

const char* GroupOrDefault() { return g_openGroup ? g_openGroup->c_str() : "default"; }

}  // namespace buffer_async_detail

int32_t BufferAsync_Save(int32_t bufferId, const char* name, int32_t offset, int32_t size) {
    namespace d = buffer_async_detail;
    IBuffer* buffer = Buffer_Get(bufferId);
    if (buffer == nullptr) {
        VM_Error("Illegal Buffer Index %d", bufferId);
        return -1;
    }
    if (!d::g_pendingLoads.empty()) VM_Error("mixing async save and loads in the same group");
    // The saved range is kept inside the buffer: a negative size means to its end.
    if (offset < 0 || offset > buffer->m_size) offset = buffer->m_size;
    // With a buffer of 100 bytes, offset 90 and size 50 save the last 10 bytes. An offset of -5
    // becomes 100, which leaves 0 bytes and so an empty save.
    const int32_t available = buffer->m_size - offset;
    if (size < 0 || size > available) size = available;
    d::AsyncEntry e;
    e.name = name != nullptr ? name : "";
    if (size > 0) e.data.assign(buffer->m_pData + offset, buffer->m_pData + offset + size);
    e.size = size;
    e.offset = offset;
    d::g_pendingSaves.insert(d::g_pendingSaves.begin(), std::move(e));
    // Inside a group there is no request yet, so the answer is -1; the id comes from
    // BufferAsync_GroupEnd and stands for all the entries together.
    if (d::g_openGroup) return -1;
    return d::Start(true, &d::g_pendingSaves, "default", false);
}

int32_t BufferAsync_Load(int32_t bufferId, const char* name, int32_t offset, int32_t size) {
    namespace d = buffer_async_detail;
    if (!d::g_pendingSaves.empty()) {
        VM_Error("mixing async save and loads in the same group");
        return -1;
    }
    IBuffer* buffer = Buffer_Get(bufferId);
    if (buffer == nullptr) {
        VM_Error("Illegal Buffer Index %d", bufferId);
        return -1;
    }
    d::AsyncEntry e;
    e.name = name != nullptr ? name : "";
    e.size = size;
    e.offset = offset;
    e.bufferId = bufferId;
    e.buffer = buffer;
    d::g_pendingLoads.insert(d::g_pendingLoads.begin(), std::move(e));
    if (d::g_openGroup) return -1;
    return d::Start(false, &d::g_pendingLoads, "default", false);
}

void BufferAsync_GroupBegin(const char* name) {
    namespace d = buffer_async_detail;
    if (d::g_openGroup) {
        VM_Error("only one buffer group at a time");
        return;
    }
    const char* text = name != nullptr ? name : "";
    // The name becomes one folder name in the paths built later, so a separator would change the
    // folder depth: "slot1" passes, "a/b" and "my slot" are refused.
    if (std::strpbrk(text, " \t\r\n\\/") != nullptr) {
        VM_Error("Group name should not contain whitespace or slash characters.");
        return;
    }
    d::g_openGroup = std::make_unique<std::string>(text);
}

int32_t BufferAsync_GroupEnd() {
    namespace d = buffer_async_detail;
    if (!d::g_openGroup) {
        VM_Error("no matching buffer_group_begin");
        return -1;
    }
    int32_t id = -1;
    // Start copies this text into the record, so closing the group below does not affect the
    // request.
    const std::string group = *d::g_openGroup;
    if (!d::g_pendingLoads.empty())
        id = d::Start(false, &d::g_pendingLoads, group.c_str(), true);
    else if (!d::g_pendingSaves.empty())
        id = d::Start(true, &d::g_pendingSaves, group.c_str(), true);
    else
        VM_Error("no content in group to save");
    // An empty group reaches this point too once its error has been reported, so it is closed and
    // a new group can begin.
    d::g_options.accountIndex = -1;
    d::g_openGroup.reset();
    return id;
}

int32_t BufferAsync_GroupOption(const char* option, const char* text, double value) {
    namespace d = buffer_async_detail;
    const std::string name = option != nullptr ? option : "";
    const std::string valueText = text != nullptr ? text : "";
    if (name == "subtitle") {
        d::g_options.subtitle = valueText;
        return 1;
    }
    if (name == "slottitle") {
        d::g_options.slotTitle = valueText;
        return 1;
    }
    if (name == "showdialog") {
        // The limit is strict: 1 shows the dialog, while 0.5 and 0 do not.
        d::g_options.showDialog = value > 0.5;
        return 1;
    }
    if (name == "temprloc") {
        // Only a folder inside the save area may become writable: any other
        // would let a script write anywhere on the machine.
        const std::string full = LoadSave_GetFullPath(valueText.c_str());
        if (!valueText.empty() && File_PathIsInside(full, File_GetSaveArea()))
            FilePathList_Add(&g_FileWriteList, full.c_str(), true);
        return 0;
    }
    if (name == "savepadindex") {
        // The cast drops the fraction, so 2.9 is stored as 2.
        d::g_options.savePadIndex = static_cast<int32_t>(value);
    } else if (name == "saveslotsize") {
        d::g_options.saveSlotSize = static_cast<int32_t>(value);
    } else if (name == "vita_outofspace_msg") {
        d::g_options.outOfSpaceMessage = static_cast<int32_t>(value);
    } else if (name == "accountindex") {
        d::g_options.accountIndex = static_cast<int32_t>(value);
    } else {
        g_pDebugConsole->Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", name.c_str());
    }
    return 0;
}

void BufferAsync_Reset() {
    namespace d = buffer_async_detail;
    d::g_pendingSaves.clear();
    d::g_pendingLoads.clear();
    d::g_openGroup.reset();
    // Requests already started are not touched, as they hold their own entries.
    d::g_options = d::Options{};
}
