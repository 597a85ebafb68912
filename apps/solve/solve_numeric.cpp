// The Solve app's Numeric view.
#include "apps/solve/solve_numeric.h"

#include <memory>
#include <vector>

#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/solve/solve_block.h"
#include "apps/solve/solve_commands.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "home/eqw_window.h"
#include "language/cmd_poly.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"
#include "platform/sys_texts.h"
#include "system/dialog.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"

namespace {

// Lets the user edit the variables of the active equation and solve for the one in focus. Entering
// the view builds a TNumView with the variables, the form templates and the form; leaving it saves
// the focus and the solve-for name and destroys them. In between, the form calls FormEvent, which
// reads and writes variables by evaluating text, and the soft keys run the root finder and show
// its result. All of them share s_view, while the page and field that outlive the view are kept in
// the app's block.
enum : std::uint32_t {
    k_textSolve = 189,
    k_textDefn = 198,
    k_textInfo = 229,
    k_promptValue = 487,
    k_msgNoVariable = 489,
    k_msgBadGuess = 578,
    k_msgNoEquation = 579,
    k_textZero = 691,
    k_msgConstant = 694,
    k_textErrorBase = 587,
    k_titleNumeric = 1279,
};
constexpr int k_helpNumeric = 13;
constexpr int k_fieldsPerPage = k_solveFieldsPerPage;

// The root finder's statuses the view tells apart.
enum : int {
    k_statusRoot = 0,
    k_statusBadGuess = 40,
    k_statusExtremum = 41,
    k_statusConstant = 42,
    k_statusSignReversal = 43,
    k_statusTwoValues = 44,
};

struct TVariable {
    std::u16string name;
    std::u16string label;  // "name:"
    // Settled by FillField whenever it loads the variable's field, so it follows the type of the
    // value at that moment.
    bool readOnly = false;
    std::u16string shown;  // a read-only value's text
};

// The templates hold raw pointers into these vectors: labels into vars, edits into edits,
// neighbours into pages. None of them may grow or move once BuildPages has run, and the form has
// to go before this object does.
struct TNumView {
    std::vector<TVariable> vars;
    std::vector<std::vector<TFormEdit>> edits;
    std::vector<TFormLabel> message;  // the one label when there is nothing to list
    std::vector<TFormTemplate> pages;
    Cdialog* form = nullptr;
    int status = -1;
    TDecimal value{}, other{};
};

// Null while the view is closed; FormEvent and most of the entry points test it first.
std::unique_ptr<TNumView> s_view;

TAppInstance* App() { return SysCurrentApp(); }

TQVObj* ActiveEquation() {
    const int n = SolveActive(App());
    return n >= 0 ? GraphAppSide(App()).slots[n].GetObject() : nullptr;
}

// A page is known by the address of its template, which is why the templates must stay in place.
// An unknown template counts as page 0.
int PageOf(const Cdialog* form) {
    for (std::size_t p = 0; p < s_view->pages.size(); ++p)
        if (form->Template() == &s_view->pages[p]) return int(p);
    return 0;
}

// Field 3 of page 1 is variable 1 * 10 + 3 = 13.
int VariableAt(const Cdialog* form, int field) { return PageOf(form) * k_fieldsPerPage + field; }

// The variable's value; null (no error kept) when the name has none yet.
TQVObj* CurrentValue(const std::u16string& name) {
    // The caller has to pass the result to ObjFreeIfUnused when it is done with it.
    TQVObj* value = ParseAndEvaluate(name.c_str());
    if (ObjIsError(value)) {
        ObjFreeIfUnused(value);
        return nullptr;
    }
    return value;
}

// name := value, through the evaluator like any assignment typed on the Home line.
void Assign(const std::u16string& name, const TDecimal& value) {
    TQVObj* real = ObjNewReal(value, 0);
    ObjAddRef(real);
    // The reference keeps the number alive while its text is made; the release then gives it up.
    char16_t* text = ObjToStoredText(real);
    ObjRelease(real);
    if (!text) return;
    const std::u16string line = name + u":=" + text;
    ObjFreeText(text);
    // The result is dropped, so an assignment that fails does so silently. FillField afterwards
    // shows what the variable really holds.
    ObjFreeIfUnused(ParseAndEvaluate(line.c_str()));
}

// A field shows the variable's real value; a variable without one shows 0 (nothing is
// stored); any other value shows its text and the field takes no input.
void FillField(Cdialog* form, int field, TVariable& v) {
    TQVObj* value = CurrentValue(v.name);
    TDecimal d{};
    v.readOnly = false;
    if (!value || (ObjIsReal(value) && ObjGetReal(value, &d)) || ObjIsInteger(value)) {
        // An integer object is turned into a decimal here, so it stays editable like a real.
        if (value && ObjIsInteger(value)) ObjGetReal(value, &d);
        if (!value) DecFromInt32(0, d);
        form->SetFieldValue(field, d);
    } else {
        v.readOnly = true;
        char16_t* text = ObjToText(value);
        v.shown = text ? text : u"";
        ObjFreeText(text);
        // The field itself holds a zero as a filler; the text in v.shown takes its place when the
        // form asks for k_formFormatValue.
        form->SetFieldValue(field, TDecimal{});
    }
    ObjFreeIfUnused(value);
}

void MarkChanged() {
    if (TAppInstance* app = App()) app->m_flags |= k_appDataChanged;
}

void StepPage(int delta) {
    std::uint8_t* block = SolveBlock(App(), false);
    if (!block) return;
    // The saved page moves along with the form's own page events, so the view can reopen where it
    // was left.
    block[k_solvePageAt] = std::uint8_t(block[k_solvePageAt] + delta);
    MarkChanged();
}

bool FormEvent(Cdialog* form, int event, uintptr_t value, int field) {
    if (!s_view) return false;
    const int page = PageOf(form);
    const int first = page * k_fieldsPerPage;
    const int count = form->Template()->editCount;
    switch (event) {
        case k_formInitPage:
            // Values are evaluated afresh when a page opens, so a change made on another page or
            // by a solve shows up.
            for (int j = 0; j < count; ++j) FillField(form, j, s_view->vars[first + j]);
            return true;
        case k_formClearPage:
            for (int j = 0; j < count; ++j) {
                TVariable& v = s_view->vars[first + j];
                // A variable holding something other than a number keeps its value when the page
                // is cleared.
                if (v.readOnly) continue;
                TDecimal zero;
                DecFromInt32(0, zero);
                Assign(v.name, zero);
            }
            // Filling again reads the stored values back instead of assuming that the zeros were
            // accepted.
            for (int j = 0; j < count; ++j) FillField(form, j, s_view->vars[first + j]);
            return true;
        case k_formPrevPage:
            StepPage(-1);
            return true;
        case k_formNextPage:
            StepPage(1);
            return true;
        case k_formFormatValue: {
            // Here field is the plain index on the page, while k_formValidate and k_formChanged
            // below pass it with k_editFieldId added.
            const TVariable& v = s_view->vars[VariableAt(form, field)];
            if (!v.readOnly) return false;
            *reinterpret_cast<std::u16string*>(value) = v.shown;
            return true;
        }
        case k_formValidate:
            return !s_view->vars[VariableAt(form, field - k_editFieldId)].readOnly;
        case k_formChanged: {
            // Ids below k_editFieldId do not belong to a value field and would give a negative
            // index.
            if (field < k_editFieldId) return false;
            const TVariable& v = s_view->vars[VariableAt(form, field - k_editFieldId)];
            if (!v.readOnly) Assign(v.name, *reinterpret_cast<const TDecimal*>(value));
            return true;
        }
        default:
            return false;
    }
}

// ---- Soft keys ----

bool SolveKey(const TSoftKey*, int) { return SolveSoftSolve(); }
bool InfoKey(const TSoftKey*, int) { return SolveSoftInfo(); }
bool DefnKey(const TSoftKey*, int) { return SolveSoftDefn(); }
bool SymbolicKey(const TSoftKey*, int) { return SysOpenAppView(0, nullptr); }

const TSoftKey k_solveKey{nullptr, k_textSolve, {}, SolveKey, nullptr};
const TSoftKey k_infoKey{nullptr, k_textInfo, {}, InfoKey, nullptr};
const TSoftKey k_defnKey{nullptr, k_textDefn, {}, DefnKey, nullptr};
const TSoftKey k_symbolicKey{nullptr, 6, {}, SymbolicKey, nullptr};

TMenuBar& Bar() {
    // Static because the menu is handed a pointer to the bar, which has to outlive ShowBar.
    static TMenuBar bar;
    return bar;
}

void ShowBar() {
    TMenuBar& bar = Bar();
    // Starting again from k_formBar removes the keys set by an earlier call.
    bar = k_formBar;
    if (s_view && !s_view->vars.empty()) {
        const int s = s_view->status;
        // INFO appears once a solve has ended with something to tell: statuses 0, 41, 43 and 44
        // show it, while -1, 40 and 42 leave the key blank. The last two have already been
        // explained by a message box.
        bar.keys[1] =
            s < 0 || s == k_statusBadGuess || s == k_statusConstant ? &k_blankKey : &k_infoKey;
        bar.keys[4] = &k_defnKey;
        bar.keys[5] = &k_solveKey;
    } else {
        for (int k = 0; k < 5; ++k) bar.keys[k] = &k_blankKey;
        bar.keys[5] = &k_symbolicKey;
    }
    Cmenu::SetBar(&bar);
}

// ---- Building the form ----

// "?" in a page title is the app's name.
const char16_t* PageTitle(Cdialog*, std::uint32_t id) { return SysExpandAppTitle(id); }

TFormEdit Field(const TVariable& v, int j, int onPage, bool twoColumns) {
    TFormEdit e;
    // Two columns fill row by row: j = 3 goes to x 125, y 18 + 16 * 1 = 34, and j = 9 to y 82. In
    // one column j = 3 goes to y 66.
    if (twoColumns) {
        e.x = j % 2 == 0 ? 25 : 125;
        e.width = 80;
        e.y = 18 + 16 * ((j / 2) % 5);
    } else {
        e.x = 50;
        e.width = 180;
        e.y = 18 + 16 * j;
    }
    (void)onPage;
    e.flags = k_editNumber;
    e.promptId = k_promptValue;
    e.label.text = v.label.c_str();
    return e;
}

void BuildPages(TNumView& view) {
    const int count = int(view.vars.size());
    // The layout follows the total count, so with 11 variables the last page keeps two columns for
    // its single field.
    const bool two = count > 4;
    // Rounds up: 10 variables need one page, 11 need two and 23 need three.
    const int pages = count == 0 ? 1 : (count + k_fieldsPerPage - 1) / k_fieldsPerPage;
    // Both vectors get their final size before any address is taken; growing them later would
    // leave dangling pointers in the templates.
    view.edits.resize(std::size_t(pages));
    view.pages.resize(std::size_t(pages));
    for (int p = 0; p < pages; ++p) {
        const int onPage = std::min(k_fieldsPerPage, count - p * k_fieldsPerPage);
        for (int j = 0; j < onPage; ++j)
            view.edits[p].push_back(Field(view.vars[p * k_fieldsPerPage + j], j, onPage, two));
        TFormTemplate& t = view.pages[p];
        t.editCount = onPage;
        // Taken after the page's edits are all pushed, as a push could move the array.
        t.edits = view.edits[p].data();
        t.focusGroup = k_groupEdit;
        t.callback = FormEvent;
        t.titleId = k_titleNumeric;
        t.titleFn = PageTitle;
        t.helpId = k_helpNumeric;
        t.prev = p > 0 ? &view.pages[p - 1] : nullptr;
    }
    // The last page keeps its next pointer unset.
    for (int p = 0; p + 1 < pages; ++p) view.pages[p].next = &view.pages[p + 1];
}

void ShowMessageForm(TNumView& view, std::uint32_t textId) {
    TFormLabel label;
    label.x = 8;
    label.y = 42;
    label.width = 240;
    label.label.textId = textId;
    // The label goes into the view because the template keeps a pointer to it for as long as the
    // form lives.
    view.message.push_back(label);
    view.pages.resize(1);
    TFormTemplate& t = view.pages[0];
    t.labelCount = 1;
    t.labels = view.message.data();
    t.titleId = k_titleNumeric;
    t.titleFn = PageTitle;
    t.helpId = k_helpNumeric;
    // This form has no callback and vars stays empty, so SolveNumericForm reports no form and
    // SOLVE does nothing.
    view.form = CdialogCreate(&t, nullptr);
}

}  // namespace

