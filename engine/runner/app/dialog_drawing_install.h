// Gives the platform's drawn dialogs (the in-game message box and the
// high-score table) the engine's drawing: shapes, sprites, backgrounds, text.
#pragma once

void DialogDrawing_Install();
