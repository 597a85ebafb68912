// The Inference app's Symbolic and Numeric forms.
#include "apps/inference/infer_forms.h"

#include "apps/inference/infer_compute.h"
#include "apps/inference/infer_data.h"
#include "apps/inference/infer_import.h"
#include "apps/inference/infer_results.h"
#include "apps/inference/infer_vars.h"
#include "decimal/num_inference.h"
#include "decimal/num_value.h"
#include "system/dialog.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/choose.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr std::uint32_t k_symbolicTitle = 1277, k_numericTitle = 1279;
constexpr int k_numericHelp = 27;
constexpr std::uint32_t k_errorTextBase = 587;
constexpr int k_importKey = 3, k_calcKey = 5;

Cdialog* s_form = nullptr;
bool s_numeric = false;

std::uint8_t* Block(bool write) { return InferBlock(SysCurrentApp(), write); }

const char16_t* Title(Cdialog*, std::uint32_t id) { return SysExpandAppTitle(id); }

TChooseItem ItemOf(std::uint32_t id) {
    TChooseItem item;
    item.messageId = id;
    return item;
}

TChooseSource Source(const TLabelSource* const* rows, int count) {
    TChooseSource s;
    s.items = rows;
    s.count = count;
    return s;
}

// ---- Symbolic form ----

const TChooseItem k_items[] = {
    ItemOf(44), ItemOf(45),                                                   // methods
    ItemOf(46), ItemOf(47), ItemOf(48), ItemOf(49), ItemOf(50), ItemOf(51),   // tests
    ItemOf(52), ItemOf(53), ItemOf(54), ItemOf(55), ItemOf(56), ItemOf(57),   // intervals
    ItemOf(58), ItemOf(59), ItemOf(60), ItemOf(61), ItemOf(62), ItemOf(63),   // µ, µ1-µ2
    ItemOf(64), ItemOf(65), ItemOf(66), ItemOf(67), ItemOf(68), ItemOf(69)};  // π, π1-π2
const TLabelSource* const k_rows[] = {
    &k_items[0],  &k_items[1],  &k_items[2],  &k_items[3],  &k_items[4],  &k_items[5],
    &k_items[6],  &k_items[7],  &k_items[8],  &k_items[9],  &k_items[10], &k_items[11],
    &k_items[12], &k_items[13], &k_items[14], &k_items[15], &k_items[16], &k_items[17],
    &k_items[18], &k_items[19], &k_items[20], &k_items[21], &k_items[22], &k_items[23],
    &k_items[24], &k_items[25]};
const TChooseSource k_methodSource = Source(k_rows, 2);
const TChooseSource k_testSource = Source(k_rows + 2, 6);
const TChooseSource k_intervalSource = Source(k_rows + 8, 6);
const TChooseSource k_altSources[4] = {Source(k_rows + 14, 3), Source(k_rows + 17, 3),
                                       Source(k_rows + 20, 3), Source(k_rows + 23, 3)};

TFormChoice Choice(int y, const TChooseSource* source, std::uint32_t prompt, std::uint32_t label) {
    TFormChoice c;
    c.x = 84;
    c.y = y;
    c.width = 140;
    c.source = source;
    c.promptId = prompt;
    c.label.textId = label;
    return c;
}

const TFormChoice k_symbolicChoices[7] = {
    Choice(18, &k_methodSource, 70, 41),   Choice(34, &k_testSource, 71, 42),
    Choice(34, &k_intervalSource, 71, 42), Choice(50, &k_altSources[0], 72, 43),
    Choice(50, &k_altSources[1], 72, 43),  Choice(50, &k_altSources[2], 72, 43),
    Choice(50, &k_altSources[3], 72, 43)};

// The alternative-hypothesis field of a type's family.
int AltField(int type) {
    static constexpr int k_fields[k_inferTypes] = {3, 4, 5, 6, 3, 4};
    return k_fields[type];
}