void SolveEnterNumeric(const TViewRecord*) {
    // The view is stored in s_view before the form is created, because FormEvent refuses events
    // without it.
    s_view = std::make_unique<TNumView>();
    TNumView& view = *s_view;
    TQVObj* equation = ActiveEquation();
    if (!equation) {
        ShowMessageForm(view, k_msgNoEquation);
        ShowBar();
        return;
    }
    for (const std::u16string& name : SolveVariablesOf(equation)) {
        TVariable v;
        v.name = name;
        v.label = name + u":";
        view.vars.push_back(v);
    }
    if (view.vars.empty()) {
        ShowMessageForm(view, k_msgNoVariable);
        ShowBar();
        return;
    }
    BuildPages(view);
    // vars and pages are complete here, so the fields can be filled from the first page event on.
    view.form = CdialogCreate(&view.pages[0], nullptr);
    ShowBar();
    if (const std::uint8_t* block = SolveBlock(App(), false)) {
        // Both bytes are read before the page turn, since page events change the saved page
        // through StepPage.
        const int page = block[k_solvePageAt];
        const int field = block[k_solveFieldAt];
        if (page > 0 && page < int(view.pages.size())) {
            // GoToPage counts from 1 and the block from 0, so a saved page 1 becomes page 2. A
            // saved page beyond the last one leaves the form on its first.
            view.form->GoToPage(page + 1);
            // Turning to the saved page is no change of it.
            SolveBlock(App(), false)[k_solvePageAt] = std::uint8_t(page);
        }
        // A saved field that this page lacks is ignored, such as field 7 on a page with three.
        if (field < view.form->Template()->editCount)
            view.form->SetCurrentField(k_groupEdit, field);
    }
}

