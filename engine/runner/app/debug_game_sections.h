// The object-kind and room-creation-code sections of the debugger's game
// structure, written from the world's object table and the rooms.
#pragma once

class DebugWriter;

void Runner_DebugWriteObjects(DebugWriter& w);
void Runner_DebugWriteCreationCode(DebugWriter& w);
