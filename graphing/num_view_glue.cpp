// CNumView (one compiled equation per column), the Numeric view routines of the app records,
// the own values as an app variable, the numeric views' Zoom and sort choose boxes and their
// soft keys.

#include <algorithm>
#include <cstring>

#include "decimal/dec_core.h"
#include "graphing/num_view.h"
#include "graphing/zoom_menu.h"
#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/parse.h"
#include "platform/le_bytes.h"
#include "platform/sys_texts.h"
#include "system/key_handler.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/text_builder.h"
#include "toolkit/toolkit_links.h"

namespace {

// Links the numeric view to the system around it: choose boxes, soft keys, saved state, and a
// variable holding the view's own values. Box and key callbacks receive no view, so they look up
// the current one through a shared pointer, which must be set before a box is made. A soft key
// opens a box, the box's notify function closes it and then acts on the view, and the view is
// repainted. The create routine makes the view current and the leave routine closes what is open
// over it before deleting it. Saving turns the view's byte record into a chunk, and restoring
// rebuilds the record from the chunk.
constexpr uint32_t k_textEditLabel = 11, k_textSort = 75, k_textZoom = 192, k_textDefn = 198,
                   k_textBig = 256, k_textIns = 374, k_textAscending = 415, k_textWidth1 = 535,
                   k_textSortTitle = 1319;
// The flags a saved numeric view carries: large font and the definition line.
constexpr uint32_t k_savedFlags = ABCNumView::k_bigFont | ABCNumView::k_showDefinition;

// Holds the view that GraphCreateNumView and GraphLeaveNumView delete. GraphSetCurrentNumView only
// replaces the pointer and frees nothing.
ABCNumView* g_numView = nullptr;

// ---- The Zoom choose box ----

uint32_t ZoomTextId(int type) {
    // The view and the zoom menu number their zoom types separately, so each type is translated by
    // name and not by value.
    switch (type) {
        case ABCNumView::k_zoomIn:
            return GraphZoomMenuTextId(k_zoomIn);
        case ABCNumView::k_zoomOut:
            return GraphZoomMenuTextId(k_zoomOut);
        case ABCNumView::k_zoomDecimal:
            return GraphZoomMenuTextId(k_zoomDecimal);
        case ABCNumView::k_zoomInteger:
            return GraphZoomMenuTextId(k_zoomInteger);
        case ABCNumView::k_zoomTrig:
            return GraphZoomMenuTextId(k_zoomTrig);
        // Takes the Undo text for whatever is not listed above, which includes the -1 that
        // ZoomTypeAt returns for a bad index.
        default:
            return GraphZoomMenuTextId(k_zoomUndo);
    }
}

// Turns a row of the box into a zoom type. The choice list is asked for again on each call, so an
// index is valid only while the view offers the same choices. Without a view, or outside the list,
// the result is -1: with 5 choices, index 5 gives -1.
int ZoomTypeAt(int index) {
    ABCNumView* v = GraphCurrentNumView();
    if (!v) return -1;
    const std::vector<int> types = v->ZoomChoiceTypes();
    return index >= 0 && index < static_cast<int>(types.size()) ? types[index] : -1;
}

const TLabelSource* ZoomItem(CChoose*, int index, int, int) {
    // Static because its address is returned. The next call overwrites it, so a caller must be
    // done with one item before asking for another.
    static TChooseItem item;
    item = TChooseItem{};
    item.messageId = ZoomTextId(ZoomTypeAt(index));
    return &item;
}

int ZoomCount(CChoose*, int, int) {
    ABCNumView* v = GraphCurrentNumView();
    return v ? static_cast<int>(v->ZoomChoiceTypes().size()) : 0;
}

uint32_t ZoomNotify(CChoose* box, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    // A cancel becomes -1 and so fails the type >= 0 test below: the box closes and no zoom runs.
    const int type = event == k_chooseAccept ? ZoomTypeAt(static_cast<int>(data)) : -1;
    // The box is gone after this call and must not be used below. It closes before the zoom, so
    // the view is repainted without the box over it.
    box->DestroyAndDelete();
    if (ABCNumView* v = GraphCurrentNumView(); v && type >= 0) {
        if (!v->Zoom(type)) SysBeep();
        v->Repaint(true);
    }
    return 1;
}

// In and Out show "×" and the factor at the right.
bool PaintZoomItem(CChoose*, int index, int, int, Cbitmap* target, int x, int y, int width,
                   int& rowHeight, bool selected) {
    const int type = ZoomTypeAt(index);
    ABCNumView* v = GraphCurrentNumView();
    // Only In and Out have a factor to show; for other types nothing is drawn and the result is
    // false.
    if (!v || (type != ABCNumView::k_zoomIn && type != ABCNumView::k_zoomOut)) return false;
    char16_t factor[31];
    // The factor may take half the row. The max keeps a negative width from turning into a huge
    // unsigned one.
    GfxFormatReal(factor, 31, v->settings->zoom, static_cast<uint32_t>(std::max(width / 2, 0)));
    const std::u16string right = std::u16string(u"\u00D7") + factor;
    // A selected row swaps its shades: fill 7 with text level 0, where a plain row has fill 0 with
    // level 3.
    const int back = selected ? 7 : 0, level = selected ? 0 : 3;
    auto format = [&](int w, bool r) {
        // The width shares one word with the font, level and alignment bits, so it is held to
        // 0..510 to stay out of them. A row 120 wide passes 60 - 2 = 58 for each half.
        return FmtFont(0) | uint32_t(std::clamp(w, 0, 0x1FE)) | FmtTextLevel(level) | FmtMost(127) |
               (r ? uint32_t(k_fmtRight) : 0u);
    };
    target->DrawRect(x, y, width, rowHeight, back, back);
    target->DrawText(
        TDrawText{TkString(ZoomTextId(type)), x + 2, y, format(width / 2 - 2, false), nullptr});
    target->DrawText(
        TDrawText{right.c_str(), x + width / 2, y, format(width / 2 - 2, true), nullptr});
    return true;
}

const TChooseSource& ZoomSource() {
    // Built on first use and kept for good, since OpenZoomChoice hands its address to a box that
    // outlives that call. The functions in it are asked at run time, so one source serves
    // whichever view is current.
    static const TChooseSource source = [] {
        TChooseSource s;
        s.messageId = k_textZoom;
        s.getItem = ZoomItem;
        s.countFn = ZoomCount;
        s.notify = ZoomNotify;
        s.itemPaint = PaintZoomItem;
        return s;
    }();
    return source;
}

// ---- The sort choose box ----

const char16_t* SortTitle(CChoose*, int, int, int) {
    // Static so that the returned characters stay valid after the return, until the next call
    // rebuilds them.
    static std::u16string text;
    text = TkString(k_textSortTitle);
    ABCNumView* v = GraphCurrentNumView();
    std::u16string header;
    if (v) {
        // Column 0 is the independent variable, so data columns are numbered from 1 and headers
        // from 0: current column 2 has header 1.
        header = v->currentColumn == 0 ? std::u16string(1, v->columnLetter)
                                       : v->GetColumnHeader(v->currentColumn - 1);
    }
    // The title text carries a diamond where the column name belongs. Without a view the header is
    // empty and the diamond is just removed; a text without one is used as it is.
    const std::size_t at = text.find(u'\u25C7');
    if (at != std::u16string::npos) text.replace(at, 1, header);
    return text.c_str();
}

const TLabelSource* SortItem(CChoose*, int index, int, int) {
    static TChooseItem item;
    item = TChooseItem{};
    // The row texts have consecutive ids, so the two rows SortCount reports use 415 and 416.
    item.messageId = k_textAscending + static_cast<uint32_t>(index);
    return &item;
}

int SortCount(CChoose*, int, int) { return 2; }

uint32_t SortNotify(CChoose* box, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    box->DestroyAndDelete();
    if (ABCNumView* v = GraphCurrentNumView(); v && event == k_chooseAccept) {
        // The chosen row index is passed on as the sort order, so the order of the rows in the box
        // must match what SortRows expects.
        if (!v->SortRows(static_cast<int>(data))) SysBeep();
        v->Repaint(true);
    }
    return 1;
}

const TChooseSource& SortSource() {
    static const TChooseSource source = [] {
        TChooseSource s;
        s.textFn = SortTitle;
        s.getItem = SortItem;
        s.countFn = SortCount;
        s.notify = SortNotify;
        return s;
    }();
    return source;
}

// ---- Soft keys ----

TSoftKey Key(uint32_t id, bool (*action)(const TSoftKey*, int),
             const char16_t* (*labelFn)(const TSoftKey*) = nullptr) {
    TSoftKey k;
    k.labelId = id;
    k.action = action;
    k.labelFn = labelFn;
    return k;
}

// Shared body of the keys that change how the view looks. The change runs first, then both view
// and menu are repainted, because the labels of these keys are worked out from the state just
// changed.
bool Act(void (*f)(ABCNumView*)) {
    ABCNumView* v = GraphCurrentNumView();
    if (!v) return false;
    f(v);
    v->Repaint(true);
    if (Cmenu* menu = ToolkitLinks().menu) menu->Repaint(true);
    return true;
}

bool SoftZoom(const TSoftKey*, int) {
    ABCNumView* v = GraphCurrentNumView();
    // A refused command only beeps. The key still returns true, as it does after a success.
    if (!v || !v->OpenZoomChoice()) SysBeep();
    return true;
}
bool SoftBig(const TSoftKey*, int) {
    return Act([](ABCNumView* v) { v->ToggleBig(); });
}
bool SoftDefn(const TSoftKey*, int) {
    return Act([](ABCNumView* v) { v->ToggleDefinition(); });
}
bool SoftWidth(const TSoftKey*, int) {
    return Act([](ABCNumView* v) { v->CycleWidth(); });
}
bool SoftEdit(const TSoftKey*, int) {
    ABCNumView* v = GraphCurrentNumView();
    if (!v || !v->EditRowValue()) SysBeep();
    return true;
}
bool SoftIns(const TSoftKey*, int) {
    ABCNumView* v = GraphCurrentNumView();
    if (!v || !v->InsertRow()) SysBeep();
    if (v) v->Repaint(true);
    return true;
}
bool SoftSort(const TSoftKey*, int) {
    ABCNumView* v = GraphCurrentNumView();
    if (!v || !v->OpenSortChoice()) SysBeep();
    return true;
}

const char16_t* BigLabel(const TSoftKey*) {
    ABCNumView* v = GraphCurrentNumView();
    // The two labels are neighbouring texts: 256 while the large font is off, 257 while it is on.
    return TkString(v && (v->viewFlags & ABCNumView::k_bigFont) ? k_textBig + 1 : k_textBig);
}
const char16_t* DefnLabel(const TSoftKey*) {
    ABCNumView* v = GraphCurrentNumView();
    // Works like the font label: 198 while the definition line is off, 199 while it is on.
    return TkString(v && (v->viewFlags & ABCNumView::k_showDefinition) ? k_textDefn + 1
                                                                       : k_textDefn);
}
const char16_t* WidthLabel(const TSoftKey*) {
    ABCNumView* v = GraphCurrentNumView();
    const int n = v ? std::clamp(v->settings->visibleColumns, 1, 4) : 1;
    // One to four columns map to texts 535 to 538, so 3 columns give 537. The clamp keeps a bad
    // count from picking an unrelated text.
    return TkString(k_textWidth1 + static_cast<uint32_t>(n - 1));
}
const char16_t* EditLabel(const TSoftKey*) {
    // Only a CNumView supplies its own label here; for another kind of view, or none, the cast
    // gives null and the standard Edit text is used.
    auto* v = dynamic_cast<CNumView*>(GraphCurrentNumView());
    static std::u16string text;
    text = v ? v->GetTitle() : std::u16string(TkString(k_textEditLabel));
    return text.c_str();
}

void StoreChunkState(const ABCNumView& v, const TViewRecord* view, std::vector<uint8_t>& out) {
    // The view writes its full byte record first and the chunk is filled from it, so the offsets
    // here must match SaveViewState: state from byte 8, edit flag at 124, cursor at 128, text
    // length at 132, text from 136.
    std::vector<uint8_t> record;
    v.SaveViewState(record, k_savedFlags);
    TNumViewChunk c;
    // Without a view record the identity is app -1, view 0.
    c.m_view = TViewIdentity{view ? view->m_appIndex : -1, view ? view->m_viewNumber : 0};
    c.m_numericView = true;
    std::memcpy(c.m_numState, record.data() + 8, k_numViewStateBytes);
    if (GetU32LE(record.data() + 124) == 1) {
        c.m_editing = true;
        c.m_cursor = static_cast<int32_t>(GetU32LE(record.data() + 128));
        // The stored length counts the closing zero. For "ab" it is 3 and the loop takes
        // characters 0 and 1. Testing i + 1 < length also makes a length of 0 safe from wrapping
        // below zero.
        const std::size_t length = GetU32LE(record.data() + 132);
        for (std::size_t i = 0; i + 1 < length; ++i)
            c.m_text += static_cast<char16_t>(record[136 + 2 * i] | record[137 + 2 * i] << 8);
    }
    SysSaveNumViewState(c, out);
}

}  // namespace

