// Geometric tests between one instance and a point, a rectangle, the ellipse
// inscribed in a rectangle, a segment or another instance. Each works in
// stages from cheap to dear: the integer bounding box, then the rotated
// sprite box (rotated-rectangle and precise sprites), then, when the caller
// asks for precision and the sprite has it, the per-pixel mask or the
// skeleton.
#pragma once
#include "world/instance.h"

bool CInstance_Collision_Point(CInstance* self, bool precise, float px, float py);
// The rectangle spanned by two corners in any order.
bool CInstance_Collision_Rectangle(CInstance* self, bool precise, float x1, float y1, float x2, float y2);
bool CInstance_Collision_Ellipse(CInstance* self, bool precise, float x1, float y1, float x2, float y2);
// The ellipse whose sides are doubles that may pass the float range (a
// circle's box built from its double arguments): the box stages take them
// held at the largest float, the shape the sides themselves, so the ellipse
// keeps its centre and radii. For float sides it answers as the float form.
bool CInstance_Collision_EllipseWide(CInstance* self, bool precise, double x1, double y1, double x2, double y2);
bool CInstance_Collision_Line(CInstance* self, bool precise, float x1, float y1, float x2, float y2);
bool CInstance_Collision_Instance(CInstance* self, CInstance* other, bool precise);
// Whether the instance has skeleton state or a skeleton sprite (then its
// tests against another instance go through the skeleton, not its box).
bool CInstance_MayHaveSkeleton(const CInstance* instance);
// The instance-instance test when self has skeleton state.
bool CInstance_Collision_Skeleton(CInstance* self, CInstance* other, bool precise);

// Separating-axis tests over four-corner boxes given as (x, y) pairs in
// corner order; boxes that only touch are apart.
bool OrientedBox_Overlap(const double* a, const double* b);
bool OrientedBox_SegmentOverlap(const double* box, double x1, double y1, double x2, double y2);

// Asks for what an instance-instance test reads first of an instance about to
// be tested in a walk: its hot part and its box.
inline void CInstance_PrefetchForCollision(const CInstance* instance) {
    __builtin_prefetch(&instance->Hot());
    __builtin_prefetch(&instance->i_bbox[0]);
    __builtin_prefetch(&instance->i_bbox[3]);
}

// In a walk of a list of nodes (with m_pNext and m_pInstance) that tests one
// instance against thousands, each a few lines of its own: asks for the next
// node's instance and the node after it. Only the next node, which the walk
// holds already, is read: events run by a visit may take later nodes off.
template <typename Node>
inline void CollisionPrefetchNext(const Node* next) {
    if (next == nullptr) return;
    if (next->m_pInstance != nullptr) CInstance_PrefetchForCollision(next->m_pInstance);
    __builtin_prefetch(next->m_pNext);
}
