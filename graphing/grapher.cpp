// The grapher: construction and destruction, the virtual routines' base behaviour, the road
// from StartPlot to a finished Plot view, cursor and trace state, and the caption's display.
#include "graphing/grapher.h"

#include <cstring>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/caption.h"
#include "graphing/curtain.h"
#include "graphing/graph_plot_state.h"
#include "graphing/grapher_table.h"
#include "graphing/plotter.h"
#include "graphing/sketch.h"
#include "language/eval_host.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "system/sys_apps.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/timer_list.h"
#include "toolkit/toolkit_links.h"

namespace {

// The four range cells fill the first 64 bytes of the app's data block, 16 bytes each; the option
// word lies further on, at byte 128.
constexpr int k_optionWordOffset = 128;
constexpr uint32_t k_msgNoEquations = 1078;
constexpr uint32_t k_msgAllPlots = 1309;
constexpr uint32_t k_msgNoResolution = 690;
constexpr uint32_t k_msgXAxis = 1032;

// The divider patterns of the split layouts (o grey 0, . grey 2, + grey 4, # grey 7).
constexpr const char* k_detailDivider[6] = {"oo#+#o", "oooo#o", "oo#+#o",
                                            "oooo#o", "oo#+#o", "oooo#o"};
constexpr const char* k_tableDivider[6] = {"#o#+.+", "oooooo", "#o#+.+",
                                           "oooooo", "#o#+.+", "oooooo"};

}  // namespace

// Null without a system object and also while no grapher is registered, so callers test the
// result. The constructor registers the grapher and the destructor takes it out again.
Grapher* GraphCurrent() {
    CSystem* sys = SysObject();
    return sys ? sys->m_currentGrapher : nullptr;
}

// ---- The app's data block ----

uint8_t* Grapher::AppData() { return SysAppGetData(SysCurrentApp()); }

// Works on a copy, so clearing the type byte does not touch the app's block. An app without data
// yields a zero cell. The bytes are copied out rather than read through a cast, which makes no
// demand on the block's alignment.
TDecimal Grapher::AppCell(int i) {
    TDecimal d{};
    if (const uint8_t* data = AppData()) std::memcpy(&d, data + 16 * i, sizeof d);
    d.m_type = 0;
    return d;
}

// Without app data the word is 0, so the option tests below find their bits clear.
uint32_t Grapher::OptionWord() {
    uint32_t w = 0;
    if (const uint8_t* data = AppData()) std::memcpy(&w, data + k_optionWordOffset, sizeof w);
    return w;
}

// Cells 0 to 3 of the block must stay in the same order as TPlotRange's cells, since this and
// StoreAppRange match them by index alone.
TPlotRange Grapher::AppRange() {
    TPlotRange r;
    for (int i = 0; i < 4; ++i) r.Cells()[i] = AppCell(i);
    return r;
}

// Only the value fields: the cells' header bytes stay as the block has them.
void Grapher::StoreAppRange(const TPlotRange& range) {
    uint8_t* data = SysAppGetDataForWrite(SysCurrentApp());
    if (!data) return;
    for (int i = 0; i < 4; ++i) {
        TDecimal cell;
        // The cell is read first and written back whole: DecSetValue changes just its value, and
        // the bytes it leaves alone return as they were.
        std::memcpy(&cell, data + 16 * i, sizeof cell);
        const TDecimal& v = range.Cells()[i];
        DecSetValue(cell, v.m_kind, v.m_exp, v.m_mant, v.m_flags);
        std::memcpy(data + 16 * i, &cell, sizeof cell);
    }
}

// ---- Construction ----

Grapher::Grapher() {
    // Bit 5 of the option word is also the upper bit of the two-bit field that RasterForCursor
    // reads. Field values 2 and 3 therefore start with bit 0 of cursorFlags set, and 0 and 1 start
    // with it clear.
    cursorFlags = (OptionWord() >> 5) & 1;
    if (CSystem* sys = SysObject()) sys->m_currentGrapher = this;
}