// ---- CNumView ----

CNumView::CNumView(const TRectSpec& placement, TNumSettings* settings_, const char16_t* letter,
                   uint32_t titleId, uint32_t flags)
    : ABCNumView(placement, settings_, letter, titleId, flags) {
    m_equations.Init();
}

CNumView::~CNumView() = default;

void CNumView::ResetColumns(int capacity) {
    // Builds a zero-terminated name of one character, which the parser turns into the variable the
    // equations depend on.
    const char16_t name[2] = {columnLetter, 0};
    TQVObj* variable = ParseText(name, nullptr, false, nullptr, nullptr);
    // The reference held here keeps the variable alive through Reset, whatever Reset does with it,
    // and is given back right after.
    ObjAddRef(variable);
    m_equations.Reset(variable, capacity);
    ObjRelease(variable);
    // Count() itself is a valid column because 0 is the independent one. With the cursor on column
    // 5 and 3 equations left, it moves to column 3.
    currentColumn = std::min(currentColumn, m_equations.Count());
}

std::u16string CNumView::GetTitle() const {
    // Looks at the first four bytes of the settings as an integer, copied out so that the field's
    // real type does not matter. The value -1 there means an empty title, and through EditLabel an
    // empty key label.
    int32_t first = 0;
    std::memcpy(&first, settings, 4);
    if (first == -1) return u"";
    return TkString(k_textEditLabel);
}

