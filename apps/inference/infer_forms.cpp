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

// Runs the two form views over one data block: a page of choosers for method, type and
// alternative, and twelve number pages built from tables. A change made in a form goes into the
// block and clears its valid flag, so the next calculation uses current data. s_form holds the
// open form and s_numeric tells its kind; entering a view closes the old form before creating the
// new one. CALC accepts a pending edit, computes when the flag is clear and opens the results
// table.
constexpr std::uint32_t k_symbolicTitle = 1277, k_numericTitle = 1279;
constexpr int k_numericHelp = 27;
constexpr std::uint32_t k_errorTextBase = 587;
constexpr int k_importKey = 3, k_calcKey = 5;

Cdialog* s_form = nullptr;
bool s_numeric = false;

// The block belongs to whichever app is current at the call and may be null, so callers test it
// before use.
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

// The chooser items, texts 44-69 in order: the two methods, the six tests, the six intervals,
// then the three alternatives of each family (µ, µ₁-µ₂, π, π₁-π₂).
struct TSymbolicItems {
    // rows points into items of the same object, so a copied struct would still refer to the
    // original's items.
    TChooseItem items[26];
    const TLabelSource* rows[26];
    TSymbolicItems() {
        for (int k = 0; k < 26; ++k) {
            items[k] = ItemOf(44 + std::uint32_t(k));
            rows[k] = &items[k];
        }
    }
};
const TSymbolicItems k_symbolicItems;
// The choosers are slices of this one table, 2 + 6 + 6 + 4 × 3 = 26 rows, so the offsets below
// must move together if a group changes size.
const TLabelSource* const* const k_rows = k_symbolicItems.rows;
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

// The index here is the field number used by SymbolicEvent, LoadSymbolic and AltField. Choosers 1
// and 2 share y 34, and 3 to 6 share y 50, which works because LoadSymbolic shows at most one of
// each group.
const TFormChoice k_symbolicChoices[7] = {
    Choice(18, &k_methodSource, 70, 41),   Choice(34, &k_testSource, 71, 42),
    Choice(34, &k_intervalSource, 71, 42), Choice(50, &k_altSources[0], 72, 43),
    Choice(50, &k_altSources[1], 72, 43),  Choice(50, &k_altSources[2], 72, 43),
    Choice(50, &k_altSources[3], 72, 43)};

// The alternative-hypothesis field of a type's family.
int AltField(int type) {
    // Z and T types share the choosers for means: type 4 maps to field 3 like type 0, and type 5
    // to field 4 like type 1. The index is not checked here.
    static constexpr int k_fields[k_inferTypes] = {3, 4, 5, 6, 3, 4};
    return k_fields[type];
}

// Fills all seven choosers, hidden ones included, so that a chooser already holds the right row
// when it becomes visible.
void LoadSymbolic(Cdialog* form, const std::uint8_t* block) {
    TFormPage& p = form->Page();
    p.choices[0] = InferIsInterval(block) ? 1 : 0;
    p.choices[1] = p.choices[2] = InferType(block);
    for (int k = 3; k < 7; ++k) p.choices[k] = InferAltHyp(block);
    p.shownChoices = 1u;
    // One bit per chooser. A test of type 4 gives 1 + 2 + 8 = 11: method, test type and the first
    // alternative chooser. An interval gives 1 + 4 = 5, with no alternative.
    p.shownChoices |=
        InferIsInterval(block) ? 1u << 2 : (1u << 1) | (1u << AltField(InferType(block)));
}

// Applies the event to the block, then rebuilds the page from it, so a new method or type swaps
// the visible choosers at once. Unhandled events and fields return false without a repaint.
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
            // Results computed for the earlier choice no longer apply; with the flag clear, the
            // next CALC computes again.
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

// A Numeric field: what it edits (its label, help line, cell and check) and where it stands.
struct TFieldKind {
    std::uint32_t label, help;
    int cell, check;
};

constexpr int P = k_infCheckP, N = k_infCheckN, S = k_infCheckS, A = k_infCheckA, O = 0;

// These values index k_kinds, so the two lists must keep the same order.
enum : std::uint8_t {
    k_fMean,
    k_fMean1,
    k_fMean2,
    k_fN,
    k_fN1,
    k_fN2,
    k_fX,
    k_fX1,
    k_fX2,
    k_fMu0,
    k_fPi0,
    k_fSigma,
    k_fSigma1,
    k_fSigma2,
    k_fS,
    k_fS1,
    k_fS2,
    k_fLevel,
    k_fKinds
};

