// The equation list: construction, soft keys, in-place editing of expression cells, the
// soft-key actions (EDIT/CHOOS, check, SHOW, EVAL) and the saved view state.

#include "editors/eq_list.h"

#include <algorithm>
#include <cstring>

#include "home/eqw_window.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "platform/le_bytes.h"
#include "platform/sys_texts.h"
#include "system/home_store.h"
#include "system/key_handler.h"
#include "system/view_state_chunks.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Runs a grid of cells whose texts, storage and special actions come from callbacks in a
// TEqListSource and its columns, while the list itself keeps the selection, the scroll position
// and the line heights. Soft keys are plain functions that find their list through EqlFocusedList
// and forward to it. Expressions are edited in the shared command line: StartEdit hands it the
// list and a key bar, AcceptEdit evaluates the line and stores the object, and EndEdit takes the
// edit down again. Changes to a cell are followed by ComputeHeights and Repaint.
constexpr std::uint32_t k_textCancel = 5, k_textOk = 6, k_textEdit = 11, k_textChoose = 12,
                        k_textCheck = 13, k_textShow = 40, k_textEval = 379, k_textInvalid = 431;
constexpr int k_evalDepth = 40;

TSoftKey Key(std::uint32_t id, bool (*action)(const TSoftKey*, int)) {
    TSoftKey key;
    key.labelId = id;
    key.action = action;
    return key;
}

bool DialogCancel(const TSoftKey*, int);
bool DialogOk(const TSoftKey*, int);

const TSoftKey k_editKey = Key(k_textEdit, EqlSoftEdit);
const TSoftKey k_chooseSoftKey = Key(k_textChoose, EqlSoftEdit);
const TSoftKey k_checkKey = Key(k_textCheck, EqlSoftCheck);
const TSoftKey k_showKey = Key(k_textShow, EqlSoftShow);
const TSoftKey k_evalKey = Key(k_textEval, EqlSoftEval);
const TSoftKey k_cancelEditKey = Key(k_textCancel, EqlEndEdit);
const TSoftKey k_okEditKey = Key(k_textOk, EqlAcceptEdit);
const TSoftKey k_dialogCancelKey = Key(k_textCancel, DialogCancel);
const TSoftKey k_dialogOkKey = Key(k_textOk, DialogOk);

// Each slot holds k_blankKey instead of null, so bars copied from this one need to fill in just
// the slots they use. Only the key's address is taken, so the order of static initialisation does
// not matter.
const TMenuBar k_blankBar = [] {
    TMenuBar bar;
    for (auto& key : bar.keys) key = &k_blankKey;
    return bar;
}();

// Runs the done callback of a dialog list; the list goes when it answers true.
void Finish(CEQList* list, bool accepted) {
    const TEqListSource* source = list->Source();
    // A source without done keeps its list open, as does one whose done answers false. After a
    // true answer the list is deleted, so the callers do not touch it again.
    if (source->done && source->done(list, accepted)) list->DestroyAndDelete();
}

bool DialogCancel(const TSoftKey*, int) {
    if (CEQList* list = EqlFocusedList()) Finish(list, false);
    return true;
}
bool DialogOk(const TSoftKey*, int) {
    if (CEQList* list = EqlFocusedList()) Finish(list, true);
    return true;
}

uint32_t ChooserDone(CChoose* box, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    // Read before the box is deleted on the next line. The cast gives null when the focus before
    // the box was not an equation list, and the choice is then dropped.
    auto* list = dynamic_cast<CEQList*>(box->previousFocus);
    box->DestroyAndDelete();  // the focus goes back to the list
    if (list && event == k_chooseAccept) {
        const TEqColumn* column = list->Column(list->SelectedColumn());
        if (column && column->setItem)
            column->setItem(list, list->SelectedRow(), list->SelectedColumn(), int(data));
        list->ComputeHeights();
        list->Repaint(true);
    }
    return 1;
}

// EVAL's predicate: calls of the row's own function stay as they are.
struct TOwnName {
    std::u16string name;
};
// With the own name F1, a call of F1 answers false and stays, while a call of F2 answers true and
// is expanded. An empty own name protects nothing.
bool ExpandUnlessOwn(const TQVObj* obj, void* context) {
    const auto* own = static_cast<const TOwnName*>(context);
    if (own->name.empty() || !ObjIsCall(obj) || !ObjCallRecord(obj)) return true;
    const char16_t* name = ObjCallRecord(obj)->m_name;
    return !name || own->name != name;
}

