// The Sequence app's Symbolic view.
#include "apps/sequence/seq_symbolic.h"

#include "apps/graph_apps_common/graph_symbolic_view.h"
#include "apps/sequence/seq_analysis.h"
#include "apps/sequence/seq_block.h"
#include "apps/sequence/seq_model.h"
#include "editors/eq_list.h"
#include "language/obj.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace {

// Feeds the equation list from the model and the app's block, and writes the user's edits back to
// them. The list calls back with a row, which is the sequence, and a column number, of which each
// line takes five. Stores and deletions change a slot and then run the analysis, which can take
// the check mark away; the toggle changes the mark alone. The selection is kept in the block
// between visits.
TAppInstance* App() { return SysCurrentApp(); }

// The part a column edits: line 0 U(1), line 1 U(2), line 2 U(N).
int PartOf(int column) { return column / 5; }

const char16_t* SlotText(CEQList*, int row, int column, int) {
    TSeqModel* model = SeqModelOf(App());
    const char16_t* t = model ? model->Slot(row, PartOf(column)).Text() : nullptr;
    return t ? t : u"";
}

const char16_t* CheckText(CEQList*, int row, int, int) {
    const std::uint8_t* block = SeqBlock(App(), false);
    return block && (SeqBlockChecked(block) >> row & 1) ? u"1" : u"";
}

const char16_t* OrderText(CEQList*, int row, int) {
    return SeqOrderMark(SeqOrder(SeqState(App(), row)));
}

// A stored or deleted part checks its sequence; the analysis then unchecks it again when it
// cannot be computed.
void Changed(int row) {
    TSeqModel* model = SeqModelOf(App());
    std::uint8_t* block = SeqBlock(App(), true);
    if (!model || !block) return;
    // The bit is set before the analysis runs, because the analysis is what removes it again; in
    // the other order a sequence that cannot be computed would stay checked.
    SeqBlockSetChecked(block, SeqBlockChecked(block) | 1u << row);
    SeqDefinitionsChanged(App(), *model);
}

bool Store(CEQList*, int row, int column, TQVObj* value) {
    TSeqModel* model = SeqModelOf(App());
    if (!model) return false;
    // StoreObject gives null on success. On an error the old check mark stands and no analysis
    // runs.
    if (TQVObj* error = model->Slot(row, PartOf(column)).StoreObject(value)) {
        ObjFreeIfUnused(error);
        return false;
    }
    Changed(row);
    return true;
}

// Deleting counts as a change too: a sequence the user had unchecked comes back checked if it can
// still be computed.
void Clear(CEQList*, int row, int column) {
    TSeqModel* model = SeqModelOf(App());
    if (!model) return;
    model->Slot(row, PartOf(column)).Clear();
    Changed(row);
}

void Toggle(CEQList*, int row, int) {
    std::uint8_t* block = SeqBlock(App(), true);
    if (!block) return;
    const std::uint32_t mask = SeqBlockChecked(block);
    // Unchecking needs no condition, while checking needs a usable sequence. With mask 5, row 2
    // gives 1.
    if (mask >> row & 1)
        SeqBlockSetChecked(block, mask & ~(1u << row));
    else if (SeqState(App(), row) & k_seqUsable)
        SeqBlockSetChecked(block, mask | 1u << row);
}

TEqColumn Order() {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellLabel, false, 232, 12);
    c.label = OrderText;
    c.labelTextFn = OrderText;
    return c;
}

const TEqColumn k_first = GraphLabelColumn(u"U?(1)=", 2, 44),
                k_second = GraphLabelColumn(u"U?(2)=", 2, 44),
                k_general = GraphLabelColumn(u"U?(N)=", 2, 44),
                k_expression = GraphExpressionColumn(46, 170, SlotText, Store, Clear),
                k_check = GraphCheckColumn(218, CheckText), k_order = Order();

// An index is line * 5 + place in the line, which PartOf relies on: k_expression serves 1, 6 and
// 11, and 11 / 5 = 2 selects U(N). The check and order columns stand on the first line only.
const TEqListSource k_source = [] {
    TEqListSource s = GraphEqListSource(42, Toggle);
    s.columns[0] = &k_first;
    s.columns[1] = &k_expression;
    s.columns[2] = &k_check;
    s.columns[3] = &k_order;
    s.columns[5] = &k_second;
    s.columns[6] = &k_expression;
    s.columns[10] = &k_general;
    s.columns[11] = &k_expression;
    return s;
}();

void Enter(const TViewRecord*) {
    CEQList* list = GraphOpenEqList(&k_source);
    // The row, column and first line the list had when the view was last left.
    if (const std::uint8_t* block = SeqBlock(App(), false)) {
        const std::uint8_t* kept = block + k_seqSymbolicStateAt;
        // Saved bytes out of range fall back to the first sequence and its U(1) cell: 12 and 20
        // give row 0, column 1.
        const int row = kept[0] < 10 ? kept[0] : 0;
        const TEqColumn* c = kept[1] < 15 ? k_source.columns[kept[1]] : nullptr;
        const int column = c && c->Focusable() ? kept[1] : 1;
        list->Select(row, column);
    }
}

void Leave(const TViewRecord* next) {
    CEQList* list = GraphSymbolicList();
    std::uint8_t* block = SeqBlock(App(), false);
    if (list && block) {
        block[k_seqSymbolicStateAt] = std::uint8_t(list->SelectedRow());
        block[k_seqSymbolicStateAt + 1] = std::uint8_t(list->SelectedColumn());
        block[k_seqSymbolicStateAt + 2] = std::uint8_t(list->FirstLine());
    }
    GraphLeaveSymbolicView(next);
}

}  // namespace

const char16_t* SeqOrderMark(int order) {
    return order == 0 ? u"_" : order == 1 ? u"=" : u"\u2261";
}

TViewRecord SeqSymbolicViewRecord() {
    return SysAppViewRecord(k_seqAppIndex, 0, Enter, Leave, 1277, 42);
}
