// The physics layer's runtime errors that let the game go on (printf-style);
// the fatal ones go through VM_Error.
#pragma once

void Physics_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The physics library's assertions. The packaged library aborts on a failed
// assertion, so the layer checks each precondition the library asserts before
// calling it and refuses the call instead. A refused call is silent unless
// assertion reports are on: then it is a runtime error "<assertion> <context>"
// (the context stays empty) and the game goes on.
//
// On from the call on; the runner's debug option (-debug, or the options
// file's Debug key) turns them on as well.
void Physics_EnableBox2DLog();
bool Physics_Box2DLogEnabled();
// Reports the failed assertion text when reports are on; false, so that a
// guard reads `if (!ok) return Physics_Assert(L"...")`-style.
bool Physics_Assert(const wchar_t* assertion);
// Test use: reports off again.
void Physics_DisableBox2DLog();
