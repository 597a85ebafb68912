// Zoom Factors and Go To over the Plot view, and the Plot Setup page of the option word.
#include "graphing/graph_forms.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "decimal/dec_intparts.h"
#include "graphing/graph_app_data.h"
#include "graphing/grapher.h"
#include "graphing/zoom_menu.h"
#include "system/dialog.h"
#include "system/sys_apps.h"
#include "toolkit/choose.h"

namespace {

enum : uint32_t {
    k_textZoomFactors = 681,
    k_textXZoom = 682,
    k_textYZoom = 684,
    k_promptXZoom = 686,
    k_promptYZoom = 687,
    k_promptRecenter = 688,
    k_textRecenter = 689,
    k_textGoTo = 381,
};

constexpr int k_form7 = 7, k_form8 = 8;
constexpr int k_goToLabelChars = 20;

// The form now open and its number. The close callbacks reset both, and FormNumber trusts the
// number only for the window held here.
Cdialog* s_form = nullptr;
int s_formNumber = 0;

// ---- The data block and its defaults ----

TGraphAppHead CurrentHead() {
    TGraphAppHead h;
    TAppInstance* app = SysCurrentApp();
    // With no current app the size is 0, so the decode refuses and h keeps its zeroed cells and
    // options.
    GraphDecodeHead(SysAppGetData(app), app ? app->m_dataSize : 0, h);
    return h;
}

// The app's own defaults replace the built-in ones when it has them. That block carries no size
// here, so it must hold at least k_graphHeadSize bytes.
TGraphAppHead DefaultHead() {
    TGraphAppHead h = GraphDefaultHead(false);
    TAppInstance* app = SysCurrentApp();
    if (app && app->m_header.m_defaults)
        GraphDecodeHead(static_cast<const uint8_t*>(app->m_header.m_defaults), k_graphHeadSize, h);
    return h;
}

// Writes the option word, marking only "must be saved" (not "changed since the plot").
void StoreOptionSaveOnly(uint32_t option) {
    TAppInstance* app = SysCurrentApp();
    uint8_t* data = SysAppGetData(app);
    if (!data || app->m_dataSize < k_graphHeadSize) return;
    // Only the four option bytes change, in the byte order GraphDecodeHead reads, so the rest of
    // the block stays as it is.
    for (int i = 0; i < 4; ++i)
        data[k_graphOptionOffset + i] = static_cast<uint8_t>(option >> (8 * i));
    app->m_flags |= k_appDataChanged;
}

// ---- Zoom Factors ----

void FillZoomFactors(Cdialog* form, const TGraphAppHead& h) {
    form->SetFieldValue(0, h.cells[k_cellXzoom]);
    form->SetFieldValue(1, h.cells[k_cellYzoom]);
    // Bit 0 of the page's checked word is the one check box, Recenter.
    form->Page().checked = GraphOptionFlag(h.option, k_optRecenter) ? 1u : 0u;
}

// Edit fields count from k_editFieldId, X then Y, while field 0 is the check box. For validation
// the result means "accept the value"; for the other events it means "handled".
bool ZoomFactorsEvent(Cdialog* form, int event, uintptr_t value, int field) {
    switch (event) {
        case k_formInitPage:
            FillZoomFactors(form, CurrentHead());
            return true;
        case k_formClearPage:
            FillZoomFactors(form, DefaultHead());
            return true;
        case k_formResetField: {
            const TGraphAppHead d = DefaultHead();
            if (field == 0) {  // the check box takes the default's state
                form->SetCheck(GraphOptionFlag(d.option, k_optRecenter));
                return true;
            }
            const int i = field - k_editFieldId;
            if (i == 0 || i == 1) {
                // The X and Y zoom cells are neighbours, so the edit's index picks the right one.
                form->CommitEdit(d.cells[k_cellXzoom + i]);
                return true;
            }
            return false;
        }
        case k_formValidate: {
            const int i = field - k_editFieldId;
            // Other fields have no rule of their own and pass.
            if (i != 0 && i != 1) return true;
            // For this event, value carries the address of the decimal typed in.
            if (DecGreaterThanOne(*reinterpret_cast<const TDecimal*>(value))) return true;
            form->SetMessageId(i ? 685 : 683);
            return false;
        }
        default:
            return false;
    }
}

// OK checks both factors together before storing anything. A refusal returns false with s_form
// still set, since the form stays open; Cancel skips both the check and the store.
bool CloseZoomFactors(Cdialog* form, int ok) {
    if (ok) {
        const TDecimal x = form->FieldValue(0), y = form->FieldValue(1);
        // The check gives 0 when the factors are good, otherwise the id of the message to show.
        if (uint32_t m = GraphCheckZoomFactors(x, y)) {
            form->SetMessageId(m);
            form->ShowRefusal();
            return false;
        }
        GraphStoreZoomFactors(x, y, form->Checked(0));
    }
    s_form = nullptr;
    s_formNumber = 0;
    return true;
}

// Built on the first call and kept in statics, because the template points at the edits and the
// check box. The edits sit at y 22 and 42, the check box below them at 62.
const TFormTemplate* ZoomFactorsTemplate() {
    static TFormEdit edits[2];
    static TFormCheck check;
    static TFormTemplate t;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 2; ++i) {
            edits[i].x = 110;
            edits[i].y = 22 + 20 * i;
            edits[i].width = 120;
            edits[i].flags = k_editNumber;
            edits[i].label.textId = i ? k_textYZoom : k_textXZoom;
            edits[i].promptId = i ? k_promptYZoom : k_promptXZoom;
        }
        check.x = 110;
        check.y = 62;
        check.promptId = k_promptRecenter;
        check.label.textId = k_textRecenter;
        t.flags = k_formOwnOkCancel;
        t.editCount = 2;
        t.edits = edits;
        t.checkCount = 1;
        t.checks = &check;
        t.focusGroup = k_groupEdit;
        t.close = CloseZoomFactors;
        t.callback = ZoomFactorsEvent;
        t.titleId = k_textZoomFactors;
        made = true;
    }
    return &t;
}

