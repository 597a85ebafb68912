// The sketch window: construction, the value/pixel mapping it owns, the cursor overlay and its
// images, the crosshair lines and its saved state.
#include "graphing/sketch.h"

#include <algorithm>
#include <cstring>

#include "decimal/dec_core.h"
#include "decimal/dec_validate.h"
#include "graphing/caption.h"
#include "graphing/graph_plot_state.h"
#include "platform/view_state_stream.h"
#include "toolkit/desktop.h"
#include "toolkit/toolkit_links.h"

namespace {

// The cursor images, nine rows of nine pixels each (o grey 0, . grey 2, + grey 4, # grey 7).
constexpr const char* k_cursorRows[10][9] = {
    {"#####....", "####.....", "###......", "##.#.....", "#...#....", ".....#...", "......#..",
     ".........", "........."},
    {"....#....", "...###...", "..#####..", ".#######.", "....#....", "....#....", "....#....",
     "....#....", "....#...."},
    {"....#####", ".....####", "......###", ".....#.##", "....#...#", "...#.....", "..#......",
     ".........", "........."},
    {".........", "...#.....", "..##.....", ".###.....", "#########", ".###.....", "..##.....",
     "...#.....", "........."},
    {"....#....", "....#....", "....#....", "....#....", "####+####", "....#....", "....#....",
     "....#....", "....#...."},
    {".........", ".....#...", ".....##..", ".....###.", "#########", ".....###.", ".....##..",
     ".....#...", "........."},
    {".........", ".........", "......#..", ".....#...", "#...#....", "##.#.....", "###......",
     "####.....", "#####...."},
    {"....#....", "....#....", "....#....", "....#....", "....#....", ".#######.", "..#####..",
     "...###...", "....#...."},
    {".........", ".........", "..#......", "...#.....", "....#...#", ".....#.##", "......###",
     ".....####", "....#####"},
    {"..#...#..", ".###.###.", "##o###o##", ".##o#o##.", "..##o##..", ".##o#o##.", "##o###o##",
     ".###.###.", "..#...#.."},
};

int GreyOf(char c) {
    switch (c) {
        case 'o':
            return 0;
        case '.':
            return 2;
        case '+':
            return 4;
        default:
            return 7;
    }
}

// The recolouring of the crosshair lines: 0 -> 4, 2 -> 7, 4 -> 0, 7 -> 2, its own inverse.
constexpr uint32_t k_crosshairRecolour = 0x4900FF92;

}  // namespace

