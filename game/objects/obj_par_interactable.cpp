// obj_par_interactable: the parent of what the hero can interact with; every
// instance starts a room interactable (the HUD's interact prompt reads it).
#include "world/game_api.h"

LWL_VAR(interactable);

LWL_OBJECT_EVENT(obj_par_interactable, Other, 4) { self[interactable] = 1; }
