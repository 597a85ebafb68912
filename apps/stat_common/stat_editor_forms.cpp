// The editor's two forms: Column Sort Setup (a column sorted in place with a dependent and a
// frequency column kept in step) and Make Column Data (a column filled from MAKELIST).
#include <algorithm>
#include <string>
#include <vector>

#include "apps/stat_common/stat_editor.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_stat.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_support.h"
#include "language/parse.h"
#include "system/dialog.h"
#include "system/key_handler.h"
#include "system/sys_settings_format.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Builds the editor's two forms and does the work behind them. Each opener closes whatever form is
// up, then creates a dialog from a static template whose callbacks read and change the current
// CStatEditor's columns. The sort form rebuilds s_lists as choices change, and CloseSort turns the
// chosen positions back into column numbers for StatSortColumns. The make form hands its fields to
// StatMakeColumn, which composes a MAKELIST command, evaluates it and replaces one column only
// when the whole result is acceptable. s_form and s_kind record which form is open, and closing by
// either route resets both.
enum : std::uint32_t {
    k_textSortTitle = 412,
    k_textMakeTitle = 761,
    k_textNone = 423,
    k_textSizeLimit = 1332,
    k_textSyntax = 609,
    k_textInvalid = 611,
};

// The open form and its kind: 1 for sort, 2 for make, 0 for none. The kind counts only while
// s_form is set.
Cdialog* s_form = nullptr;
int s_kind = 0;

// ---- Sorting ----

struct SortContext {
    TStatColumn* columns;
    // Column numbers; a negative dependent or frequency means there is no such column to move
    // along.
    int sorted, dependent, frequency;
    bool ascending;
    TDecimal pair[2];
};

// The key is built in the context's own pair and returned by pointer, so the next call overwrites
// it. A caller that needs two keys at once has to copy the first.
const TDecimal* SortKey(void*, void* context, int32_t, int32_t index) {
    auto* c = static_cast<SortContext*>(context);
    c->pair[0] = c->columns[c->sorted].At(std::uint32_t(index));
    // Descending order: the keys negated.
    if (!c->ascending) DecNegateInPlace(c->pair[0]);
    c->pair[1] = c->pair[0];
    return c->pair;
}

// The same two rows are exchanged in every column taking part, which keeps each value beside its
// partners. This is why StatSortColumns insists on equal counts: in a shorter column the row
// numbers could run past the end.
void SortSwap(void*, void* context, int32_t i, int32_t j) {
    auto* c = static_cast<SortContext*>(context);
    c->columns[c->sorted].Swap(std::uint32_t(i), std::uint32_t(j));
    if (c->dependent >= 0) c->columns[c->dependent].Swap(std::uint32_t(i), std::uint32_t(j));
    if (c->frequency >= 0) c->columns[c->frequency].Swap(std::uint32_t(i), std::uint32_t(j));
}

// The lists the sort form offers: sortable columns, then dependent and frequency candidates.
struct SortLists {
    std::vector<int> sortable, dependent, frequency;
};
// Shared by the label callbacks, SortEvent and CloseSort. The form's choices are positions in
// these vectors, so they mean something only as long as the lists were built from those same
// choices.
SortLists s_lists;
char16_t s_itemNames[3][12][3];

// Rebuilds all three lists from two choice positions, not column numbers. If columns 0, 1 and 3
// hold five values and the rest are empty, sortable is {0, 1, 3}; independent 1 picks column 1,
// leaving dependent {0, 3}; dependentChoice 2 picks column 3, leaving frequency {0}.
void BuildSortLists(const TStatColumn* columns, int independent, int dependentChoice) {
    s_lists = SortLists{};
    // A column needs at least two values for an order to exist.
    for (int c = 0; c < k_statColumnCount; ++c)
        if (columns[c].Count() > 1) s_lists.sortable.push_back(c);
    if (s_lists.sortable.empty()) return;
    const int sorted =
        s_lists.sortable[std::size_t(std::clamp(independent, 0, int(s_lists.sortable.size()) - 1))];
    for (int c = 0; c < k_statColumnCount; ++c)
        if (c != sorted && columns[c].Count() == columns[sorted].Count())
            s_lists.dependent.push_back(c);
    // Position 0 is the "none" entry, so choice k stands for element k - 1. A choice past the end
    // counts as none, and the frequency list then equals the dependent list.
    const int dep = dependentChoice > 0 && dependentChoice <= int(s_lists.dependent.size())
                        ? s_lists.dependent[std::size_t(dependentChoice - 1)]
                        : -1;
    for (int c : s_lists.dependent)
        if (c != dep) s_lists.frequency.push_back(c);
}