void LoadSymbolic(Cdialog* form, const std::uint8_t* block) {
    TFormPage& p = form->Page();
    p.choices[0] = InferIsInterval(block) ? 1 : 0;
    p.choices[1] = p.choices[2] = InferType(block);
    for (int k = 3; k < 7; ++k) p.choices[k] = InferAltHyp(block);
    p.shownChoices = 1u;
    p.shownChoices |=
        InferIsInterval(block) ? 1u << 2 : (1u << 1) | (1u << AltField(InferType(block)));
}

bool SymbolicEvent(Cdialog* form, int event, uintptr_t value, int field) {
    std::uint8_t* block = Block(event != k_formInitPage);
    if (!block) return false;
    switch (event) {
        case k_formInitPage:
            break;
        case k_formChanged: {
            const int i = field - k_choiceFieldId;
            const int v = static_cast<int>(value);
            if (i == 0)
                InferSetMethod(block, v == 1);
            else if (i == 1 || i == 2)
                InferSetType(block, v);
            else if (i >= 3 && i <= 6)
                InferSetAltHyp(block, v);
            else
                return false;
            InferSetValid(block, false);
            break;
        }
        case k_formClearPage:
            block[k_inferFlagsAt] = 0;
            block[k_inferAltAt] = 0;
            block[k_inferAltAt + 1] = 0;
            block[k_inferAltAt + 2] = 0;
            break;
        default:
            return false;
    }
    LoadSymbolic(form, block);
    form->Repaint(true);
    return true;
}

TFormTemplate MakeSymbolicTemplate() {
    TFormTemplate t;
    t.choiceCount = 7;
    t.choices = k_symbolicChoices;
    t.focusGroup = k_groupChoice;
    t.focusIndex = 0;
    t.callback = SymbolicEvent;
    t.titleId = k_symbolicTitle;
    t.titleFn = Title;
    return t;
}
const TFormTemplate k_symbolicForm = MakeSymbolicTemplate();

// ---- Numeric forms ----

enum : int { k_left = 60, k_right = 178 };

struct TFieldSpec {
    std::uint32_t label;
    int cell;
    int x, y;
    int check;
};

// Labels and their help lines.
enum : std::uint32_t {
    k_lMean = 96,
    k_lMean1 = 98,
    k_lMean2 = 100,
    k_lN = 102,
    k_lN1 = 104,
    k_lN2 = 106,
    k_lX = 108,
    k_lX1 = 110,
    k_lX2 = 112,
    k_lMu0 = 114,
    k_lSigma = 116,
    k_lSigma1 = 118,
    k_lSigma2 = 120,
    k_lAlpha = 122,
    k_lPi0 = 266,
    k_lS1 = 270,
    k_lS2 = 272,
    k_lS = 274,
    k_lC = 307,
    k_lPooled = 268,
};

std::uint32_t HelpOf(std::uint32_t label) {
    switch (label) {
        case k_lPi0:
            return 265;
        case k_lS1:
            return 269;
        case k_lS2:
            return 271;
        case k_lS:
            return 273;
        case k_lPooled:
            return 267;
        default:
            return label + 1;
    }
}

constexpr int P = k_infCheckP, N = k_infCheckN, S = k_infCheckS, A = k_infCheckA, O = 0;

struct TFormSpec {
    int count;
    TFieldSpec fields[8];
    bool pooled;
};

