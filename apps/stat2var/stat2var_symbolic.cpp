// The Statistics 2Var equation list: per fit the independent and dependent expressions and
// the check (line 0), the model type (line 1) and the fit formula (line 2), with FIT toggling
// the drawing of the fitted curves.
#include "apps/stat2var/stat2var_symbolic.h"

#include <string>

#include "apps/stat2var/stat2var_data.h"
#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_plot_hooks.h"
#include "apps/stat_common/stat_symbolic.h"
#include "editors/eq_list.h"
#include "graphing/equation_slot.h"
#include "language/obj.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Binds the equation list of the Symbolic view to the fits' slots, check mask and model words.
// Source builds the column table once, and the list then calls back with a row (the fit) and a
// column, which Part turns into a slot of that fit. Edits go through Store, Clear, Toggle or
// SetType, and these invalidate the prepared fits and results through Stat2VarDataChanged. The
// model word decides whether the formula cell shows a template, a computed formula or one typed by
// the user.
enum : int {
    k_colLabel = 0,
    k_colX = 1,
    k_colY = 2,
    k_colCheck = 3,
    k_colTypeLabel = 5,
    k_colType = 6,
    k_colFitLabel = 10,
    k_colFit = 11
};

CEQList* s_list = nullptr;
const TStatCheckMask k_mask{Stat2VarCheckedMask, Stat2VarSetCheckedMask};

TAppInstance* App() { return SysCurrentApp(); }
bool HasBoth(int row) {
    for (int part : {k_fitIndependent, k_fitDependent}) {
        const TEquationSlot* s = Stat2VarSlot(App(), row, part);
        // A slot counts as filled when its text is not empty; whether the text names usable data
        // is not checked here.
        if (!s || !s->Text() || !s->Text()[0]) return false;
    }
    return true;
}
void SetChecked(int row, bool on) { StatSetChecked(k_mask, row, on); }
int Part(int column) {
    // Any column other than X and Y maps to the formula slot, so callers should pass expression
    // columns only.
    return column == k_colX ? k_fitIndependent : column == k_colY ? k_fitDependent : k_fitFormula;
}

const char16_t* SlotText(CEQList*, int row, int column, int purpose) {
    const TEquationSlot* s = Stat2VarSlot(App(), row, Part(column));
    const char16_t* text = s ? s->Text() : nullptr;
    // With purpose 0 and neither a valid computed formula nor a user's own, the model's template
    // is shown. Other purposes get the slot's real text, so the template is not mistaken for
    // stored content.
    if (column == k_colFit && purpose == 0) {
        const std::uint16_t word = Stat2VarModelWord(App(), row);
        if (!(word & (k_fitFormulaValid | k_fitUserDefined)))
            return Stat2VarTemplate(Stat2VarModelType(App(), row));
    }
    return text ? text : u"";
}

const char16_t* CheckText(CEQList*, int row, int, int) { return StatCheckText(k_mask, row); }

bool Store(CEQList*, int row, int column, TQVObj* value) {
    TEquationSlot* s = Stat2VarSlot(App(), row, Part(column));
    if (!s) return false;
    // The prepared fits are released before the slot changes. This also happens when SetObject
    // then refuses the formula, in which case the model word keeps its old flags.
    Stat2VarDataChanged(App());
    if (column == k_colFit) {
        if (!s->SetObject(value)) return false;  // the slot takes a reference of its own
        const std::uint16_t word = Stat2VarModelWord(App(), row);
        // The typed formula replaces the computed one, so the valid flag goes and the user flag
        // makes Stat2VarModelType report k_modelUser. The type bits stay as they were.
        Stat2VarSetModelWord(App(), row,
                             std::uint16_t((word & ~k_fitFormulaValid) | k_fitUserDefined));
        return true;
    }
    StatSlotSetRawText(*s, StatArgumentText(value).c_str());
    // A fit is checked as soon as its second side is filled in; with one side still empty its
    // check is left alone.
    if (HasBoth(row)) SetChecked(row, true);
    return true;
}

void Clear(CEQList*, int row, int column) {
    TEquationSlot* s = Stat2VarSlot(App(), row, Part(column));
    if (!s) return;
    Stat2VarDataChanged(App());
    s->Clear();
    if (column == k_colFit) {
        const std::uint16_t word = Stat2VarModelWord(App(), row);
        // Without the user flag the type bits, which Store did not touch, decide the model again.
        Stat2VarSetModelWord(App(), row,
                             std::uint16_t(word & ~(k_fitFormulaValid | k_fitUserDefined)));
        return;
    }
    SetChecked(row, false);
    // S1 falls back to its default column instead of staying empty. Clearing X while Y holds C2
    // puts C1 back and checks the fit again; if Y is empty, S1 stays unchecked.
    if (row == 0) {
        StatSlotSetRawText(*s, column == k_colX ? u"C1" : u"C2");
        if (HasBoth(0)) SetChecked(0, true);
    }
}

