// The built-in function families, registered in one fixed, logged order when
// the header is first read. Each subsystem hands in its family's initialiser
// under its label; a label without one is logged and left empty.
#pragma once

// Labels, in registration order: "HighScore", "Game", "Math", "Graphic",
// "Action", "File", "Resource", "Interaction", "3D", "Particle", "Misc", "DS",
// "Sound", "Physics", "Gamepad", "Buffers", "Networking", "Shaders", "Zoko",
// then "Layer", which logs no line of its own.
// Several initialisers may share a label; they run in the order added.
// Returns false for an unknown label.
bool Runner_AddBuiltinFamily(const char* label, void (*init)());

// Registers every family (prints "HighScore.." ... "Fini\n" on the trace
// console). Runs once per launch; a second header chunk does not register the
// families twice.
void InitLWLFunctions();

// Called at shutdown so that the next launch registers the families again.
void Runner_ResetBuiltinRegistration();

// Drops every added initialiser (tests).
void Runner_ClearBuiltinFamilies();
