// Event records: loading an event's code from its action list, and running it.
#include "gamedata/event_record.h"

#include <cstring>

#include "script/value/rvalue.h"
#include "script/vm/code.h"

namespace event_record_detail {

uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace event_record_detail

CEvent::CEvent() = default;
CEvent::~CEvent() = default;

void CEvent_ConstructEmpty(CEvent* event) {
    event->m_pCode = nullptr;
    event->m_pDefined = nullptr;
}

void CEvent_Delete(CEvent* event) { delete event; }

void Event_Free(CEvent* /*event*/) {}

void Event_FreeAll() {}

bool CEvent::Load(const uint8_t* record, const uint8_t* base, uint32_t size) {
    using event_record_detail::ReadU32;
    if (!g_CompiledCode && !g_CodeChunkPresent) return true;
    if (record == nullptr || base == nullptr || record < base) return true;
    const uint64_t at = static_cast<uint64_t>(record - base);
    // The action list: a count and the offsets of the actions; only the first is used.
    if (at + 8 > size || ReadU32(record) == 0) return true;
    const uint32_t action = ReadU32(record + 4);
    if (action == 0 || static_cast<uint64_t>(action) + 36 > size) return true;
    const int32_t codeIndex = static_cast<int32_t>(ReadU32(base + action + 32));
    m_pDefined = this;
    m_pCode = Code_GetByIndex(Code_Create(codeIndex, 0));
    return true;
}

bool CEvent::Execute(CInstance* self, CInstance* other) {
    const bool relative = Code_GetArgumentRelative();
    Code_SetArgumentRelative(0);
    RValue scratch = RValue_MakeUndefined();
    Code_Execute(self, other, m_pCode, &scratch);
    RValue_Release(&scratch);
    Code_SetArgumentRelative(relative ? 1 : 0);
    return true;
}

