// The Zoom menu: its items, what each runs, the fixed windows and the zoom factors' form logic.
#include "graphing/zoom_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "graphing/box_zoom.h"
#include "graphing/graph_app_data.h"
#include "graphing/graph_plot_state.h"
#include "graphing/grapher.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/font.h"
#include "toolkit/text_builder.h"
#include "toolkit/toolkit_links.h"

namespace {

// Turns a row of the Zoom menu into an action number, and that number into a text, a factor label
// or a change of the plot window. The choose box asks for rows through the callbacks of one shared
// source, and on accept the row's action runs on the current grapher. The Views entries reach the
// same windows another way: they write the app's data first, then refresh the open Plot view or
// open one. Row order, action numbers and text ids are tied together by arithmetic, so they must
// change together.
constexpr uint32_t k_textCenter = 666;  // "Center on Cursor"; the fixed items follow in order
// Equals 666 + 11, so the ids run on without a gap from the fixed items: Decimal 677, Integer 678,
// Trig 679, then Undo 680.
constexpr uint32_t k_textDecimal = 677;
constexpr uint32_t k_textUndo = 680;
constexpr uint32_t k_msgXZoom = 683;  // "X Zoom must be greater than 1."
constexpr uint32_t k_msgYZoom = 685;

// Meant for well-formed literals: DecParse's outcome is not looked at here.
TDecimal Parse(const char* text) {
    TDecimal d{};
    DecParse(text, d, nullptr, true, '.', 0);
    return d;
}

// Writes cells 0..count-1 of the window into the current app's data, keeping each cell's
// header bytes.
void StoreCells(const TPlotRange& range, int count) {
    // With no writable data nothing is stored. A count of 2 touches the X cells only and leaves
    // the Y cells, from byte 32 on, as they were.
    uint8_t* data = SysAppGetDataForWrite(SysCurrentApp());
    if (!data) return;
    for (int i = 0; i < count; ++i) {
        TDecimal cell;
        // The cell is read first because DecSetValue replaces just the value; copying through a
        // local also avoids assuming that the byte block is aligned for TDecimal.
        std::memcpy(&cell, data + 16 * i, sizeof cell);
        const TDecimal& v = range.Cells()[i];
        DecSetValue(cell, v.m_kind, v.m_exp, v.m_mant, v.m_flags);
        std::memcpy(data + 16 * i, &cell, sizeof cell);
    }
}

// Opening the Plot view while it is the current view would not rebuild it: the open grapher
// takes the stored window instead (the Undo Zoom range stays as it is).
bool OpenPlotWithCells(const TPlotRange& range, int count) {
    // The cells must be written before either route below: the open grapher is given what AppRange
    // reads back from them, and a newly opened view starts from them.
    StoreCells(range, count);
    SysMarkCurrentAppChanged();
    CSystem* sys = SysObject();
    Grapher* g = GraphCurrent();
    if (g && sys && sys->m_currentView && sys->m_currentView->m_viewNumber == 1)
        return g->ApplyRange(Grapher::AppRange(), 2);
    return SysOpenAppView(1, nullptr);
}

// ---- The choose source ----

const TLabelSource* ZoomItem(CChoose*, int index, int, int) {
    // One item is shared by all rows, so the returned pointer describes a row only until the next
    // call. It is reset each time so that nothing of the previous row remains.
    static TChooseItem item;
    item = TChooseItem{};
    item.messageId = GraphZoomMenuTextId(GraphZoomMenuAction(GraphCurrent(), index));
    return &item;
}

int ZoomCount(CChoose*, int, int) { return GraphZoomMenuCount(GraphCurrent()); }

// Handles accept and cancel and returns 0 for other events. On accept, `data` is the index of the
// chosen row.
uint32_t ZoomNotify(CChoose* box, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    // The box goes first, so an action that opens a form or starts a tool finds the menu gone.
    // `box` must not be used after this; the action is looked up from the grapher and the index
    // instead.
    box->DestroyAndDelete();
    Grapher* g = GraphCurrent();
    if (g && event == k_chooseAccept)
        GraphZoomMenuRun(g, GraphZoomMenuAction(g, static_cast<int>(data)));
    return 1;
}

// In and Out show both factors at the right of the item, the X and Y items their own factor.
bool PaintZoomItem(CChoose*, int index, int, int, Cbitmap* target, int x, int y, int width,
                   int& rowHeight, bool selected) {
    const int action = GraphZoomMenuAction(GraphCurrent(), index);
    const std::u16string factors = GraphZoomMenuFactorsText(action, width / 2);
    // Rows without factors, such as Square, are left undrawn and reported as not painted.
    if (factors.empty()) return false;
    const int back = selected ? 7 : 0, level = selected ? 0 : 3;
    // The width is combined by OR with the other format bits, so it is clamped to keep it from
    // spilling into them. A very narrow row would otherwise give a negative width: 2 / 2 - 2 = -1
    // becomes 0.
    auto format = [&](int w, bool right) {
        return FmtFont(0) | uint32_t(std::clamp(w, 0, 0x1FE)) | FmtTextLevel(level) | FmtMost(127) |
               (right ? uint32_t(k_fmtRight) : 0u);
    };
    target->DrawRect(x, y, width, rowHeight, back, back);
    // The halves do not overlap: in a row 120 wide the name takes 58 pixels from x + 2 and the
    // factors 58 from x + 60, set to the right.
    target->DrawText(TDrawText{TkString(GraphZoomMenuTextId(action)), x + 2, y,
                               format(width / 2 - 2, false), nullptr});
    target->DrawText(
        TDrawText{factors.c_str(), x + width / 2, y, format(width / 2 - 2, true), nullptr});
    return true;
}

TChooseSource MakeZoomSource() {
    TChooseSource s;
    s.itemPaint = PaintZoomItem;
    s.messageId = 192;  // "ZOOM"
    s.getItem = ZoomItem;
    s.countFn = ZoomCount;
    s.notify = ZoomNotify;
    return s;
}

// The grapher's extra items are built once, on first need; null `codes` means they have not been
// built yet.
void PrepareZoom(Grapher* grapher) {
    if (grapher && !grapher->zoomItems.codes) grapher->InitModeList();
}

}  // namespace