// Labels live in static storage, one slot per list and index, because the caller receives a
// pointer. The slot is cleared and refilled on each call, so it follows the latest lists; an index
// beyond the list gives a blank item.
const TLabelSource* ListItem(int list, int index) {
    static TChooseItem items[3][12];
    const std::vector<int>& v = list == 0   ? s_lists.sortable
                                : list == 1 ? s_lists.dependent
                                            : s_lists.frequency;
    TChooseItem& item = items[list][std::clamp(index, 0, 11)];
    item = TChooseItem{};
    // The sortable list has no "none" entry, so its indexes map directly; the other two are
    // shifted by one.
    const int offset = list == 0 ? 0 : 1;
    if (index < offset) {
        item.messageId = k_textNone;
        return &item;
    }
    const int at = index - offset;
    if (at < 0 || at >= int(v.size())) return &item;
    CStatEditor* e = StatCurrentEditor();
    StatColumnName(v[std::size_t(at)], e ? e->Data().letter : u'C',
                   s_itemNames[list][std::clamp(index, 0, 11)]);
    std::copy_n(s_itemNames[list][std::clamp(index, 0, 11)], 3, item.text);
    return &item;
}

template <int List>
const TLabelSource* SortItem(CChoose*, int index, int, int) {
    return ListItem(List, index);
}
// Must agree with the offset in ListItem: the dependent and frequency lists count one extra entry
// for "none".
template <int List>
int SortCount(CChoose*, int, int) {
    const std::vector<int>& v = List == 0   ? s_lists.sortable
                                : List == 1 ? s_lists.dependent
                                            : s_lists.frequency;
    return int(v.size()) + (List == 0 ? 0 : 1);
}

const TChooseSource& OrderSource() {
    static const TChooseItem ascending = [] {
        TChooseItem i;
        i.messageId = 415;
        return i;
    }();
    static const TChooseItem descending = [] {
        TChooseItem i;
        i.messageId = 416;
        return i;
    }();
    static const TLabelSource* const items[2] = {&ascending, &descending};
    static const TChooseSource source = [] {
        TChooseSource s;
        s.items = items;
        s.count = 2;
        return s;
    }();
    return source;
}

template <int List>
const TChooseSource& ListSource() {
    // Each instantiation of the template has its own static source, so the three lists keep
    // separate callbacks although the code is shared.
    static const TChooseSource source = [] {
        TChooseSource s;
        s.getItem = SortItem<List>;
        s.countFn = SortCount<List>;
        return s;
    }();
    return source;
}

// Keeps the lists in step with the choices. The sorted column decides the dependent list, and both
// decide the frequency list, so a change clears the choices that come after it and repaints; the
// order and frequency choices affect no list.
bool SortEvent(Cdialog* form, int event, uintptr_t, int field) {
    CStatEditor* e = StatCurrentEditor();
    if (!e) return false;
    if (event == k_formInitPage) {
        // Built twice on purpose: the first pass fills the sortable list so that the cursor's
        // column can be looked up in it, the second builds the dependent lists for the position
        // found. A cursor column with fewer than two values falls back to the first sortable one.
        BuildSortLists(e->Data().columns, 0, 0);
        auto it = std::find(s_lists.sortable.begin(), s_lists.sortable.end(), e->Column());
        const int independent =
            it == s_lists.sortable.end() ? 0 : int(it - s_lists.sortable.begin());
        BuildSortLists(e->Data().columns, independent, 0);
        form->Page().choices[1] = independent;
        return false;
    }
    if (event != k_formChanged) return false;
    const int i = field - k_choiceFieldId;
    if (i == 1 || i == 2) {
        // When the sorted column changes, the old dependent position refers to a list that is
        // about to be replaced, so the rebuild is told none.
        BuildSortLists(e->Data().columns, form->Page().choices[1],
                       i == 2 ? form->Page().choices[2] : 0);
        if (i == 1) form->Page().choices[2] = 0;
        form->Page().choices[3] = 0;
        form->Repaint(true);
    }
    return false;
}

