// Which live instance of a target touches a point, a rectangle, the ellipse
// inscribed in a rectangle or a segment: the commands behind collision_* and
// their _list forms. A target is -3 (all), an object index (with its
// descendants) or an instance id; other values find nothing. Rectangle and
// segment queries go through the collision tree when it is in use and pays
// off; point and ellipse queries walk the lists.
#pragma once
#include <cstdint>
#include <vector>

struct CInstance;
struct CObject;
class CDS_List;

// The instances found by a query that collects them all.
typedef std::vector<CInstance*> InstanceFoundList;

// Each answers the first instance found, or null. With a list every instance
// found is appended to it and the answer is null.
CInstance* Command_CollisionPoint(CInstance* self, int32_t target, bool precise, bool notme, InstanceFoundList* list,
                                  float x, float y);
CInstance* Command_CollisionRectangle(CInstance* self, int32_t target, bool precise, bool notme,
                                      InstanceFoundList* list, float x1, float y1, float x2, float y2);
CInstance* Command_CollisionEllipse(CInstance* self, int32_t target, bool precise, bool notme, InstanceFoundList* list,
                                    float x1, float y1, float x2, float y2);
// The ellipse inscribed in a rectangle of double sides, which may pass the
// float range (collision_circle's box far out): the walk and the box stages
// take the sides held at the largest float, the shape the sides themselves.
CInstance* Command_CollisionEllipseWide(CInstance* self, int32_t target, bool precise, bool notme,
                                        InstanceFoundList* list, double x1, double y1, double x2, double y2);
CInstance* Command_CollisionLine(CInstance* self, int32_t target, bool precise, bool notme, InstanceFoundList* list,
                                 float x1, float y1, float x2, float y2);

// 2: walk the lists; 1: search the collision tree; -1: the object does not
// exist. *object receives the target's object (null for -3 and ids).
int32_t Collision_QueryMode(int32_t target, CObject** object);
// True when the tree is worth searching for an object target: it has at
// least as many instances (with descendants) as the tree has levels.
bool Collision_TreePaysOff(const CObject* object);
// A target's filter as the tree searches apply it: -3 takes all, an id that
// one instance, anything else the object and its descendants.
bool Collision_TargetAccepts(int32_t target, const CInstance* instance);

// Appends the ids of the instances found to a script list, as reals: in the
// order found, or ordered by the distance of their positions from (px, py).
// The list is not cleared first.
void Collision_FillResultList(const InstanceFoundList& found, CDS_List* result, bool ordered, float px, float py);

// Walks the live instances a target names in list order: -3 the active list,
// an object its list with descendants, an id that one instance. The visitor
// answers false to stop; the walk answers false when it was stopped.
typedef bool (*TInstanceVisitor)(CInstance* instance, void* context);
bool Collision_WalkTarget(int32_t target, TInstanceVisitor visit, void* context);
