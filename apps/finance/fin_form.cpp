// The Finance app's Numeric view: the Time Value of Money form.
#include "apps/finance/fin_form.h"

#include "apps/finance/fin_amort_view.h"
#include "apps/finance/fin_data.h"
#include "apps/finance/fin_solve.h"
#include "decimal/num_value.h"
#include "graphing/num_view.h"
#include "platform/sys_text_ids.h"
#include "system/dialog.h"
#include "system/form_view.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/desktop.h"
#include "toolkit/label_string.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Runs the Time Value of Money form over the app's data block. Entering the view creates the form,
// whose events load the fields from the block, check an entry and store it, adjusting the fields
// that depend on it. The soft keys solve the focused value or open the amortization table on top
// of the form. One form exists at a time, held in s_form, and leaving the view closes the table
// before the form. Saving and restoring cover either the table's state or the form's focused
// field.
constexpr int k_formHelp = 47;
constexpr std::uint32_t k_titleId = 186;
constexpr std::uint32_t k_textInvalidPyr = 610, k_textInvalidRate = 612, k_textInvalidN = 616;
// Edit fields in template order: the five solvable values first.
enum : int { k_fieldPYR = 5, k_fieldCYR = 6, k_fieldGroup = 7, k_fieldCount = 8 };
// A field's index picks its block offset here, and for the first five it is also the quantity
// handed to the solver, so this table, k_fields and the solver's numbering must keep the same
// order.
constexpr std::uint32_t k_fieldOffsets[k_fieldCount] = {k_finN,  k_finIYR, k_finPV,  k_finPMT,
                                                        k_finFV, k_finPYR, k_finCYR, k_finGroup};

Cdialog* s_form = nullptr;

std::uint8_t* Block(bool write) { return FinBlock(FinCurrentApp(), write); }

class CFinanceForm : public Cdialog {
public:
    // The form registers itself, so FinEnterNumeric needs no pointer from new; CloseForm finds it
    // through s_form.
    explicit CFinanceForm(const TFormTemplate* form) : Cdialog(k_defaultFormRect, form, nullptr) {
        s_form = this;
    }
    ~CFinanceForm() override {
        if (s_form == this) s_form = nullptr;
    }
};

void LoadFields(Cdialog* form) {
    const std::uint8_t* block = Block(false);
    if (!block) return;
    for (int k = 0; k < k_fieldCount; ++k) form->SetFieldValue(k, FinGet(block, k_fieldOffsets[k]));
    TFormPage& page = form->Page();
    // The box is ticked for any non-zero BEG, the opposite sense of FinTiming, which gives 1 for
    // zero.
    page.checked = DecIsZero(FinGet(block, k_finBEG)) ? 0u : 1u;
}

// The value under the cursor, when it is one of the five solvable ones (else -1).
int SolvableField(const Cdialog* form) {
    // A null form gives -1, which lets SolveAction and SolveLabel stop before they touch s_form.
    if (!form || form->FocusGroup() != k_groupEdit) return -1;
    int i = form->FocusIndex();
    return i >= 0 && i < k_finValueCount ? i : -1;
}

// A trial run of the group rule for a new N: the adjusted size is thrown away here and worked out
// again in Changed once the entry is taken. Other fields pass unchecked.
bool Validate(Cdialog* form, int i, const TDecimal& v) {
    if (i != k_finSolveN) return true;
    const std::uint8_t* block = Block(false);
    if (!block) return true;
    TDecimal group;
    if (FinGroupAfterN(FinGet(block, k_finN), v, FinGet(block, k_finGroup), FinGet(block, k_finPYR),
                       group))
        return true;
    form->SetMessageId(k_textInvalidN);
    return false;
}

void Changed(Cdialog* form, int i, const TDecimal& v) {
    std::uint8_t* block = Block(true);
    if (!block || i < 0 || i >= k_fieldCount) return;
    if (i == k_fieldGroup) {
        // A size outside 1..N is not taken: the field shows the stored size again.
        if (FinGroupAllowed(v, FinGet(block, k_finN)))
            FinSet(block, k_finGroup, v);
        else
            form->SetFieldValue(k_fieldGroup, FinGet(block, k_finGroup));
        return;
    }
    // This has to come before N is stored below, because the group rule compares the new N with
    // the old one still in the block.
    if (i == k_finSolveN) {
        TDecimal group;
        if (FinGroupAfterN(FinGet(block, k_finN), v, FinGet(block, k_finGroup),
                           FinGet(block, k_finPYR), group)) {
            FinSet(block, k_finGroup, group);
            form->SetFieldValue(k_fieldGroup, group);
        }
    }
    FinSet(block, k_fieldOffsets[i], v);
    // A new P/YR is copied into C/YR, in the block and on screen. Changing C/YR leaves P/YR alone,
    // so a different C/YR has to be entered second.
    if (i == k_fieldPYR) {
        FinSet(block, k_finCYR, v);
        form->SetFieldValue(k_fieldCYR, v);
    }
}