// A list typed in braces comes back from the parser as the call that builds it; a definition
// is never a list.
bool IsListLiteral(const TQVObj* value) {
    if (!ObjIsCall(value) || !ObjCallRecord(value) || !ObjCallRecord(value)->m_name) return false;
    return std::u16string(ObjCallRecord(value)->m_name) == u"EVALLIST";
}

}  // namespace

// Bits 4 to 11 hold the position and bits 12 to 17 a signed correction for the small layout.
// Shifting the six bits left by 2 puts their top bit in the byte's sign bit, and the shift back
// extends it: 0x3E becomes 0xF8, that is -8, then -2, so a position of 40 turns into 38.
int TEqColumn::X(bool small) const {
    int x = int(kind >> 4 & 0xFFu);
    if (small) x += int(std::int8_t(std::uint8_t((kind >> 12 & 0x3Fu) << 2)) >> 2);
    return x;
}

// Packed like the position: bits 18 to 25 hold the width, bits 26 to 31 the signed correction,
// from -32 to 31.
int TEqColumn::Width(bool small) const {
    int w = int(kind >> 18 & 0xFFu);
    if (small) w += int(std::int8_t(std::uint8_t((kind >> 26 & 0x3Fu) << 2)) >> 2);
    return w;
}

// While a cell is edited in the command line, the focus need not be on the list, so the edit owner
// is the second place to look. This is how the OK and Cancel keys of an edit still reach their
// list.
CEQList* EqlFocusedList() {
    if (!g_desktop) return nullptr;
    if (auto* list = dynamic_cast<CEQList*>(g_desktop->Focus())) return list;
    return dynamic_cast<CEQList*>(ToolkitLinks().editOwner);
}

CEQList* CEQList::Create(const TEqListSource* source, bool takeFocus) {
    return new CEQList(k_defaultFormRect, source, takeFocus);
}

CEQList::CEQList(const TRectSpec& placement, const TEqListSource* source, bool takeFocus)
    : Cwindow(placement.parent ? placement.parent() : nullptr, placement.x, placement.y,
              placement.w, placement.h),
      m_source(source) {
    std::memset(m_cellFlags, 1, sizeof m_cellFlags);
    if (takeFocus && g_desktop) {
        // Saved before the focus moves, since the destructor gives the focus back to this window.
        previousFocus = g_desktop->Focus();
        if (Parent()) Parent()->RestackChild(this, 0);
        g_desktop->FocusWindow(this);
    }
    if (Cmenu* menu = ToolkitLinks().menu) {
        // Pushes a bar of the list's own; UpdateSoftKeys later replaces it in place. m_pushedBar
        // makes the destructor pop exactly this one push, and none if there was no menu.
        menu->SetMenu(&k_blankBar, true);
        m_pushedBar = true;
    }
    // Start on the first cell the cursor can stop on.
    if (!CellUsable(0, 0)) MoveLeftRight(1);
    ComputeHeights();
    UpdateSoftKeys();
}

CEQList::~CEQList() {
    // The edit goes first: its bar lies above the list's own, and the pop further down must meet
    // the latter. EndEdit also focuses this list, which lets the test below hand the focus on to
    // previousFocus.
    if (Editing()) EndEdit();
    if (previousFocus && g_desktop && g_desktop->Focus() == this) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(previousFocus);
    }
    if (m_pushedBar) {
        if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    }
}

// Null stands for a column outside 0..14, an unused slot or a missing source, so callers test the
// result.
const TEqColumn* CEQList::Column(int column) const {
    return column >= 0 && column < 15 && m_source ? m_source->columns[column] : nullptr;
}

// The shared link is the only record of an edit, so at most one list can be editing at a time.
bool CEQList::Editing() const { return ToolkitLinks().editOwner == this; }

