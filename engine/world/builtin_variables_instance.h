// The instance built-in variables; the physics rows sit in their own file.
#pragma once

// Registers the phy_* rows, in table order (called by the instance registration).
void InstanceBuiltins_RegisterPhysicsRows();

// Registers the instance rows of the built-in variable table.
void Variable_RegisterInstanceBuiltins();
