// Fills the bytecode interpreter's host hooks from the runner and starts it.
#pragma once

void Runner_InstallVMHost();