bool FormEvent(Cdialog* form, int event, uintptr_t value, int field) {
    const int i = field - k_editFieldId;
    switch (event) {
        case k_formInitPage:
            LoadFields(form);
            return false;
        case k_formValidate:
            return Validate(form, i, *reinterpret_cast<const TDecimal*>(value));
        case k_formChanged:
            // The check box is handled first because its value is a plain on/off flag, whereas an
            // edit field passes the address of a decimal.
            if (field == 0) {  // the check box "End:"
                if (std::uint8_t* block = Block(true))
                    FinSet(block, k_finBEG, value ? num::k_one : num::k_zero);
                return false;
            }
            Changed(form, i, *reinterpret_cast<const TDecimal*>(value));
            return false;
        case k_formClearPage:
            // The reset covers the whole block, so the last amortization row and the table's
            // settings go back to their defaults along with the visible fields.
            if (std::uint8_t* block = Block(true)) FinResetBlock(block);
            LoadFields(form);
            return false;
        default:
            return false;
    }
}

TFormEdit Field(int x, int y, int width, std::uint32_t label, std::uint32_t prompt) {
    TFormEdit e;
    e.x = x;
    e.y = y;
    e.width = width;
    e.flags = k_editNumber;
    e.promptId = prompt;
    e.label.textId = label;
    return e;
}

const TFormEdit k_fields[k_fieldCount] = {
    Field(60, 18, 73, 173, 170),  Field(178, 18, 73, 181, 180), Field(60, 34, 73, 175, 174),
    Field(60, 50, 73, 177, 176),  Field(60, 66, 73, 179, 178),  Field(178, 34, 58, 183, 182),
    Field(178, 50, 58, 185, 184), Field(178, 82, 73, 172, 171),
};

TFormCheck EndCheck() {
    TFormCheck c;
    c.x = 178;
    c.y = 66;
    c.defaultChecked = true;
    c.promptId = 187;
    c.label.textId = 188;
    return c;
}
const TFormCheck k_checks[1] = {EndCheck()};

TFormTemplate MakeTemplate() {
    TFormTemplate t;
    t.editCount = k_fieldCount;
    t.edits = k_fields;
    t.checkCount = 1;
    t.checks = k_checks;
    t.focusGroup = k_groupEdit;
    t.focusIndex = 0;
    t.callback = FormEvent;
    t.titleId = k_titleId;
    t.helpId = k_formHelp;
    return t;
}
const TFormTemplate k_form = MakeTemplate();

void ShowMessage(std::uint32_t id) { SysShowMessage(id, nullptr, nullptr, false); }

const char16_t* SolveLabel(const TSoftKey*) {
    return SolvableField(s_form) >= 0 && s_form->IsFocused() ? TkString(189) : u"";
}

bool SolveAction(const TSoftKey*, int) {
    const int which = SolvableField(s_form);
    std::uint8_t* block = Block(true);
    // An open edit is refused as well, since its number has not reached the block and the solver
    // reads the block.
    if (which < 0 || !block || s_form->Editing()) {
        SysBeep();
        return true;
    }
    TDecimal result;
    TDecStatus st = FinSolveBlock(block, which, result);
    if (!DecStatusOk(st)) {
        ShowMessage(SysErrorTextId(st));
        return true;
    }
    s_form->SetFieldValue(which, result);
    s_form->Repaint(true);
    return true;
}

bool AmortAction(const TSoftKey*, int) {
    const std::uint8_t* block = Block(false);
    if (!block || !s_form || s_form->Editing()) return true;
    // The refusal is the id of the text to show, with zero meaning the table may open.
    if (std::uint32_t refusal = FinAmortRefusal(block)) {
        ShowMessage(refusal);
        return true;
    }
    FinOpenAmortTable(s_form);
    return true;
}

const TSoftKey k_amortKey{nullptr, 575, {}, AmortAction, nullptr};
const TSoftKey k_solveKey{SolveLabel, 0, {}, SolveAction, nullptr};

void ShowBar() {
    // Static because the menu is given its address, which must outlive this call; it is refilled
    // from the standard form bar each time.
    static TMenuBar bar;
    bar = k_formBar;
    bar.keys[2] = &k_blankKey;
    bar.keys[3] = &k_amortKey;
    bar.keys[4] = &k_blankKey;
    bar.keys[5] = &k_solveKey;
    Cmenu::SetBar(&bar);
}

void CloseForm() {
    // The table goes first: its destructor gives the focus back to the form it was opened over,
    // which must still exist then.
    FinCloseAmortTable();
    if (Cdialog* form = s_form) {
        if (form->Editing()) form->CancelEdit();
        form->DestroyAndDelete();
    }
    s_form = nullptr;
}

bool IsInteger(const TDecimal& v) { return num::IsFinite(v) && DecIsInteger(v); }

}  // namespace

