// Name forms: one template per open form, rebuilt from the caller's TNameFormSpec.

#include "editors/program_name_form.h"

#include "system/dialog.h"
#include "toolkit/message_box.h"

namespace {

enum : std::uint32_t { k_textNameLabel = 519, k_textInvalidInput = 611 };
constexpr int k_fieldX = 60;
constexpr int k_fieldWidth = 180;

TNameFormSpec s_spec{};
TFormEdit s_field;
TFormTemplate s_template;
Cdialog* s_form = nullptr;

// The form closes itself only on cancel: an accepted name closes it here first, so that the
// action may switch views (whose leave routines delete what is over them) with no form left.
bool CloseForm(Cdialog* form, int ok) {
    if (!ok) {
        s_form = nullptr;
        return true;
    }
    std::u16string name = EditNameFromField(form->FieldText(0));
    switch (s_spec.judge(name)) {
        case TNameVerdict::k_keepOpen:
            return false;
        case TNameVerdict::k_invalid:
            SysShowMessage(k_textInvalidInput, nullptr, nullptr, false);
            return false;
        case TNameVerdict::k_taken:
            SysShowMessage(s_spec.takenMessageId, nullptr, nullptr, false);
            return false;
        case TNameVerdict::k_ok:
            break;
    }
    TNameFormSpec spec = s_spec;
    s_form = nullptr;
    form->DestroyAndDelete();
    spec.act(name);
    return false;
}

}  // namespace

Cdialog* EditOpenNameForm(const TNameFormSpec& spec, const char16_t* initial) {
    EditCloseNameForm();
    s_spec = spec;
    s_field = TFormEdit{};
    s_field.x = k_fieldX;
    s_field.y = spec.fieldY;
    s_field.width = k_fieldWidth;
    s_field.promptId = spec.promptId;
    s_field.label.textId = k_textNameLabel;
    s_template = TFormTemplate{};
    s_template.flags = k_formOwnOkCancel;
    s_template.editCount = 1;
    s_template.edits = &s_field;
    s_template.focusGroup = k_groupEdit;
    s_template.focusIndex = 0;
    s_template.close = CloseForm;
    s_template.titleId = spec.titleId;
    s_template.helpId = k_helpInherit;
    s_form = CdialogCreate(&s_template, nullptr);
    if (initial) s_form->SetFieldText(0, initial);
    return s_form;
}

Cdialog* EditOpenedNameForm() { return s_form; }

void EditCloseNameForm() {
    Cdialog* form = s_form;
    s_form = nullptr;
    if (form) form->DestroyAndDelete();
}
