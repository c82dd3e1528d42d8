// The world's answers to the bytecode interpreter: instance variables,
// targets, object indices and the instances a `with` target names.
#pragma once

void World_InstallVMHost();
