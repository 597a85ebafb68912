// The box zoom of the Plot view: the user fixes one corner at the cursor, moves to the opposite
// corner and the plot zooms to the box. The box is drawn by recolouring the picture with tables
// that undo themselves, so it moves without a redraw and leaves no trace.
#pragma once

#include <cstdint>

#include "graphing/grapher.h"

// Corners on the main sketch: first x = -1 while no corner is fixed.
struct TBoxZoomRect {
    int32_t x0 = -1, y0 = 0, x1 = 0, y1 = 0;
};

// Recolour words (byte L for grey level pair L): the interior one level darker, black to
// white; the frame with the levels reversed; the interior's inverse; and the frame undone with
// the interior applied in one step.
inline constexpr uint32_t k_boxInterior = 0x00FF9249;
inline constexpr uint32_t k_boxFrame = 0x004992FF;
inline constexpr uint32_t k_boxInteriorUndo = 0x924900FF;
inline constexpr uint32_t k_boxFrameToInterior = 0x4992FF00;

void GraphBoxZoomStart(Grapher* grapher);
// OK on the first corner: fixes it at the cursor and draws the box.
void GraphBoxZoomSecondCorner(Grapher* grapher);
// OK on the second corner: erases the box and zooms to it (refused while it is degenerate).
bool GraphBoxZoomFinish(Grapher* grapher);
void GraphBoxZoomCancel(Grapher* grapher);
// Whether the box has a non-zero width and height (the OK key's enable test).
bool GraphBoxZoomCanFinish();
const TBoxZoomRect& GraphBoxZoomRect();
const Grapher::KeyMode& GraphBoxZoomMode();

// Recolours the box with corners (x0, y0), (x1, y1) on a window: the interior with `interior`,
// the frame (each pixel once) with `frame`.
void GraphRecolourBox(Cbitmap* target, int x0, int y0, int x1, int y1, uint32_t interior,
                      uint32_t frame);
