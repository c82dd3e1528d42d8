// The game-structure description (version, code, object kinds, scripts,
// names, creation code, timelines), the debug side file's blob, and the
// table of global names already sent.
#include <vector>

#include "base/console.h"
#include "base/text_lines.h"
#include "gamedata/event_record.h"
#include "gamedata/game_file.h"
#include "gamedata/game_load.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "net/debug_packet.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/code.h"
#include "script/vm/variable_names.h"
#include "script/vm/vm_buffer.h"

namespace debug_structure_detail {

constexpr uint32_t kTagVersion = 0x5645525F, kTagCode = 0x434F4445, kTagObjects = 0x4F424A5F,
                   kTagScripts = 0x53435254, kTagNames = 0x46554E43, kTagCreation = 0x43434F44,
                   kTagTimelines = 0x544D4C4E;
constexpr uint32_t kStructureVersion = 9;
constexpr int32_t kLocalIdBase = 200000;  // a local's id: this plus its position in its entry
constexpr uint32_t kPlatformMacOSX = 1;  // os_type answers 1 on every platform

std::vector<uint8_t> g_sentNames;
bool g_sentNamesMade = false;

CCode* CodeOfIndex(int32_t index) {
    for (CCode* c = g_pCodeList; c != nullptr; c = c->m_pNext)
        if (c->m_index == index) return c;
    return nullptr;
}

uint64_t HandleOf(const CCode* code) { return code != nullptr ? Debug_CodeHandle(code->m_pVM) : 0; }

void WriteCode(DebugWriter& w) {
    uint32_t n = 0;
    for (CCode* c = g_pCodeList; c != nullptr; c = c->m_pNext) ++n;
    w.U32(n);
    uint32_t written = 0;
    for (CCode* c = g_pCodeList; c != nullptr; c = c->m_pNext, ++written) {
        w.U32(static_cast<uint32_t>(c->m_index));
        w.String(c->m_pName);
        if (c->m_pVM != nullptr && c->m_startOffset == 0 && c->m_pVM->m_pCode != nullptr && c->m_pVM->m_size > 0)
            w.Bytes(c->m_pVM->m_pCode, static_cast<uint32_t>(c->m_pVM->m_size));
        else
            w.U32(0);
    }
    g_pDebugConsole->Output("%d code buffers added (%d)\n", static_cast<int>(written), static_cast<int>(w.Position()));
}

void WriteScripts(DebugWriter& w) {
    DebugCountedBlock block(w);
    for (int32_t i = 0; i < Script_GetCount(); ++i) {
        CScript* s = Script_Get(i);
        if (s == nullptr) continue;
        const int32_t index = s->m_codeIndex;
        w.U32(static_cast<uint32_t>(index));
        if (index >= 0) {
            const CCode* code = s->GetCode() != nullptr ? s->GetCode() : CodeOfIndex(index);
            const uint64_t handle = HandleOf(code);
            w.U64(handle);
            w.U64(handle != 0 && code != nullptr ? handle + static_cast<uint64_t>(code->m_startOffset) : 0);
        }
        w.String(s->m_pName);
        block.Add();
    }
    block.Close();
}

void WriteNames(DebugWriter& w) {
    const int32_t functions = Function_Count();
    w.U32(static_cast<uint32_t>(functions));
    for (int32_t i = 0; i < functions; ++i) {
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(i, &record, &fn, &argc, &flag);
        w.String(record != nullptr ? record->name : nullptr);
    }
    if (!g_NewFormat) {
        // Old-format data names built-in variables by their table index.
        const int32_t variables = g_VariableTable.count > 0 ? g_VariableTable.count : 0;
        w.U32(static_cast<uint32_t>(variables));
        for (int32_t i = 0; i < variables; ++i) w.String(BuiltInVariable_GetName(i));
    }
    g_sentNames.assign(static_cast<size_t>(g_GlobalNames.count > 0 ? g_GlobalNames.count : 0), 0);
    g_sentNamesMade = true;
    {
        DebugCountedBlock globals(w);
        for (int32_t slot = 0; slot < g_GlobalNames.count && slot < g_GlobalNames.capacity; ++slot) {
            const char* name = g_GlobalNames.items[slot];
            if (name == nullptr) continue;
            w.S32(slot);
            w.String(name);
            g_sentNames[static_cast<size_t>(slot)] = 1;
            globals.Add();
        }
        globals.Close();
    }
    {
        DebugCountedBlock instance(w);
        for (int32_t slot = 0; slot < g_InstanceNames.count && slot < g_InstanceNames.capacity; ++slot) {
            const char* name = g_InstanceNames.items[slot];
            if (name == nullptr) continue;
            w.S32(slot + 100000);
            w.String(name);
            instance.Add();
        }
        instance.Close();
    }
    const int32_t localsEntries = Variable_LocalsCount();
    w.U32(static_cast<uint32_t>(localsEntries));
    for (int32_t e = 0; e < localsEntries; ++e) {
        const LocalsEntry* entry = Variable_LocalsAt(e);
        w.String(entry->codeName);
        const int32_t n = entry->count > 0 ? entry->count : 0;
        w.U32(static_cast<uint32_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            w.S32(kLocalIdBase + i);
            w.String(entry->names[i]);
        }
    }
    if (!g_NewFormat) {
        // The table's handle is its offset in the game data, never an address.
        const uint32_t strings = g_GameData.base != nullptr ? g_GameData.stringCount : 0;
        w.U64(strings > 0 ? g_GameData.stringTableOffset : 0);
        w.U32(strings);
        for (uint32_t i = 0; i < strings; ++i) w.String(GameData_StringByIndex(i));
    }
}

void WriteTimelines(DebugWriter& w) {
    const int32_t count = TimeLine_GetCount();
    w.U32(static_cast<uint32_t>(count > 0 ? count : 0));
    for (int32_t i = 0; i < count; ++i) {
        CTimeLine* t = TimeLine_Get(i);
        w.String(TimeLine_GetName(i));
        const int32_t moments = TimeLine_GetMomentCount(t);
        w.U32(static_cast<uint32_t>(moments > 0 ? moments : 0));
        for (int32_t m = 0; m < moments; ++m) {
            w.U32(static_cast<uint32_t>(TimeLine_GetMomentTime(t, m)));
            const intptr_t slot = TimeLine_GetMomentEvent(t, m);
            const CCode* code = nullptr;
            if (slot != 0 && !TimeLine_IsScriptReference(slot)) code = reinterpret_cast<const CEvent*>(slot)->m_pCode;
            w.U32(static_cast<uint32_t>(code != nullptr ? code->m_index : -1));
            w.U64(HandleOf(code));
        }
    }
}

}  // namespace debug_structure_detail