void SolveLeaveNumeric(const TViewRecord*) {
    if (!s_view) return;
    TNumView& view = *s_view;
    // The message form has no variables, so there is no focus or name to save from it.
    if (view.form && !view.vars.empty()) {
        if (std::uint8_t* block = SolveBlock(App(), false)) {
            const int field = view.form->FocusIndex();
            // Writing just on a difference keeps an unchanged visit from marking the app's data as
            // changed.
            if (block[k_solveFieldAt] != field) {
                block[k_solveFieldAt] = std::uint8_t(field);
                MarkChanged();
            }
            const std::u16string& name = view.vars[std::size_t(VariableAt(view.form, field))].name;
            // The variable in focus becomes the solve-for variable, which the Plot view uses as
            // its axis. A name too long for the block is refused and the old one stays.
            if (SolveVarName(block) != name && SolveSetVarName(block, name)) MarkChanged();
        }
    }
    if (view.form) {
        // A value still being typed is dropped, not stored.
        if (view.form->Editing()) view.form->CancelEdit();
        view.form->DestroyAndDelete();
    }
    // Comes last because the form uses the templates and labels held in the view.
    s_view.reset();
}

Cdialog* SolveNumericForm() { return s_view && !s_view->vars.empty() ? s_view->form : nullptr; }
int SolveNumericVariableCount() { return s_view ? int(s_view->vars.size()) : 0; }
// Needs an open view and k within 0..SolveNumericVariableCount() - 1; neither is tested here, nor
// in SolveNumericReadOnly.
const std::u16string& SolveNumericName(int k) { return s_view->vars[std::size_t(k)].name; }
bool SolveNumericReadOnly(int k) { return s_view->vars[std::size_t(k)].readOnly; }
int SolveLastStatus() { return s_view ? s_view->status : -1; }

