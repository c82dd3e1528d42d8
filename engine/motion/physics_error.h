// The physics layer's runtime errors that let the game go on (printf-style);
// the fatal ones go through VM_Error.
#pragma once

void Physics_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
