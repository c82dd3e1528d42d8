// The GUI projection: the matrix that places GUI coordinates in the window
// (scaled to the letterboxed application surface, or maximised with its own
// scale and offset), its inverse for the GUI mouse position, and the
// renderer set-up for the GUI draw events.
#pragma once
#include <cstdint>

// GUI matrix (GUI point to window space with its origin at the window's
// centre), window-to-GUI matrix (window pixel to GUI point), scales and
// offsets. Matrices are 4 x 4 floats with the translation in 12..14.
void GUI_BuildMatrices(float gui[16], float windowToGui[16], float* xScale, float* yScale, float* xOffset,
                       float* yOffset);
// The part of the GUI space the window shows (left, top, right, bottom).
void GUI_VisibleRect(float xScale, float yScale, float xOffset, float yOffset, int32_t out[4]);
// Rebuilds the stored window-to-GUI matrix; while the GUI events are drawn
// also the view matrix and the visible GUI rectangle.
void GUI_SetupProjection();
// Viewport on the back buffer, the GUI's orthographic projection and view.
void GUI_BeginDraw();