Grapher::~Grapher() {
    // The timer goes first because it holds a bare pointer to this grapher, and a tick after
    // destruction would use freed memory.
    if (cursorTimer && g_timerList) g_timerList->Remove(cursorTimer);
    cursorTimer = 0;
    delete curtain;
    curtain = nullptr;
    delete autoscaleCurtain;
    autoscaleCurtain = nullptr;
    delete mainSketch;
    mainSketch = nullptr;
    delete divider;
    divider = nullptr;
    delete detailSketch;
    detailSketch = nullptr;
    if (tableBinding) delete tableBinding;  // deletes its view, the table
    tableBinding = nullptr;
    delete table;
    table = nullptr;
    delete caption;
    caption = nullptr;
    if (CSystem* sys = SysObject()) {
        // The entry is cleared only while it still names this grapher; if another one has
        // registered since, it stays registered.
        if (sys->m_currentGrapher == this) sys->m_currentGrapher = nullptr;
        sys->m_plot.m_autoscaleRequested = 0;
    }
    // The flag is dropped on leaving, so if the next StartPlot finds it set, it was set after this
    // point, and ResetTraceState then starts the trace afresh.
    if (TAppInstance* app = SysCurrentApp()) app->m_flags &= ~k_appShownChanged;
}

void Grapher::ResetEquations(int capacity) {
    TQVObj* variable = ParseText(GetIndepVarName(), nullptr, false, nullptr, nullptr);
    // The reference held here keeps the parsed variable alive while Reset works with it.
    ObjAddRef(variable);
    equations.Reset(variable, capacity);
    ObjRelease(variable);
}

// ---- Base behaviour of the virtual routines ----

void Grapher::StoreTraceValue() {
    // Assigns the traced value to the independent variable by name, so the variable keeps the last
    // traced point after the plot has closed.
    TQVObj* value = ObjNewRealNormalized(GetTraceValue());
    ObjAddRef(value);
    ParseAndAssign(value, GetIndepVarName());
    ObjRelease(value);
}

const char16_t* Grapher::GetXAxisName() const { return u"X"; }
const char16_t* Grapher::GetYAxisName() const { return u"Y"; }
Cwindow* Grapher::CreateTable(const TGraphRect&) { return nullptr; }

Grapher::BaseCaption* Grapher::CreateCaption(const TGraphRect& placement) {
    return new Caption(placement, this);
}

// The index lives in the system object and so outlasts the grapher. It is -1 after ResetTraceState
// has started an app afresh.
int Grapher::GetCurrentEquation() const { return GraphPlotState().m_tracedIndex; }

// With no equation there is nothing to step to (and nothing to divide by).
bool Grapher::StepCurrentEquation(int delta) {
    const int count = equations.Count();
    if (count <= 0) return false;
    TSysPlotState& plot = GraphPlotState();
    int old = plot.m_tracedIndex;
    // The remainder keeps the sign of delta, so count is added before the second remainder to keep
    // the sum from going negative. With 3 equations, index 0 and delta -1 this is (0 - 1 + 3) % 3
    // = 2. A lone equation steps onto itself and the result is false.
    int index = (old + (delta % count) + count) % count;
    plot.m_tracedIndex = index;
    return index != old;
}

// True means the start has been taken over by a curtain and StartPlot must stop. The flags given
// to the curtain include k_skipOpenPlot, so a StartPlot called with them passes this check and can
// open a plot with no equations.
bool Grapher::OpenPlot(uint32_t flags) {
    if (equations.Count() != 0) return false;
    // Checked equations that could not be compiled (a function calling itself): their error.
    const uint8_t error = equations.CompileError();
    ShowStartCurtain(flags | k_skipOpenPlot,
                     error ? int(k_evalErrorTextBase + error) : int(k_msgNoEquations), 0);
    return true;
}

// A checked axis with an infinite or undefined bound cannot be drawn (its scale would be 0 and
// its offsets undefined): it is refused like a range without resolution.
int Grapher::CheckPlotSettings(uint32_t) {
    // An axis that autoscaling will replace need not be usable yet. With a request pending, y is
    // not checked, and x is checked only if the app's autoscale leaves the x range alone.
    bool checkY = !GraphPlotState().m_autoscaleRequested;
    bool checkX = checkY || !AutoscalesXRange();
    TPlotRange r = AppRange();
    // The range's own complaint comes first; the test for finite bounds catches what that check
    // lets through. The result is a message number, or 0 when the plot can go ahead.
    if (uint32_t m = r.Check(checkX, checkY)) return static_cast<int>(m);
    bool finite = (!checkX || (DecIsFinite(r.xmin) && DecIsFinite(r.xmax))) &&
                  (!checkY || (DecIsFinite(r.ymin) && DecIsFinite(r.ymax)));
    return finite ? 0 : static_cast<int>(k_msgNoResolution);
}