bool FinGroupAllowed(const TDecimal& size, const TDecimal& n) {
    // Both ends are included: with N 360, sizes 1 and 360 pass, while 0, 1.5 and 361 do not.
    return IsInteger(size) && num::Ge(size, num::k_one) && num::Le(size, n);
}

// Works out the group size that goes with a new N and returns false if that size is not whole.
// With group 12 and P/YR 12, N going from 360 to 6 gives 6; going back to 360 then gives 12, the
// smaller of N and P/YR. N 6.5 would give 6.5 and is refused.
bool FinGroupAfterN(const TDecimal& oldN, const TDecimal& newN, const TDecimal& group,
                    const TDecimal& pyr, TDecimal& out) {
    out = group;
    // An N that is not finite leaves the group as it was and is accepted.
    if (!num::IsFinite(newN)) return true;
    // The size comes from N without its sign and is at least 1: N -24 gives 24, N 0.5 gives 1.
    TDecimal g = num::Abs(newN);
    if (num::Lt(g, num::k_one)) g = num::k_one;
    if (num::Lt(newN, group))
        out = g;
    else if (num::Le(oldN, group) && num::Gt(newN, group))
        out = num::Lt(g, pyr) ? g : pyr;
    DecNormalize(0, out);
    // The test is on the group, not on N: going from 360 to 300.5 keeps group 12 and passes.
    return IsInteger(out);
}

// The first failing check decides the message: payments per year, then N, then the rate. A freshly
// reset block is refused for its N of 0. Negative rates pass as long as they are above -100.
std::uint32_t FinAmortRefusal(const std::uint8_t* block) {
    const TDecimal pyr = FinGet(block, k_finPYR), cyr = FinGet(block, k_finCYR);
    if (!IsInteger(pyr) || !IsInteger(cyr) || num::Lt(pyr, num::k_one) || num::Lt(cyr, num::k_one))
        return k_textInvalidPyr;
    const TDecimal n = FinGet(block, k_finN);
    if (!num::IsFinite(n) || !num::Gt(n, num::k_zero)) return k_textInvalidN;
    const TDecimal iyr = FinGet(block, k_finIYR);
    if (!num::IsFinite(iyr) || !num::Gt(iyr, num::FromInt(-100))) return k_textInvalidRate;
    return 0;
}

void FinEnterNumeric(const TViewRecord*) {
    if (!Block(false) || !g_desktop) return;
    // A form left from an earlier entry is closed first, so that its destructor does not run after
    // the new one has registered.
    CloseForm();
    new CFinanceForm(&k_form);
    ShowBar();
}

void FinLeaveNumeric(const TViewRecord*) {
    // The Plot view's refusal is shown over this view: it goes with it.
    SysCloseFocusedBoxes();
    CloseForm();
}

Cdialog* FinForm() { return s_form; }

void FinReloadForm() {
    // Without an open form there is nothing to refresh; the next one loads the block when its page
    // is initialized.
    if (s_form) LoadFields(s_form);
}

void FinSaveNumericState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    if (FinAmortTable()) {
        GraphSaveNumViewState(view, out);
        return;
    }
    TNumViewChunk chunk;
    chunk.m_view = TViewIdentity{view ? view->m_appIndex : -1, view ? view->m_viewNumber : 0};
    // Group and index are packed into one number, which FinRestoreNumericState splits again by
    // division and remainder.
    if (s_form) chunk.m_field = s_form->FocusIndex() + k_choiceFieldId * s_form->FocusGroup();
    SysSaveNumViewState(chunk, out);
}

bool FinRestoreNumericState(const TViewRecord* view, std::size_t count, const std::uint8_t* data) {
    if (SysViewStateIdentityOnly(count, data)) return true;
    TNumViewChunk chunk;
    if (!SysDecodeNumViewState(count, data, chunk)) return false;
    const int group = chunk.m_field / k_choiceFieldId, index = chunk.m_field % k_choiceFieldId;
    // The table's state is judged before the table opens; a form's field is a focus the
    // form can have (one of its fields, in any of the three groups).
    if (chunk.m_numericView ? !GraphNumViewStateOk(chunk.m_numState)
                            : chunk.m_field < 0 || group > k_groupEdit || index >= k_formFieldsMax)
        return false;
    // The state has been checked by now, so a valid one is accepted even when there is no form to
    // apply it to.
    if (!s_form) return true;
    if (chunk.m_numericView) {
        const std::uint8_t* block = Block(false);
        // The data refuses the table (the user sees the form, as a fresh entry shows it).
        if (!block || FinAmortRefusal(block) != 0) return true;
        // The table must be open before its state is applied; opening it sets row 1 and makes it
        // the current numeric view, and the saved state follows.
        FinOpenAmortTable(s_form);
        return GraphRestoreNumViewState(view, count, data);
    }
    if ((group == k_groupEdit && index >= 0 && index < k_fieldCount) ||
        (group == k_groupCheck && index == 0))
        s_form->SetCurrentField(group, index);
    // A field number that passed the range check but that this form does not have leaves the focus
    // where it is and still counts as restored.
    return true;
}
