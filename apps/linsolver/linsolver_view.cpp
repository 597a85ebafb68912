// The Linear Solver's Numeric view: one form per shape, fields bound to the cells of the
// stored system, value labels and a status label under the fields, and soft keys that switch
// the shape.
#include "apps/linsolver/linsolver_view.h"

#include <algorithm>
#include <string>

#include "apps/linsolver/linsolver_block.h"
#include "apps/linsolver/linsolver_core.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "language/to_text.h"
#include "system/dialog.h"
#include "system/sys_apps.h"
#include "system/sys_settings_format.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/label_string.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Shows the stored system as a form of number fields and solves it again after each change.
// OpenForm closes the old form, converts the block to the wanted shape and builds a new form,
// whose field k stands for cell k. Edits arrive in FormEvent, which writes the cell and then has
// the form refresh its labels. The form, the block and the template must agree on the shape, so it
// changes only through OpenForm.
constexpr int k_formHelp = 52;
constexpr int k_titleId = 424;
constexpr int k_fieldWidth = 40;
constexpr int k_labelCount = 4;  // X, Y, Z and the status
constexpr int k_statusLabel = 3;
constexpr int k_barY = 111;  // the soft-key bar's top on the 256 x 127 screen
constexpr char16_t k_prefixes[3][4] = {u"X: ", u"Y: ", u"Z: "};

class CLinSolverForm;
// The open form, or null while the view is closed. The constructor sets it; CloseForm and the
// destructor clear it.
CLinSolverForm* s_form = nullptr;

// Null when the current app is not the Linear Solver or its block is not valid, so each caller
// tests it.
std::uint8_t* Block(bool write) { return LinSolverBlock(SysCurrentApp(), write); }

// The form of one shape and the labels it owns (its child windows).
class CLinSolverForm : public Cdialog {
public:
    CLinSolverForm(const TFormTemplate* form, int equations)
        : Cdialog(k_defaultFormRect, form, nullptr), m_equations(equations) {
        s_form = this;
        const int third = m_width / 3;
        for (int k = 0; k < equations; ++k) {
            // Two labels start at 0 and 128, three at 0, 85 and 170, in the row at 111 - 32 = 79.
            // The status label has the row at 95, just above the soft keys.
            int x = equations == 2 ? k * 128 : k * 85;
            int w = equations == 2 ? 128 : third;
            m_labels[k] = new CLabelString(this, x, k_barY - 32, w, k_prefixes[k], 0);
        }
        m_labels[k_statusLabel] = new CLabelString(this, 0, k_barY - 16, m_width, u"", 0);
        // Needs the labels created above, so both refreshes come last.
        ShowResults();
        ShowCurrentValue();
    }
    ~CLinSolverForm() override {
        // Children first: the labels point at this window.
        for (CLabelString*& label : m_labels) {
            delete label;
            label = nullptr;
        }
        // Clears the pointer only if it still names this form, so a newer form stays registered.
        if (s_form == this) s_form = nullptr;
    }

    int Equations() const { return m_equations; }
    // Index 2 is null on a 2 x 2 form, which creates no Z label.
    CLabelString* Label(int k) const { return k >= 0 && k < k_labelCount ? m_labels[k] : nullptr; }

    // The solution of the stored system in the value labels, or its message in the X label.
    void ShowResults() {
        std::uint8_t* block = Block(true);
        if (!block || !m_labels[0]) return;
        TQVObj* m = LinBlockMatrix(block);
        ObjAddRef(m);
        TDecimal values[k_linMaxEquations];
        // The values are filled in only for one solution, so the other branch must not read them.
        // A matrix that could not be made is shown as many solutions.
        int outcome = m ? LinSolveCore(m, values) : k_linManySolutions;
        ObjRelease(m);
        const int lineHeight = GfxGetFont(0).lineHeight;
        CLabelString* x = m_labels[0];
        if (outcome == k_linOneSolution) {
            // Undoes the full width that an earlier message gave this label.
            x->Resize(m_width / m_equations, lineHeight);
            x->SetText(k_prefixes[0]);
            for (int k = 0; k < m_equations; ++k) {
                CLabelString* label = m_labels[k];
                // The Y and Z labels may still be hidden from an earlier message.
                label->SetFlags(label->Flags() & ~k_hidden);
                int prefix = 0;
                // Measures the prefix so that the number is fitted to what is left: a label 85
                // wide with a prefix of 12 leaves 85 - 12 - 4 = 69. The room never falls below 16
                // or exceeds 255.
                GfxMeasureText(k_prefixes[k], &prefix, nullptr, 0, 1 << 20, 127);
                // A few pixels stay free so that neighbouring values do not run together.
                int room = std::clamp(label->Width() - prefix - 4, 16, 255);
                char16_t text[64];
                SysFormatNumber(values[k], text, 64, std::uint32_t(room));
                label->SetText((std::u16string(k_prefixes[k]) + text).c_str());
            }
        } else {
            // The message takes the whole row, so the other value labels are hidden. That also
            // makes CopyText stop after the message.
            x->Resize(m_width, lineHeight);
            for (int k = 1; k < m_equations; ++k) m_labels[k]->Hide();
            x->SetText(TkString(outcome == k_linNoSolution ? 447 : 425));
        }
        Repaint(true);
    }

