// The grapher's copy text, its view-state walk, the choose boxes and forms opened over the Plot
// view, the Go To completion and the app variables of the plot option word.
#include <algorithm>
#include <cstring>

#include "decimal/dec_intparts.h"
#include "decimal/dec_validate.h"
#include "graphing/area_tool.h"
#include "graphing/box_zoom.h"
#include "graphing/caption.h"
#include "graphing/curtain.h"
#include "graphing/graph_plot_state.h"
#include "graphing/sketch.h"
#include "graphing/slope_tool.h"
#include "graphing/solver_tool.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "platform/view_state_stream.h"
#include "system/clipboard.h"
#include "system/sys_apps.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr int k_copyTextChars = 99;
constexpr int k_chooseSources = 6;

// Indexed directly by the source number, hence the extra slot. For 4, ChooseSource answers with
// the built-in source, while OpenChoose still honours an enable test or prepare step registered
// here.
TGraphChooseEntry s_sources[k_chooseSources + 1];
TGraphFormOps s_formOps;

// ---- Source 4: which equation to autoscale ----

// The box reads the right column's entries as items.
const TLabelSource* AutoscaleItem(CChoose*, int index, int, int) {
    // Static because the caller gets a pointer to it; the next call overwrites it, so an item must
    // be used before another is fetched.
    static TChooseItem label;
    label = TChooseItem{};
    if (Grapher* g = GraphCurrent()) g->EquationItemLabel(index, label.text, k_labelUnits);
    return &label;
}

// One row per group of equations plus a last row for all of them. With 4 equations in pairs there
// are 3 rows; row 2 starts at equation 4, which is past the end, so AutoscaleChosen turns it into
// the full mask.
int AutoscaleCount(CChoose*, int, int) {
    Grapher* g = GraphCurrent();
    if (!g) return 0;
    int per = std::max(g->GetEquationNumbering().itemsPerEquation, 1);
    return g->equations.Count() / per + 1;
}

uint32_t AutoscaleNotify(CChoose* box, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    // The box goes first, because AutoscaleChosen may open the start curtain or the whole plot.
    // Nothing may touch the box after this; the answer and the row are passed by value.
    box->DestroyAndDelete();
    if (Grapher* g = GraphCurrent())
        g->AutoscaleChosen(event == k_chooseAccept ? 0 : 1, static_cast<int>(data));
    return 1;
}

TChooseSource MakeAutoscaleSource() {
    TChooseSource s;
    s.messageId = 1259 - 1;  // "Autoscaling…"
    s.getItem = AutoscaleItem;
    s.countFn = AutoscaleCount;
    s.notify = AutoscaleNotify;
    return s;
}

}  // namespace

void GraphRegisterChooseSource(int n, const TGraphChooseEntry& entry) {
    // A number out of range is ignored. The entry is copied but its source pointer is kept, so the
    // source must outlive the registration.
    if (n >= 1 && n <= k_chooseSources) s_sources[n] = entry;
}

void GraphRegisterFormOps(const TGraphFormOps& ops) { s_formOps = ops; }

const TChooseSource* Grapher::ChooseSource(int n) {
    // Built once, so its address is stable; OpenChooseOrForm recognises an open box by comparing
    // source pointers.
    static const TChooseSource autoscale = MakeAutoscaleSource();
    if (n == 4) return &autoscale;
    return n >= 1 && n <= k_chooseSources ? s_sources[n].source : nullptr;
}