uint32_t Grapher::GetPlotOptions() const {
    return GraphPlotFlagsFromOptions(OptionWord(), detailSketch != nullptr || table != nullptr);
}

// Decimal, Integer and Trig.
int Grapher::InitModeList() {
    // The array is static so that a pointer to it stays good after the return. Its length must
    // agree with the 3 given twice below.
    static const uint32_t codes[] = {11, 12, 13};
    zoomItems = {3, codes};
    return 3;
}

// For an equation named F1 in X the label is F1(X), and with full set it is F1(X)= followed by the
// equation's text.
void Grapher::GetEquationLabel(char16_t* text, int size, int n, bool full) const {
    TTextBuilder b;
    b.Init(text, size);
    if (n < 0 || n >= equations.Count()) return;
    const TEquationItem& item = equations.Item(n);
    b.Append(item.m_name);
    b.AppendChar(u'(');
    b.Append(GetIndepVarName());
    b.AppendChar(u')');
    if (full) {
        b.AppendChar(u'=');
        b.Append(item.m_text);
    }
}

const char16_t* Grapher::GetAllEquationsLabel() const { return TkString(k_msgAllPlots); }
bool Grapher::AutoscalesXRange() const { return true; }
void Grapher::AutoscaleBounds(TPlotRange&) {}
void Grapher::AutoscaleEquation(int, Autoscaler&) {}
TEquationNumbering Grapher::GetEquationNumbering() const { return {}; }

int Grapher::EquationIndexFromName(int item, int& part, int& number) const {
    part = 0;
    char16_t digit = item >= 0 && item < equations.Count() ? equations.Item(item).m_name[1] : 0;
    // Names count from 1 with 0 last: digit 1 gives 0, 9 gives 8 and 0 gives 9. Anything else,
    // including an item out of range, gives 10.
    number = digit >= u'1' && digit <= u'9' ? digit - u'1' : digit == u'0' ? 9 : 10;
    return number;
}

uint16_t Grapher::GetEquationName(int n) const {
    if (n < 0 || n >= equations.Count()) return 0;
    const TEquationItem& item = equations.Item(n);
    // Packs the two-character name with its first character in the low byte: F1 becomes 0x3146. An
    // index out of range gives 0.
    return static_cast<uint16_t>(item.m_name[0] | item.m_name[1] << 8);
}

TDecimal Grapher::GetTraceValue() const { return GraphPlotState().m_traceValue; }

bool Grapher::SetTraceValue(const TDecimal& value) {
    GraphPlotState().m_traceValue = value;
    return true;
}

void Grapher::SaveCursorAsTrace() {}

// The evaluator delivers an x and a y, of which only y is returned. An index out of range gives
// zero, which a caller cannot tell from a computed zero.
TDecimal Grapher::EvaluateEquation(int n, const TDecimal& value) {
    TDecimal x{}, y{};
    if (n < 0 || n >= equations.Count()) return y;
    FunctionEvaluator e = equations.MakeFunctionEvaluator(n);
    e.Evaluate(value, x, y);
    return y;
}

void Grapher::AppendTraceText(std::u16string& text) const {
    // The longest text is 4 characters of prefix, 2 brackets and 11 for an int, which with the
    // terminator fits in 24. Equation 2 reads TR:2 while tracing and TR:(2) otherwise.
    char16_t buffer[24];
    TTextBuilder b;
    b.Init(buffer, 24);
    b.Append(u" TR:");
    if (!IsTracing()) b.AppendChar(u'(');
    b.AppendInt(GetCurrentEquation());
    if (!IsTracing()) b.AppendChar(u')');
    text += buffer;
}

// ---- Opening the view ----

void Grapher::ShowStartCurtain(uint32_t flags, int message, uint32_t detail) {
    // The grapher owns one start curtain at a time, so the previous one goes before its pointer is
    // replaced.
    delete curtain;
    curtain = new MsgCurtain_StartPlot(this, static_cast<uint32_t>(message), detail, flags);
}

