// Running a program's exported function from the catalog.

#include "editors/program_run.h"

#include <algorithm>

#include "editors/program_catalog.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "system/dialog.h"
#include "system/key_handler.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

namespace {

// Runs an exported function of the program selected in the catalog. ProgramRunSelected records the
// program, the debug flag and the choices; a single choice goes straight to RunFunction, several
// go through a choose box whose Chosen calls it. RunFunction calls a function without parameters
// at once, or opens a form whose FormClosed gathers the values for Call. The steps share this
// file's static variables, which keep the program and the function by name, so both are looked up
// again when they are needed.
enum : std::uint32_t {
    k_textParameters = 1318,
    k_textChooseFunction = 1330,
};
constexpr std::uint32_t k_errorTextBase = 587;
constexpr int k_maxParameterFields = 10;

// What the open choose box or parameter form will run.
std::u16string s_program;
std::u16string s_function;
bool s_debug = false;
std::vector<std::u16string> s_choices;
CChoose* s_chooser = nullptr;
std::vector<std::u16string> s_parameters;
TFormEdit s_fields[k_maxParameterFields];
TFormTemplate s_form;
Cdialog* s_parameterForm = nullptr;

// The name's length is passed in bytes here, two for each UTF-16 unit, whereas FindFunction is
// given units.
TProgram* Program() { return SysGetProgram(s_program.c_str(), 2 * s_program.size()); }

// A returned value is only released; an error is shown, so that a run that failed (too many
// parameters, a wrong argument) does not look like one that worked.
void Call(TQVObj* const* args, int count) {
    TProgram* program = Program();
    TQVObj* function =
        program ? program->FindFunction(s_function.c_str(), s_function.size()) : nullptr;
    if (!function) {
        SysBeep();
        return;
    }
    TQVObj* result = EvalCallUserFunction(function, program, args, count, s_debug);
    if (result && ObjIsError(result) && g_desktop)
        SysShowMessage(k_errorTextBase + ObjErrorCode(result), nullptr, nullptr, false);
    ObjFreeIfUnused(result);
}

// Cancel returns true and leaves the closing to the form. OK deletes the form here and returns
// false, so nothing may touch it after DestroyAndDelete.
bool FormClosed(Cdialog* form, int ok) {
    s_parameterForm = nullptr;
    if (!ok) return true;
    std::vector<TQVObj*> args;
    int n = std::min<int>(int(s_parameters.size()), k_maxParameterFields);
    for (int i = 0; i < n; ++i) {
        // The values are read while the form still exists, and each gets a reference that the loop
        // after Call gives back.
        TQVObj* value = ObjNewReal(form->FieldValue(i), 0);
        ObjAddRef(value);
        args.push_back(value);
    }
    form->DestroyAndDelete();
    Call(args.data(), int(args.size()));
    for (TQVObj* a : args) ObjRelease(a);
    return false;
}

// Two columns from x 60 and 178 on rows 18, 34, 50, 66, 82.
void OpenParameterForm() {
    int n = std::min<int>(int(s_parameters.size()), k_maxParameterFields);
    for (int i = 0; i < n; ++i) {
        TFormEdit& f = s_fields[i];
        f = TFormEdit{};
        // For i = 3, row is 1 and left is false, which gives x 178, y 34 and width 76.
        int row = i / 2;
        bool left = i % 2 == 0;
        f.x = left ? 60 : 178;
        f.y = 18 + 16 * row;
        f.width = row == 0 ? 62 : (left ? 78 : 76);
        f.flags = k_editNumber;
        f.label.text = s_parameters[std::size_t(i)].c_str();
    }
    s_form = TFormTemplate{};
    s_form.flags = k_formOwnOkCancel;
    s_form.editCount = n;
    s_form.edits = s_fields;
    s_form.focusGroup = k_groupEdit;
    s_form.close = FormClosed;
    s_form.titleId = k_textParameters;
    s_form.helpId = k_helpInherit;
    s_parameterForm = CdialogCreate(&s_form, nullptr);
}

void RunFunction(const std::u16string& name) {
    s_function = name;
    TProgram* program = Program();
    TQVObj* function = program ? program->FindFunction(name.c_str(), name.size()) : nullptr;
    if (!function) {
        SysBeep();
        return;
    }
    s_parameters = ProgramParameterNames(function);
    if (s_parameters.empty()) {
        Call(nullptr, 0);
        return;
    }
    OpenParameterForm();
}

const TLabelSource* ChoiceItem(CChoose*, int index, int, int) {
    // Static because the caller receives its address; the next call overwrites it.
    static TChooseItem item;
    item = TChooseItem{};
    if (index >= 0 && index < int(s_choices.size())) {
        const std::u16string& s = s_choices[std::size_t(index)];
        // Stops one unit short of k_labelUnits, so that the last unit stays zero and ends the
        // text.
        for (std::size_t i = 0; i < s.size() && i + 1 < k_labelUnits; ++i) item.text[i] = s[i];
    }
    return &item;
}

int ChoiceCount(CChoose*, int, int) { return int(s_choices.size()); }

uint32_t Chosen(CChoose*, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    // The pointer is cleared before the box is deleted. The chosen name lives in s_choices, not in
    // the box, so it can still be used below.
    CChoose* box = s_chooser;
    s_chooser = nullptr;
    delete box;
    if (event == k_chooseAccept && data < s_choices.size()) RunFunction(s_choices[data]);
    return 1;
}

const TChooseSource k_choiceSource = [] {
    TChooseSource s;
    s.messageId = k_textChooseFunction;
    s.getItem = ChoiceItem;
    s.countFn = ChoiceCount;
    s.notify = Chosen;
    return s;
}();

}  // namespace