// Returns true only when a box was made. The prepare step runs after the enable test has passed,
// so a refusal leaves nothing prepared.
bool Grapher::OpenChoose(int n) {
    RefreshAll();
    const TChooseSource* source = ChooseSource(n);
    const TGraphChooseEntry* entry = n >= 1 && n <= k_chooseSources ? &s_sources[n] : nullptr;
    if (!source || (entry && entry->enabled && !entry->enabled(this))) {
        TkBeep();
        return false;
    }
    if (entry && entry->prepare) entry->prepare(this);
    CChoose* box = CChoose::Create(source);
    if (box && n == 4) {
        // Preselects the group holding the current equation: equation 3 with two items per
        // equation gives row 1. With none current (-1) the first row is taken.
        int per = std::max(GetEquationNumbering().itemsPerEquation, 1);
        box->Select(std::max(GetCurrentEquation(), 0) / per, false);
    }
    return box != nullptr;
}

bool Grapher::OpenForm(int n) {
    RefreshAll();
    if (!s_formOps.open || !s_formOps.open(this, n)) {
        TkBeep();
        return false;
    }
    return true;
}

// Only what has the focus counts. Source 6 and form 9 give 0, so the view state records them as
// nothing open. The cast is needed because ChooseSource is a non-const virtual.
int Grapher::OpenChooseOrForm() const {
    Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
    if (!focus) return 0;
    if (auto* box = dynamic_cast<CChoose*>(focus)) {
        for (int k = 1; k <= 5; ++k)
            if (box->Source() && box->Source() == const_cast<Grapher*>(this)->ChooseSource(k))
                return k;
        return 0;
    }
    int form = s_formOps.formNumber ? s_formOps.formNumber(focus) : 0;
    return form == 7 || form == 8 ? form : 0;
}

// ---- Copy text ----

void Grapher::DescribeState(std::u16string& text) const {
    // Appends to the text without clearing it. The head holds one '+' per sketch and '#' for a
    // table, so a view with two sketches and two equations starts with "++ #EQ:2".
    char16_t buffer[80];
    TTextBuilder b;
    b.Init(buffer, 80);
    if (mainSketch) b.AppendChar(u'+');
    if (detailSketch) b.AppendChar(u'+');
    if (table) b.AppendChar(u'#');
    b.Append(u" #EQ:");
    b.AppendInt(equations.Count());
    b.Append(u" V:");
    b.AppendPoint(t_min, t_max);
    text += buffer;
    AppendTraceText(text);
    if (mainSketch) {
        text += u" /PRI/ ";
        mainSketch->AppendWindowText(text);
    }
    if (detailSketch) {
        text += u" /SEC/ ";
        detailSketch->AppendWindowText(text);
    }
    if (table) {
        char16_t t[100];
        table->CopyText(t, 100);
        text += u" /TBL/ ";
        text += t;
    }
    if (!caption || caption->IsHidden()) {
        text += u" /MENUS/";
    } else {
        text += u" /CAP/ ";
        text += caption->ContentText();
    }
}

void Grapher::CopyStateText() const {
    std::u16string text;
    DescribeState(text);
    // The cut falls on the end, so in a long text the caption and table parts are lost before the
    // equation count and trace.
    if (text.size() > k_copyTextChars) text.resize(k_copyTextChars);
    SysCopyToClipboard(text.c_str(), false, false);
}

// ---- The view-state walk ----

// The cursor values, the crosshair bit, then the trace (traced index, on/off, value), so that a
// restart shows the same trace. Values that come back damaged, or an index beyond the
// equations, break the stream and nothing of it is taken.
void Grapher::SaveState(TSerialStream& stream) {
    TSysPlotState& plot = GraphPlotState();
    // Locals serve both directions: they carry the live values when writing and receive the
    // stream's when reading. The fields are assigned only after every check has passed.
    TDecimal x = cursor_x, y = cursor_y, t = plot.m_traceValue;
    ArchBytes(stream, sizeof x, &x);
    ArchBytes(stream, sizeof y, &y);
    // Starting from the live flags keeps the blink bit as it is; only the crosshair bit passes
    // through the stream.
    uint32_t flags = cursorFlags;
    ArchFlagBit(stream, flags, k_cursorCrosshair);
    int32_t index = plot.m_tracedIndex;
    uint8_t active = plot.m_traceActive;
    ArchI32(stream, index);
    ArchU8(stream, active);
    ArchBytes(stream, sizeof t, &t);
    // Writing ends here; what follows checks and takes values that were read.
    if (!stream.IsReading() || stream.IsBroken()) return;
    // The lower limit of one lets index 0 through even when the equation set is empty.
    if (!DecIsValidValue(x) || !DecIsValidValue(y) || !DecIsValidValue(t) || index < -1 ||
        index >= std::max(equations.Count(), 1) || active > 1) {
        stream.Break();
        return;
    }
    cursor_x = x;
    cursor_y = y;
    cursorFlags = static_cast<uint8_t>(flags);
    plot.m_tracedIndex = index;
    plot.m_traceActive = active;
    plot.m_traceValue = t;
}