// ---- Go To ----

std::u16string s_goToLabel;

// The pointer is into s_goToLabel and holds until MakeGoToLabel changes that string.
const char16_t* GoToLabel(Cdialog*, int) { return s_goToLabel.c_str(); }

// Clearing the page brings back the current trace value, just as opening it does; no app default
// is involved. Without a grapher the field is left alone.
bool GoToEvent(Cdialog* form, int event, uintptr_t, int) {
    if (event != k_formInitPage && event != k_formClearPage) return false;
    if (Grapher* g = GraphCurrent()) form->SetFieldValue(0, g->GetTraceValue());
    return true;
}

// Cancel returns true and leaves the closing to the caller. OK deletes the form here and returns
// false, so nothing may touch the form afterwards.
bool CloseGoTo(Cdialog* form, int ok) {
    s_form = nullptr;
    s_formNumber = 0;
    if (!ok) return true;
    // Copied out first, because the field is gone once the form is deleted.
    const TDecimal v = form->FieldValue(0);
    form->DestroyAndDelete();  // the trace moves on the Plot view, with no form over it
    if (Grapher* g = GraphCurrent()) g->GoToValue(&v);
    return false;
}

// The independent variable's name, cut to 20 characters with "…" in place of the last one
// that fits, and a colon.
void MakeGoToLabel(const char16_t* name) {
    // A null name leaves just the colon. A 25-character name keeps 19 characters and the ellipsis,
    // so a label never exceeds 21 units.
    std::u16string n = name ? name : u"";
    if (n.size() > k_goToLabelChars) {
        n.resize(k_goToLabelChars);
        n.back() = u'\u2026';
    }
    s_goToLabel = n + u":";
}

// Filled anew on each call, since the layout depends on the label; MakeGoToLabel must run first.
const TFormTemplate* GoToTemplate() {
    static TFormEdit edit;
    static TFormTemplate t;
    edit = TFormEdit{};
    // Six pixels a character, at least 30. "X:" gives 30, so the edit starts at 50 and is 198
    // wide; a 21-unit label gives 126, so 146 and 102. The right edge stays at 248.
    const int labelWidth = std::max<int>(30, 6 * static_cast<int>(s_goToLabel.size()));
    edit.x = labelWidth + 20;
    edit.y = 30;
    edit.width = 250 - labelWidth - 22;
    edit.flags = k_editNumber;
    edit.label.textFn = GoToLabel;
    t = TFormTemplate{};
    t.flags = k_formOwnOkCancel;
    t.editCount = 1;
    t.edits = &edit;
    t.focusGroup = k_groupEdit;
    t.close = CloseGoTo;
    t.callback = GoToEvent;
    t.titleId = k_textGoTo;
    return &t;
}

