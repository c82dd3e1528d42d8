// The instance copy that the room switch (carried persistent instances) and
// instance_copy use.
#pragma once

struct CInstance;

// `self` takes source's state: identity, image, motion, box, flags, object
// kind (and its instance list when addToObjectList), alarms, variables,
// path and timeline state, creation code and layer. Not copied: the slot
// array, the physics body, the places in the room lists, the path start.
void CInstance_CopyFrom(CInstance* self, const CInstance* source, bool addToObjectList);