bool SolveSoftSolve() {
    Cdialog* form = SolveNumericForm();
    TQVObj* equation = ActiveEquation();
    if (!form || !equation) return false;
    const int field = form->FocusIndex();
    TVariable& v = s_view->vars[std::size_t(VariableAt(form, field))];
    if (v.readOnly) {
        SysBeep();
        return false;
    }
    TQVObj* variable = ParseText(v.name.c_str(), nullptr, false, nullptr, nullptr);
    if (!variable || ObjIsError(variable)) {
        ObjFreeIfUnused(variable);
        return false;
    }
    // Held across the evaluation and the solver, which both run while the parsed name is still
    // needed.
    ObjAddRef(variable);
    TQVObj* current = CurrentValue(v.name);
    TDecimal guess{};
    // The variable's present value is the starting guess, so the user can steer towards another
    // root by editing the field; without a usable value the guess is 0.
    if (!current || !ObjGetReal(current, &guess)) DecFromInt32(0, guess);
    ObjFreeIfUnused(current);
    TDecimal root{}, other{};
    const int status = CmdFnRootSolve(equation, variable, &guess, nullptr, root, other);
    ObjRelease(variable);
    // Stored for every outcome, since ShowBar and SolveInfoText choose what to show by it.
    s_view->status = status;
    s_view->value = root;
    s_view->other = other;
    switch (status) {
        case k_statusRoot:
        // These outcomes also yield a value worth keeping, so it is assigned like a root and INFO
        // tells the difference.
        case k_statusExtremum:
        case k_statusSignReversal:
        case k_statusTwoValues:
            Assign(v.name, root);
            FillField(form, field, v);
            break;
        case k_statusBadGuess:
            SysShowMessage(k_msgBadGuess, nullptr, nullptr, false);
            break;
        case k_statusConstant:
            SysShowMessage(k_msgConstant, nullptr, nullptr, false);
            break;
        default:
            break;
    }
    // The bar is rebuilt after the status is set, so INFO appears or disappears with this result.
    ShowBar();
    form->Repaint(true);
    return true;
}