// Builds each image on first use and keeps it for all sketches. The caller gets a borrowed
// pointer, the same one at every call, which SetCursorPixel relies on when it compares images.
Cbitmap* Grapher::Sketch::CursorImage(int index) {
    static std::unique_ptr<Cbitmap> images[10];
    if (index < 0 || index > 9) return nullptr;
    if (!images[index]) {
        images[index] = Cbitmap::CbitmapRoot(9, 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                images[index]->SetPixel(x, y, GreyOf(k_cursorRows[index][y][x]));
    }
    return images[index].get();
}

// The pixel of the image that lies on the cursor point. Indices 0 to 8 are 3 * row + column, each
// of them 0, 1 or 2: index 5 gives (8, 4), the tip of the arrow to the right. Image 9 is held at
// its middle, like the cross.
void Grapher::Sketch::CursorHotspot(int index, int& hx, int& hy) {
    if (index == 9) index = 4;
    hx = (index % 3) * 4;
    hy = (index / 3) * 4;
}

Grapher::Sketch::Sketch(const TGraphRect& placement, Grapher* owner, const TPlotRange& range)
    : Cwindow(DesktopParent(), placement.x, placement.y, placement.w, placement.h),
      grapher(owner),
      m_overlay(std::make_unique<TOverlay>(this, 9, 9)) {
    cursorX = (Width() - 1) / 2;
    cursorY = (Height() - 1) / 2;
    // A sketch made while the grapher already has a main one is a detail sketch. The flag must be
    // set before SetRange, which reads it through PixelSpan.
    if (owner && owner->mainSketch) SetFlags(Flags() | k_wideSpan);
    SetRange(range);
    focusHook = FocusRoutine;
}

Grapher::Sketch::~Sketch() {
    // The hook goes first, so that no focus change reaches a sketch being taken down. The lines
    // and the overlay follow while the window they belong to still exists.
    focusHook = nullptr;
    EraseLines();
    m_overlay.reset();
}

bool Grapher::Sketch::IsMain() const { return grapher && grapher->mainSketch == this; }

// ---- Mapping ----

// A detail sketch maps Xmin..Xmax onto columns -2..W, so that the main sketch's picture copied
// two pixels to the left lies on the same pixels as the detail's own cursor and curves.
void Grapher::Sketch::PixelSpan(int32_t& p0, int32_t& p1) const {
    p0 = IsWideSpan() ? -2 : 0;
    p1 = IsWideSpan() ? Width() : Width() - 1;
}

// Rebuilds the mapping only. The cursor pixel and the picture keep their old places until the
// caller updates them, and the range is not checked here.
void Grapher::Sketch::SetRange(const TPlotRange& range) {
    int32_t p0, p1;
    PixelSpan(p0, p1);
    window.x.SetupX(range.xmin, range.xmax, p0, p1);
    window.y.SetupY(range.ymin, range.ymax, 0, Height() - 1);
}

// Takes the corners in either order. The lower row gives ymin, since rows grow downwards. A
// rectangle one pixel wide gives equal X bounds, which TPlotRange::Check refuses.
TPlotRange Grapher::Sketch::PixelRectToRange(int x0, int y0, int x1, int y1) const {
    int left = std::min(x0, x1), right = std::max(x0, x1);
    int top = std::min(y0, y1), bottom = std::max(y0, y1);
    TPlotRange r;
    r.xmin = window.x.PixelToValue(left);
    r.xmax = window.x.PixelToValue(right);
    r.ymin = window.y.PixelToValue(bottom);
    r.ymax = window.y.PixelToValue(top);
    DecNormalizeArray(k_decStatusOk, r.Cells(), 4);
    return r;
}

// ---- Cursor ----

void Grapher::Sketch::ClampPoint(int& x, int& y) const {
    x = std::clamp(x, 0, Width() - 1);
    y = std::clamp(y, 0, Height() - 1);
}

void Grapher::Sketch::ShowCursorOverlay() {
    if (CursorShown()) return;
    // The lines go in before the cursor image, because they recolour the pixels they find and
    // would otherwise recolour the image too. HideCursorOverlay takes both away in the opposite
    // order.
    if (grapher && (grapher->cursorFlags & k_cursorCrosshair))
        DrawLines(CrosshairMask(grapher->phase));
    m_overlay->Show();
}

void Grapher::Sketch::HideCursorOverlay() {
    m_overlay->Hide();
    EraseLines();
}

// Puts the cursor at a pixel that may lie outside the sketch: the position is clamped to the edge
// and an arrow image shows the side. With update false only the picture moves, while the saved
// position, the line flags and the table stay as they were.
void Grapher::Sketch::SetCursorPixel(int px, int py, bool update) {
    bool shown = CursorShown();
    // Remembered before HideCursorOverlay, which sets m_linesMask to 0; the lines come back at the
    // end with this same mask.
    uint32_t linesMask = m_linesMask;
    HideCursorOverlay();
    int rowClass = py < 0 ? 0 : py >= Height() ? 2 : 1;
    int colClass = px < 0 ? 0 : px >= Width() ? 2 : 1;
    int row = std::clamp(py, 0, Height() - 1);
    int col = std::clamp(px, 0, Width() - 1);
    // A point left of the sketch at a visible row has rowClass 1 and colClass 0, so e = 3, the
    // arrow to the left. A point inside gives 4, the cross.
    int e = 3 * rowClass + colClass;
    if (update) {
        if (IsMain() && !(Flags() & k_settingUp)) {
            TSysPlotState& plot = GraphPlotState();
            // With a detail sketch or a table beside the plot the column is stored doubled, so 40
            // is kept as 80. The row is stored as it is.
            plot.m_cursorColumn =
                static_cast<uint8_t>(grapher->detailSketch || grapher->table ? 2 * col : col);
            plot.m_cursorRow = static_cast<uint8_t>(row);
        }
        // HatchLines draws a line only where its flag is set: the coordinate must be defined (its
        // kind is not 0) and its pixel must not have been clamped.
        uint32_t f = Flags() & ~(k_columnDefined | k_rowDefined);
        if (col == px && grapher->cursor_x.m_kind != 0) f |= k_columnDefined;
        if (row == py && grapher->cursor_y.m_kind != 0) f |= k_rowDefined;
        SetFlags(f);
    }
    cursorX = col;
    cursorY = row;
    const KeyMode* mode = grapher->CurrentMode();
    Cbitmap* image = mode && mode->cursorImage ? mode->cursorImage(this) : nullptr;
    int x, y;
    if (image) {
        // The undefined-point image stays whole inside the sketch.
        x = std::clamp(col - 4, 0, std::max(0, Width() - image->Width()));
        // The inner max keeps the upper bound from falling below 0 when the image is larger than
        // the sketch; std::clamp needs its bounds in order.
        y = std::clamp(row - 4, 0, std::max(0, Height() - image->Height()));
    } else {
        image = CursorImage(e);
        int hx, hy;
        CursorHotspot(e, hx, hy);
        x = col - hx;
        y = row - hy;
    }
    // No crosshair lines cross at a point the mode marks as undefined.
    if (update && image != CursorImage(e)) SetFlags(Flags() & ~(k_columnDefined | k_rowDefined));
    // The mode gets the pixel as it was asked for, not the clamped one, so it can tell a point
    // outside the sketch.
    if (mode && mode->onCursorMoved) mode->onCursorMoved(this, px, py);
    if (update && IsMain() && !(Flags() & k_settingUp)) grapher->TableFollowTrace();
    m_overlay->Place(x, y, image, grapher->RasterForCursor());
    if (shown) {
        // cursorX, cursorY and the flags are new by now, so the lines appear at the new place.
        // They are drawn before the image is shown, as in ShowCursorOverlay.
        if (linesMask) DrawLines(linesMask);
        m_overlay->Show();
    }
}

// A pixel outside the sketch is refused before anything changes. The cursor values become those of
// the pixel's centre, and they are set before SetCursorPixel, which looks at their kinds.
bool Grapher::Sketch::MoveCursorTo(int x, int y, bool copyToTrace) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    TDecimal vx, vy;
    window.PixelToPoint(x, y, vx, vy);
    grapher->SetCursorXY(vx, vy);
    if (copyToTrace) grapher->SaveCursorAsTrace();
    SetCursorPixel(x, y, true);
    return true;
}

