// The Statistics 1Var equation list: per analysis a data expression, a frequency expression
// (enabled for Histogram and BoxWhisker only), the check and the plot type.
#include "apps/stat1var/stat1var_symbolic.h"

#include <string>

#include "apps/stat1var/stat1var_data.h"
#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_symbolic.h"
#include "editors/eq_list.h"
#include "graphing/equation_slot.h"
#include "language/obj.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Builds the Symbolic view's list out of callbacks that read and write the current app's slots,
// check mask and plot types by row. Source describes the columns once, and Stat1VarOpenSymbolic
// opens the list on it and keeps the pointer in s_list for saving, restoring and closing. Edits of
// an expression call Stat1VarDataChanged before they touch the slot. The plot type decides whether
// a row's frequency cell is enabled and whether Store accepts a frequency. These numbers are
// positions in the column list that Source passes on, with nothing at 4.
enum : int {
    k_colLabel = 0,
    k_colData = 1,
    k_colFreq = 2,
    k_colCheck = 3,
    k_colTypeLabel = 5,
    k_colType = 6
};

CEQList* s_list = nullptr;
// Joins the mask's reader and writer so that the shared check helpers can work on this app's
// block.
const TStatCheckMask k_mask{Stat1VarCheckedMask, Stat1VarSetCheckedMask};

TAppInstance* App() { return SysCurrentApp(); }
bool HasData(int row) {
    const TEquationSlot* s = Stat1VarSlot(App(), row, 0);
    return s && s->Text() && s->Text()[0];
}

// Reads the stored type, so it has to run after a type change and once for each row when the list
// opens.
void EnableFrequency(CEQList* list, int row) {
    if (list)
        list->SetCellEnabled(row, k_colFreq,
                             Stat1VarTypeTakesFrequency(Stat1VarPlotType(App(), row)));
}

const char16_t* SlotText(CEQList*, int row, int column, int purpose) {
    const int part = column == k_colData ? 0 : 1;
    const TEquationSlot* s = Stat1VarSlot(App(), row, part);
    const char16_t* text = s ? s->Text() : nullptr;
    // An empty frequency beside a data expression shows string 1251 for purpose 0. With other
    // purposes the same cell gives the empty text, so the placeholder is not handed out as the
    // cell's content.
    if ((!text || !*text) && part == 1 && purpose == 0 && HasData(row)) return TkString(1251);
    return text ? text : u"";
}

const char16_t* CheckText(CEQList*, int row, int, int) { return StatCheckText(k_mask, row); }

void SetChecked(int row, bool on) { StatSetChecked(k_mask, row, on); }

bool Store(CEQList*, int row, int column, TQVObj* value) {
    const int part = column == k_colData ? 0 : 1;
    TEquationSlot* s = Stat1VarSlot(App(), row, part);
    if (!s) return false;
    // A frequency belongs to Histogram and BoxWhisker analyses only.
    if (part == 1 && !Stat1VarTypeTakesFrequency(Stat1VarPlotType(App(), row))) return false;
    // The text is taken from the value first, before the data change releases the prepared
    // analyses.
    const std::u16string text = StatArgumentText(value);
    Stat1VarDataChanged(App());
    // A frequency of 1 is the same as having none, so it is stored as empty text and the cell
    // shows the placeholder again.
    StatSlotSetRawText(*s, part == 1 && text == u"1" ? u"" : text.c_str());
    // Entering data checks the row at once; an empty text or a frequency leaves the check as it
    // was.
    if (part == 0 && !text.empty()) SetChecked(row, true);
    return true;
}

void Clear(CEQList*, int row, int column) {
    const int part = column == k_colData ? 0 : 1;
    TEquationSlot* s = Stat1VarSlot(App(), row, part);
    if (!s) return;
    Stat1VarDataChanged(App());
    s->Clear();
    // Clearing a frequency ends here, as the analysis still has its data and keeps its check.
    if (part == 1) return;
    SetChecked(row, false);
    // The first row never stays empty: it goes back to D1 and is checked, the same state
    // SeedDefaults gives a new instance.
    if (row == 0) {
        StatSlotSetRawText(*s, u"D1");
        SetChecked(0, true);
    }
}