// The tools' mode records by their saved index, after the three default modes.
const Grapher::KeyMode* GraphToolModeAt(int index) {
    switch (index) {
        case k_graphModeSlope:
            return &GraphSlopeMode();
        case k_graphModeArea:
            return &GraphAreaMode();
        case k_graphModeBoxZoom:
            return &GraphBoxZoomMode();
        case k_graphModeSolverResult:
            return &GraphSolverResultMode();
        default:
            return nullptr;
    }
}

// An active tool is found by the identity of its mode record and gives 3 to 6. Without an
// override, or with one not in the table, the index comes from CurrentModeIndex.
int GraphModeIndexForState(const Grapher& g) {
    if (g.modeOverride) {
        for (int i = Grapher::k_modeDefaultCount; i < k_graphModeCount; ++i)
            if (GraphToolModeAt(i) == g.modeOverride) return i;
    }
    return g.CurrentModeIndex();
}

namespace {

// Packs which views exist into four bits: 1 curtain, 2 main sketch, 4 detail sketch, 8 table. A
// main sketch with a table and no curtain gives 13 - 1 - 4 = 8, then 8 | 2 = 10.
uint8_t ViewShape(const Grapher& g) {
    int shape = 13 - (g.curtain ? 0 : 1) - (g.table ? 0 : 8) - (g.detailSketch ? 0 : 4);
    if (g.mainSketch) shape |= 2;
    return static_cast<uint8_t>(shape);
}

}  // namespace

bool GraphSavedWindowOk(const TPlotWindow& window) {
    const TPlotRange range = window.GetRange();
    // Each value is checked as a decimal first, so that the range test computes only with
    // well-formed numbers.
    for (const TDecimal& v : {range.xmin, range.xmax, range.ymin, range.ymax})
        if (!DecIsValidValue(v)) return false;
    return range.IsValid();
}

bool GraphTraceValueOk(const TDecimal& value) {
    return DecIsValidValue(value) && value.m_kind != k_decKindPosInf &&
           value.m_kind != k_decKindNegInf;
}