using namespace debug_structure_detail;

void Debug_WriteGameStructure(DebugWriter& w) {
    // The code section lists every code object, those of rooms not yet
    // entered too.
    Code_FillReserved();
    w.BeginReply(2);
    w.U32(kTagVersion);
    w.U32(kStructureVersion);
    w.U32(kPlatformMacOSX);
    w.U32(kTagCode);
    WriteCode(w);
    w.U32(kTagObjects);
    g_DebugLinkHooks.writeObjectsSection(w);
    w.U32(kTagScripts);
    WriteScripts(w);
    w.U32(kTagNames);
    WriteNames(w);
    w.U32(kTagCreation);
    g_DebugLinkHooks.writeCreationCodeSection(w);
    w.U32(kTagTimelines);
    WriteTimelines(w);
    w.Finish();
    g_pDebugConsole->Output("Debug_SendGameStructure: packet size %d\n", static_cast<int>(w.Position()));
}

void Debug_WriteZoDebug(DebugWriter& w) {
    w.U32(kDebugMagic);
    w.U32(0);
    const DebugSideFile& f = g_DebugSideFile;
    if (f.image != nullptr && f.size > 0)
        w.Raw(f.image, static_cast<size_t>(f.size));
    else
        w.U32(0);
    w.Finish();
    g_pDebugConsole->Output("Debug_SendZoDebug: packet size %d\n", static_cast<int>(w.Position()));
}

bool Debug_MarkIdSent(int32_t slot) {
    if (slot < 0 || slot > 99999 || !g_sentNamesMade) return true;
    if (static_cast<size_t>(slot) >= g_sentNames.size()) g_sentNames.resize(static_cast<size_t>(slot) + 64, 0);
    if (g_sentNames[static_cast<size_t>(slot)] != 0) return false;
    g_sentNames[static_cast<size_t>(slot)] = 1;
    return true;
}