std::u16string CNumView::GetColumnHeader(int i) {
    if (i < 0 || i >= m_equations.Count()) return u"";
    return m_equations.Item(i).m_name;
}

std::u16string CNumView::GetColumnInfo(int i) {
    if (i < 0 || i >= m_equations.Count()) return u"";
    const TEquationItem& item = m_equations.Item(i);
    std::u16string text = item.m_name;
    text += u'=';
    // An equation without text still gives its name and the equals sign.
    text += item.m_text ? item.m_text : u"";
    return text;
}

// The expressions share one placeholder for the independent value. It is filled just before the
// evaluation, so a second evaluation must not change it in between. A bad column or a missing
// placeholder gives a default TDecimal.
TDecimal CNumView::ComputeCell(int i, const TDecimal& value) {
    if (i < 0 || i >= m_equations.Count()) return TDecimal{};
    TDecimal* placeholder = m_equations.Placeholder();
    if (!placeholder) return TDecimal{};
    GraphSetPlaceholder(*placeholder, value);
    return m_equations.Item(i).m_expression.EvalReal(m_context);
}

// ---- Choose boxes ----

bool ABCNumView::OpenZoomChoice() {
    // Zoom needs computed rows, so list mode refuses it; sorting below is the reverse and also
    // wants at least two values.
    if (ListMode() || !g_desktop) return false;
    // Must come before the box is made, as its callbacks ask for the current view. No pointer to
    // the box is kept: ZoomNotify deletes it, or GraphLeaveNumView does.
    GraphSetCurrentNumView(this);
    new CChoose(g_desktop, &ZoomSource(), true, true, false, nullptr, nullptr, nullptr, false);
    return true;
}