// Sample sizes are checked P for the Z forms and N for the T forms; the level is α for a test
// and C for an interval.
const TFieldKind k_kinds[k_fKinds] = {
    {96, 97, k_infMean1, O},    {98, 99, k_infMean1, O},    {100, 101, k_infMean2, O},
    {102, 103, k_infN1, P},     {104, 105, k_infN1, P},     {106, 107, k_infN2, P},
    {108, 109, k_infX1, P},     {110, 111, k_infX1, P},     {112, 113, k_infX2, P},
    {114, 115, k_infMu0, O},    {266, 265, k_infPi0, A},    {116, 117, k_infSigma1, S},
    {118, 119, k_infSigma1, S}, {120, 121, k_infSigma2, S}, {274, 273, k_infS1, S},
    {270, 269, k_infS1, S},     {272, 271, k_infS2, S},     {122, 123, k_infAlpha, A},
};
const TFieldKind k_confLevel = {307, 308, k_infConf, A};
constexpr std::uint32_t k_lPooled = 268, k_hPooled = 267;

// A place on the form: 2 × row + column, rows at y 18, 34, 50, 66, columns at x 60 and 178.
struct TFieldPlace {
    std::uint8_t kind, place;
};
// The order of fields is the order of the edits, and so the field number that events, focus and
// saved state use; place affects the position alone.
struct TFormSpec {
    int count;
    TFieldPlace fields[7];
    bool pooled;
};
// The low bit of place picks the column and the rest the row: place 5 stands at x 178, y 18 + 16 ×
// 2 = 50.
int PlaceX(const TFieldPlace& f) { return f.place % 2 ? 178 : 60; }
int PlaceY(const TFieldPlace& f) { return 18 + 16 * (f.place / 2); }

// The forms by shape; the two-sample forms are the same for a test and an interval.
// clang-format off
const TFormSpec k_zTest1 = {5, {{k_fMean, 0}, {k_fN, 1}, {k_fMu0, 2}, {k_fSigma, 3}, {k_fLevel, 4}}, false};
const TFormSpec k_zInt1 = {4, {{k_fMean, 0}, {k_fN, 2}, {k_fSigma, 4}, {k_fLevel, 6}}, false};
const TFormSpec k_z2 = {7, {{k_fMean1, 0}, {k_fMean2, 1}, {k_fN1, 2}, {k_fN2, 3}, {k_fSigma1, 4}, {k_fSigma2, 5}, {k_fLevel, 6}}, false};
const TFormSpec k_pTest1 = {4, {{k_fX, 0}, {k_fN, 2}, {k_fPi0, 4}, {k_fLevel, 6}}, false};
const TFormSpec k_pInt1 = {3, {{k_fX, 0}, {k_fN, 2}, {k_fLevel, 4}}, false};
const TFormSpec k_p2 = {5, {{k_fX1, 0}, {k_fX2, 1}, {k_fN1, 2}, {k_fN2, 3}, {k_fLevel, 4}}, false};
const TFormSpec k_tTest1 = {5, {{k_fMean, 0}, {k_fS, 1}, {k_fN, 2}, {k_fMu0, 3}, {k_fLevel, 4}}, false};
const TFormSpec k_tInt1 = {4, {{k_fMean, 0}, {k_fS, 2}, {k_fN, 4}, {k_fLevel, 6}}, false};
// The level at place 6 leaves x 178 in the same row free for the pooled check box.
const TFormSpec k_t2 = {7, {{k_fMean1, 0}, {k_fMean2, 1}, {k_fS1, 2}, {k_fS2, 3}, {k_fN1, 4}, {k_fN2, 5}, {k_fLevel, 6}}, true};
// clang-format on

// Tests 0-5, then intervals 0-5.
const TFormSpec* const k_specs[12] = {&k_zTest1, &k_z2, &k_pTest1, &k_p2, &k_tTest1, &k_t2,
                                      &k_zInt1,  &k_z2, &k_pInt1,  &k_p2, &k_tInt1,  &k_t2};

// The field as the form of spec index k (tests 0-5, intervals 6-11) edits it.
TFieldKind KindOf(int k, const TFieldPlace& f) {
    if (f.kind == k_fLevel && k >= 6) return k_confLevel;
    // Works on a copy, so the shared table entry stays as it is. For k = 10, 10 % 6 = 4 is a T
    // type, and an n field changes from check P to N.
    TFieldKind kind = k_kinds[f.kind];
    if (kind.check == P && (f.kind == k_fN || f.kind == k_fN1 || f.kind == k_fN2) && k % 6 >= 4)
        kind.check = N;
    return kind;
}

// A form's fields as it edits them, in field order.
struct TFormFields {
    int count = 0;
    TFieldKind fields[7] = {};
    bool pooled = false;
};

