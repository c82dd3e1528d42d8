// Value printing and the hashed variable list.
#include "script/value/variable_list.h"

#include <cmath>
#include <cstring>

#include "base/console.h"
#include "base/crc32.h"
#include "script/value/value_compare.h"
#include "script/vm/arguments.h"
#include "script/value/ref_array.h"
#include "script/value/value_serialise.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"

// Prints script values to a console and keeps variables in a hashed list keyed by id, name or
// value. Nodes come from a program-wide free list, get a key and hash from one of the
// VariableNode_Take functions, and belong to a list once Add links them into a bucket chain and
// the newest-first order chain. Clear follows the order chain to hand them back, while lookups,
// Save and Dump follow the buckets. The m_pOrder link serves both the order chain and the free
// list, so a node can be in only one of them at a time.
bool g_VariableListMissingMarker = false;

namespace variable_list_detail {

// Applies to rows and to elements within a row, separately at each nesting level.
constexpr int32_t kPrintLimit = 30;

// The program-wide free list of nodes; never given back.
VariableNode* g_pFreeNodes = nullptr;
// Length of the free list; Take and VariableNode_Return change it together with the head pointer.
int32_t g_freeCount = 0;

// Callers must set the key and the hash: a reused node's key was released on return and is not
// reset here. The value can be overwritten without a release for the same reason, and starts as
// real 0.
VariableNode* Take() {
    VariableNode* node = g_pFreeNodes;
    if (node != nullptr) {
        g_pFreeNodes = node->m_pOrder;
        --g_freeCount;
    } else {
        node = new VariableNode;
        node->m_key = RValue_MakeUndefined();
    }
    node->m_pNext = nullptr;
    node->m_pOrder = nullptr;
    node->m_value = RValue_MakeReal(0.0);
    node->m_hash = 0;
    return node;
}

// A single row holding 1 and 2 prints as "{ { 1 ,2},   }". Nested arrays come back here through
// Variable_PrintValue.
void PrintArray(tagIConsole* console, const RValue* value) {
    console->Output("{ ");
    const RefArray* array = value->pRefArray;
    const int32_t rows = array != nullptr ? array->m_rowCount : 0;
    for (int32_t r = 0; r < rows && r < kPrintLimit; ++r) {
        const RefArrayRow& row = array->m_rows[r];
        const int32_t length = row.m_elements != nullptr ? row.m_length : 0;
        console->Output("{ ");
        for (int32_t i = 0; i < length && i < kPrintLimit; ++i) {
            if (i > 0) console->Output(" ,");
            Variable_PrintValue(console, &row.m_elements[i]);
        }
        // With 31 elements, indexes 0 to 29 are printed and then this mark; exactly 30 print
        // without it.
        if (length > kPrintLimit) console->Output(" ... ");
        console->Output("},  ");
    }
    if (rows > kPrintLimit) console->Output(" ... ");
    console->Output(" }");
}

}  // namespace variable_list_detail

void Variable_PrintValue(tagIConsole* console, const RValue* value) {
    if (console == nullptr || value == nullptr) return;
    switch (value->Kind()) {
        case VALUE_REAL: {
            // 3.0 prints as 3 and 2.5 as 2.500000. The range test also guards the cast, since
            // converting a double outside int's range is undefined; NaN fails the equality and
            // infinity fails the range, so both take the "%f" form.
            const double d = value->val;
            // Whole numbers beyond the int32 range keep the "%f" form.
            if (d == std::nearbyint(d) && d >= -2147483648.0 && d <= 2147483647.0)
                console->Output("%d", static_cast<int>(d));
            else
                console->Output("%f", d);
            break;
        }
        case VALUE_STRING: {
            const char* text = RValue_GetString(value);
            console->Output("\"%s\"", text != nullptr ? text : "");
            break;
        }
        case VALUE_ARRAY:
            variable_list_detail::PrintArray(console, value);
            break;
        case VALUE_PTR:
            console->Output("%p", value->ptr);
            break;
        case VALUE_UNDEFINED:
            console->Output("undefined");
            break;
        case VALUE_OBJECT:
            console->Output("[[Object %p]]", value->ptr);
            break;
        case VALUE_INT32:
            console->Output("%d", value->v32);
            break;
        case VALUE_INT64:
            console->Output("%lld", static_cast<long long>(value->v64));
            break;
        // A bool keeps its state in the double val, so any non-zero number prints as true.
        case VALUE_BOOL:
            console->Output(value->val != 0.0 ? "true" : "false");
            break;
        case VALUE_ITERATOR:
            console->Output("iterator");
            break;
        case VALUE_UNSET:
            console->Output("unset");
            break;
        default:
            console->Output("UNKNOWN TYPE!!!");
            break;
    }
}