// The same fields as WalkViewState reads, into locals: the shape, the cursor and trace values,
// each sketch's window and cursor, the mode and its tool's fields, the caption's flags and
// which choose box or form was open with the box's rows.
bool Grapher::ViewStateOk(const uint8_t* data, std::size_t count) const {
    // The reads below must keep the order and sizes that WalkViewState and the state routines it
    // calls use; a field added there has to be added here too.
    TSerialStream s = TSerialStream::Reader(data, count);
    uint8_t shape = 0;
    ArchU8(s, shape);
    if (s.IsBroken() || shape > 15) return false;
    // Another shape than this view's (past its curtain) is taken as nothing: the walk stops
    // at the shape.
    if ((shape | 1) != (ViewShape(*this) | 1)) return true;
    TDecimal x{}, y{}, t{};
    uint8_t crosshair = 0, active = 0;
    int32_t index = 0;
    ArchBytes(s, sizeof x, &x);
    ArchBytes(s, sizeof y, &y);
    ArchU8(s, crosshair);
    ArchI32(s, index);
    ArchU8(s, active);
    ArchBytes(s, sizeof t, &t);
    // The cursor and trace values are coordinates; the traced index names an equation, or -1
    // for none traced.
    if (s.IsBroken() || !GraphTraceValueOk(x) || !GraphTraceValueOk(y) || !GraphTraceValueOk(t) ||
        crosshair > 1 || index < -1 || index >= std::max(equations.Count(), 1) || active > 1)
        return false;
    // Main before detail, as in the walk; an absent sketch has no bytes in the stream.
    for (const Sketch* sketch : {mainSketch, detailSketch}) {
        if (!sketch) continue;
        TPlotWindow window;
        int32_t cursor[2] = {};
        ArchBytes(s, sizeof window, &window);
        ArchBytes(s, sizeof cursor, cursor);
        if (s.IsBroken() || !GraphSavedWindowOk(window)) return false;
    }
    uint8_t mode = 0;
    ArchU8(s, mode);
    if (s.IsBroken() || mode >= k_graphModeCount) return false;
    // The null sketch makes this a dry run: the tool checks its fields and moves the stream past
    // them, so that the caption flags are read from the right place.
    if (mode >= k_modeDefaultCount) {
        const KeyMode* m = GraphToolModeAt(mode);
        if (!m || !m->state || !mainSketch) return false;
        m->state(nullptr, s);
        if (s.IsBroken()) return false;
    }
    if (caption) {
        uint32_t flags = 0;
        ArchU32(s, flags);
        if (s.IsBroken() || flags > 15) return false;  // the four flags the caption saves
    }
    uint8_t k = 0;
    ArchU8(s, k);
    if (s.IsBroken() || k > 8) return false;
    // Only choose boxes have rows in the stream; forms 7 and 8 store just their number.
    if (k >= 1 && k <= 6) {
        int32_t first = 0, selected = 0;
        ArchI32(s, first);
        ArchI32(s, selected);
        if (s.IsBroken() || first < 0 || selected < 0) return false;
    }
    // Leftover bytes mean that the data followed another layout, even if every value so far looked
    // right.
    return s.m_count == 0;
}

void Grapher::SaveViewState(TSerialStream& stream) { WalkViewState(stream); }
void Grapher::RestoreViewState(TSerialStream& stream) { WalkViewState(stream); }