// fields, edits and forms share the same first index, the spec number. forms points into edits and
// at pooled, so the object must not be copied or moved.
struct TNumericForms {
    TFormFields fields[12];
    TFormEdit edits[12][7];
    TFormCheck pooled;
    TFormTemplate forms[12];
    TNumericForms();
};
const TNumericForms& NumericForms();

// Recognizes the form by the address of its template, so a copied template would not be found. An
// unknown one falls back to entry 0, the one-sample Z test.
const TFormFields& FieldsOf(const Cdialog* form) {
    const TNumericForms& all = NumericForms();
    for (int k = 0; k < 12; ++k)
        if (&all.forms[k] == form->Template()) return all.fields[k];
    return all.fields[0];
}

void LoadNumeric(Cdialog* form, const std::uint8_t* block) {
    const TFormFields& spec = FieldsOf(form);
    for (int k = 0; k < spec.count; ++k)
        form->SetFieldValue(k, InferCellValue(block, spec.fields[k].cell));
    if (spec.pooled) form->Page().checked = InferPooled(block) ? 1u : 0u;
}

bool NumericEvent(Cdialog* form, int event, uintptr_t value, int field) {
    const TFormFields& spec = FieldsOf(form);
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
                // value carries a pointer to the entered number, which is const here, so a copy is
                // made before m_flags is cleared.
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
            // Resets just the cells this form shows. A cell shared with other forms, such as
            // k_infMean1, is thereby reset for them too.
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
            // The result is a text number: 0 accepts the value, and anything else becomes the
            // form's message while false refuses it.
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

TNumericForms::TNumericForms() {
    pooled.x = 178;
    pooled.y = 66;
    pooled.promptId = k_hPooled;
    pooled.label.textId = k_lPooled;
    for (int k = 0; k < 12; ++k) {
        const TFormSpec& spec = *k_specs[k];
        TFormFields& own = fields[k];
        own.count = spec.count;
        own.pooled = spec.pooled;
        // Edit f, own.fields[f] and the spec's field f describe the same item, which lets
        // NumericEvent go from a field number to its cell and check.
        for (int f = 0; f < spec.count; ++f) {
            own.fields[f] = KindOf(k, spec.fields[f]);
            TFormEdit& e = edits[k][f];
            e.x = PlaceX(spec.fields[f]);
            e.y = PlaceY(spec.fields[f]);
            e.width = 62;
            e.flags = k_editNumber;
            e.promptId = own.fields[f].help;
            e.label.textId = own.fields[f].label;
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

const TNumericForms& NumericForms() {
    // Built at the first call and then kept, so the template addresses that FieldsOf compares stay
    // the same.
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
    // Static because SetBar is given its address, which must stay valid after this call.
    static TMenuBar bar;
    // Starting again from k_formBar removes an import key left by an earlier form. Types 2 and 3
    // get none, as InferImport turns them down with a beep.
    bar = k_formBar;
    if (type != 2 && type != 3) bar.keys[k_importKey] = &k_importKeyRecord;
    bar.keys[k_calcKey] = &k_calcKeyRecord;
    Cmenu::SetBar(&bar);
}

void SerializeForm(TSerialStream& stream, void* form) {
    if (form) static_cast<Cdialog*>(form)->Serialize(stream);
}

// The results and the import close first, because InferCloseImport reloads the Numeric form
// through s_form, which must still exist then. Passing false drops the import without storing it.
void CloseForm() {
    InferCloseResults();
    InferCloseImport(false);
    if (Cdialog* form = s_form) {
        // Cleared before the form is destroyed, so that code reached during destruction finds no
        // open form. An unfinished edit is dropped, not stored.
        s_form = nullptr;
        if (form->Editing()) form->CancelEdit();
        form->DestroyAndDelete();
    }
}

}  // namespace

// S wants a finite number above zero. A wants a value strictly between 0 and 1, so 1 itself is
// refused with text 550. An unknown check code accepts the value.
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
    // An out-of-range type becomes 0, which keeps the index inside the twelve forms. An interval
    // of type 5 gives 6 + 5 = 11.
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
    // The block is fetched before anything closes, so a failure leaves the present form alone.
    // CloseForm runs while s_numeric still describes the old form, because closing an import can
    // reload that form.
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
    if (!DecStatusOk(st)) {
        SysShowMessage(k_errorTextBase + st, nullptr, nullptr, false);
        return false;
    }
    InferSetValid(block, true);
    return true;
}

void InferCalc() {
    // A number still being typed has to reach the block first; storing it clears the valid flag,
    // so the computation below takes it in.
    if (s_form && s_form->Editing()) s_form->AcceptEdit();
    std::uint8_t* block = Block(true);
    if (!block) return;
    // Stays 0 when the results are still valid, so no message appears then. Statuses 0 and 1 set
    // the flag; after another status the next CALC computes again.
    TDecStatus st = 0;
    if (!InferValid(block)) {
        st = InferCompute(block);
        if (st == 0 || st == 1) InferSetValid(block, true);
    }
    // The table opens either way (showing the cells as they stand); a refusal's message goes
    // over it so that the user sees it first.
    InferOpenResults();
    if (!DecStatusOk(st)) SysShowMessage(k_errorTextBase + st, nullptr, nullptr, false);
}

void InferSaveSymbolicState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    const TViewIdentity id{view ? view->m_appIndex : k_inferAppIndex, 0};
    SysSaveWindowState(id, SerializeForm, s_form && !s_numeric ? s_form : nullptr, out);
}

bool InferRestoreSymbolicState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    if (!data || count < k_viewIdentityBytes) return false;
    if (count == k_viewIdentityBytes) return true;  // saved without the form: nothing to take
    const std::uint8_t* block = Block(false);
    // With no Symbolic form or block to apply it to, the data is left undecoded and the call still
    // succeeds.
    if (!s_form || s_numeric || !block) return true;
    if (!SysRestoreWindowState(count, data, SerializeForm, s_form)) return false;
    // The choices are the data's, whatever the saved page held. The focus goes back to the
    // saved field, or to the field in its place when the method or type changed since (the
    // type or alternative chooser that the data's method and type show).
    int index = s_form->FocusGroup() == k_groupChoice ? s_form->FocusIndex() : 0;
    LoadSymbolic(s_form, block);
    // Focus 1 saved under a test becomes 2 if the data is now an interval. Focus 5 with a type 4
    // test becomes 3; with an interval, field 3 is hidden, so the focus ends on the method
    // chooser, 0.
    if (index == 1 || index == 2) index = InferIsInterval(block) ? 2 : 1;
    if (index >= 3) index = AltField(InferType(block));
    if (!((s_form->Page().shownChoices >> index) & 1u)) index = 0;
    s_form->SetCurrentField(k_groupChoice, index);
    s_form->Repaint(true);
    return true;
}