// On OK the positions are translated through the same lists the form displayed, so the lists must
// not be rebuilt before this point. Cancelling skips the sort, but the form is still forgotten and
// the focus goes back to the editor.
bool CloseSort(Cdialog* form, int ok) {
    CStatEditor* e = StatCurrentEditor();
    if (ok && e && !s_lists.sortable.empty()) {
        const TFormPage& p = form->Page();
        const int sorted = s_lists.sortable[std::size_t(
            std::clamp(p.choices[1], 0, int(s_lists.sortable.size()) - 1))];
        const int dep = p.choices[2] > 0 && p.choices[2] <= int(s_lists.dependent.size())
                            ? s_lists.dependent[std::size_t(p.choices[2] - 1)]
                            : -1;
        const int freq = p.choices[3] > 0 && p.choices[3] <= int(s_lists.frequency.size())
                             ? s_lists.frequency[std::size_t(p.choices[3] - 1)]
                             : -1;
        // Announced before the columns are touched, the same order StatMakeColumn uses.
        e->Changed();
        StatSortColumns(e->Data().columns, sorted, p.choices[0] == 0, dep, freq);
    }
    s_form = nullptr;
    s_kind = 0;
    if (e) {
        if (g_desktop) g_desktop->FocusWindow(e);
        e->UpdateSoftKeys();
        e->Repaint(true);
    }
    return true;
}

TFormChoice Choice(int y, std::uint32_t label, std::uint32_t prompt, const TChooseSource* source) {
    TFormChoice c;
    c.x = 121;
    c.y = y;
    c.width = 130;
    c.source = source;
    c.promptId = prompt;
    c.label.textId = label;
    return c;
}

const TFormTemplate& SortTemplate() {
    static const TFormChoice choices[4] = {
        Choice(18, 413, 414, &OrderSource()), Choice(34, 417, 418, &ListSource<0>()),
        Choice(50, 419, 420, &ListSource<1>()), Choice(66, 421, 422, &ListSource<2>())};
    static const TFormTemplate t = [] {
        TFormTemplate f;
        f.flags = k_formOwnOkCancel;
        f.choiceCount = 4;
        f.choices = choices;
        f.focusGroup = k_groupChoice;
        f.callback = SortEvent;
        f.close = CloseSort;
        f.titleId = k_textSortTitle;
        return f;
    }();
    return t;
}

// ---- Make ----

const TLabelSource* ColumnItem(CChoose*, int index, int, int) {
    static TChooseItem items[k_statColumnCount];
    const int c = std::clamp(index, 0, k_statColumnCount - 1);
    items[c] = TChooseItem{};
    CStatEditor* e = StatCurrentEditor();
    char16_t name[3];
    StatColumnName(c, e ? e->Data().letter : u'C', name);
    std::copy_n(name, 3, items[c].text);
    return &items[c];
}
int ColumnCount(CChoose*, int, int) { return k_statColumnCount; }

const TChooseSource& ColumnSource() {
    static const TChooseSource source = [] {
        TChooseSource s;
        s.getItem = ColumnItem;
        s.countFn = ColumnCount;
        return s;
    }();
    return source;
}

// Preselects the cursor's column as the target; a column of -1, meaning none, becomes the first
// column.
bool MakeEvent(Cdialog* form, int event, uintptr_t, int) {
    CStatEditor* e = StatCurrentEditor();
    if (event == k_formInitPage && e) form->Page().choices[0] = std::max(0, e->Column());
    if (event == k_formValidate) return true;
    return false;
}