// Tests 0-5, then intervals 0-5.
const TFormSpec k_specs[12] = {
    {5,
     {{k_lMean, k_infMean1, k_left, 18, O},
      {k_lN, k_infN1, k_right, 18, P},
      {k_lMu0, k_infMu0, k_left, 34, O},
      {k_lSigma, k_infSigma1, k_right, 34, S},
      {k_lAlpha, k_infAlpha, k_left, 50, A}},
     false},
    {7,
     {{k_lMean1, k_infMean1, k_left, 18, O},
      {k_lMean2, k_infMean2, k_right, 18, O},
      {k_lN1, k_infN1, k_left, 34, P},
      {k_lN2, k_infN2, k_right, 34, P},
      {k_lSigma1, k_infSigma1, k_left, 50, S},
      {k_lSigma2, k_infSigma2, k_right, 50, S},
      {k_lAlpha, k_infAlpha, k_left, 66, A}},
     false},
    {4,
     {{k_lX, k_infX1, k_left, 18, P},
      {k_lN, k_infN1, k_left, 34, P},
      {k_lPi0, k_infPi0, k_left, 50, A},
      {k_lAlpha, k_infAlpha, k_left, 66, A}},
     false},
    {5,
     {{k_lX1, k_infX1, k_left, 18, P},
      {k_lX2, k_infX2, k_right, 18, P},
      {k_lN1, k_infN1, k_left, 34, P},
      {k_lN2, k_infN2, k_right, 34, P},
      {k_lAlpha, k_infAlpha, k_left, 50, A}},
     false},
    {5,
     {{k_lMean, k_infMean1, k_left, 18, O},
      {k_lS, k_infS1, k_right, 18, S},
      {k_lN, k_infN1, k_left, 34, N},
      {k_lMu0, k_infMu0, k_right, 34, O},
      {k_lAlpha, k_infAlpha, k_left, 50, A}},
     false},
    {7,
     {{k_lMean1, k_infMean1, k_left, 18, O},
      {k_lMean2, k_infMean2, k_right, 18, O},
      {k_lS1, k_infS1, k_left, 34, S},
      {k_lS2, k_infS2, k_right, 34, S},
      {k_lN1, k_infN1, k_left, 50, N},
      {k_lN2, k_infN2, k_right, 50, N},
      {k_lAlpha, k_infAlpha, k_left, 66, A}},
     true},
    {4,
     {{k_lMean, k_infMean1, k_left, 18, O},
      {k_lN, k_infN1, k_left, 34, P},
      {k_lSigma, k_infSigma1, k_left, 50, S},
      {k_lC, k_infConf, k_left, 66, A}},
     false},
    {7,
     {{k_lMean1, k_infMean1, k_left, 18, O},
      {k_lMean2, k_infMean2, k_right, 18, O},
      {k_lN1, k_infN1, k_left, 34, P},
      {k_lN2, k_infN2, k_right, 34, P},
      {k_lSigma1, k_infSigma1, k_left, 50, S},
      {k_lSigma2, k_infSigma2, k_right, 50, S},
      {k_lC, k_infConf, k_left, 66, A}},
     false},
    {3,
     {{k_lX, k_infX1, k_left, 18, P},
      {k_lN, k_infN1, k_left, 34, P},
      {k_lC, k_infConf, k_left, 50, A}},
     false},
    {5,
     {{k_lX1, k_infX1, k_left, 18, P},
      {k_lX2, k_infX2, k_right, 18, P},
      {k_lN1, k_infN1, k_left, 34, P},
      {k_lN2, k_infN2, k_right, 34, P},
      {k_lC, k_infConf, k_left, 50, A}},
     false},
    {4,
     {{k_lMean, k_infMean1, k_left, 18, O},
      {k_lS, k_infS1, k_left, 34, S},
      {k_lN, k_infN1, k_left, 50, N},
      {k_lC, k_infConf, k_left, 66, A}},
     false},
    {7,
     {{k_lMean1, k_infMean1, k_left, 18, O},
      {k_lMean2, k_infMean2, k_right, 18, O},
      {k_lS1, k_infS1, k_left, 34, S},
      {k_lS2, k_infS2, k_right, 34, S},
      {k_lN1, k_infN1, k_left, 50, N},
      {k_lN2, k_infN2, k_right, 50, N},
      {k_lC, k_infConf, k_left, 66, A}},
     true},
};

const TFormSpec& SpecOf(const Cdialog* form) {
    const TFormTemplate* t = form->Template();
    for (int k = 0; k < 12; ++k)
        if (InferNumericTemplate(k >= 6, k % 6) == t) return k_specs[k];
    return k_specs[0];
}