void Grapher::ResetTraceState() {
    TSysPlotState& plot = GraphPlotState();
    TAppInstance* app = SysCurrentApp();
    if (app && (app->m_flags & k_appShownChanged)) {
        app->m_flags &= ~k_appShownChanged;
        // Forgetting the identity makes the comparison below fail, so an app shown anew is treated
        // like a different app even if it is the same one.
        plot.m_appIdentity = nullptr;
    }
    if (plot.m_appIdentity != app) {
        plot.m_appIdentity = app;
        plot.m_tracedIndex = -1;
        // Row 255 marks that no cursor pixel is saved; PlaceCursorAfterSetUp tests for it. The
        // plot area is 111 rows high, so no real row has this value.
        plot.m_cursorRow = 255;
        DecFromInt32(0, plot.m_traceValue);
        GraphSetUndoZoom(nullptr);
    }
}

// The order matters. Bad settings stop the start before any state changes; the trace state is
// reset before the views read it; and autoscaling comes before the views, which are to show the
// range it finds. Each early return leaves the views uncreated.
void Grapher::StartPlot(uint32_t flags) {
    if (int m = CheckPlotSettings(flags)) {
        delete curtain;
        curtain = new MsgCurtain_PlotSetup(this, static_cast<uint32_t>(m));
        return;
    }
    ResetTraceState();
    if (!(flags & k_skipOpenPlot) && OpenPlot(flags)) return;
    if (GraphPlotState().m_autoscaleRequested) {
        // This call ends before any view exists, so the flags, and with them the chosen layout,
        // are kept for when autoscaling is over.
        keptFlags = flags;
        AutoscaleStart();
        return;
    }
    CreateViews(flags);
    // A split Plot Table traces from the start when there is something to trace.
    if (tableBinding && equations.Count() > 0) GraphPlotState().m_traceActive = 1;
    mainSketch->ResetTrace();
    // The cursor must be in place before the table is asked to follow the trace, and both steps
    // need the views made above.
    PlaceCursorAfterSetUp(flags);
    TableFollowTrace();
    if (g_desktop) g_desktop->FocusWindow(mainSketch);
    InvalidateViews();
}

void Grapher::TableFollowTrace() {
    if (!tableBinding || !IsTracing() || equations.Count() == 0) return;
    // The table is matched to the traced equation first, so that the value is then looked up for
    // the right one.
    tableBinding->SyncEquation();
    tableBinding->GoToTraceValue(false);
}

void Grapher::PlaceCursorAfterSetUp(uint32_t flags) {
    Sketch* s = mainSketch;
    // The flag marks the sketch as being set up for the whole of the cursor placement and comes
    // off as the last step.
    s->SetFlags(s->Flags() | Sketch::k_settingUp);
    const TSysPlotState& plot = GraphPlotState();
    int x = s->cursorX, y = s->cursorY;
    if (plot.m_cursorRow != 255) {
        // The saved column refers to the full-width plot. A split plot is about half as wide (128
        // against 255), so column 200 becomes 100. The clamp then brings the point inside the
        // sketch. With no saved pixel the sketch's own position is used.
        x = (flags & k_layoutMask) ? plot.m_cursorColumn / 2 : plot.m_cursorColumn;
        y = plot.m_cursorRow;
        s->ClampPoint(x, y);
    }
    s->MoveCursorTo(x, y, false);
    if (IsTracing()) s->ShowTrace();
    s->SetFlags(s->Flags() & ~Sketch::k_settingUp);
}

// Call this on a grapher that has no views yet: the sketch, table and divider pointers are
// assigned without deleting what they held. The rectangles are left, top, width and height. Both
// splits fill 256 columns: 128 + 3 + 125 with a detail plot and 128 + 5 + 123 with a table.
void Grapher::CreateViews(uint32_t flags) {
    const TPlotRange range = AppRange();
    switch (flags & k_layoutMask) {
        case k_layoutDetail:
            mainSketch = CreateSketch({0, 0, 128, 111});
            detailSketch = CreateSketch({131, 0, 125, 111});
            divider = new PatWindow(DesktopParent(), {128, 0, 3, 111}, k_detailDivider);
            RecreateCaption();
            ShowCaption();
            break;
        case k_layoutTable:
            mainSketch = CreateSketch({0, 0, 128, 111});
            table = CreateTable({133, 0, 123, 111});
            divider = new PatWindow(DesktopParent(), {128, 0, 5, 111}, k_tableDivider);
            RecreateCaption();
            // The table layout starts with its caption hidden, but the caption still exists, so
            // ShowCaption can bring it up later.
            HideCaption();
            break;
        default:
            mainSketch = CreateSketch({1, 0, 255, 111});
            RecreateCaption();
            ShowCaption();
            break;
    }
    (void)range;
}