// An undefined coordinate keeps its old pixel. A value outside the window maps to a pixel beyond
// the edge, or to an extreme integer when infinite, and SetCursorPixel turns either into an edge
// arrow.
void Grapher::Sketch::UpdateCursorPoint() {
    int x = cursorX, y = cursorY;
    if (grapher->cursor_x.m_kind != 0) x = window.x.ValueToPixel(grapher->cursor_x);
    if (grapher->cursor_y.m_kind != 0) y = window.y.ValueToPixel(grapher->cursor_y);
    SetCursorPixel(x, y, true);
}

// The caller gives the column and only the row comes from the equation. Where the equation is
// undefined the cursor stays in its row, and SetCursorPixel then leaves out the horizontal line.
void Grapher::Sketch::PlaceTraceCursor(int column) {
    TDecimal t = grapher->GetTraceValue();
    TDecimal v = grapher->EvaluateEquation(grapher->GetCurrentEquation(), t);
    grapher->SetCursorXY(t, v);
    int row = v.m_kind != 0 ? window.y.ValueToPixel(v) : cursorY;
    SetCursorPixel(column, row, true);
}

// When SetTraceValue refuses the value, the trace is not shown again and the caller gets false,
// with a beep if it asked for one.
bool Grapher::Sketch::TraceTo(const TDecimal& value, bool beep) {
    if (grapher->SetTraceValue(value)) {
        ShowTrace();
        return true;
    }
    if (beep) TkBeep();
    return false;
}

void Grapher::Sketch::CursorHomePixel(uint32_t flags, int& x, int& y) const {
    // Bit 0 of flags forces the middle of the sketch. Otherwise the middle serves only when the
    // cursor is undefined or falls outside the window.
    if (!(flags & 1) && grapher->cursor_x.m_kind != 0 && grapher->cursor_y.m_kind != 0) {
        x = window.x.ValueToPixel(grapher->cursor_x);
        y = window.y.ValueToPixel(grapher->cursor_y);
        if (x >= 0 && y >= 0 && x < Width() && y < Height()) return;
    }
    x = (Width() - 1) / 2;
    y = (Height() - 1) / 2;
}

// ---- Crosshair lines ----

uint32_t Grapher::Sketch::CrosshairMask(int phase) const { return (455u >> (6 - phase)) & 63u; }

// Toggles part of the pattern instead of redrawing it: with mask 7 on the screen, a call with 9
// leaves 14. This holds only while the cursor and its flags are those the lines were drawn with,
// as the new ones replace the remembered ones.
void Grapher::Sketch::DrawCrosshair(uint32_t mask) {
    if (!mask) return;
    bool shown = CursorShown();
    m_overlay->Hide();
    HatchLines(mask, cursorX, cursorY, Flags());
    m_linesMask ^= mask;
    m_linesX = cursorX;
    m_linesY = cursorY;
    m_linesFlags = Flags();
    if (shown) m_overlay->Show();
}

