// The parts of the gpu_ built-in family (registered together by
// InitGpuStateFunctions in the order setters, getters, stack and maps).
#pragma once

void InitGpuSetFunctions();
void InitGpuGetFunctions();
void InitGpuStateStackFunctions();