// ---- Registration ----

Cwindow* OpenForm(Grapher* grapher, int n) {
    // At most one form is open. s_form is cleared before the old form is destroyed, so a lookup
    // made meanwhile does not find a form that is going away.
    if (s_form) {
        Cdialog* old = s_form;
        s_form = nullptr;
        old->DestroyAndDelete();
    }
    if (n == k_form7) {
        s_form = CdialogCreate(ZoomFactorsTemplate(), nullptr);
    } else if (n == k_form8 && grapher) {
        // The label comes before the template, which measures it.
        MakeGoToLabel(grapher->GetIndepVarName());
        s_form = CdialogCreate(GoToTemplate(), nullptr);
    } else {
        // An unknown number, or Go To without a grapher, opens nothing, but a form that was open
        // has already been closed.
        return nullptr;
    }
    // Creation can give null, and then the number is 0 as well.
    s_formNumber = s_form ? n : 0;
    return s_form;
}

// The null test matters: with no form open s_form is null too, and a null window would otherwise
// match it.
int FormNumber(Cwindow* window) { return window && window == s_form ? s_formNumber : 0; }

// ---- Plot Setup page 2 ----

enum : uint32_t {
    k_textAxes = 236,
    k_textLabels = 237,
    k_textGridDots = 240,
    k_textGridLines = 858,
    k_textCursor = 854,
    k_textMethod = 849,
};

// The one static item is overwritten by each call, so the result holds only until the next. Index
// 0 to 2 gives messages 855 to 857.
const TLabelSource* CursorItem(CChoose*, int index, int, int) {
    static TChooseItem item;
    item = TChooseItem{};
    item.messageId = 855 + static_cast<uint32_t>(index);  // Standard, Inverting, Blinking
    return &item;
}
const TLabelSource* MethodItem(CChoose*, int index, int, int) {
    static TChooseItem item;
    item = TChooseItem{};
    item.messageId = 851 + static_cast<uint32_t>(index);  // Adaptive, Segments, Dots
    return &item;
}
int ThreeItems(CChoose*, int, int) { return 3; }

// i is 0 for the cursor and 1 for the method, the same order as k_choiceShift.
const TChooseSource* ChoiceSource(int i) {
    static TChooseSource sources[2];
    static bool made = false;
    if (!made) {
        sources[0].getItem = CursorItem;
        sources[1].getItem = MethodItem;
        for (TChooseSource& s : sources) s.countFn = ThreeItems;
        made = true;
    }
    return &sources[i];
}

// Where each choice's two bits start in the option word: 4 for the cursor, 6 for the method.
constexpr int k_choiceShift[2] = {k_optCursorShift, k_optMethodShift};

}  // namespace

void GraphRegisterForms() { GraphRegisterFormOps(TGraphFormOps{OpenForm, FormNumber}); }

Cdialog* GraphOpenedForm() { return s_form; }

// The check box number is also its bit number in the option word: field 2 is 1 << 2 = 0x4, the
// grid dots. Changes are stored at once, without waiting for the form to close.
bool GraphPlotSetupFlagField(Cdialog* form, int event, uintptr_t value, int field) {
    switch (event) {
        case k_formInitPage:
            form->Page().checked = Grapher::OptionWord() & 0xF;
            return false;  // the choices take the same event
        case k_formChanged:
            if (field < 0 || field > 3) return false;
            StoreOptionSaveOnly(
                GraphWithOptionFlag(Grapher::OptionWord(), 1u << field, value != 0));
            return true;
        case k_formClearPage: {
            const uint32_t d = DefaultHead().option;
            // Only the four flag bits take their defaults: 0x152 with defaults 0x14D becomes
            // 0x15D. The choice handler resets its own bits on the same event.
            StoreOptionSaveOnly((Grapher::OptionWord() & ~0xFu) | (d & 0xF));
            form->Page().checked = d & 0xF;
            return false;
        }
        case k_formResetField:
            if (field < 0 || field > 3) return false;
            // This case sets only the control and does not write the option word itself.
            form->SetCheck(GraphOptionFlag(DefaultHead().option, 1u << field));
            return true;
        default:
            return false;
    }
}

