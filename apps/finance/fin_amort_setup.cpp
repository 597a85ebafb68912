// The amortization table's setup form.
#include "apps/finance/fin_amort_setup.h"

#include "apps/finance/fin_amort_view.h"
#include "apps/finance/fin_data.h"
#include "apps/finance/fin_form.h"
#include "system/dialog.h"

namespace {

constexpr std::uint32_t k_titleId = 186, k_labelId = 172, k_promptId = 171;
constexpr int k_helpId = 50;

Cdialog* s_setup = nullptr;

std::uint8_t* Block(bool write) { return FinBlock(FinCurrentApp(), write); }

// The same rule as the Time Value of Money form's field: a size outside 1..N is not taken and
// the field shows the stored size again. The size is stored only by OK.
bool SetupEvent(Cdialog* form, int event, uintptr_t value, int) {
    const std::uint8_t* block = Block(false);
    if (!block) return false;
    switch (event) {
        case k_formInitPage:
        case k_formClearPage:
            form->SetFieldValue(0, FinGet(block, k_finGroup));
            return true;
        case k_formChanged:
            if (!FinGroupAllowed(*reinterpret_cast<const TDecimal*>(value), FinGet(block, k_finN)))
                form->SetFieldValue(0, FinGet(block, k_finGroup));
            return true;
        case k_formValidate:
            return true;  // every number is taken in; the change event applies the rule
        default:
            return false;
    }
}

bool SetupClose(Cdialog* form, int ok) {
    std::uint8_t* block = Block(true);
    if (ok && block) {
        const TDecimal size = form->Page().values[0];
        if (FinGroupAllowed(size, FinGet(block, k_finN))) FinSet(block, k_finGroup, size);
        FinReloadForm();
    }
    s_setup = nullptr;
    form->DestroyAndDelete();  // the focus goes back to the table
    if (ok)
        if (financeapp::CAmortView* table = FinAmortTable()) table->Regroup();
    return false;
}

TFormEdit GroupField() {
    TFormEdit e;
    e.x = 96;
    e.y = 18;
    e.width = 73;
    e.flags = k_editNumber;
    e.promptId = k_promptId;
    e.label.textId = k_labelId;
    return e;
}
const TFormEdit k_fields[1] = {GroupField()};

TFormTemplate MakeTemplate() {
    TFormTemplate t;
    t.flags = k_formOwnOkCancel;
    t.editCount = 1;
    t.edits = k_fields;
    t.focusGroup = k_groupEdit;
    t.focusIndex = 0;
    t.callback = SetupEvent;
    t.close = SetupClose;
    t.titleId = k_titleId;
    t.helpId = k_helpId;
    return t;
}
const TFormTemplate k_template = MakeTemplate();

}  // namespace

void FinOpenAmortSetup() {
    if (s_setup || !FinAmortTable() || !Block(false)) return;
    s_setup = CdialogCreate(&k_template, nullptr);
}

void FinCloseAmortSetup() {
    if (Cdialog* form = s_setup) {
        s_setup = nullptr;
        if (form->Editing()) form->CancelEdit();
        form->DestroyAndDelete();
    }
}

Cdialog* FinAmortSetupForm() { return s_setup; }