// ---- Cursor and trace ----

bool Grapher::IsTracing() const { return GraphPlotState().m_traceActive != 0; }

void Grapher::SetCursorXY(const TDecimal& x, const TDecimal& y) {
    cursor_x = x;
    cursor_y = y;
    // A detail plot marks the main cursor's point and the caption depends on it too, so both are
    // told of each change made through here.
    if (detailSketch) detailSketch->UpdateCursorPoint();
    if (caption) caption->MarkRepaint();
}

void Grapher::SetCursorRounded(const TDecimal& x, const TDecimal& y) {
    TDecimal rx = x, ry = y;
    DecNormalize(k_decStatusOk, rx);
    DecNormalize(k_decStatusOk, ry);
    SetCursorXY(rx, ry);
}

void Grapher::SetTracing(bool on, bool showCaption) {
    GraphPlotState().m_traceActive = on;
    if (mainSketch) {
        if (on) {
            mainSketch->MoveCursorToColumn();
        } else {
            TDecimal x, y;
            // With tracing off the cursor stays on its pixel, but its coordinates now come from
            // that pixel and no longer from the traced equation.
            mainSketch->window.PixelToPoint(mainSketch->cursorX, mainSketch->cursorY, x, y);
            SetCursorXY(x, y);
            mainSketch->SetCursorPixel(mainSketch->cursorX, mainSketch->cursorY, true);
        }
    }
    if (caption) caption->SetFlags(caption->Flags() & ~BaseCaption::k_definition);
    if (showCaption) ShowCaption();
}

// Both arguments are worked out before the call changes the state. Turning tracing on thus shows
// the caption, and turning it off leaves the caption's visibility as it was.
void Grapher::ToggleTracing() { SetTracing(!IsTracing(), !IsTracing()); }

void Grapher::ToggleCrosshair() {
    cursorFlags ^= k_cursorCrosshair;
    bool on = cursorFlags & k_cursorCrosshair;
    for (Sketch* s : {mainSketch, detailSketch}) {
        if (!s) continue;
        if (on && s->CursorShown())
            s->DrawLines(s->CrosshairMask(phase));
        else
            s->EraseLines();
    }
    // The tick period and phase step depend on the crosshair, so the running timer no longer fits.
    RestartCursorTimer();
}

const Grapher::KeyMode* Grapher::CurrentMode() const {
    if (modeOverride) return modeOverride;
    return &k_modes[CurrentModeIndex()];
}

int Grapher::CurrentModeIndex() const {
    if (!IsTracing()) return k_modeFree;
    return table ? k_modeTracingTable : k_modeTracing;
}

// Only choice 2 changes with the phase: phases 0 to 2 give one raster and 3 to 5 the other. The
// remaining choices give a steady cursor.
uint32_t Grapher::RasterForCursor() const {
    switch ((OptionWord() >> 4) & 3) {
        case 1:
            return 0x1BE4E400;
        case 2:
            return phase < 3 ? 0x00FFE4FF : 0xFF00E400;
        default:
            return 0xFF90E400;
    }
}

void Grapher::RestartCursorTimer() {
    if (cursorTimer && g_timerList) g_timerList->Remove(cursorTimer);
    cursorTimer = 0;
    if (!cursorFlags || !g_timerList) return;
    bool lines = cursorFlags & k_cursorCrosshair;
    // Six phases make one cycle. With the crosshair the timer takes each in turn at 166; without
    // it, it jumps three at a time at 498. Since 3 * 166 = 498, the blink keeps the same pace
    // either way.
    phaseStep = lines ? 1 : 3;
    cursorTimer =
        g_timerList->Add(lines ? 166 : 498, CursorTick, reinterpret_cast<uintptr_t>(this));
}