bool ABCNumView::OpenSortChoice() {
    if (!ListMode() || settings->rowCount < 2 || !g_desktop) return false;
    GraphSetCurrentNumView(this);
    new CChoose(g_desktop, &SortSource(), true, true, false, nullptr, nullptr, nullptr, false);
    return true;
}

// ---- The app records' routines ----

ABCNumView* GraphCurrentNumView() { return g_numView; }
void GraphSetCurrentNumView(ABCNumView* view) { g_numView = view; }

CNumView* GraphCreateNumView(TNumSettings* settings, const char16_t* columnLetter, uint32_t titleId,
                             uint32_t flags) {
    // Checked before the old view is deleted, so a call without settings leaves that view in
    // place.
    if (!settings) return nullptr;
    delete g_numView;
    static const TRectSpec k_place{DesktopParent, 0, 0, 256, 111};
    auto* view = new CNumView(k_place, settings, columnLetter, titleId, flags);
    g_numView = view;
    // Opening the view already marks the app's data as changed, whether or not a value is edited
    // later.
    if (TAppInstance* app = SysCurrentApp()) app->m_flags |= k_appDataChanged;
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(view);
    }
    view->Repaint(true);
    return view;
}

void GraphLeaveNumView(const TViewRecord*) {
    ABCNumView* v = g_numView;
    // Cleared before the boxes go, so that a callback that runs while they close finds no current
    // view and does nothing to the one about to be deleted.
    g_numView = nullptr;
    // A Zoom or sort box, or the clear question, open over the view goes with it.
    for (int guard = 0; g_desktop && v && guard < 4; ++guard) {
        Cwindow* focus = g_desktop->Focus();
        // Only a choose or message box whose previous focus is this view is closed; anything else
        // ends the loop. Each pass looks at the focus anew, and the guard stops after four boxes.
        if (!focus || focus->previousFocus != v ||
            (!dynamic_cast<CChoose*>(focus) && !dynamic_cast<CMessageBox*>(focus)))
            break;
        focus->DestroyAndDelete();
    }
    delete v;
}