// The fields are read by position: texts 0 and 1 are the expression and variable, values 2 to 4
// are start, stop and step. This order is that of the edits array in MakeTemplate, so the two must
// change together.
bool CloseMake(Cdialog* form, int ok) {
    CStatEditor* e = StatCurrentEditor();
    if (ok && e) {
        const TFormPage& p = form->Page();
        const int target = std::clamp(p.choices[0], 0, k_statColumnCount - 1);
        std::vector<TPackedDecimal> before;
        if (std::uint32_t message =
                StatMakeColumn(e->Data().columns, target, p.texts[0].c_str(), p.texts[1].c_str(),
                               p.values[2], p.values[3], p.values[4])) {
            SysShowMessage(message, nullptr, nullptr, false);
            // Leaving here keeps s_form and s_kind set, as the form is still up and
            // StatOpenFormKind must go on reporting it.
            return false;  // the form stays open
        }
        // The new column may be shorter or longer than the one it replaced, so the row count is
        // refreshed and the cursor brought back within the column.
        e->UpdateRowCount();
        e->ClampRowToColumn();
    }
    s_form = nullptr;
    s_kind = 0;
    if (e) {
        if (g_desktop) g_desktop->FocusWindow(e);
        e->UpdateSoftKeys();
        e->Repaint(true);
    }
    return true;
}

TFormEdit Edit(int x, int y, int width, std::uint32_t label, std::uint32_t prompt, bool number,
               const char16_t* text) {
    TFormEdit f;
    f.x = x;
    f.y = y;
    f.width = width;
    f.flags = number ? k_editNumber : k_editExpression;
    f.promptId = prompt;
    f.label.textId = label;
    f.defaultText = text;
    return f;
}

// While a field of the form is edited, soft key 2 types the variable the expressions are
// written in.
bool TypeX(const TSoftKey*, int) {
    if (CCommandLine* line = ToolkitLinks().commandLine) line->InsertAtCursor(false, u"X");
    return true;
}

const TMenuBar* MakeEditBar() {
    static const TSoftKey typeX = [] {
        TSoftKey k;
        k.label[0] = u'X';
        k.action = TypeX;
        return k;
    }();
    static const TMenuBar bar = [] {
        // The bar starts as a copy of the standard form edit bar and only the key at index 2 is
        // replaced, leaving the shared bar as it was.
        TMenuBar b = k_formEditBar;
        b.keys[2] = &typeX;
        return b;
    }();
    return &bar;
}

const TFormTemplate& MakeTemplate() {
    static const TFormEdit edits[5] = {
        Edit(60, 18, 88, 762, 763, false, u"X"), Edit(60, 34, 88, 764, 765, false, u"X"),
        Edit(60, 50, 62, 766, 767, true, nullptr), Edit(152, 50, 62, 768, 769, true, nullptr),
        Edit(60, 66, 88, 770, 771, true, nullptr)};
    static const TFormChoice choices[1] = {[] {
        TFormChoice c;
        c.x = 60;
        c.y = 82;
        c.width = 88;
        c.source = &ColumnSource();
        c.promptId = 773;
        c.label.textId = 772;
        return c;
    }()};
    static const TFormTemplate t = [] {
        TFormTemplate f;
        f.flags = k_formOwnOkCancel;
        f.editCount = 5;
        f.edits = edits;
        f.choiceCount = 1;
        f.choices = choices;
        f.focusGroup = k_groupEdit;
        f.callback = MakeEvent;
        f.close = CloseMake;
        f.titleId = k_textMakeTitle;
        f.editBar = MakeEditBar();
        return f;
    }();
    return t;
}

std::u16string NumberText(const TDecimal& d) {
    if (d.m_kind == 0) return u"";  // no value given
    char16_t buffer[64];
    SysFormatNumberEx(d, buffer, 64, 0, 255);
    return buffer;
}

}  // namespace

// Columns whose count differs from the sorted one are dropped from the sort rather than refused.
// Only sorted is range-checked; dependent and frequency must be negative or a real column number.
void StatSortColumns(TStatColumn* columns, int sorted, bool ascending, int dependent,
                     int frequency) {
    if (sorted < 0 || sorted >= k_statColumnCount) return;
    const std::uint32_t n = columns[sorted].Count();
    if (dependent >= 0 && columns[dependent].Count() != n) dependent = -1;
    if (frequency >= 0 && columns[frequency].Count() != n) frequency = -1;
    SortContext c{columns, sorted, dependent, frequency, ascending, {}};
    NumStatQuickSort(nullptr, &c, std::int32_t(n), SortKey, SortSwap);
}