VariableNode* VariableNode_TakeId(int32_t id) {
    VariableNode* node = variable_list_detail::Take();
    node->m_key = RValue_MakeInt32(id);
    // The unsigned cast keeps negative ids in range: -1 gives 3. Find identifies the node by its
    // key, not by this hash.
    node->m_hash = static_cast<uint32_t>(id) & 3u;
    return node;
}

VariableNode* VariableNode_TakeName(const char* name) {
    VariableNode* node = variable_list_detail::Take();
    RValue_InitString(&node->m_key, name);
    node->m_key.flags = 0;
    // The whole CRC is kept, not just the bucket bits, because FindName compares all of it before
    // comparing text.
    node->m_hash = CRC32_String(name);
    return node;
}

VariableNode* VariableNode_TakeValue(const RValue* key) {
    VariableNode* node = variable_list_detail::Take();
    node->m_key.CopyFrom(*key);
    node->m_hash = RValue_ToHash(key);
    return node;
}

// The copy is in no list until Add is called; its links stay null from Take.
VariableNode* VariableNode_TakeCopy(const VariableNode* other) {
    VariableNode* node = variable_list_detail::Take();
    node->m_key.CopyFrom(other->m_key);
    node->m_value.CopyFrom(other->m_value);
    node->m_hash = other->m_hash;
    return node;
}

// The node must already be out of its list, as nothing is unlinked here. Returning it twice in a
// row would make it point to itself in the free list.
void VariableNode_Return(VariableNode* node) {
    if (node == nullptr) return;
    RValue_Release(&node->m_key);
    RValue_Release(&node->m_value);
    node->m_pNext = nullptr;
    node->m_pOrder = variable_list_detail::g_pFreeNodes;
    variable_list_detail::g_pFreeNodes = node;
    ++variable_list_detail::g_freeCount;
}

int32_t VariableNode_PoolSize() { return variable_list_detail::g_freeCount; }

CVariableList::~CVariableList() { Clear(); }

// The list takes over the node. Duplicates are not checked for: a new node goes to the front of
// its chain and hides an older one with the same key from Find.
void CVariableList::Add(VariableNode* node) {
    VariableNode*& bucket = m_buckets[node->m_hash & 3u];
    node->m_pNext = bucket;
    bucket = node;
    node->m_pOrder = m_pNewest;
    m_pNewest = node;
    ++m_count;
}

VariableNode* CVariableList::Find(int32_t id) const {
    for (VariableNode* n = m_buckets[static_cast<uint32_t>(id) & 3u]; n != nullptr; n = n->m_pNext) {
        // The kind is tested first because nodes with string or other keys can share the chain.
        if (n->m_key.Kind() == VALUE_INT32 && n->m_key.v32 == id) return n;
    }
    return nullptr;
}

VariableNode* CVariableList::FindName(const char* name) const {
    if (name == nullptr) return nullptr;
    const uint32_t hash = CRC32_String(name);
    for (VariableNode* n = m_buckets[hash & 3u]; n != nullptr; n = n->m_pNext) {
        const char* text = RValue_GetString(&n->m_key);
        // Equal hashes do not prove equal names, so the text decides; the hash test spares most
        // string comparisons.
        if (n->m_hash == hash && text != nullptr && std::strcmp(text, name) == 0) return n;
    }
    return nullptr;
}

VariableNode* CVariableList::FindValue(const RValue* value) const {
    const uint32_t hash = RValue_ToHash(value);
    for (VariableNode* n = m_buckets[hash & 3u]; n != nullptr; n = n->m_pNext) {
        // The hash must match as well as the comparison, so the node's hash has to come from
        // RValue_ToHash, as in VariableNode_TakeValue.
        if (n->m_hash == hash && RValue_Compare(&n->m_key, value, g_MathEpsilon) == 0) return n;
    }
    return nullptr;
}

VariableNode* CVariableList::FindOrAdd(int32_t id) {
    VariableNode* node = Find(id);
    if (node == nullptr) {
        node = VariableNode_TakeId(id);
        Add(node);
    }
    return node;
}

void CVariableList::SetValue(int32_t id, int32_t arrayIndex, const RValue* value) {
    // Both globals are cleared before the lookup, so a failure left by an earlier access is not
    // taken for one of this call.
    Variable_NotFound = 0;
    g_ArrayAccessFailure.m_failed = false;
    VariableNode* node = FindOrAdd(id);
    RefArray_AssignValue(&node->m_value, value, arrayIndex);
}

bool CVariableList::GetValue(int32_t id, int32_t arrayIndex, RValue* out) {
    Variable_NotFound = 0;
    g_ArrayAccessFailure.m_failed = false;
    VariableNode* node = Find(id);
    if (node != nullptr) return RefArray_GetValue(out, &node->m_value, arrayIndex);
    // A missing id is not added to the list. Normally it reads as real 0 and counts as success;
    // with the marker on, the caller gets 12345678.9 and false.
    if (g_VariableListMissingMarker) {
        RValue_SetReal(out, 12345678.9);
        return false;
    }
    RValue_SetReal(out, 0.0);
    return true;
}