void GraphSaveNumViewState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    if (!g_numView) {
        // With no view there is only an identity to save, which the restore routine accepts as
        // complete.
        SysSaveViewIdentity(
            TViewIdentity{view ? view->m_appIndex : -1, view ? view->m_viewNumber : 0}, out);
        return;
    }
    StoreChunkState(*g_numView, view, out);
}

bool GraphRestoreNumViewState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    // A state holding only the identity has nothing to apply and counts as restored.
    if (SysViewStateIdentityOnly(count, data)) return true;
    TNumViewChunk c;
    if (!SysDecodeNumViewState(count, data, c) || !c.m_numericView) return false;
    ABCNumView* v = g_numView;
    // The chunk was readable but there is no view to receive it, which is not an error.
    if (!v) return true;
    // Rebuilds the record that RestoreViewState reads. The 136 zeroed bytes are its fixed part, so
    // the edit flag at 124 stays 0 unless it is set below.
    std::vector<uint8_t> record(136, 0);
    std::memcpy(record.data() + 8, c.m_numState, k_numViewStateBytes);
    PutU32LE(record.data() + 120, static_cast<uint32_t>(v->settings->rowCount));
    if (c.m_editing) {
        PutU32LE(record.data() + 124, 1);
        PutU32LE(record.data() + 128, static_cast<uint32_t>(c.m_cursor));
        // Counts the closing zero that is pushed after the text: "ab" is stored as length 3 in 6
        // bytes, making a record of 142.
        PutU32LE(record.data() + 132, static_cast<uint32_t>(c.m_text.size() + 1));
        for (char16_t ch : c.m_text) {
            record.push_back(static_cast<uint8_t>(ch & 0xFF));
            record.push_back(static_cast<uint8_t>(ch >> 8));
        }
        record.push_back(0);
        record.push_back(0);
    }
    if (!v->RestoreViewState(record.data(), record.size(), k_savedFlags)) return false;
    v->Repaint(true);
    return true;
}

// ---- The own values as an app variable ----