void Toggle(CEQList*, int row, int) {
    const bool on = StatIsChecked(k_mask, row);
    // A row without data cannot be checked, but one that is already checked can still be
    // unchecked.
    if (!on && !HasData(row)) return;
    SetChecked(row, !on);
    // The check mask decides which analyses are computed, so the stored results no longer hold
    // after a toggle.
    Stat1VarDataChanged(App());
}

const char16_t* RowLabel(CEQList*, int row, int) { return StatRowLabel(u'H', row); }

// Indexed by plot type. The ids do not rise in step with the types (type 2 is 821, type 3 is 820),
// so they are looked up and not calculated.
constexpr std::uint32_t k_typeNames[k_plotTypeCount] = {818, 819, 821, 820, 824, 823};

const TChooseSource& TypeSource() {
    static TChooseItem items[k_plotTypeCount];
    static const TLabelSource* list[k_plotTypeCount];
    static const TChooseSource source =
        StatChoiceSource(items, list, k_plotTypeCount, [](int type) { return k_typeNames[type]; });
    return source;
}

const char16_t* TypeText(CEQList*, int row, int, int) {
    return TkString(k_typeNames[Stat1VarPlotType(App(), row)]);
}
int TypeItem(CEQList*, int row, int) { return Stat1VarPlotType(App(), row); }
void SetType(CEQList* list, int row, int, int item) {
    // The type is stored first because EnableFrequency reads it back from the block.
    Stat1VarSetPlotType(App(), row, item);
    EnableFrequency(list, row);
}
void ResetType(CEQList* list, int row, int column) { SetType(list, row, column, 0); }

// Soft key "D": types the column letter.
const TSoftKey k_dKey =
    StatLetterKey(u'D', [](const TSoftKey*, int) { return StatTypeIntoList(u"D"); });

const TEqListSource& Source() {
    // Static because the list source receives the addresses of these columns and outlives the
    // call; the lambda below fills them in a single time.
    static TEqColumn label = StatEqColumn(k_eqCellLabel, 2, 20, 0),
                     data = StatEqColumn(k_eqCellExpression, 24, 108, 395),
                     freq = StatEqColumn(k_eqCellExpression, 134, 84, 397),
                     check = StatEqColumn(k_eqCellCheck, 222, 12, 0),
                     typeLabel = StatEqColumn(k_eqCellLabel, 24, 40, 0),
                     type = StatEqColumn(k_eqCellChoice, 66, 120, 380);
    static const TEqListSource source = [] {
        label.labelTextFn = RowLabel;
        StatBindExpression(data, SlotText, Store, Clear, &k_dKey);
        StatBindExpression(freq, SlotText, Store, Clear, &k_dKey);
        check.text = CheckText;
        typeLabel.textId = 1324;
        StatBindChoice(type, TypeText, TypeItem, SetType, ResetType, &TypeSource());
        // The order must match the k_col numbers. The null entry fills position 4, which puts the
        // type label at 5 and the type at 6.
        return StatEqListSource(15, k_stat1VarAnalyses, Toggle,
                                {&label, &data, &freq, &check, nullptr, &typeLabel, &type});
    }();
    return source;
}

}  // namespace

void Stat1VarOpenSymbolic() {
    StatOpenEqList(s_list, &Source(), [](CEQList* list) {
        for (int row = 0; row < k_stat1VarAnalyses; ++row) EnableFrequency(list, row);
    });
}

void Stat1VarSaveSymbolicState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    StatSaveEqListState(s_list, view, out);
}

bool Stat1VarRestoreSymbolicState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    return StatRestoreEqListState(s_list, count, data);
}

void Stat1VarCloseSymbolic() { StatCloseEqList(s_list); }