bool GraphPlotSetupChoiceField(Cdialog* form, int event, uintptr_t value, int field) {
    const int i = field - k_choiceFieldId;
    switch (event) {
        case k_formInitPage:
            // Each choice is two bits wide: 0x14D shows cursor 0 and method 1.
            for (int k = 0; k < 2; ++k)
                form->Page().choices[k] =
                    static_cast<int32_t>((Grapher::OptionWord() >> k_choiceShift[k]) & 3);
            return false;
        case k_formChanged: {
            // Values above 2 are refused, which keeps out the 3 that GraphOptionChoicesOk rejects.
            if (i < 0 || i > 1 || value > 2) return false;
            // The old choice is masked out before the new one goes in. Method 2 on 0x14D clears
            // 0xC0, leaving 0x10D, and adds 0x80 for 0x18D.
            const uint32_t mask = 3u << k_choiceShift[i];
            StoreOptionSaveOnly((Grapher::OptionWord() & ~mask) | static_cast<uint32_t>(value)
                                                                      << k_choiceShift[i]);
            return true;
        }
        case k_formClearPage: {
            const uint32_t d = DefaultHead().option;
            // 0xF0 covers the cursor and method bits together; flags and Recenter keep their
            // state.
            StoreOptionSaveOnly((Grapher::OptionWord() & ~0xF0u) | (d & 0xF0));
            for (int k = 0; k < 2; ++k)
                form->Page().choices[k] = static_cast<int32_t>((d >> k_choiceShift[k]) & 3);
            return false;
        }
        case k_formResetField:
            if (i < 0 || i > 1) return false;
            form->SetChoice(static_cast<int>((DefaultHead().option >> k_choiceShift[i]) & 3));
            return true;
        default:
            return false;
    }
}

bool GraphPlotSetupField(Cdialog* form, int event, uintptr_t value, int field) {
    // Both handlers run before the results are joined. A direct || would skip the flags whenever
    // the choice handler returned true, and page events need both.
    bool choice = GraphPlotSetupChoiceField(form, event, value, field);
    bool flag = GraphPlotSetupFlagField(form, event, value, field);
    return choice || flag;
}

const TFormTemplate* GraphPlotSetupPage2() {
    static TFormCheck checks[4];
    static TFormChoice choices[2];
    static TFormTemplate t;
    static bool made = false;
    if (!made) {
        // The order must follow bits 0 to 3 of the option word, because the flag handler uses the
        // box number as the bit number.
        const uint32_t labels[4] = {k_textAxes, k_textLabels, k_textGridDots, k_textGridLines};
        const uint32_t prompts[4] = {564, 567, 565, 859};
        for (int i = 0; i < 4; ++i) {
            // Two columns by two rows: boxes 0 and 1 at y 22, boxes 2 and 3 at y 40, with the odd
            // ones on the right.
            checks[i].x = i % 2 ? 220 : 90;
            checks[i].y = 22 + 18 * (i / 2);
            checks[i].promptId = prompts[i];
            checks[i].label.textId = labels[i];
        }
        for (int i = 0; i < 2; ++i) {
            choices[i].x = 90;
            choices[i].y = 62 + 18 * i;
            choices[i].width = 160;
            // Index i ties together the source, the label and the shift in k_choiceShift, so their
            // order must change together.
            choices[i].source = ChoiceSource(i);
            choices[i].label.textId = i ? k_textMethod : k_textCursor;
            choices[i].promptId = i ? k_textMethod : k_textCursor;
        }
        t.checkCount = 4;
        t.checks = checks;
        t.choiceCount = 2;
        t.choices = choices;
        t.callback = GraphPlotSetupField;
        made = true;
    }
    return &t;
}