uint32_t Grapher::CursorTick(int, uintptr_t user) {
    auto* g = reinterpret_cast<Grapher*>(user);
    // A hidden cursor needs no ticks. The handle is cleared along with the 0 result, so that
    // nobody later removes a timer that has ended.
    if (!g->mainSketch || !g->mainSketch->CursorShown()) {
        g->cursorTimer = 0;
        return 0;
    }
    int next = g->phase + g->phaseStep;
    // In steps of 3 the phase goes 0, 3, 0; in steps of 1 it goes from 0 to 5 and back to 0. A
    // larger sum, such as 4 + 3 just after the step has changed, also restarts at 0.
    g->phase = static_cast<uint8_t>(next > 5 ? 0 : next);
    bool lines = g->cursorFlags & k_cursorCrosshair;
    for (Sketch* s : {g->mainSketch, g->detailSketch}) {
        if (!s) continue;
        // The exclusive or leaves just the bits in which the lines on screen differ from the next
        // phase, so the unchanged parts are not drawn again.
        if (lines && s->LinesMask()) s->DrawCrosshair(s->LinesMask() ^ s->CrosshairMask(g->phase));
        s->SetCursorPixel(s->cursorX, s->cursorY, false);
    }
    uint32_t period = lines ? 166 : (g->cursorFlags & k_cursorBlink) ? 498 : 0;
    g->phaseStep = lines ? 1 : 3;
    if (!period) g->cursorTimer = 0;
    return period;
}

// ---- Caption display ----

void Grapher::RecreateCaption() {
    // The placement is the same for each layout; what differs is the object, since an app can
    // supply its own through CreateCaption.
    delete caption;
    caption = CreateCaption(k_captionRect);
}

void Grapher::ShowCaption() {
    if (!caption) return;
    caption->SetFlags((caption->Flags() & ~Cbitmap::k_hidden) | BaseCaption::k_repaint);
    if (Cbitmap* parent = caption->Parent()) parent->RestackChild(caption, 0);
    if (caption_bar) Cmenu::SetBar(caption_bar);
}

void Grapher::ShowDefinition() {
    ShowCaption();
    // The flag is added after ShowCaption, which itself leaves the definition flag alone.
    // HideCaption and SetTracing are what end the definition display.
    if (caption) caption->SetFlags(caption->Flags() | BaseCaption::k_definition);
}

void Grapher::HideCaption() {
    if (!caption) return;
    caption->SetFlags((caption->Flags() | Cbitmap::k_hidden) & ~BaseCaption::k_definition);
    if (no_caption_bar) Cmenu::SetBar(no_caption_bar);
}

void Grapher::HideCaptionTemporarily() {
    // A second call must do nothing: the caption is already hidden by then, and the note of
    // whether it was visible before has been taken.
    if (!caption || (caption->Flags() & BaseCaption::k_hiddenTemporarily)) return;
    uint32_t f = caption->Flags() | BaseCaption::k_hiddenTemporarily;
    if (!(f & Cbitmap::k_hidden)) f |= BaseCaption::k_visibleBefore | Cbitmap::k_hidden;
    caption->SetFlags(f);
}

void Grapher::EndTemporaryHiding() {
    if (!caption) return;
    uint32_t f = caption->Flags();
    if (!(f & BaseCaption::k_hiddenTemporarily)) return;
    f &= ~BaseCaption::k_hiddenTemporarily;
    // A caption that was hidden before the temporary hiding stays hidden; one that was visible
    // comes back and is marked for repainting.
    if (f & BaseCaption::k_visibleBefore)
        f = (f & ~(BaseCaption::k_visibleBefore | Cbitmap::k_hidden)) | BaseCaption::k_repaint;
    caption->SetFlags(f);
}

void Grapher::InvalidateViews() {
    for (Sketch* s : {mainSketch, detailSketch})
        if (s) s->SetFlags(s->Flags() | Sketch::k_repaint);
    if (caption) caption->MarkRepaint();
}

// Paints at once, unlike InvalidateViews, which just marks the views for repainting. The caption
// is put out of the way until EndTemporaryHiding.
void Grapher::RefreshAll() {
    if (divider) divider->Paint();
    if (detailSketch) detailSketch->Paint();
    if (mainSketch) mainSketch->Paint();
    HideCaptionTemporarily();
}

void Grapher::ClearPlot() {
    if (mainSketch) mainSketch->Erase();
}

