// The game family's registration table, in its fixed order. The saved-game
// rows (game_load, game_save, game_save_buffer, game_load_buffer) take their
// functions from the table the saved-game code fills.
#include "world/builtins_game.h"

#include "gamedata/general_info.h"
#include "motion/builtins_motion.h"
#include "script/vm/builtin_functions.h"
#include "world/instance_activation.h"
#include "world/instance_create.h"

namespace builtins_game_detail {

// Registers the game family of script functions with the VM in a fixed order. InitGameFunctions
// adds the first table, then instance_create when the game data is not in the new format, then the
// second table, the four saved-game rows and the last table. It reads g_GeneralInfo and
// g_SavedGameBuiltins during the call, so both must hold their final values before it runs.
// Functions that act on self are mostly wrapped in NeedsSelf in the first table, which turns a
// call without self into a no-op; the other tables register their functions bare.
void F_NoSavedGames(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetBool(result, false); }

// Rows before and after instance_create, which older game data alone has.
const BuiltinRegistration kBeforeCreate[] = {
    {"move_random", NeedsSelf<F_MoveRandom>, 2, 0},
    {"place_free", NeedsSelf<F_PlaceFree>, 2, 0},
    {"place_empty", NeedsSelf<F_PlaceEmpty>, 2, 0},
    {"place_meeting", NeedsSelf<F_PlaceMeeting>, 3, 0},
    {"place_snapped", NeedsSelf<F_PlaceSnapped>, 2, 0},
    {"move_snap", NeedsSelf<F_MoveSnap>, 2, 0},
    {"move_towards_point", NeedsSelf<F_MoveTowardsPoint>, 3, 0},
    {"move_contact", NeedsSelf<F_MoveContact>, 1, 0},
    {"move_contact_solid", NeedsSelf<F_MoveContactSolid>, 2, 0},
    {"move_contact_all", NeedsSelf<F_MoveContactAll>, 2, 0},
    {"move_outside_solid", NeedsSelf<F_MoveOutsideSolid>, 2, 0},
    {"move_outside_all", NeedsSelf<F_MoveOutsideAll>, 2, 0},
    {"move_bounce", NeedsSelf<F_MoveBounceSolid>, 1, 0},
    {"move_bounce_solid", NeedsSelf<F_MoveBounceSolid>, 1, 0},
    {"move_bounce_all", NeedsSelf<F_MoveBounceAll>, 1, 0},
    {"move_wrap", NeedsSelf<F_MoveWrap>, 3, 0},
    {"motion_set", NeedsSelf<F_MotionSet>, 2, 0},
    {"motion_add", NeedsSelf<F_MotionAdd>, 2, 0},
    {"distance_to_point", NeedsSelf<F_DistanceToPoint>, 2, 0},
    {"distance_to_object", NeedsSelf<F_DistanceToObject>, 1, 0},
    {"path_start", NeedsSelf<F_PathStart>, 4, 0},
    {"path_end", NeedsSelf<F_PathEnd>, 0, 0},
    {"mp_linear_step", NeedsSelf<F_MpLinearStep>, 4, 0},
    {"mp_linear_path", NeedsSelf<F_MpLinearPath>, 5, 1},
    {"mp_linear_step_object", NeedsSelf<F_MpLinearStepObject>, 4, 0},
    {"mp_linear_path_object", NeedsSelf<F_MpLinearPathObject>, 5, 1},
    {"mp_potential_settings", F_MpPotentialSettings, 4, 0},
    {"mp_potential_step", NeedsSelf<F_MpPotentialStep>, 4, 0},
    {"mp_potential_path", NeedsSelf<F_MpPotentialPath>, 6, 1},
    {"mp_potential_step_object", NeedsSelf<F_MpPotentialStepObject>, 4, 0},
    {"mp_potential_path_object", NeedsSelf<F_MpPotentialPathObject>, 6, 1},
    {"mp_grid_create", F_MpGridCreate, 6, 1},
    {"mp_grid_destroy", F_MpGridDestroy, 1, 1},
    {"mp_grid_clear_all", F_MpGridClearAll, 1, 1},
    {"mp_grid_clear_cell", F_MpGridClearCell, 3, 1},
    {"mp_grid_clear_rectangle", F_MpGridClearRectangle, 5, 1},
    {"mp_grid_add_cell", F_MpGridAddCell, 3, 1},
    {"mp_grid_get_cell", F_MpGridGetCell, 3, 1},
    {"mp_grid_add_rectangle", F_MpGridAddRectangle, 5, 1},
    {"mp_grid_add_instances", F_MpGridAddInstances, 3, 1},
    {"mp_grid_path", F_MpGridPath, 7, 1},
    {"mp_grid_draw", F_MpGridDraw, 1, 1},
    {"mp_grid_to_ds_grid", F_MpGridToDsGrid, 2, 1},
    {"collision_point", F_CollisionPoint, 5, 0},
    {"collision_point_list", F_CollisionPointList, 7, 0},
    {"collision_rectangle", F_CollisionRectangle, 7, 0},
    {"collision_rectangle_list", F_CollisionRectangleList, 9, 0},
    {"collision_circle", F_CollisionCircle, 6, 0},
    {"collision_circle_list", F_CollisionCircleList, 8, 0},
    {"collision_ellipse", F_CollisionEllipse, 7, 0},
    {"collision_ellipse_list", F_CollisionEllipseList, 9, 0},
    {"collision_line", F_CollisionLine, 7, 0},
    {"collision_line_list", F_CollisionLineList, 9, 0},
    {"instance_find", F_InstanceFind, 2, 0},
    {"instance_exists", F_InstanceExists, 1, 0},
    {"instance_number", F_InstanceNumber, 1, 0},
    {"instance_position", F_InstancePosition, 3, 0},
    {"instance_position_list", F_InstancePositionList, 5, 0},
    {"instance_nearest", F_InstanceNearest, 3, 0},
    {"instance_furthest", F_InstanceFurthest, 3, 0},
    {"instance_place", NeedsSelf<F_InstancePlace>, 3, 0},
    {"instance_place_list", NeedsSelf<F_InstancePlaceList>, 5, 0},
};

// No row here goes through NeedsSelf, so these functions receive self exactly as the caller passed
// it, null included. The table stops at game_restart because the saved-game rows must come next
// and their functions are not known until registration.
const BuiltinRegistration kAfterCreate[] = {
    {"instance_create_depth", F_InstanceCreateDepth, 4, 0},
    {"instance_create_layer", F_InstanceCreateLayer, 4, 0},
    {"instance_copy", F_InstanceCopy, 1, 0},
    {"instance_change", F_InstanceChange, 2, 0},
    {"instance_destroy", F_InstanceDestroy, -1, 0},
    {"instance_sprite", F_InstanceSprite, 1, 0},
    {"position_empty", F_PositionEmpty, 2, 0},
    {"position_meeting", F_PositionMeeting, 3, 0},
    {"position_destroy", F_PositionDestroy, 2, 0},
    {"position_change", F_PositionChange, 4, 0},
    {"instance_id_get", F_InstanceIdGet, 1, 0},
    {"instance_deactivate_all", F_DeactivateAll, 1, 0},
    {"instance_deactivate_object", F_DeactivateObject, 1, 0},
    {"instance_deactivate_region", F_DeactivateRegion, 6, 0},
    {"instance_activate_all", F_ActivateAll, 0, 0},
    {"instance_activate_object", F_ActivateObject, 1, 0},
    {"instance_activate_region", F_ActivateRegion, 5, 0},
    {"instance_deactivate_region_special", F_DeactivateRegionSpecial, 8, 0},
    {"room_goto", F_RoomGoto, 1, 0},
    {"room_goto_previous", F_RoomGotoPrevious, 0, 0},
    {"room_goto_next", F_RoomGotoNext, 0, 0},
    {"room_previous", F_RoomPrevious, 1, 0},
    {"room_next", F_RoomNext, 1, 0},
    {"room_restart", F_RoomRestart, 0, 0},
    {"game_end", F_GameEnd, 0, 0},
    {"game_restart", F_GameRestart, 0, 0},
};

// For the geometry rows the first number has to match what the wrapper reads:
// rectangle_in_triangle has 10 and F_RectangleInTriangle reads args 0 to 9. The wrappers ignore
// argc, so a change on one side needs the same change on the other.
const BuiltinRegistration kAfterSavedGames[] = {
    {"transition_define", F_TransitionDefine, 2, 1},
    {"transition_exists", F_TransitionExists, 1, 1},
    {"sleep", F_Sleep, 1, 0},
    {"point_in_rectangle", F_PointInRectangle, 6, 1},
    {"point_in_triangle", F_PointInTriangle, 8, 1},
    {"point_in_circle", F_PointInCircle, 5, 1},
    {"rectangle_in_rectangle", F_RectangleInRectangle, 8, 1},
    {"rectangle_in_triangle", F_RectangleInTriangle, 10, 1},
    {"rectangle_in_circle", F_RectangleInCircle, 7, 1},
};

// Each slot is decided on its own. With load set and save null, game_load calls the runner's
// function while game_save answers false.
void AddSavedGameRows() {
    // The slots are read here, once, and their pointers are passed on by value. A slot filled
    // after this call does not change the row already added.
    const SavedGameBuiltins& f = g_SavedGameBuiltins;
    // A null slot still gets a row, with F_NoSavedGames behind it, so the name stays known to
    // scripts and the rows after it keep their places.
    Function_Add("game_load", f.load != nullptr ? f.load : F_NoSavedGames, 1, 0);
    Function_Add("game_save", f.save != nullptr ? f.save : F_NoSavedGames, 1, 0);
    Function_Add("game_save_buffer", f.saveBuffer != nullptr ? f.saveBuffer : F_NoSavedGames, 1, 0);
    Function_Add("game_load_buffer", f.loadBuffer != nullptr ? f.loadBuffer : F_NoSavedGames, 1, 0);
}

// N is deduced from the array type, so the row count follows the table when rows are added or
// removed. A plain pointer would not compile here, which rules out a wrong count.
template <size_t N>
void AddRows(const BuiltinRegistration (&rows)[N]) {
    // The array decays to a pointer to its first row, so the count has to travel beside it.
    Function_AddTable(rows, static_cast<int32_t>(N));
}

}  // namespace builtins_game_detail

// All four slots start null by constant initialisation, which happens before any constructor of a
// global object runs. Even very early code can therefore fill the table without having its values
// overwritten later.
SavedGameBuiltins g_SavedGameBuiltins = {};

// The sequence of calls below is the order of the family. Moving one call, or moving a row between
// tables, shifts the position of the rows after it.
void InitGameFunctions() {
    using namespace builtins_game_detail;
    AddRows(kBeforeCreate);
    // In the new format instance_create_depth directly follows instance_place_list. Otherwise
    // instance_create sits between them and each later row of the family moves down by one place.
    if (!g_GeneralInfo.newFormat) Function_Add("instance_create", F_InstanceCreate, 3, 0);
    AddRows(kAfterCreate);
    // Has to stay between the two tables, so that game_load follows game_restart and
    // game_load_buffer comes right before transition_define.
    AddSavedGameRows();
    AddRows(kAfterSavedGames);
}
