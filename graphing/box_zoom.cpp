// The box zoom tool.
#include "graphing/box_zoom.h"

#include <algorithm>

#include "graphing/caption.h"
#include "graphing/sketch.h"
#include "graphing/solver_tool.h"
#include "platform/sys_texts.h"
#include "platform/view_state_stream.h"
#include "toolkit/toolkit_links.h"

namespace {

enum : uint32_t { k_textFirstCorner = 1021, k_textSecondCorner = 1022 };

// This is the state all the tool's functions share. GraphBoxZoomStart resets it,
// GraphBoxZoomSecondCorner fixes x0, y0, cursor moves carry x1, y1 along, and EndBox resets it
// again. The box on screen can only be undone while these corners still match it.
TBoxZoomRect s_rect;
// The soft-key bar that was in place before the tool started; EndBox puts it back. Nothing here
// deletes it.
const TMenuBar* s_viewBar = nullptr;

bool Fixed() { return s_rect.x0 >= 0; }

// Recolours the box on the sketch with the cursor overlay off: the overlay keeps the pixels
// under it and would put back the unrecoloured ones when it moves.
void DrawBox(Grapher::Sketch* sketch, uint32_t interior) {
    const bool shown = sketch->CursorShown();
    if (shown) sketch->HideCursorOverlay();
    // Reversing the levels twice restores them, so k_boxFrame both draws and removes the frame.
    // Only the interior table decides whether this call draws or erases.
    GraphRecolourBox(sketch, s_rect.x0, s_rect.y0, s_rect.x1, s_rect.y1, interior, k_boxFrame);
    if (shown) sketch->ShowCursorOverlay();
}

// Moving the second corner: the box is drawn again from its old place to the new one. Every
// table is undone by its inverse, so the picture under the old box comes back exactly.
void MoveCorner(Grapher::Sketch* sketch, int x, int y) {
    if (Fixed()) {
        GraphRecolourBox(sketch, s_rect.x0, s_rect.y0, s_rect.x1, s_rect.y1, k_boxInteriorUndo,
                         k_boxFrame);
        GraphRecolourBox(sketch, s_rect.x0, s_rect.y0, x, y, k_boxInterior, k_boxFrame);
    }
    // Stored only after the old box has been undone, because the undo needs the old corner.
    s_rect.x1 = x;
    s_rect.y1 = y;
}

// Leaves s_rect alone, so GraphBoxZoomFinish can still read the corners afterwards.
void Erase(Grapher* g) {
    if (Fixed() && g->mainSketch) DrawBox(g->mainSketch, k_boxInteriorUndo);
}

void OnCursorMoved(Grapher::Sketch* sketch, int, int) {
    if (sketch != sketch->grapher->mainSketch) return;
    MoveCorner(sketch, sketch->cursorX, sketch->cursorY);
}

void AfterPlot(Grapher::Sketch* sketch) {
    // Puts a fixed box onto the new plot. The later undo remaps whatever pixels it finds, so it
    // relies on the box being there.
    if (sketch == sketch->grapher->mainSketch && Fixed()) DrawBox(sketch, k_boxInterior);
}

bool OnKey(Grapher::Sketch* sketch, const Grapher::KeyEventRecord& key) {
    Grapher* g = sketch->grapher;
    switch (key.code) {
        // The same key fixes the first corner, then finishes the zoom. A box without width or
        // height is refused with a beep and the tool stays active.
        case 50:
            if (!Fixed()) {
                GraphBoxZoomSecondCorner(g);
                return true;
            }
            if (!GraphBoxZoomFinish(g)) TkBeep();
            return true;
        case 46:
            GraphBoxZoomCancel(g);
            return true;
        case 13:
        case 64:
            return g->HandleCommonKey(key.code);
        default:
            // Other keys go to the free mode's handler.
            return Grapher::k_modes[Grapher::k_modeFree].onKey(sketch, key);
    }
}

// The two corner rectangles (main sketch, then the detail sketch's, which this tool leaves
// unset); a restore starts the tool again with its corners and draws a fixed box.
void State(Grapher::Sketch* sketch, TSerialStream& stream) {
    int32_t words[8] = {s_rect.x0, s_rect.y0, s_rect.x1, s_rect.y1, -1, 0, 0, 0};
    // The same loop serves both directions: writing stores the corners set above, reading replaces
    // them.
    for (int32_t& w : words) ArchI32(stream, w);
    if (!stream.IsReading() || stream.IsBroken()) return;
    // No first corner yet (-1), or both corners on the main sketch.
    if (words[0] >= 0) {
        Grapher* current = sketch ? sketch->grapher : GraphCurrent();
        Grapher::Sketch* main = current ? current->mainSketch : nullptr;
        // With no main sketch both sizes are 0, so the test below rejects any stored box that has
        // a fixed corner.
        const int w = main ? main->Width() : 0, h = main ? main->Height() : 0;
        if (words[0] >= w || words[1] < 0 || words[1] >= h || words[2] < 0 || words[2] >= w ||
            words[3] < 0 || words[3] >= h) {
            stream.Break();
            return;
        }
    }
    if (!sketch) return;  // only checked
    Grapher* g = sketch->grapher;
    // Must come before s_rect is filled, since starting the tool clears the corners.
    GraphBoxZoomStart(g);
    if (words[0] < 0 || !g->mainSketch) return;
    auto inside = [&](int32_t v, int size) { return std::clamp<int32_t>(v, 0, size - 1); };
    const int w = g->mainSketch->Width(), h = g->mainSketch->Height();
    s_rect = TBoxZoomRect{inside(words[0], w), inside(words[1], h), inside(words[2], w),
                          inside(words[3], h)};
    DrawBox(g->mainSketch, k_boxInterior);
    if (g->caption) g->caption->SetText(SysGetString(static_cast<TTextId>(k_textSecondCorner)));
    g->ShowCaption();
}

// Its address also marks the tool as active: GraphBoxZoomStart and EndBox compare modeOverride
// with it.
const Grapher::KeyMode k_mode{nullptr, OnKey, OnCursorMoved, AfterPlot, State};

void EndBox(Grapher* g) {
    // The bar is put back only while this tool's mode is still installed, so a bar that belongs to
    // another mode is not overwritten.
    if (g->modeOverride == &k_mode) g->caption_bar = s_viewBar;
    s_rect = TBoxZoomRect{};
    GraphEndToolAndTrace(g);
}

}  // namespace