std::u16string GraphZoomMenuFactorsText(int action, int width) {
    const bool x =
        action == k_zoomIn || action == k_zoomOut || action == k_zoomXIn || action == k_zoomXOut;
    const bool y =
        action == k_zoomIn || action == k_zoomOut || action == k_zoomYIn || action == k_zoomYOut;
    std::u16string text;
    // Two factors share the width evenly, 60 pixels each of 120; the sign between them is not
    // counted in either share.
    const int each = x && y ? width / 2 : width;
    char16_t buffer[31];
    if (x) {
        GfxFormatReal(buffer, 31, Grapher::AppCell(4), static_cast<uint32_t>(std::max(each, 0)));
        text += buffer;
    }
    if (x && y) text += u'\u00D7';
    if (y) {
        GfxFormatReal(buffer, 31, Grapher::AppCell(5), static_cast<uint32_t>(std::max(each, 0)));
        text += buffer;
    }
    return text;
}

// The code for both axes is the OR of the one-axis codes: 0x09 | 0x0A = 0x0B for In, 0x11 | 0x12 =
// 0x13 for Out. The result 0 is kept free to mean "not a zoom code", which GraphZoomMenuRun relies
// on.
uint32_t GraphZoomCode(int action) {
    switch (action) {
        case k_zoomCenter:
            return 0x04;
        case k_zoomIn:
            return 0x0B;
        case k_zoomOut:
            return 0x13;
        case k_zoomXIn:
            return 0x09;
        case k_zoomXOut:
            return 0x11;
        case k_zoomYIn:
            return 0x0A;
        case k_zoomYOut:
            return 0x12;
        case k_zoomSquare:
            return 0x22;
        default:
            return 0;
    }
}

int GraphZoomMenuCount(const Grapher* grapher) {
    if (!grapher) return 0;
    // With the three extras this is 14, or 15 once there is a range to undo. GraphZoomMenuAction
    // must split the index by the same three parts.
    return k_zoomFixedItems + grapher->zoomItems.count + (grapher->UndoZoomAvailable() ? 1 : 0);
}

int GraphZoomMenuAction(const Grapher* grapher, int index) {
    if (!grapher || index < 0) return -1;
    if (index < k_zoomFixedItems) return index;
    // Rows after the fixed ones come from the grapher: index 12 is extra 1. Undo follows the last
    // extra, so its row moves if their number changes.
    const int extra = index - k_zoomFixedItems;
    if (extra < grapher->zoomItems.count) {
        const uint32_t code = grapher->zoomItems.codes ? grapher->zoomItems.codes[extra] : 0;
        // Only codes 11 to 13 name an action; another code gives -1, which has text id 0 and which
        // GraphZoomMenuRun refuses.
        return code >= k_zoomDecimal && code <= k_zoomTrig ? static_cast<int>(code) : -1;
    }
    if (extra == grapher->zoomItems.count && grapher->UndoZoomAvailable()) return k_zoomUndo;
    return -1;
}

uint32_t GraphZoomMenuTextId(int action) {
    // For example, action 9 gives 666 + 9 = 675 and action 12 gives 677 + 1 = 678.
    if (action >= 0 && action < k_zoomFixedItems)
        return k_textCenter + static_cast<uint32_t>(action);
    if (action >= k_zoomDecimal && action <= k_zoomTrig)
        return k_textDecimal + static_cast<uint32_t>(action - k_zoomDecimal);
    return action == k_zoomUndo ? k_textUndo : 0;
}