void LoadNumeric(Cdialog* form, const std::uint8_t* block) {
    const TFormSpec& spec = SpecOf(form);
    for (int k = 0; k < spec.count; ++k)
        form->SetFieldValue(k, InferCellValue(block, spec.fields[k].cell));
    if (spec.pooled) form->Page().checked = InferPooled(block) ? 1u : 0u;
}

bool NumericEvent(Cdialog* form, int event, uintptr_t value, int field) {
    const TFormSpec& spec = SpecOf(form);
    const int i = field - k_editFieldId;
    const bool edit = i >= 0 && i < spec.count;
    switch (event) {
        case k_formInitPage:
            if (const std::uint8_t* block = Block(false)) LoadNumeric(form, block);
            return true;
        case k_formChanged: {
            std::uint8_t* block = Block(true);
            if (!block) return false;
            if (edit) {
                TDecimal d = *reinterpret_cast<const TDecimal*>(value);
                d.m_flags = 0;
                InferSetCell(block, spec.fields[i].cell, d);
            } else if (spec.pooled && field == 0) {
                InferSetPooled(block, value != 0);
            } else {
                return false;
            }
            InferSetValid(block, false);
            return true;
        }
        case k_formClearPage: {
            std::uint8_t* block = Block(true);
            if (!block) return false;
            for (int k = 0; k < spec.count; ++k)
                InferSetCell(block, spec.fields[k].cell,
                             InferCellValue(InferDefaults(), spec.fields[k].cell));
            if (spec.pooled) InferSetPooled(block, false);
            InferSetValid(block, false);
            LoadNumeric(form, block);
            return true;
        }
        case k_formResetField: {
            if (!edit) return false;
            if (!form->CommitEdit(InferCellValue(InferDefaults(), spec.fields[i].cell)))
                form->ShowRefusal();
            return true;
        }
        case k_formValidate: {
            if (!edit) return true;
            const std::uint32_t message =
                InferCheckValue(spec.fields[i].check, *reinterpret_cast<const TDecimal*>(value));
            if (!message) return true;
            form->SetMessageId(message);
            return false;
        }
        default:
            return false;
    }
}

struct TNumericForms {
    TFormEdit edits[12][8];
    TFormCheck pooled;
    TFormTemplate forms[12];
    TNumericForms() {
        pooled.x = k_right;
        pooled.y = 66;
        pooled.promptId = HelpOf(k_lPooled);
        pooled.label.textId = k_lPooled;
        for (int k = 0; k < 12; ++k) {
            const TFormSpec& spec = k_specs[k];
            for (int f = 0; f < spec.count; ++f) {
                TFormEdit& e = edits[k][f];
                e.x = spec.fields[f].x;
                e.y = spec.fields[f].y;
                e.width = 62;
                e.flags = k_editNumber;
                e.promptId = HelpOf(spec.fields[f].label);
                e.label.textId = spec.fields[f].label;
            }
            TFormTemplate& t = forms[k];
            t.editCount = spec.count;
            t.edits = edits[k];
            if (spec.pooled) {
                t.checkCount = 1;
                t.checks = &pooled;
            }
            t.focusGroup = k_groupEdit;
            t.focusIndex = 0;
            t.callback = NumericEvent;
            t.titleId = k_numericTitle;
            t.titleFn = Title;
            t.helpId = k_numericHelp;
        }
    }
};

const TNumericForms& NumericForms() {
    static const TNumericForms forms;
    return forms;
}

// ---- Soft keys ----

bool CalcAction(const TSoftKey*, int) {
    InferCalc();
    return true;
}
bool ImportAction(const TSoftKey*, int) {
    InferImport();
    return true;
}
const TSoftKey k_calcKeyRecord{nullptr, 776, {}, CalcAction, nullptr};
const TSoftKey k_importKeyRecord{nullptr, 340, {}, ImportAction, nullptr};

void ShowNumericBar(int type) {
    static TMenuBar bar;
    bar = k_formBar;
    if (type != 2 && type != 3) bar.keys[k_importKey] = &k_importKeyRecord;
    bar.keys[k_calcKey] = &k_calcKeyRecord;
    Cmenu::SetBar(&bar);
}