void InferSaveNumericState(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    TNumViewChunk c;
    c.m_view = TViewIdentity{view ? view->m_appIndex : k_inferAppIndex, 2};
    c.m_numericView = InferResultsOpen();
    c.m_callerFlag = InferImportOpen() ? 1 : 0;
    // The import form's choice rides in the numeric-view bytes, which the form leaves unused.
    if (c.m_callerFlag) InferImportSaveChoice(c.m_numState);
    if (c.m_numericView) c.m_numState[0] = InferResultsDescribing() ? 1 : 0;
    if (s_form && s_numeric) c.m_field = s_form->FocusIndex();
    SysSaveNumViewState(c, out);
}

bool InferRestoreNumericState(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    if (SysViewStateIdentityOnly(count, data)) return true;
    TNumViewChunk c;
    if (!SysDecodeNumViewState(count, data, c)) return false;
    // The focused field, the import flag, the import form's saved choice (its flag byte and
    // focus, one of the four choosers) and the results' describing byte are judged first.
    const std::uint8_t* choice = c.m_numState;
    // The m_numState bytes have different meanings for the import and the results, so they are
    // tested according to the flag that applies.
    if (c.m_field < 0 || c.m_field >= k_formFieldsMax || c.m_callerFlag > 1 ||
        (c.m_callerFlag && (choice[0] > 1 || choice[1] >= 4)) ||
        (!c.m_callerFlag && c.m_numericView && c.m_numState[0] > 1))
        return false;
    if (!s_form || !s_numeric) return true;
    const TFormTemplate* t = s_form->Template();
    // A number can pass the general range yet lie beyond this form, such as 6 on a form with three
    // edits; the focus then stays where it is.
    if (c.m_field < t->editCount) s_form->SetCurrentField(k_groupEdit, c.m_field);
    if (c.m_callerFlag) {
        // InferImport may open nothing, for instance when no app offers data;
        // InferImportRestoreChoice then returns at once.
        InferImport();
        InferImportRestoreChoice(c.m_numState);
    } else if (c.m_numericView) {
        // InferCalc computes again if the valid flag is clear, as InferEnterNumeric leaves it. The
        // describing state follows because it applies to the opened table.
        InferCalc();
        InferResultsSetDescribing(c.m_numState[0] == 1);
    }
    return true;
}