TQVObj* GraphOwnValuesVar(TNumSettings* settings, TQVObj* value) {
    // A null value means read and returns a new list or an error object. Otherwise the list is
    // stored, and null is returned on success.
    if (!settings) return ObjErrorObject(24);
    if (!value) {
        // A count without its values (a damaged block) reads as no values.
        const int count = settings->ownValues ? std::max(settings->rowCount, 0) : 0;
        // A list of 1000 or more items cannot be made: the error, never a fill of it.
        TQVObj* list = ObjNewList(count);
        if (!list || ObjIsError(list) || !ObjIsList(list)) return ObjErrorObject(38);
        for (int i = count - 1; i >= 0; --i) {
            TQVObj* item =
                ObjNewRealFromPacked(settings->ownValues[i].m_low, settings->ownValues[i].m_high);
            if (!item || ObjIsError(item)) {
                // Gives up the partly filled list so that it does not leak.
                ObjFreeIfUnused(list);
                return ObjErrorObject(38);
            }
            ObjSetItem(list, i, item);
        }
        return list;
    }
    if (!ObjIsList(value)) return ObjErrorObject(24);
    const int count = ObjItemCount(value);
    // Tested before the vector is made, so an overlong list costs no memory.
    if (count > k_numMaxOwnValues) return ObjErrorObject(38);
    // Every item is converted here before anything is stored. One item that is not a real ends the
    // call with the settings unchanged.
    std::vector<TDecimal> values(static_cast<std::size_t>(count));
    TQVObj* const* items = ObjItems(value);
    for (int i = 0; i < count; ++i)
        if (!ObjGetReal(items[i], &values[i])) return ObjErrorObject(24);
    if (!GraphSetOwnValues(*settings, values.data(), count)) return ObjErrorObject(38);
    if (TAppInstance* app = SysCurrentApp()) app->m_flags |= k_appDataChanged | k_appShownChanged;
    // The view is repainted only if it shows these very settings, not those of another app or
    // view.
    if (g_numView && g_numView->settings == settings) g_numView->Repaint(true);
    return nullptr;
}

namespace {

TNumSettings* SettingsOfRecord(const TCmdRecord* r, bool write) {
    if (!r) return nullptr;
    TAppInstance* app = SysAppRecordOwner(r);
    if (!app) return nullptr;
    // The record's parameter counts 4-byte words, so 6 means byte 24. Going through unsigned 32
    // bits to 64 keeps the product from overflowing, and a negative parameter becomes an offset
    // too large for the check below.
    const uint64_t offset = 4 * uint64_t(uint32_t(r->m_parameter.m_value));
    uint8_t* data = write ? SysAppGetDataForWrite(app) : SysAppGetData(app);
    // The bytes are used in place as a TNumSettings, so the offset must be aligned for it and the
    // whole structure must end within the app's data.
    if (!data || offset % alignof(TNumSettings) != 0 ||
        offset + sizeof(TNumSettings) > app->m_dataSize)
        return nullptr;
    return reinterpret_cast<TNumSettings*>(data + offset);
}

}  // namespace

TQVObj* GraphOwnValuesGetVar(const TCmdRecord* r, TQVObj**, int) {
    return GraphOwnValuesVar(SettingsOfRecord(r, false), nullptr);
}

TQVObj* GraphOwnValuesSetVar(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    // Null would be taken as a read by GraphOwnValuesVar, so it is refused here first.
    if (!value) return ObjErrorObject(24);
    return GraphOwnValuesVar(SettingsOfRecord(r, true), value);
}

// ---- Soft keys ----

const TSoftKey k_numZoomKey = Key(k_textZoom, SoftZoom);
const TSoftKey k_numBigKey = Key(k_textBig, SoftBig, BigLabel);
const TSoftKey k_numWidthKey = Key(k_textWidth1, SoftWidth, WidthLabel);
const TSoftKey k_numDefnKey = Key(k_textDefn, SoftDefn, DefnLabel);
const TSoftKey k_numEditKey = Key(k_textEditLabel, SoftEdit, EditLabel);
const TSoftKey k_numInsKey = Key(k_textIns, SoftIns);
const TSoftKey k_numSortKey = Key(k_textSort, SoftSort);

const TMenuBar* GraphNumViewBar() {
    // Static because its address is returned. It is rebuilt on each call, so the first three keys
    // follow the current mode: Edit, Ins and Sort in list mode, otherwise Zoom and two blanks. No
    // view counts as not being in list mode.
    static TMenuBar bar;
    bar = TMenuBar{};
    ABCNumView* v = GraphCurrentNumView();
    const bool list = v && v->ListMode();
    bar.keys[0] = list ? &k_numEditKey : &k_numZoomKey;
    bar.keys[1] = list ? &k_numInsKey : &k_blankKey;
    bar.keys[2] = list ? &k_numSortKey : &k_blankKey;
    bar.keys[3] = &k_numBigKey;
    bar.keys[4] = &k_numWidthKey;
    bar.keys[5] = &k_numDefnKey;
    return &bar;
}
