// `with` blocks of compiled code: the instances a target designates are
// collected into an array that the body walks from the last to the first,
// with that instance as self and the entering instance as other. Also the
// context stack of script objects into which values are being stored.
#pragma once
#include <cstdint>

struct CInstance;
struct ZoObjectBase;

// The state of one `with` statement, kept by the compiled code.
struct WithList {
    CInstance* m_pSavedSelf;
    CInstance* m_pSavedOther;
    CInstance** m_pArray;   // [0 sentinel, a1, ..., a(n-1)], or null
    CInstance** m_pCursor;  // just past the last instance still to visit
};

// Instance designators.
constexpr int32_t TARGET_SELF = -1;
constexpr int32_t TARGET_OTHER = -2;
constexpr int32_t TARGET_ALL = -3;
constexpr int32_t TARGET_NOONE = -4;
constexpr int32_t TARGET_GLOBAL = -5;
constexpr int32_t TARGET_SELF_ALT = -6;
constexpr int32_t TARGET_LOCAL = -7;

// Builds the list and sets self and other for the first pass; answers the
// number of instances the body visits (0: the body does not run).
int32_t WithIterator_Begin(WithList* list, CInstance** self, CInstance** other, int32_t target);
// Sets self to the next instance; false when none is left.
bool WithIterator_Next(WithList* list, CInstance** self);
// Frees the list and restores self and other.
void WithIterator_End(WithList* list, CInstance** self, CInstance** other);

// The active instances of an object kind and its descendants (its list with
// descendants, then the instances of
// the kind waiting in the object-change and reactivation lists), each once, in
// collection order. Writes at most `capacity` into `out` (may be null) and
// answers the number collected.
int32_t Instance_CollectObjectKind(int32_t objectIndex, CInstance** out, int32_t capacity);

