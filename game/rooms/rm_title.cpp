// rm_title (room 1): the title screen. The room's creation code sizes view 0
// from the game's display size; each save-slot button (obj_profile) gets its
// slot number and each delete button (obj_profile_delete) the slot it
// deletes. The buttons read these in their Alarm 0 event, armed by Create.
#include "world/game_api.h"

LWL_VAR(view_wport);
LWL_VAR(view_hport);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(profile_id);
LWL_VAR(num);

// Code 598: copied as they stand once every placed instance is made.
LWL_ROOM_CREATE(rm_title) {
    self[view_wport][0] = global[width];
    self[view_hport][0] = global[height];
    self[view_wview][0] = global[width];
    self[view_hview][0] = global[height];
}

// Save-slot buttons, in the room's order: slots 2, 3, 4, 1.
LWL_INSTANCE_CREATE(rm_title, 599) { self[profile_id] = 2; }
LWL_INSTANCE_CREATE(rm_title, 600) { self[profile_id] = 3; }
LWL_INSTANCE_CREATE(rm_title, 601) { self[profile_id] = 4; }
LWL_INSTANCE_CREATE(rm_title, 602) { self[profile_id] = 1; }

// Delete buttons of slots 1 to 4.
LWL_INSTANCE_CREATE(rm_title, 603) { self[num] = 1; }
LWL_INSTANCE_CREATE(rm_title, 604) { self[num] = 2; }
LWL_INSTANCE_CREATE(rm_title, 605) { self[num] = 3; }
LWL_INSTANCE_CREATE(rm_title, 606) { self[num] = 4; }