std::vector<std::u16string> ProgramRunChoices(TProgram* program) {
    std::vector<std::u16string> names;
    if (!program) return names;
    const auto& exports = program->Exports();
    for (int i = 0; i < program->FunctionCount() && i < int(exports.size()); ++i) {
        if (exports[std::size_t(i)].m_kind == k_exportKindExported)
            names.push_back(exports[std::size_t(i)].m_name);
    }
    // Brings the preferred function to the front and keeps the others in order: A, START, B
    // becomes START, A, B when none is named like the program.
    auto first = std::find(names.begin(), names.end(), std::u16string(program->GetName()));
    if (first == names.end())
        first = std::find(names.begin(), names.end(), std::u16string(u"START"));
    if (first != names.end()) std::rotate(names.begin(), first, first + 1);
    return names;
}

std::vector<std::u16string> ProgramParameterNames(const TQVObj* function) {
    std::vector<std::u16string> names;
    if (!function || !ObjIsUserFunction(function)) return names;
    const char16_t* p = ObjUfnName(function);
    // The parameter names lie right after the function's own name, each ended by a zero unit, so
    // each step skips the length plus one.
    p += std::char_traits<char16_t>::length(p) + 1;
    for (int i = 0; i < ObjUfnParamCount(function); ++i) {
        names.emplace_back(p);
        p += names.back().size() + 1;
    }
    return names;
}

void ProgramRunCloseOverlays() {
    CChoose* box = s_chooser;
    s_chooser = nullptr;
    delete box;
    Cdialog* form = s_parameterForm;
    s_parameterForm = nullptr;
    if (form) form->DestroyAndDelete();
}

void ProgramRunSelected(bool debug) {
    CChoose* box = ProgramCatalogBox();
    int index = box ? ProgramCatalogRowIndex(box->Selected()) : -1;
    if (index < 0) {
        SysBeep();
        return;
    }
    // Moving the program can change its index, so the returned one must be used from here on.
    index = ProgramCatalogMoveToFront(index);
    TProgram* program = SysProgramAt(index);
    s_program = program->GetName();
    s_debug = debug;
    s_choices = ProgramRunChoices(program);
    if (s_choices.empty()) {
        SysBeep();
        return;
    }
    if (s_choices.size() == 1) {
        RunFunction(s_choices[0]);
        return;
    }
    // A box left from an earlier run is deleted first; deleting null does nothing.
    delete s_chooser;
    s_chooser = CChoose::Create(&k_choiceSource);
}
