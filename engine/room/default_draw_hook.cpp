/*
 * Holds the single definition of the observer pointer that including files share.
 */
#include "room/default_draw_hook.h"

void (*g_DefaultDrawObserver)(CInstance* instance) = nullptr;
