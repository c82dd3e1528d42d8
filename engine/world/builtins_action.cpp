// The action family's registration table, in its fixed order.
#include "world/builtins_action.h"

#include "motion/builtins_motion.h"
#include "script/vm/builtin_functions.h"

ActionParticleState g_ActionParticles;

void InitActionFunctions() {
    static const BuiltinRegistration rows[] = {
        {"action_linear_step", F_ActionLinearStep, 4, 0},
        {"action_potential_step", F_ActionPotentialStep, 4, 0},
    };
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
}