bool GraphZoomMenuRun(Grapher* grapher, int action) {
    if (!grapher) return false;
    // The plain zooms are taken out here, so the switch below sees only the actions whose code is
    // 0.
    if (const uint32_t code = GraphZoomCode(action)) {
        if (!grapher->mainSketch) return false;
        grapher->ZoomBy(code);
        return true;
    }
    switch (action) {
        case k_zoomBox:
            GraphBoxZoomStart(grapher);
            return grapher->mainSketch != nullptr;
        case k_zoomSetFactors:
            return grapher->OpenForm(7);
        case k_zoomAutoscale:
            grapher->AutoscaleStart();
            return true;
        case k_zoomDecimal:
            return grapher->ApplyRange(GraphDecimalWindow(), 0);
        case k_zoomInteger: {
            // Integer has no Y range of its own and takes the stored one at the moment it runs.
            const TPlotRange now = Grapher::AppRange();
            return grapher->ApplyRange(GraphIntegerWindow(now.ymin, now.ymax), 0);
        }
        case k_zoomTrig:
            return grapher->ApplyRange(GraphTrigWindow(GraphAngleIsDegrees()), 0);
        case k_zoomUndo:
            // Checked again because an action can be passed in directly, without the menu having
            // listed it.
            if (!grapher->UndoZoomAvailable()) return false;
            grapher->UndoZoom();
            return true;
        default:
            return false;
    }
}

// Over the plot's 254 column steps and 110 row steps this is 0.1 per pixel on both axes: 25.4 /
// 254 and 11 / 110.
TPlotRange GraphDecimalWindow() {
    TPlotRange r;
    r.xmin = Parse("-12.7");
    r.xmax = Parse("12.7");
    r.ymin = Parse("-5.5");
    r.ymax = Parse("5.5");
    return r;
}

// X spans 254 over 254 column steps, so each column is a whole number.
TPlotRange GraphIntegerWindow(const TDecimal& ymin, const TDecimal& ymax) {
    TPlotRange r;
    r.xmin = Parse("-127");
    r.xmax = Parse("127");
    r.ymin = ymin;
    r.ymax = ymax;
    return r;
}

TPlotRange GraphTrigWindow(bool degrees) {
    TPlotRange r;
    r.SetTrig(degrees);
    return r;
}

// Any mode other than 0 counts as degrees.
bool GraphAngleIsDegrees() { return SysGetAngleMode(SysCurrentAppModes()) != 0; }

bool GraphOpenDecimalView() { return OpenPlotWithCells(GraphDecimalWindow(), 4); }

bool GraphOpenIntegerView() {
    const TPlotRange now = Grapher::AppRange();
    // The count of 2 keeps the Y cells untouched; the Y values passed in only complete the range.
    return OpenPlotWithCells(GraphIntegerWindow(now.ymin, now.ymax), 2);
}

bool GraphOpenTrigView() { return OpenPlotWithCells(GraphTrigWindow(GraphAngleIsDegrees()), 4); }

bool GraphOpenAutoscaleView() {
    CSystem* sys = SysObject();
    Grapher* g = GraphCurrent();
    // With the Plot view already current, opening it would not rebuild it and the request below
    // would wait unused, so autoscale is started directly.
    if (g && sys && sys->m_currentView && sys->m_currentView->m_viewNumber == 1) {
        g->AutoscaleStart();
        return true;
    }
    // Set before the view opens, since the request is meant for the view that this call creates.
    GraphPlotState().m_autoscaleRequested = 1;
    return SysOpenAppView(1, nullptr);
}

uint32_t GraphCheckZoomFactors(const TDecimal& xzoom, const TDecimal& yzoom) {
    if (!DecGreaterThanOne(xzoom)) return k_msgXZoom;
    if (!DecGreaterThanOne(yzoom)) return k_msgYZoom;
    return 0;
}

bool GraphStoreZoomFactors(const TDecimal& xzoom, const TDecimal& yzoom, bool recenter) {
    // The check comes before any write, so a bad pair leaves both factors and the Recenter bit as
    // they were.
    if (GraphCheckZoomFactors(xzoom, yzoom) != 0) return false;
    uint8_t* data = SysAppGetDataForWrite(SysCurrentApp());
    if (!data) return false;
    TGraphAppHead head;
    // The whole head is decoded, changed in three places and written back, which keeps the window,
    // ticks and other options. The reserved word does not survive this, because decoding sets it
    // to 0.
    if (!GraphDecodeHead(data, k_graphHeadSize, head)) return false;
    head.cells[k_cellXzoom] = xzoom;
    head.cells[k_cellYzoom] = yzoom;
    head.option = GraphWithOptionFlag(head.option, k_optRecenter, recenter);
    GraphEncodeHead(head, data);
    SysMarkCurrentAppChanged();
    return true;
}

void GraphRegisterZoomMenu() {
    // Static because the entry holds a pointer to it, which must stay valid after this function
    // returns; later calls register the same source again.
    static const TChooseSource source = MakeZoomSource();
    TGraphChooseEntry entry;
    entry.source = &source;
    entry.prepare = PrepareZoom;
    GraphRegisterChooseSource(1, entry);
}