void CVariableList::Clear() {
    VariableNode* n = m_pNewest;
    while (n != nullptr) {
        // Must be read before the return, which overwrites m_pOrder with the free-list link; the
        // walk would otherwise run on into the free nodes.
        VariableNode* older = n->m_pOrder;
        VariableNode_Return(n);
        n = older;
    }
    for (auto& bucket : m_buckets) bucket = nullptr;
    m_pNewest = nullptr;
    m_count = 0;
}

void CVariableList::Assign(const CVariableList& other) {
    // Without this test, Clear would empty the source before it is copied.
    if (&other == this) return;
    Clear();
    for (VariableNode* bucket : other.m_buckets) {
        // Add puts each copy in front, so a chain A, B, C becomes C, B, A. Iteration order does
        // not survive a copy.
        for (VariableNode* n = bucket; n != nullptr; n = n->m_pNext) Add(VariableNode_TakeCopy(n));
    }
}

void CVariableList::Save(IValueBuffer* buffer) const {
    buffer->WriteItem(BUFFER_S32, &m_count, 4);
    for (VariableNode* bucket : m_buckets) {
        for (VariableNode* n = bucket; n != nullptr; n = n->m_pNext) {
            const char* name = nullptr;
            if (n->m_key.Kind() == VALUE_INT32) name = Variable_GetName(nullptr, VARIABLE_KIND_INSTANCE, n->m_key.v32);
            // Nodes without an int32 key or a known name still get an entry, so the entries match
            // the count written first.
            if (name == nullptr) name = "";
            buffer->WriteItem(BUFFER_STRING, name, static_cast<uint32_t>(std::strlen(name) + 1));
            RValue_Serialise(&n->m_value, buffer);
        }
    }
}

// The old contents go first, so a failed load leaves an empty list, not the previous one.
bool CVariableList::Load(IValueBuffer* buffer) {
    Clear();
    int32_t count = 0;
    if (!buffer->ReadItem(BUFFER_S32, &count, 4)) return false;
    // Each entry takes at least a name terminator and a kind word.
    if (count < 0 || static_cast<uint64_t>(count) > buffer->Remaining() / 5) return false;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (!buffer->ReadText(&name)) {
            Clear();
            return false;
        }
        const int32_t id = Variable_FindUser(name);
        if (id < 0) {
            if (g_pDebugConsole != nullptr)
                g_pDebugConsole->Output("WARNING: Load game failed to find variable \"%s\"\n", name);
            // The value of an unknown name must still be read, or the next name would be looked
            // for inside it.
            RValue scratch = RValue_MakeUndefined();
            if (!RValue_Deserialise(&scratch, buffer)) {
                Clear();
                return false;
            }
            RValue_Release(&scratch);
            continue;
        }
        VariableNode* node = variable_list_detail::Take();
        node->m_key = RValue_MakeInt32(id);
        // Add masks this with 3, so the node lands in the bucket Find searches: id 6 goes to
        // bucket 2.
        node->m_hash = static_cast<uint32_t>(id);
        // Read in place, so that an array records the node's cell as its owner.
        if (!RValue_Deserialise(&node->m_value, buffer)) {
            // The node has not been added yet, so Clear would not reach it and it has to be
            // returned separately.
            VariableNode_Return(node);
            Clear();
            return false;
        }
        Add(node);
    }
    return true;
}

// Goes bucket by bucket, newest first within each, so the output is not in order of creation. An
// int32 key prints as name(id), a string key as its text, and others as Variable_PrintValue shows
// them.
void CVariableList::Dump(tagIConsole* console) const {
    if (console == nullptr) return;
    for (VariableNode* bucket : m_buckets) {
        for (VariableNode* n = bucket; n != nullptr; n = n->m_pNext) {
            const uint32_t kind = n->m_key.Kind();
            if (kind == VALUE_INT32) {
                const char* name = Variable_GetName(nullptr, VARIABLE_KIND_INSTANCE, n->m_key.v32);
                console->Output("%s(%d) = ", name != nullptr ? name : "<unknown>", n->m_key.v32);
            } else if (kind == VALUE_STRING) {
                const char* text = RValue_GetString(&n->m_key);
                if (text != nullptr) console->Output("%s = ", text);
                else console->Output("NULL = ");
            } else {
                Variable_PrintValue(console, &n->m_key);
                console->Output(" = ");
            }
            Variable_PrintValue(console, &n->m_value);
            console->Output("\n");
        }
    }
}