    // The value labels' texts from X on, one blank apart, up to the first hidden one.
    bool CopyText(char16_t* buffer, int size) override {
        if (!buffer || size <= 0) return true;
        std::u16string text;
        for (int k = 0; k < m_equations && m_labels[k] && !m_labels[k]->IsHidden(); ++k) {
            if (k) text += u' ';
            text += m_labels[k]->Text();
        }
        // Leaves one place for the closing zero: with a size of 5, "X: 2 Y: 1" is cut to "X: 2".
        int n = std::min<int>(int(text.size()), size - 1);
        std::copy_n(text.begin(), n, buffer);
        buffer[n] = 0;
        return true;
    }

    bool OnKey(const TEvent& event) override {
        bool handled = Cdialog::OnKey(event);
        // The key may have closed or replaced this form. The members are touched only while it is
        // still the registered one.
        if (s_form == this) ShowCurrentValue();
        return handled;
    }

    // The status label follows the current field: its value as the home screen shows it.
    void ShowCurrentValue() {
        CLabelString* status = m_labels[k_statusLabel];
        // With the focus outside the fields, the status keeps its last text.
        if (!status || FocusGroup() != k_groupEdit) return;
        TQVObj* value = ObjNewReal(FieldValue(FocusIndex()), 0);
        ObjAddRef(value);
        char16_t* text = ObjToText(value);
        ObjRelease(value);
        status->SetText(text ? text : u"");
        // The text belongs to this method, so it is freed only after SetText has used it.
        ObjFreeText(text);
    }

private:
    int m_equations;
    CLabelString* m_labels[k_labelCount] = {};
};

void LoadFields(Cdialog* form) {
    const std::uint8_t* block = Block(false);
    if (!block) return;
    // The template has as many fields as the shape has cells, 6 or 12, in the same row by row
    // order.
    int cells = form->Template()->editCount;
    for (int k = 0; k < cells; ++k) {
        TDecimal d;
        LinBlockCell(block, k, d);
        form->SetFieldValue(k, d);
    }
}

// The meaning of value depends on the event: a TDecimal to read for a change, a string to fill for
// formatting. The cast gives null while the CLinSolverForm part of the object is not yet
// constructed, so uses of own are guarded.
bool FormEvent(Cdialog* form, int event, uintptr_t value, int field) {
    auto* own = dynamic_cast<CLinSolverForm*>(form);
    switch (event) {
        case k_formInitPage:
            LoadFields(form);
            return false;
        case k_formChanged: {
            int i = field - k_editFieldId;
            std::uint8_t* block = Block(true);
            if (!block || i < 0 || i >= form->Template()->editCount) return false;
            // The cell is stored before the refresh, because ShowResults solves from the block and
            // not from the fields.
            LinBlockSetCell(block, i, *reinterpret_cast<const TDecimal*>(value));
            if (own) own->ShowResults();
            if (own) own->ShowCurrentValue();
            return false;
        }
        case k_formClearPage: {
            // Both shapes clear the cells they show; a 2 x 2 system keeps the third row
            // that only the 3 x 3 form shows.
            if (std::uint8_t* block = Block(true)) {
                TDecimal zero{};
                DecSetZero(zero, 1);
                // On a 2 x 2 form this clears cells 0 to 5 only.
                for (int k = 0; k < form->Template()->editCount; ++k)
                    LinBlockSetCell(block, k, zero);
            }
            // The fields hold copies of the cells, so they are loaded again after the block is
            // cleared.
            LoadFields(form);
            if (own) own->ShowResults();
            return false;
        }
        case k_formFormatValue: {
            char16_t text[64];
            SysFormatNumberEx(form->Page().values[field], text, 64, 0, 255);
            *reinterpret_cast<std::u16string*>(value) = text;
            return true;
        }
        case k_formValidate:
            return true;  // every real is a coefficient
        default:
            return false;
    }
}

TFormEdit Field(int x, int y) {
    TFormEdit e;
    e.x = x;
    e.y = y;
    e.width = k_fieldWidth;
    e.flags = k_editNumber;
    return e;
}

TFormLabel Static(int x, int y, std::uint32_t id) {
    TFormLabel l;
    l.x = x;
    l.y = y;
    l.width = 24;
    l.label.textId = id;
    return l;
}