std::u16string SolveInfoText() {
    if (!s_view || s_view->status < 0 || !s_view->form) return u"";
    const int field = s_view->form->FocusIndex();
    const TVariable& v = s_view->vars[std::size_t(VariableAt(s_view->form, field))];
    auto text = [](const TDecimal& d) {
        TQVObj* real = ObjNewReal(d, 0);
        ObjAddRef(real);
        char16_t* t = ObjToText(real);
        std::u16string s = t ? t : u"";
        ObjFreeText(t);
        ObjRelease(real);
        return s;
    };
    std::u16string info = v.name + u": ";
    // Two values are shown as a bracketed pair, [a,b]; other statuses show the single value after
    // the name.
    if (s_view->status == k_statusTwoValues)
        info += u"[" + text(s_view->value) + u"," + text(s_view->other) + u"]";
    else
        info += text(s_view->value);
    info += u"\n";
    if (s_view->status == k_statusRoot) {
        info += SysGetString(static_cast<TTextId>(k_textZero));
    } else {
        // The status's error text after its "ER: ".
        std::u16string message =
            SysGetString(static_cast<TTextId>(k_textErrorBase + s_view->status));
        // Status 41 reads text 587 + 41 = 628. The prefix up to the first ": " is cut off, and a
        // text without one is used whole.
        const std::size_t colon = message.find(u": ");
        info += colon == std::u16string::npos ? message : message.substr(colon + 2);
    }
    return info;
}

bool SolveSoftInfo() {
    const std::u16string info = SolveInfoText();
    if (info.empty()) return false;
    SysShowMessageText(info.c_str(), nullptr, nullptr, false);
    return true;
}

bool SolveSoftDefn() {
    TAppInstance* app = App();
    const int n = SolveActive(app);
    // A negative index must not reach the slots; an inactive app or a slot without text ends in
    // false.
    const char16_t* text = n >= 0 ? GraphAppSide(app).slots[n].Text() : nullptr;
    if (!text) return false;
    EqwShowText(text);
    return true;
}