// The recolouring is its own inverse, so a second call with the same arguments removes the lines.
// The same mask, point and flags must therefore be used to draw and to erase.
void Grapher::Sketch::HatchLines(uint32_t mask, int x, int y, uint32_t flags) {
    if (flags & k_rowDefined) FillHatch(0, y, Width(), 1, mask, k_crosshairRecolour);
    if (flags & k_columnDefined) {
        // The column skips the row's pixel, which would otherwise be recoloured twice and come
        // back unchanged. For y = 10 in a height of 64 it covers rows 0 to 9 and 11 to 63.
        if (flags & k_rowDefined) {
            FillHatch(x, 0, 1, y, mask, k_crosshairRecolour);
            FillHatch(x, y + 1, 1, Height() - y - 1, mask, k_crosshairRecolour);
        } else {
            FillHatch(x, 0, 1, Height(), mask, k_crosshairRecolour);
        }
    }
}

// Old lines are taken out first, then the point and flags are remembered for EraseLines. A mask of
// 0 only erases.
void Grapher::Sketch::DrawLines(uint32_t mask) {
    EraseLines();
    if (!mask) return;
    HatchLines(mask, cursorX, cursorY, Flags());
    m_linesMask = mask;
    m_linesX = cursorX;
    m_linesY = cursorY;
    m_linesFlags = Flags();
}

void Grapher::Sketch::EraseLines() {
    if (!m_linesMask) return;
    // Uses the remembered place, since cursorX, cursorY or the flags may have changed after the
    // lines were drawn.
    HatchLines(m_linesMask, m_linesX, m_linesY, m_linesFlags);
    m_linesMask = 0;
}

// ---- Saved state and texts ----

void Grapher::Sketch::BlitCanvas(TSerialStream& stream, int x0, int y0, int x1, int y1) {
    static const TPixelAccess access{
        [](void* b, int x, int y) { return static_cast<Cbitmap*>(b)->GetPixel(x, y); },
        [](void* b, int x, int y, int grey) { static_cast<Cbitmap*>(b)->SetPixel(x, y, grey); }};
    // The cursor and its lines are drawn over the picture, so they are removed while its pixels
    // are transferred and put back afterwards.
    bool shown = CursorShown();
    HideCursorOverlay();
    ArchBitmapRegion(stream, access, this, x0, y0, x1, y1, !(Flags() & k_autoscaled));
    // The flag counts for one transfer only.
    SetFlags(Flags() & ~k_autoscaled);
    if (shown) ShowCursorOverlay();
}

// The window travels as its raw 144 bytes; what comes back is trusted only as a range: a
// damaged range (bad digits, infinite or without resolution) breaks the stream and the sketch
// keeps its own, and the mapping is rebuilt from the range rather than taken as stored.
void Grapher::Sketch::SaveState(TSerialStream& stream) {
    // Works on copies, so a failed read leaves the window and the cursor untouched. The same calls
    // serve writing, which ends at the test below.
    TPlotWindow saved = window;
    ArchBytes(stream, sizeof saved, &saved);
    int32_t cursor[2] = {cursorX, cursorY};
    ArchBytes(stream, sizeof cursor, cursor);
    if (!stream.IsReading() || stream.IsBroken()) return;
    if (!GraphSavedWindowOk(saved)) {
        stream.Break();
        return;
    }
    // The range comes first, then the cursor, clamped because the stored pixel may lie outside
    // this sketch.
    SetRange(saved.GetRange());
    SetCursorPixel(std::clamp(cursor[0], 0, Width() - 1), std::clamp(cursor[1], 0, Height() - 1),
                   true);
    SetFlags(Flags() | k_repaint);
}

// Appends to the text and keeps what is already there, building its own part in a fixed buffer of
// 120 characters.
void Grapher::Sketch::AppendWindowText(std::u16string& text) const {
    char16_t buffer[120];
    TTextBuilder b;
    b.Init(buffer, 120);
    b.Append(u"cart:");
    TPlotRange r = window.GetRange();
    b.AppendRange(r.Cells());
    b.Append(u" curs:");
    b.AppendPair(cursorX, cursorY);
    text += buffer;
}

bool Grapher::Sketch::CopyText(char16_t* buffer, int size) {
    std::u16string text;
    grapher->DescribeState(text);
    TTextBuilder b;
    b.Init(buffer, size);
    b.Append(text.c_str());
    return true;
}

int Grapher::Sketch::GetHelpId() { return grapher->GetPlotHelpId(); }

bool Grapher::Sketch::FocusRoutine(Cwindow* window, bool gaining) {
    auto* sketch = static_cast<Sketch*>(window);
    // Only the main sketch ends the temporary hiding; focus on a detail sketch leaves it in force.
    // The cast holds because the constructor installs this routine on sketches.
    if (gaining && sketch->IsMain()) sketch->grapher->EndTemporaryHiding();
    return true;
}