void CloseForm() {
    InferCloseResults();
    InferCloseImport(false);
    if (Cdialog* form = s_form) {
        s_form = nullptr;
        if (form->Editing()) form->CancelEdit();
        form->DestroyAndDelete();
    }
}

}  // namespace

std::uint32_t InferCheckValue(int check, const TDecimal& v) {
    switch (check) {
        case k_infCheckP:
            return NumIsCountAbove(v, 1) ? 0 : 551;
        case k_infCheckN:
            return NumIsCountAbove(v, 2) ? 0 : 657;
        case k_infCheckS:
            return num::IsFinite(v) && !num::IsNeg(v) && !num::IsZero(v) ? 0 : 552;
        case k_infCheckA:
            return NumInOpenUnit(v) ? 0 : 550;
        default:
            return 0;
    }
}

const TFormTemplate* InferNumericTemplate(bool interval, int type) {
    if (type < 0 || type >= k_inferTypes) type = 0;
    return &NumericForms().forms[(interval ? 6 : 0) + type];
}

Cdialog* InferOpenForm() { return s_form; }

void InferReloadNumericForm() {
    const std::uint8_t* block = Block(false);
    if (s_form && s_numeric && block) {
        LoadNumeric(s_form, block);
        s_form->Repaint(true);
    }
}

void InferEnterSymbolic(const TViewRecord*) {
    std::uint8_t* block = Block(true);
    if (!block) return;
    CloseForm();
    InferSetValid(block, false);
    s_numeric = false;
    s_form = CdialogCreate(&k_symbolicForm, nullptr);
}

void InferEnterNumeric(const TViewRecord*) {
    std::uint8_t* block = Block(true);
    if (!block) return;
    CloseForm();
    InferSetValid(block, false);
    s_numeric = true;
    s_form = CdialogCreate(InferNumericTemplate(InferIsInterval(block), InferType(block)), nullptr);
    ShowNumericBar(InferType(block));
}

void InferLeaveForm(const TViewRecord*) { CloseForm(); }

bool InferEnsureResults() {
    std::uint8_t* block = Block(true);
    if (!block) return false;
    if (InferValid(block)) return true;
    const TDecStatus st = InferCompute(block);
    if (st != 0 && st != 1) {
        SysShowMessage(k_errorTextBase + st, nullptr, nullptr, false);
        return false;
    }
    InferSetValid(block, true);
    return true;
}

void InferCalc() {
    if (s_form && s_form->Editing()) s_form->AcceptEdit();
    std::uint8_t* block = Block(true);
    if (!block) return;
    TDecStatus st = 0;
    if (!InferValid(block)) {
        st = InferCompute(block);
        if (st == 0 || st == 1) InferSetValid(block, true);
    }
    // The table opens either way (showing the cells as they stand); a refusal's message goes
    // over it so that the user sees it first.
    InferOpenResults();
    if (st != 0 && st != 1) SysShowMessage(k_errorTextBase + st, nullptr, nullptr, false);
}

void InferSaveNumericState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    TNumViewChunk c;
    c.m_view = TViewIdentity{view ? view->m_appIndex : k_inferAppIndex, 2};
    c.m_numericView = InferResultsOpen();
    c.m_callerFlag = InferImportOpen() ? 1 : 0;
    if (s_form && s_numeric) c.m_field = s_form->FocusIndex();
    SysSaveNumViewState(c, out);
}

void InferRestoreNumericState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    TNumViewChunk c;
    if (!SysDecodeNumViewState(count, data, c) || !s_form || !s_numeric) return;
    const TFormTemplate* t = s_form->Template();
    if (c.m_field >= 0 && c.m_field < t->editCount) s_form->SetCurrentField(k_groupEdit, c.m_field);
    if (c.m_callerFlag)
        InferImport();
    else if (c.m_numericView)
        InferCalc();
}