// Returns 0 on success or the id of the message to show. The column is assigned as the last step,
// so a failure at any point leaves its old values in place. The target is used as an index
// unchecked; CloseMake clamps it first.
std::uint32_t StatMakeColumn(TStatColumn* columns, int target, const char16_t* expr,
                             const char16_t* var, const TDecimal& start, const TDecimal& stop,
                             const TDecimal& step) {
    // More than 999 values cannot become a list at all: the count is known from the numbers.
    TDecimal span, steps;
    // Counts steps, which are one fewer than the values. From 1 to 1000 by 1 gives 999 steps and
    // 1000 values, so it is refused at a limit of 999; from 1 to 999 gives 998 steps and passes.
    // Missing numbers, a zero step or a failed calculation skip this shortcut and leave the
    // verdict to the evaluation below.
    if (start.m_kind != 0 && stop.m_kind != 0 && step.m_kind != 0 && !DecIsZero(step) &&
        DecSub(stop, start, span) <= 1 && DecDiv(span, step, steps) <= 1 && DecIsFinite(steps)) {
        TDecimal whole;
        DecIntPart(steps, whole);
        if (DecToInt64(whole) >= std::int64_t(k_statMaxValues)) return k_textSizeLimit;
    }
    // The separator is asked for at run time, not written as a comma, so the composed text uses
    // the one the command line uses.
    const std::u16string sep(1, CmdListSeparator());
    const std::u16string text = u"MAKELIST(" + std::u16string(expr ? expr : u"") + sep +
                                std::u16string(var ? var : u"") + sep + NumberText(start) + sep +
                                NumberText(stop) + sep + NumberText(step) + u")";
    TQVObj* parsed = ParseText(text.c_str(), nullptr, false, nullptr, nullptr);
    ObjAddRef(parsed);
    if (ObjIsError(parsed)) {
        ObjRelease(parsed);
        return k_textSyntax;
    }
    TQVObj* value = EvalObject(parsed);
    // The result gets its reference before the parsed object loses its own, so it survives even if
    // the two share parts.
    ObjAddRef(value);
    ObjRelease(parsed);
    std::uint32_t message = 0;
    std::vector<TPackedDecimal> items;
    // An empty list is treated as invalid, so this form cannot be used to clear a column.
    if (!ObjIsList(value) || ObjItemCount(value) == 0) {
        message = k_textInvalid;
    } else if (ObjItemCount(value) > int(k_statMaxValues)) {
        message = k_textSizeLimit;
    } else {
        // Each element must yield a real number. The first that does not ends the loop with a
        // message, and the values gathered so far are discarded.
        for (int i = 0; i < ObjItemCount(value) && !message; ++i) {
            TDecimal d;
            if (!ObjGetReal(ObjItems(value)[i], &d)) {
                message = k_textInvalid;
            } else {
                items.push_back(DecPack(d));
            }
        }
    }
    ObjRelease(value);
    if (message) return message;
    if (CStatEditor* e = StatCurrentEditor()) e->Changed();
    columns[target].Assign(items.data(), std::uint32_t(items.size()));
    return 0;
}

// Beeps instead of opening when there is no editor, no selected column or no desktop, or when no
// column has two values. The last test means the form starts with a sortable list that is not
// empty.
void StatOpenSortForm() {
    CStatEditor* e = StatCurrentEditor();
    bool sortable = false;
    if (e)
        for (int c = 0; c < k_statColumnCount; ++c) sortable |= e->Data().columns[c].Count() > 1;
    if (!e || e->Column() < 0 || !sortable || !g_desktop) {
        SysBeep();
        return;
    }
    // Has to come before s_kind is set, since closing resets the kind to 0.
    StatCloseForms();
    s_kind = 1;
    s_form = CdialogCreate(&SortTemplate(), nullptr);
}

void StatOpenMakeForm() {
    CStatEditor* e = StatCurrentEditor();
    if (!e || e->Column() < 0 || !g_desktop) {
        SysBeep();
        return;
    }
    StatCloseForms();
    s_kind = 2;
    s_form = CdialogCreate(&MakeTemplate(), nullptr);
}

int StatOpenFormKind() { return s_form ? s_kind : 0; }

void StatCloseForms() {
    // The statics are cleared before the teardown begins, so StatOpenFormKind already answers 0
    // while the form is being destroyed.
    Cdialog* form = s_form;
    s_form = nullptr;
    s_kind = 0;
    if (form) {
        if (form->Editing()) form->CancelEdit();
        form->DestroyAndDelete();
    }
}