// The order of the entries is the cell order, row by row with the constant last. Moving an entry
// would bind its field to another cell.
const TFormEdit k_twoFields[6] = {Field(4, 18), Field(81, 18), Field(158, 18),
                                  Field(4, 34), Field(81, 34), Field(158, 34)};
const TFormLabel k_twoStatics[4] = {Static(48, 18, 426), Static(125, 18, 449), Static(48, 34, 426),
                                    Static(125, 34, 449)};
const TFormEdit k_threeFields[12] = {Field(4, 18), Field(69, 18), Field(132, 18), Field(193, 18),
                                     Field(4, 34), Field(69, 34), Field(132, 34), Field(193, 34),
                                     Field(4, 50), Field(69, 50), Field(132, 50), Field(193, 50)};
const TFormLabel k_threeStatics[9] = {
    Static(52, 18, 426), Static(115, 18, 427), Static(178, 18, 428),
    Static(52, 34, 426), Static(115, 34, 427), Static(178, 34, 428),
    Static(52, 50, 426), Static(115, 50, 427), Static(178, 50, 428)};

// Only pointers to the tables are kept, so the tables and both templates live at file scope and
// outlast the forms.
TFormTemplate MakeTemplate(int equations) {
    TFormTemplate t;
    t.labelCount = equations == 2 ? 4 : 9;
    t.labels = equations == 2 ? k_twoStatics : k_threeStatics;
    t.editCount = equations == 2 ? 6 : 12;
    t.edits = equations == 2 ? k_twoFields : k_threeFields;
    t.focusGroup = k_groupEdit;
    t.focusIndex = 0;
    t.callback = FormEvent;
    t.titleId = k_titleId;
    t.helpId = k_formHelp;
    return t;
}
const TFormTemplate k_twoForm = MakeTemplate(2);
const TFormTemplate k_threeForm = MakeTemplate(3);

void OpenForm(int equations);

bool NoAction(const TSoftKey*, int) { return true; }
bool ToTwo(const TSoftKey*, int) {
    OpenForm(2);
    return true;
}
bool ToThree(const TSoftKey*, int) {
    OpenForm(3);
    return true;
}

const TSoftKey k_twoOn{nullptr, 451, {}, NoAction, nullptr};
const TSoftKey k_threeKey{nullptr, 452, {}, ToThree, nullptr};
const TSoftKey k_twoKey{nullptr, 453, {}, ToTwo, nullptr};
const TSoftKey k_threeOn{nullptr, 454, {}, NoAction, nullptr};

void ShowBar(int equations) {
    // Static because the menu is given the address of the bar, which must outlive this call. Key 0
    // stays as k_formBar has it; keys 1 and 2 offer the shapes, and the present one does nothing.
    static TMenuBar bars[2];
    TMenuBar& bar = bars[equations == 2 ? 0 : 1];
    bar = k_formBar;
    for (int k = 1; k < 6; ++k) bar.keys[k] = &k_blankKey;
    bar.keys[1] = equations == 2 ? &k_twoOn : &k_twoKey;
    bar.keys[2] = equations == 2 ? &k_threeKey : &k_threeOn;
    Cmenu::SetBar(&bar);
}

void CloseForm() {
    if (CLinSolverForm* form = s_form) {
        // An open edit is dropped, not stored, before the form goes away.
        if (form->Editing()) form->CancelEdit();
        form->DestroyAndDelete();
    }
    s_form = nullptr;
}

void OpenForm(int equations) {
    std::uint8_t* block = Block(true);
    if (!block || !g_desktop) return;
    // The old form goes before the cells move, since its fields are numbered for the old shape.
    CloseForm();
    if (equations == 2) {
        // Does nothing when the block already has the shape, so entering the view keeps the system
        // as it is.
        LinBlockToTwo(block);
    } else {
        LinBlockToThree(block);
    }
    // Built after the conversion, so the fields and results come from the new shape. The pointer
    // is not kept here, as the constructor registers the form in s_form.
    new CLinSolverForm(equations == 2 ? &k_twoForm : &k_threeForm, equations);
    ShowBar(equations);
}

}  // namespace

void LinSolverEnterNumeric(const TViewRecord*) {
    const std::uint8_t* block = Block(false);
    if (!block) return;
    // Block has already refused an invalid shape, so anything but 3 is 2.
    OpenForm(LinBlockEquations(block) == 3 ? 3 : 2);
}

void LinSolverLeaveNumeric(const TViewRecord*) { CloseForm(); }

Cdialog* LinSolverForm() { return s_form; }

// Null when no form is open or the index has no label.
CLabelString* LinSolverLabel(int k) { return s_form ? s_form->Label(k) : nullptr; }