// One routine for both directions: each Arch call reads or writes according to the stream, which
// keeps the field order identical. The steps depend on that order, and a broken stream ends the
// walk with the earlier parts already applied; ViewStateOk can check the bytes beforehand.
void Grapher::WalkViewState(TSerialStream& stream) {
    const bool reading = stream.IsReading();
    uint8_t shape = ViewShape(*this);
    uint8_t saved = shape;
    ArchU8(stream, saved);
    if (stream.IsBroken()) return;
    if (reading) {
        // A curtain the saved view did not show is answered first.
        if (!(saved & 1) && curtain && !curtain->OnDismiss()) return;
        // The shape is computed again because answering the curtain may have changed the views.
        // The walk creates no views itself, so a difference ends it before the cursor or trace is
        // touched.
        if (saved != ViewShape(*this)) return;
    }
    SaveState(stream);
    if (mainSketch) mainSketch->SaveState(stream);
    if (detailSketch) detailSketch->SaveState(stream);
    uint8_t mode = static_cast<uint8_t>(GraphModeIndexForState(*this));
    ArchU8(stream, mode);
    if (stream.IsBroken()) return;
    if (reading) {
        // A tool's state routine starts the tool again; a mode index the table does not hold
        // (a damaged state) ends the walk.
        if (mode >= k_modeDefaultCount) {
            const KeyMode* m = GraphToolModeAt(mode);
            if (!m || !m->state || !mainSketch) return;
            m->state(mainSketch, stream);
            if (stream.IsBroken()) return;
        }
    } else if (const KeyMode* m = CurrentMode(); m && m->state && mainSketch) {
        m->state(mainSketch, stream);
    }
    // Must be taken before the caption reads its flags from the stream, which replace the present
    // ones.
    bool hiddenBefore = caption && (caption->Flags() & BaseCaption::k_hiddenTemporarily);
    if (caption) {
        caption->SaveState(stream);
        if (reading && !stream.IsBroken() && !(CurrentMode() && CurrentMode()->state) &&
            !hiddenBefore) {
            // Works out whether the caption should show. If it was saved while temporarily hidden,
            // its visible-before bit decides, otherwise its plain hidden bit. Both temporary bits
            // are then cleared, so the caption ends up simply shown or hidden. This is skipped
            // while a mode with a state routine is active.
            uint32_t f = caption->Flags();
            bool show = (f & BaseCaption::k_hiddenTemporarily)
                            ? (f & BaseCaption::k_visibleBefore) != 0
                            : !(f & Cbitmap::k_hidden);
            caption->SetFlags(f &
                              ~(BaseCaption::k_hiddenTemporarily | BaseCaption::k_visibleBefore));
            show ? ShowCaption() : HideCaption();
        }
    }
    uint8_t k = static_cast<uint8_t>(OpenChooseOrForm());
    ArchU8(stream, k);
    if (stream.IsBroken()) return;
    if (reading) {
        // A box that is already open is not opened twice.
        if (k >= 1 && k <= 6 && OpenChooseOrForm() != k) {
            OpenChoose(k);
        } else if (k == 7 || k == 8) {
            OpenForm(k);
        } else if (k == 0 && mainSketch && g_desktop && g_desktop->Focus() == mainSketch) {
            EndTemporaryHiding();
        }
    }
    // The focus is looked up again because OpenChoose may just have made the box, or refused to;
    // without a box no rows are read.
    if (k >= 1 && k <= 6 && g_desktop)
        if (auto* box = dynamic_cast<CChoose*>(g_desktop->Focus())) box->Serialize(stream);
    // SaveState assigned the cursor fields directly; they go through the normal setter only now,
    // when the sketches and the caption have their restored state.
    if (reading && caption) SetCursorXY(cursor_x, cursor_y);
    if (reading) TableFollowTrace();
}

// ---- Go To ----

void Grapher::GoToValue(const TDecimal* value) {
    // A null value moves nothing and only brings the caption back.
    if (value && mainSketch) mainSketch->TraceTo(*value, true);
    ShowCaption();
}

// ---- App variables of the option word ----

TQVObj* GraphOptionBitsVar(int shift, uint32_t mask) {
    // The mask applies after the shift, so it is given unshifted: for Method, shift 6 and mask 3
    // turn a word of 0x80 into 2.
    return ObjNewRealFromInt(static_cast<int32_t>((Grapher::OptionWord() >> shift) & mask));
}

TQVObj* GraphSetOptionBitsVar(int shift, uint32_t mask, TQVObj* value) {
    const TDecimal* d = ObjIsReal(value) ? ObjReal(value) : nullptr;
    if (!d || !DecIsInteger(*d)) return ObjErrorObject(24);
    int32_t n = DecToInt32(*d);
    if (n < 0 || n > 2) return ObjErrorObject(18);
    uint8_t* data = SysAppGetDataForWrite(SysCurrentApp());
    if (!data) return ObjErrorObject(24);
    uint32_t w;
    // The option word lies at byte 128 of the app data; memcpy avoids any alignment demand on the
    // byte block.
    std::memcpy(&w, data + 128, 4);
    // Only the chosen field changes. Setting Method to 2 in 0x50 clears bits 6-7, leaving 0x10,
    // then adds 0x80 for 0x90; the Cursor bits stay.
    w = (w & ~(mask << shift)) | (static_cast<uint32_t>(n) & mask) << shift;
    std::memcpy(data + 128, &w, 4);
    return nullptr;
}