// The size counts the terminator: with size 4, X^2+1 is cut to X^2 and a zero. A cut or empty text
// still answers true.
bool CEQList::CopyText(char16_t* buffer, int size) {
    if (!buffer || size <= 0) return false;
    std::u16string text = CellText(m_row, m_column, 1);
    const std::size_t n = std::min(text.size(), std::size_t(size - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return true;
}

int CEQList::GetHelpId() {
    const TEqColumn* column = Column(m_column);
    if (column && column->Kind() == k_eqCellChoice) {
        const TChooseSource* source = column->chooseSourceFn
                                          ? column->chooseSourceFn(this, m_row, m_column)
                                          : column->chooseSource;
        // A chooser without its own help falls through to the help of the whole list.
        if (source && source->helpId != k_helpInherit) return source->helpId;
    }
    return m_source ? m_source->helpId : k_helpInherit;
}

std::u16string CEQList::CellText(int row, int column, int purpose) {
    const TEqColumn* c = Column(column);
    if (!c) return {};
    const char16_t* text = nullptr;
    if (c->Kind() == k_eqCellLabel) {
        if (c->textId) {
            text = SysGetString(c->textId);
        } else if (c->labelTextFn) {
            text = c->labelTextFn(this, row, column);
        } else {
            text = c->labelText;
        }
        std::u16string label = text ? text : u"";
        const std::size_t mark = label.find(u'?');
        // Only the first question mark is replaced. Row 2 turns F?(X) into F3(X), and row 9 gives
        // the digit 0 because the numbering runs 1 to 9, then 0.
        if (mark != std::u16string::npos) label[mark] = row == 9 ? u'0' : char16_t(u'1' + row);
        return label;
    }
    text = c->text ? c->text(this, row, column, purpose) : nullptr;
    return text ? text : u"";
}

// ---- Soft keys ----

void CEQList::UpdateSoftKeys() {
    const TEqColumn* column = Column(m_column);
    const std::uint32_t kind = column ? column->Kind() : k_eqCellLabel;
    // The typed-text flag follows the selected cell even during an edit or without a menu, so it
    // is set before the return below.
    if (kind == k_eqCellExpression) {
        SetFlags(Flags() & ~k_noTypedText);
    } else {
        SetFlags(Flags() | k_noTypedText);
    }
    Cmenu* menu = ToolkitLinks().menu;
    // During an edit the top bar is the edit's, and replacing it here would take away its OK and
    // Cancel; EndEdit calls this again once the edit is over.
    if (!menu || Editing()) return;
    TMenuBar bar = k_blankBar;
    bar.keys[0] = kind == k_eqCellChoice ? &k_chooseSoftKey : &k_editKey;
    const bool allowed = !m_source->checkAllowed || m_source->checkAllowed(this, m_row, m_column);
    bar.keys[1] = allowed ? &k_checkKey : &k_blankKey;
    for (int k = 0; k < 2; ++k)
        bar.keys[2 + k] = column && column->keys[k] ? column->keys[k] : &k_blankKey;
    // A dialog's Cancel and OK take the last two slots for cells of every kind. Otherwise a choice
    // cell leaves them blank, as SoftShow and SoftEval just beep there.
    if (m_source->done) {
        bar.keys[4] = &k_dialogCancelKey;
        bar.keys[5] = &k_dialogOkKey;
    } else if (kind != k_eqCellChoice) {
        bar.keys[4] = &k_showKey;
        bar.keys[5] = &k_evalKey;
    }
    menu->SetMenu(&bar, false);
}

// ---- Editing ----

void CEQList::StartEdit(const char16_t* firstText) {
    CCommandLine* line = ToolkitLinks().commandLine;
    const TEqColumn* column = Column(m_column);
    if (!line || !column || column->Kind() != k_eqCellExpression || Editing()) return;
    TMenuBar bar = k_blankBar;
    // Starting from the current bar keeps the column's own keys in slots 2 and 3 during the edit;
    // the other used slots are overwritten.
    if (Cmenu* menu = ToolkitLinks().menu) bar = menu->Current();
    for (int k = 0; k < 2; ++k)
        bar.keys[k] = column->editKeys[k] ? column->editKeys[k] : &k_blankKey;
    bar.keys[4] = &k_cancelEditKey;
    bar.keys[5] = &k_okEditKey;
    bar.flags = 0;
    line->SetText(nullptr);
    TEvent first;
    first.kind = k_eventText;
    first.data = reinterpret_cast<uintptr_t>(firstText);
    // An empty text is passed as no event at all, so the edit opens on an empty line. The event
    // carries a bare pointer, so firstText must stay valid throughout this call.
    CCommandLine::StartInPlaceEdit(this, &bar, nullptr, firstText && *firstText ? &first : nullptr);
    line->keyHook = EqlEditKey;
}

void CEQList::EndEdit() {
    if (!Editing()) return;
    // Cleared before the rest, because UpdateSoftKeys below returns early for as long as Editing
    // is true.
    ToolkitLinks().editOwner = nullptr;
    if (CCommandLine* line = ToolkitLinks().commandLine) {
        line->keyHook = nullptr;
        line->SetText(nullptr);
        line->Hide();
        line->SetFlags(line->Flags() | k_hidden);
    }
    // The edit's bar must go before UpdateSoftKeys runs, which replaces whatever bar is on top.
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    if (g_desktop) g_desktop->FocusWindow(this);
    UpdateSoftKeys();
    Repaint(true);
}

void CEQList::AcceptEdit() {
    CCommandLine* line = ToolkitLinks().commandLine;
    if (!line || !Editing()) return;
    // Accepting an empty line leaves the cell as it was; it does not clear it.
    if (line->Length() == 0) {
        EndEdit();
        return;
    }
    TQVObj* value = SysEvalCommandLineRaw(true);
    if (!value || ObjIsError(value)) {  // its message is up; the line stays open
        ObjFreeIfUnused(value);
        return;
    }
    // This reference keeps the value alive across the store callback and is given back after the
    // switch on every path.
    ObjAddRef(value);
    const TEqColumn* column = Column(m_column);
    // A brace list has the type of a call and would pass as an expression, so it is recognised
    // first and sent to the default case as invalid.
    switch (IsListLiteral(value) ? int{k_objList} : int{value->m_type}) {
        case k_objReal:
        case k_objComplex:
        case k_objMatrix:
        case k_objCall:
            // A refused store leaves the line open with its text, so the user can correct it; a
            // successful one moves the selection down a row.
            if (column && column->store && column->store(this, m_row, m_column, value)) {
                EndEdit();
                MoveUpDown(1);
                Select(m_row, m_column);
            }
            break;
        default:
            EndEdit();
            SysShowMessage(k_textInvalid, nullptr, nullptr, false);
            break;
    }
    ObjRelease(value);
    ComputeHeights();
    Repaint(true);
}

bool EqlEditKey(Cwindow* window, const TEvent& event) {
    auto* line = dynamic_cast<CCommandLine*>(window);
    CEQList* list = EqlFocusedList();
    if (!line || !list) return false;
    const int code = event.KeyCode();
    Cmenu* menu = ToolkitLinks().menu;
    const bool copyBar = menu && (menu->Current().flags & TMenuBar::k_modeBar);
    if (code == 50 || code == 46) {
        // With a mode bar up, both keys only leave that mode and clear the selection; the edit
        // goes on. Without it, 50 accepts the edit and 46 drops it.
        if (copyBar) {
            menu->PopMenu(true);
            line->ClearSelection();
        } else if (code == 50) {
            list->AcceptEdit();
        } else {
            list->EndEdit();
        }
        return true;
    }
    // Answered as handled, so a view key is not passed on while the edit is open.
    if (static_cast<const TKeyEvent&>(event).IsViewKey()) {
        SysBeep();
        return true;
    }
    return false;
}

bool EqlAcceptEdit(const TSoftKey*, int) {
    if (CEQList* list = EqlFocusedList()) list->AcceptEdit();
    return true;
}

bool EqlEndEdit(const TSoftKey*, int) {
    if (CEQList* list = EqlFocusedList()) list->EndEdit();
    return true;
}

bool CEQList::OnText(const TEvent& event) {
    const TEqColumn* column = Column(m_column);
    if (column && column->Kind() == k_eqCellExpression) StartEdit(event.Text());
    return true;  // other cells take no text
}

// ---- Soft-key actions ----

void CEQList::SoftEdit() {
    if (CCommandLine* line = ToolkitLinks().commandLine) line->ClearSelection();
    const TEqColumn* column = Column(m_column);
    if (!column) return;
    if (column->Kind() == k_eqCellExpression) {
        StartEdit(CellText(m_row, m_column, 1).c_str());
    } else if (column->Kind() == k_eqCellChoice) {
        const TChooseSource* source = column->chooseSourceFn
                                          ? column->chooseSourceFn(this, m_row, m_column)
                                          : column->chooseSource;
        if (!source) return;
        CChoose* box = CChoose::Create(source);
        if (column->currentItem) box->Select(column->currentItem(this, m_row, m_column), false);
        // The box outlives this call: ChooserDone applies the choice later and deletes the box.
        box->callback = ChooserDone;
    }
}

void CEQList::SoftCheck() {
    // The same test as in UpdateSoftKeys, where no callback means the check is allowed.
    if (m_source->checkAllowed && !m_source->checkAllowed(this, m_row, m_column)) {
        SysBeep();
        return;
    }
    if (m_source->toggleCheck) m_source->toggleCheck(this, m_row, m_column);
    Repaint(true);
}

void CEQList::SoftShow() {
    const TEqColumn* column = Column(m_column);
    if (!column || column->Kind() == k_eqCellChoice) {
        SysBeep();
        return;
    }
    // A source's own show replaces the viewer and is called even when the cell is empty.
    if (m_source->show) {
        m_source->show(this, m_row, m_column);
        return;
    }
    std::u16string text = CellText(m_row, m_column, 1);
    if (text.empty()) {
        SysBeep();
        return;
    }
    auto* viewer = new CEqw2(this, 0, 0, Width(), Height(), true, text.c_str());
    if (g_desktop) g_desktop->FocusWindow(viewer);
    Repaint(true);
}

void CEQList::SoftEval() {
    const TEqColumn* column = Column(m_column);
    if (!column || column->Kind() != k_eqCellExpression) {
        SysBeep();
        return;
    }
    if (m_source->eval) {
        m_source->eval(this, m_row, m_column);
        return;
    }
    std::u16string text = CellText(m_row, m_column, 1);
    TQVObj* parsed = ParseText(text.c_str(), nullptr, false, nullptr, nullptr);
    if (!parsed || ObjIsError(parsed)) {
        SysBeep();
        return;
    }
    // Held until the end of the method, since the evaluator works on this tree.
    ObjAddRef(parsed);
    // The row's own function: the nearest label at or before the cell, cut at "(".
    TOwnName own;
    // In row 0, a label F?(X)= to the left of the cell is cut to F? and becomes F1. Without a
    // label the name stays empty, and ExpandUnlessOwn lets every call expand.
    for (int c = m_column; c >= 0; --c) {
        const TEqColumn* label = Column(c);
        if (!label || label->Kind() != k_eqCellLabel) continue;
        const char16_t* t =
            label->labelTextFn ? label->labelTextFn(this, m_row, c) : label->labelText;
        own.name = t ? t : u"";
        own.name = own.name.substr(0, own.name.find(u'('));
        const std::size_t mark = own.name.find(u'?');
        if (mark != std::u16string::npos)
            own.name[mark] = m_row == 9 ? u'0' : char16_t(u'1' + m_row);
        break;
    }
    // If F1 is defined through F2(X)+1, the call of F2 may be replaced by its definition, while a
    // call of F1 in its own row is left alone.
    TQVObj* rewritten = EvalWithOptions(parsed, k_evalDepth, ExpandUnlessOwn, 0, &own);
    if (rewritten && !ObjIsError(rewritten)) {
        ObjAddRef(rewritten);
        if (column->store) column->store(this, m_row, m_column, rewritten);
        ObjRelease(rewritten);
    } else {
        ObjFreeIfUnused(rewritten);
        SysBeep();
    }
    ObjRelease(parsed);
    ComputeHeights();
    Repaint(true);
}

bool EqlSoftEdit(const TSoftKey*, int) {
    if (CEQList* list = EqlFocusedList()) list->SoftEdit();
    return true;
}
bool EqlSoftCheck(const TSoftKey*, int) {
    if (CEQList* list = EqlFocusedList()) list->SoftCheck();
    return true;
}
bool EqlSoftShow(const TSoftKey*, int) {
    if (CEQList* list = EqlFocusedList()) list->SoftShow();
    return true;
}
bool EqlSoftEval(const TSoftKey*, int) {
    if (CEQList* list = EqlFocusedList()) list->SoftEval();
    return true;
}

// ---- Saved state ----

void CEQList::SaveViewState(std::int32_t appIndex, std::int32_t viewNumber,
                            std::vector<std::uint8_t>& out) const {
    CCommandLine* line = ToolkitLinks().commandLine;
    const bool editing = Editing() && line;
    const std::size_t units = editing ? std::size_t(line->Length()) + 1 : 0;
    out.assign(k_eqStateFixedBytes + 2 * units, 0);
    const std::int32_t words[] = {appIndex,           viewNumber,  m_row,
                                  m_column,           m_firstLine, editing ? line->Cursor() : 0,
                                  std::int32_t(units)};
    for (std::size_t i = 0; i < std::size(words); ++i)
        PutU32LE(&out[4 * i], std::uint32_t(words[i]));
    out[28] = editing ? 1 : 0;
    for (int i = 0; i < k_eqLines; ++i) PutU32LE(&out[32 + 4 * i], std::uint32_t(m_heights[i]));
    // Written as i + 1 < units because units is 0 without an edit, and units - 1 would wrap
    // around. The terminator is already there from the zero fill.
    for (std::size_t i = 0; i + 1 < units; ++i) {
        out[k_eqStateFixedBytes + 2 * i] = std::uint8_t(line->Text()[i]);
        out[k_eqStateFixedBytes + 2 * i + 1] = std::uint8_t(line->Text()[i] >> 8);
    }
}

bool CEQList::RestoreViewState(std::size_t count, const std::uint8_t* data) {
    // Saved without a list: nothing to take.
    if (!data || count == k_viewIdentityBytes) return true;
    if (count < k_eqStateFixedBytes) return false;
    auto word = [&](std::size_t offset) { return std::int32_t(GetU32LE(data + offset)); };
    // Every value is judged before any is taken: the row and column not negative (a row
    // past the list's end is one that a shorter source no longer has), the column one of
    // the list's 15, the first line not negative, and the edited text exactly what follows the
    // fixed part, with its terminator last and the cursor inside it.
    const int rows = std::max(1, m_source->rowCount);
    const std::int32_t units = word(24);
    const bool editing = data[28] == 1;
    const bool textOk = editing
                            ? units >= 1 && count == k_eqStateFixedBytes + 2 * std::size_t(units) &&
                                  data[count - 2] == 0 && data[count - 1] == 0 && word(20) >= 0 &&
                                  word(20) < units
                            : data[28] == 0 && units == 0 && count == k_eqStateFixedBytes;
    // Up to here no member has changed, so a refused state leaves the list as it was.
    if (!textOk || word(8) < 0 || word(12) < 0 || word(12) > 14 || word(16) < 0) return false;
    // A selection that the source no longer has is brought back onto a cell it has, so
    // that painting always finds the selected cell.
    m_row = std::min(word(8), rows - 1);
    m_column = word(12);
    if (!CellUsable(m_row, m_column)) {
        const int row = m_row;
        m_column = 0;
        if (!CellUsable(m_row, 0)) MoveLeftRight(1);
        // MoveLeftRight may leave the row while looking for a usable cell; the saved row takes
        // precedence.
        if (m_row != row) m_row = row;
    }
    // The first line may not lie below the selected one; ScrollToSelection deals with the view
    // once the heights are computed.
    m_firstLine = std::clamp(word(16), 0, SelectedLine());
    ComputeHeights();
    ScrollToSelection();
    // Done before the edit reopens, while it can still replace the list's own bar.
    UpdateSoftKeys();
    if (editing) {
        std::u16string text;
        for (std::size_t i = 0; i + 1 < std::size_t(units); ++i) {
            char16_t unit = char16_t(data[k_eqStateFixedBytes + 2 * i] |
                                     data[k_eqStateFixedBytes + 2 * i + 1] << 8);
            if (!unit) break;
            text.push_back(unit);
        }
        TEvent typed;
        typed.kind = k_eventText;
        typed.data = reinterpret_cast<uintptr_t>(text.c_str());
        OnText(typed);
        // OnText opens an edit only in an expression cell, so the cursor is set only if one really
        // started.
        if (CCommandLine* line = ToolkitLinks().commandLine; line && Editing())
            line->SetCursor(word(20));
    }
    Repaint(true);
    return true;
}