void Toggle(CEQList*, int row, int) {
    const bool on = StatIsChecked(k_mask, row);
    // Unchecking is always allowed, but a fit missing either expression cannot be checked.
    if (!on && !HasBoth(row)) return;
    SetChecked(row, !on);
    Stat2VarDataChanged(App());
}

const char16_t* RowLabel(CEQList*, int row, int) { return StatRowLabel(u'S', row); }

const TChooseSource& TypeSource() {
    static TChooseItem items[k_modelCount];
    static const TLabelSource* list[k_modelCount];
    static const TChooseSource source =
        StatChoiceSource(items, list, k_modelCount, Stat2VarModelNameId);
    return source;
}

const char16_t* TypeText(CEQList*, int row, int, int) {
    return TkString(Stat2VarModelNameId(Stat2VarModelType(App(), row)));
}
int TypeItem(CEQList*, int row, int) { return Stat2VarModelType(App(), row); }
void SetType(CEQList*, int row, int, int item) {
    std::uint16_t word = Stat2VarModelWord(App(), row);
    // The type bits are replaced and both formula flags dropped, since a formula belongs to the
    // model it was made for. The item is a zero-based model number and must be below k_modelCount
    // to fit the field's meaning.
    word =
        std::uint16_t((word & ~(0xF << k_fitTypeShift) & ~(k_fitFormulaValid | k_fitUserDefined)) |
                      (item << k_fitTypeShift));
    if (TEquationSlot* s = Stat2VarSlot(App(), row, k_fitFormula)) s->Clear();
    Stat2VarSetModelWord(App(), row, word);
    // Stat2VarSetModelWord does not invalidate the results, so this call is what has the
    // coefficients computed afresh for the new model.
    Stat2VarDataChanged(App());
}
void ResetType(CEQList* list, int row, int column) { SetType(list, row, column, 0); }

bool TypeC(const TSoftKey*, int) { return StatTypeIntoList(u"C"); }
bool TypeX(const TSoftKey*, int) { return StatTypeIntoList(u"X"); }

const char16_t* FitLabel(const TSoftKey*) {
    return TkString(Stat2VarOption(App()) & k_stat2OptFit ? 663 : 662);
}
bool ToggleFit(const TSoftKey*, int) {
    // The exclusive or flips the FIT bit alone. Fits and results do not depend on it, so a
    // notification is enough and nothing is recomputed.
    Stat2VarSetOption(App(), Stat2VarOption(App()) ^ k_stat2OptFit);
    StatNotifyDataChanged(k_stat2VarAppIndex);
    // FitLabel reads the bit just flipped, so the soft keys need updating to match; there may be
    // no open list.
    if (s_list) s_list->UpdateSoftKeys();
    return true;
}

const TSoftKey k_cKey = StatLetterKey(u'C', TypeC);
const TSoftKey k_xKey = StatLetterKey(u'X', TypeX);
const TSoftKey k_fitKey = [] {
    TSoftKey k;
    k.labelFn = FitLabel;
    k.action = ToggleFit;
    return k;
}();

const TEqListSource& Source() {
    // The columns are static because the list source is built from their addresses, and their
    // callbacks are filled in once, when the source is first requested.
    static TEqColumn label = StatEqColumn(k_eqCellLabel, 2, 20, 0),
                     x = StatEqColumn(k_eqCellExpression, 24, 96, 395),
                     y = StatEqColumn(k_eqCellExpression, 122, 96, 396),
                     check = StatEqColumn(k_eqCellCheck, 222, 12, 0),
                     typeLabel = StatEqColumn(k_eqCellLabel, 24, 44, 1322),
                     type = StatEqColumn(k_eqCellChoice, 70, 120, 1315),
                     fitLabel = StatEqColumn(k_eqCellLabel, 24, 32, 1323),
                     fit = StatEqColumn(k_eqCellExpression, 58, 176, 380);
    static const TEqListSource source = [] {
        label.labelTextFn = RowLabel;
        StatBindExpression(x, SlotText, Store, Clear, &k_cKey);
        StatBindExpression(y, SlotText, Store, Clear, &k_cKey);
        StatBindExpression(fit, SlotText, Store, Clear, &k_xKey);
        for (TEqColumn* c : {&label, &x, &y, &check, &typeLabel, &type, &fitLabel, &fit})
            c->keys[1] = &k_fitKey;
        check.text = CheckText;
        StatBindChoice(type, TypeText, TypeItem, SetType, ResetType, &TypeSource());
        return StatEqListSource(20, k_stat2VarFits, Toggle,
                                {&label, &x, &y, &check, nullptr, &typeLabel, &type, nullptr,
                                 nullptr, nullptr, &fitLabel, &fit});
    }();
    return source;
}

}  // namespace

void Stat2VarOpenSymbolic() { StatOpenEqList(s_list, &Source(), nullptr); }

void Stat2VarSaveSymbolicState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    StatSaveEqListState(s_list, view, out);
}

bool Stat2VarRestoreSymbolicState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    return StatRestoreEqListState(s_list, count, data);
}

void Stat2VarCloseSymbolic() { StatCloseEqList(s_list); }