// No pixel may be remapped twice, as a second reversal would cancel the first; hence the tests for
// boxes one pixel high or wide. Corners (5, 6) and (2, 3) give rows 3 and 6 over x 2 to 5, columns
// 2 and 5 over y 4 to 5, and a 2 x 2 interior at (3, 4).
void GraphRecolourBox(Cbitmap* t, int x0, int y0, int x1, int y1, uint32_t interior,
                      uint32_t frame) {
    const int l = std::min(x0, x1), r = std::max(x0, x1);
    const int top = std::min(y0, y1), bottom = std::max(y0, y1);
    t->RemapRect(l, top, r - l + 1, 1, frame);
    if (bottom != top) t->RemapRect(l, bottom, r - l + 1, 1, frame);
    if (bottom - top >= 2) {
        t->RemapRect(l, top + 1, 1, bottom - top - 1, frame);
        if (r != l) t->RemapRect(r, top + 1, 1, bottom - top - 1, frame);
        if (r - l >= 2) t->RemapRect(l + 1, top + 1, r - l - 1, bottom - top - 1, interior);
    }
}

void GraphBoxZoomStart(Grapher* g) {
    if (!g || !g->mainSketch) return;
    s_rect = TBoxZoomRect{};
    s_rect.x1 = g->mainSketch->cursorX;
    s_rect.y1 = g->mainSketch->cursorY;
    auto* c = new Grapher::BillboardCaption(Grapher::k_captionRect, g);
    c->SetText(SysGetString(static_cast<TTextId>(k_textFirstCorner)));
    // The new caption is complete before the old one goes, and the pointer is replaced right
    // after.
    delete g->caption;
    g->caption = c;
    g->SetTracing(false, false);
    // On a restart caption_bar is already the tool's own bar, so the bar saved first is kept. This
    // has to run before the two assignments below.
    if (g->modeOverride != &k_mode) s_viewBar = g->caption_bar;
    g->modeOverride = &k_mode;
    g->caption_bar = &k_graphBoxZoomBar;
    g->ShowCaption();
}

void GraphBoxZoomSecondCorner(Grapher* g) {
    if (!g || !g->mainSketch) return;
    // A negative x0 would mean that no corner is fixed, hence the lower limit of 0. Both corners
    // start on the same pixel, so the first box is a single frame pixel.
    s_rect.x0 = s_rect.x1 = std::max(g->mainSketch->cursorX, 0);
    s_rect.y0 = s_rect.y1 = g->mainSketch->cursorY;
    DrawBox(g->mainSketch, k_boxInterior);
    if (g->caption) g->caption->SetText(SysGetString(static_cast<TTextId>(k_textSecondCorner)));
    g->ShowCaption();
}

bool GraphBoxZoomCanFinish() { return Fixed() && s_rect.x0 != s_rect.x1 && s_rect.y0 != s_rect.y1; }

bool GraphBoxZoomFinish(Grapher* g) {
    if (!g || !g->mainSketch || !GraphBoxZoomCanFinish()) return false;
    // The order matters: the box is erased and the range computed while s_rect still holds the
    // corners, then EndBox clears them, and the new range is applied once the tool has ended.
    Erase(g);
    const TPlotRange range =
        g->mainSketch->PixelRectToRange(s_rect.x0, s_rect.y0, s_rect.x1, s_rect.y1);
    EndBox(g);
    g->ApplyRange(range, 1);
    return true;
}

void GraphBoxZoomCancel(Grapher* g) {
    if (!g) return;
    // Does nothing before the first corner is fixed, so cancelling works at either stage.
    Erase(g);
    EndBox(g);
}

const TBoxZoomRect& GraphBoxZoomRect() { return s_rect; }
const Grapher::KeyMode& GraphBoxZoomMode() { return k_mode; }