// True means the key was used up; false leaves it for the caller to handle. Key 7 resumes a
// stopped plot only in the unsplit layout.
bool Grapher::HandleCommonKey(int code) {
    switch (code) {
        case 7:
            if (detailSketch || table || !mainSketch) return false;
            mainSketch->ResumeIfStopped();
            return true;
        case 13:
            OpenChoose(5);
            return true;
        case 50:
            ToggleCrosshair();
            return true;
        case 64:
            RefreshAll();
            if (mainSketch) mainSketch->ShowHelp();
            return true;
        case 71:
            ClearPlot();
            return true;
        case 79:
            CopyStateText();
            return true;
        case 40:
            ZoomBy(0x13);
            return true;
        case 45:
            ZoomBy(0x0B);
            return true;
        case 89:
            ZoomBy(0x04);
            return true;
        default:
            return false;
    }
}

// ---- Range changes ----

bool Grapher::ApplyRange(const TPlotRange& range, uint32_t flags) {
    // Refused before any sketch is touched, so the current plot stays in force.
    if (!range.IsValid()) {
        RefreshAll();
        SysShowMessage(k_msgNoResolution, nullptr, nullptr, false);
        return false;
    }
    // In the split layout a new range goes to the detail plot and the main plot keeps its own.
    // ZoomBy still works the range out from the main sketch.
    Sketch* target = detailSketch ? detailSketch : mainSketch;
    if (target) target->ApplyRange(range, flags);
    return true;
}

void Grapher::ZoomBy(uint32_t code) {
    if (mainSketch) ApplyRange(mainSketch->ZoomRange(code), 0);
}

void Grapher::UndoZoom() {
    if (GraphUndoZoomSet()) ApplyRange(GraphUndoZoom(), 0);
}

// Not offered beside a detail plot, where ApplyRange would send the old range to the detail
// sketch.
bool Grapher::UndoZoomAvailable() const { return !detailSketch && GraphUndoZoomSet(); }

void Grapher::EquationItemLabel(int item, char16_t* text, int size) const {
    int per = GetEquationNumbering().itemsPerEquation;
    // An equation may take several entries in the list, so the item number is scaled to its first
    // entry: with 2 per equation, item 3 starts at entry 6. An item past the last equation gets
    // the label for all plots.
    int n = item * per;
    if (n < equations.Count()) {
        GetEquationLabel(text, size, n, true);
        return;
    }
    TTextBuilder b;
    b.Init(text, size);
    b.Append(GetAllEquationsLabel());
}

void Grapher::LabelOfOther(int k, char16_t* text, int size) const {
    // The list leaves out the current equation, so positions from there on move up by one. With 3
    // equations and number 1 current, k = 0 and 1 give equations 0 and 2, and k = 2 runs past the
    // end and gives the x axis.
    if (k >= GetCurrentEquation()) ++k;
    if (k < equations.Count()) {
        GetEquationLabel(text, size, k, true);
        return;
    }
    TTextBuilder b;
    b.Init(text, size);
    b.Append(TkString(k_msgXAxis));
}

bool GraphPaintCrosshairKey(const TSoftKey*, Cmenu* menu, int x, int y, int w, int h) {
    menu->DrawRect(x, y, w, 1, 0, 0);
    menu->DrawRect(x, y + 1, w, h - 1, 7, 7);
    Grapher* g = GraphCurrent();
    // The bullet shows that the crosshair is on. The key can also be painted with no grapher open,
    // and then has no bullet.
    if (g && (g->cursorFlags & Grapher::k_cursorCrosshair)) {
        const char16_t bullet[] = {0x2022, 0};
        menu->DrawText(TDrawText{
            bullet, x, y + 1,
            FmtFont(1) | FmtTextLevel(0) | FmtMost(127) | k_fmtCentre | static_cast<uint32_t>(w),
            nullptr});
    }
    // The cross is 11 pixels each way, 5 on either side of its centre, and sits 2 below the middle
    // of the key.
    int cx = x + w / 2, cy = y + h / 2 + 2;
    menu->DrawRect(cx - 5, cy, 11, 1, 0, 0);
    menu->DrawRect(cx, cy - 5, 1, 11, 0, 0);
    return true;
}

// ---- Leaving ----

void Grapher::Close() {
    // Must come before the delete: it calls virtual routines, and once the base destructor runs,
    // an app's own versions can no longer be reached. The grapher is gone when Close returns, so
    // callers must not use their pointer again.
    StoreTraceValue();
    delete this;
}
