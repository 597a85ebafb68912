// The import of sample statistics into the Inference app.
#include "apps/inference/infer_import.h"

#include <algorithm>
#include <string>

#include "apps/inference/infer_data.h"
#include "apps/inference/infer_forms.h"
#include "apps/inference/infer_vars.h"
#include "decimal/dec_core.h"
#include "decimal/num_value.h"
#include "platform/sys_texts.h"
#include "system/dialog.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "toolkit/choose.h"

namespace {

// Lets the user pick a column of a 1Var or 2Var app for each sample and copies its mean, count
// and, for T types, s into the Inference data. InferImport scans the other apps into s_list and
// opens a form; each change of a chooser recomputes s_scratch, which the form shows. OK checks the
// scratch and InferCloseImport writes it to the block, frees the state and reloads the Numeric
// form. The column services work on the current app, so scanning and computing switch apps and
// must switch back.
constexpr int k_oneVarApp = 2, k_twoVarApp = 3;
constexpr std::uint32_t k_title = 341, k_textApp = 1045, k_promptApp = 1046, k_textColumn = 342,
                        k_promptColumn = 343, k_textUndefined = 1055;
constexpr std::uint32_t k_refuseCount = 657;

TInferColumnServices s_services[2];  // 0: 2Var, 1: 1Var

// An entry's instance is an index into the system's app list, so the entries hold good only while
// that list keeps its order.
std::vector<TInferImportEntry> s_list;
Cdialog* s_form = nullptr;
int s_type = 0;
// The app that receives the import; InferCloseImport makes it current again before it asks for the
// block.
TAppInstance* s_inference = nullptr;
// Sample 1 mean, s, n; sample 2 mean, s, n.
TDecimal s_scratch[6] = {};
bool s_statsOk[2] = {};

const TInferColumnServices& Services(bool oneVar) { return s_services[oneVar ? 1 : 0]; }

TAppInstance* ListApp(int instance) {
    std::vector<TAppInstance*>& list = SysAppList();
    return instance >= 0 && instance < int(list.size()) ? list[std::size_t(instance)] : nullptr;
}

// Makes `app` current without opening a view, unless it already is.
void MakeCurrent(TAppInstance* app) {
    if (app && SysCurrentApp() != app) SysStartApp(app, false);
}

bool TwoSamples() { return s_type == 1 || s_type == 5; }
bool WithS() { return s_type == 4 || s_type == 5; }

// ---- Choosers ----

int EntryOfSample(int sample) {
    // The app choosers are fields 0 and 2, the column choosers 1 and 3. A bad choice falls back to
    // entry 0, so callers must rule out an empty list themselves.
    if (!s_form) return 0;
    const int k = s_form->Choice(2 * sample);
    return k >= 0 && k < int(s_list.size()) ? k : 0;
}

const char16_t* AppName(CChoose*, int index, int, int) {
    // Static so that the returned pointer outlives the call; the next call overwrites the text.
    static std::u16string name;
    TAppInstance* app = index >= 0 && index < int(s_list.size())
                            ? ListApp(s_list[std::size_t(index)].instance)
                            : nullptr;
    name = app ? SysAppDisplayName(app) : u"";
    return name.c_str();
}

const char16_t* ColumnName(int sample, int index) {
    static std::u16string name;
    name.clear();
    if (s_list.empty()) return name.c_str();
    const TInferImportEntry& e = s_list[std::size_t(EntryOfSample(sample))];
    if (index < 0 || index >= e.columnCount) return name.c_str();
    name += e.oneVar ? u'D' : u'C';
    // Column numbers start at 0 while names start at 1, and the tenth wraps to 0: column 0 of a
    // 1Var app reads D1 and column 9 reads D0.
    name += char16_t(u'0' + (e.columns[index] + 1) % 10);
    return name.c_str();
}
const char16_t* Column1Name(CChoose*, int index, int, int) { return ColumnName(0, index); }
const char16_t* Column2Name(CChoose*, int index, int, int) { return ColumnName(1, index); }

int AppCount(CChoose*, int, int) { return int(s_list.size()); }
int ColumnCount(int sample) {
    return s_list.empty() ? 0 : s_list[std::size_t(EntryOfSample(sample))].columnCount;
}
int Column1Count(CChoose*, int, int) { return ColumnCount(0); }
int Column2Count(CChoose*, int, int) { return ColumnCount(1); }

TChooseItem TextItem(TLabelFn fn) {
    TChooseItem item;
    item.textFn = fn;
    return item;
}
// One item serves all rows of a chooser, because its text function receives the row index and
// builds the name on demand.
const TChooseItem k_appItem = TextItem(AppName);
const TChooseItem k_column1Item = TextItem(Column1Name);
const TChooseItem k_column2Item = TextItem(Column2Name);
const TLabelSource* AppItem(CChoose*, int, int, int) { return &k_appItem; }
const TLabelSource* Column1Item(CChoose*, int, int, int) { return &k_column1Item; }
const TLabelSource* Column2Item(CChoose*, int, int, int) { return &k_column2Item; }

TChooseSource Source(const TLabelSource* (*item)(CChoose*, int, int, int),
                     int (*count)(CChoose*, int, int)) {
    TChooseSource s;
    s.getItem = item;
    s.countFn = count;
    return s;
}
const TChooseSource k_appSource = Source(AppItem, AppCount);
const TChooseSource k_column1Source = Source(Column1Item, Column1Count);
const TChooseSource k_column2Source = Source(Column2Item, Column2Count);

// ---- Statistics shown ----

void ComputeSample(int sample) {
    TDecimal* out = s_scratch + 3 * sample;
    // The sample starts out as unusable, so an early return below leaves NaN and a false flag that
    // CloseEvent will refuse.
    out[0] = out[1] = out[2] = num::k_nan;
    s_statsOk[sample] = false;
    if (s_list.empty() || !s_form) return;
    const TInferImportEntry& e = s_list[std::size_t(EntryOfSample(sample))];
    const int column = s_form->Choice(2 * sample + 1);
    if (column < 0 || column >= e.columnCount) return;
    s_statsOk[sample] = InferImportColumnStats(e, e.columns[column], out[0], out[1], out[2]);
}

// Fields: x̄, n (and s) of sample 1, then of sample 2.
int FieldsPerSample() { return WithS() ? 3 : 2; }

// The scratch is ordered mean, s, n but the fields mean, n, s, hence v[2] before v[1]. In a
// two-sample T form sample 2 starts at field 3, so its s is field 5.
void ShowStatistics(Cdialog* form) {
    for (int sample = 0; sample < (TwoSamples() ? 2 : 1); ++sample) {
        ComputeSample(sample);
        const TDecimal* v = s_scratch + 3 * sample;
        const int base = sample * FieldsPerSample();
        form->SetFieldValue(base, v[0]);
        form->SetFieldValue(base + 1, v[2]);
        if (WithS()) form->SetFieldValue(base + 2, v[1]);
    }
    form->Repaint(true);
}

bool ImportEvent(Cdialog* form, int event, uintptr_t value, int field) {
    switch (event) {
        case k_formInitPage:
        case k_formClearPage:
            // Set here as well as in InferImport, because ComputeSample needs s_form and this
            // event may come before CdialogCreate has returned.
            s_form = form;
            ShowStatistics(form);
            return true;
        case k_formChanged: {
            const int i = field - k_choiceFieldId;
            // A column choice is a position in the chosen app's own column list, so it means
            // nothing after the app changes and returns to the first.
            if (i == 0 || i == 2) form->Page().choices[i + 1] = 0;
            ShowStatistics(form);
            return true;
        }
        case k_formFormatValue: {
            // A sample value the column cannot give (s of one value) reads "undefined".
            if (!num::IsNaN(form->Page().values[field]) || !s_statsOk[field / FieldsPerSample()])
                return false;
            *reinterpret_cast<std::u16string*>(value) = SysGetString(k_textUndefined);
            return true;
        }
        case k_formValidate:
            return false;  // the shown values are not typed over
        case k_formKey: {
            const int code = int(value);
            const int i = form->FocusIndex();
            if (form->FocusGroup() != k_groupChoice) return false;
            if (code == 9 || code == 15) {
                // Flipping the low bit moves between app and column of the same sample: 0 and 1,
                // or 2 and 3. Two stops make both directions the same step.
                form->SetCurrentField(k_groupChoice, i ^ 1);
                return true;
            }
            if (TwoSamples() && (code == 10 || code == 14)) {
                // Adding 2 modulo 4 moves to the same chooser of the other sample: 0 goes to 2,
                // and 3 goes to 1.
                form->SetCurrentField(k_groupChoice, (i + 2) % 4);
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

// OK writes the scratch into the data; a T type needs an s for each sample, so a column that
// cannot give one (a single value) is refused rather than written as garbage.
bool CloseEvent(Cdialog* form, int ok) {
    // Cancel skips the checks. On OK all samples are checked before anything is written, so a
    // refusal leaves the data unchanged and the form open.
    if (ok) {
        const int samples = TwoSamples() ? 2 : 1;
        for (int k = 0; k < samples; ++k) {
            const TDecimal* v = s_scratch + 3 * k;
            const bool usable = s_statsOk[k] && num::IsFinite(v[0]) && num::IsFinite(v[2]) &&
                                (!WithS() || num::IsFinite(v[1]));
            if (!usable) {
                form->SetMessageId(k_refuseCount);
                form->ShowRefusal();
                return false;
            }
        }
    }
    InferCloseImport(ok != 0);
    return false;  // InferCloseImport deleted the form
}

TFormChoice Chooser(int x, int y, int width, const TChooseSource* source, bool app) {
    TFormChoice c;
    c.x = x;
    c.y = y;
    c.width = width;
    c.source = source;
    c.promptId = app ? k_promptApp : k_promptColumn;
    c.label.textId = app ? k_textApp : k_textColumn;
    return c;
}

TFormEdit Shown(int x, int y, int width, std::uint32_t label) {
    TFormEdit e;
    e.x = x;
    e.y = y;
    e.width = width;
    e.flags = k_editNumber;
    e.label.textId = label;
    return e;
}

// The templates point into the arrays of the same object, so it must not be copied. Edits are
// listed mean, n, s per sample, the order ShowStatistics fills.
struct TImportForms {
    TFormChoice one[2] = {Chooser(60, 66, 88, &k_appSource, true),
                          Chooser(60, 82, 88, &k_column1Source, false)};
    TFormChoice two[4] = {
        Chooser(60, 66, 80, &k_appSource, true), Chooser(60, 82, 60, &k_column1Source, false),
        Chooser(178, 66, 80, &k_appSource, true), Chooser(178, 82, 60, &k_column2Source, false)};
    TFormEdit z1[2] = {Shown(60, 18, 88, 96), Shown(60, 34, 88, 102)};
    TFormEdit z2[4] = {Shown(60, 18, 62, 98), Shown(60, 34, 62, 104), Shown(178, 18, 62, 100),
                       Shown(178, 34, 62, 106)};
    TFormEdit t1[3] = {Shown(60, 18, 180, 96), Shown(60, 34, 180, 102), Shown(60, 50, 180, 274)};
    TFormEdit t2[6] = {Shown(60, 18, 62, 98),   Shown(60, 34, 62, 104),  Shown(60, 50, 62, 270),
                       Shown(178, 18, 62, 100), Shown(178, 34, 62, 106), Shown(178, 50, 62, 272)};
    TFormTemplate forms[4];
    TImportForms() {
        const TFormChoice* choices[4] = {one, two, one, two};
        const int choiceCounts[4] = {2, 4, 2, 4};
        const TFormEdit* edits[4] = {z1, z2, t1, t2};
        const int editCounts[4] = {2, 4, 3, 6};
        for (int k = 0; k < 4; ++k) {
            TFormTemplate& t = forms[k];
            t.flags = k_formOwnOkCancel;
            t.choiceCount = choiceCounts[k];
            t.choices = choices[k];
            t.editCount = editCounts[k];
            t.edits = edits[k];
            t.focusGroup = k_groupChoice;
            t.focusIndex = 0;
            t.close = CloseEvent;
            t.callback = ImportEvent;
            t.titleId = k_title;
        }
    }
};

const TFormTemplate* ImportTemplate(int type) {
    static const TImportForms forms;
    // Types 0, 1, 4 and 5 map to templates 0 to 3. InferImport has already turned away types 2 and
    // 3, which would otherwise land on the last one.
    return &forms.forms[type == 0 ? 0 : type == 1 ? 1 : type == 4 ? 2 : 3];
}

void FreeImport() {
    s_list.clear();
    s_list.shrink_to_fit();
    for (TDecimal& d : s_scratch) d = num::k_nan;
}

}  // namespace

void InferSetColumnServices(bool oneVar, const TInferColumnServices& services) {
    s_services[oneVar ? 1 : 0] = services;
}

std::vector<TInferImportEntry> InferBuildImportList() {
    std::vector<TInferImportEntry> out;
    TAppInstance* current = SysCurrentApp();
    std::vector<TAppInstance*> list = SysAppList();  // a copy: scanning must not reorder it
    for (std::size_t k = 0; k < list.size(); ++k) {
        TAppInstance* app = list[k];
        const int index = app->m_header.m_appIndex;
        if (app == current || (index != k_oneVarApp && index != k_twoVarApp)) continue;
        const TInferColumnServices& svc = Services(index == k_oneVarApp);
        // An app whose services were not registered is skipped.
        if (!svc.count) continue;
        // count takes just a column number, so the app it is asked about has to be current.
        MakeCurrent(app);
        TInferImportEntry e;
        e.oneVar = index == k_oneVarApp;
        e.instance = int(k);
        for (int c = 0; c < 10; ++c)
            if (svc.count(c) > 0) e.columns[e.columnCount++] = std::uint8_t(c);
        if (e.columnCount) out.push_back(e);
    }
    MakeCurrent(current);
    return out;
}

bool InferImportColumnStats(const TInferImportEntry& entry, int column, TDecimal& mean, TDecimal& s,
                            TDecimal& n) {
    const TInferColumnServices& svc = Services(entry.oneVar);
    TAppInstance* app = ListApp(entry.instance);
    // The outputs are NaN from the start, so a missing service or app returns false with nothing
    // stale in them.
    mean = s = n = num::k_nan;
    if (!svc.stats || !app) return false;
    TAppInstance* current = SysCurrentApp();
    MakeCurrent(app);
    TDecimal values[3] = {num::k_nan, num::k_nan, num::k_nan};
    const TDecStatus st = svc.stats(column, values[0], values[1], values[2]);
    // The earlier app is made current again before the status is looked at, so a failed
    // computation cannot leave the wrong app current.
    MakeCurrent(current);
    const bool full = st == 0 || st == 1;
    if (full) DecNormalizeArray(st, values, 3);
    mean = values[0];
    n = values[2];
    // A column whose s cannot be had (one value) still has its mean and count.
    s = full ? values[1] : num::k_nan;
    // Success depends on the mean and the count alone; a caller that needs s must test it
    // separately, as CloseEvent does.
    if (!num::IsFinite(mean) || !num::IsFinite(n)) return false;
    DecNormalize(1, mean);
    DecNormalize(1, n);
    return true;
}

void InferImport() {
    TAppInstance* app = SysCurrentApp();
    std::uint8_t* block = InferBlock(app, false);
    // One import form at a time: a second request while one is open does nothing.
    if (!block || s_form) return;
    const int type = InferType(block);
    if (type == 2 || type == 3) {
        SysBeep();
        return;
    }
    // Set before the form is created, since the form's events use s_type to decide on samples and
    // fields.
    s_type = type;
    s_inference = app;
    // The app's own leave hook, if it has one, runs before the scan makes other apps current.
    if (const TAppDescriptor* d = app->m_header.m_descriptor; d && d->m_leave) d->m_leave(app);
    s_list = InferBuildImportList();
    MakeCurrent(s_inference);
    if (s_list.empty()) {
        SysBeep();
        FreeImport();
        return;
    }
    s_form = CdialogCreate(ImportTemplate(type), nullptr);
}

// With ok false the block is left untouched, yet the form is still destroyed and the Numeric form
// reloaded. Calling it with no import open does nothing.
void InferCloseImport(bool ok) {
    Cdialog* form = s_form;
    if (!form) return;
    if (s_inference) MakeCurrent(s_inference);
    if (ok) {
        if (std::uint8_t* block = InferBlock(SysCurrentApp(), true)) {
            const int samples = TwoSamples() ? 2 : 1;
            static constexpr int k_means[2] = {k_infMean1, k_infMean2};
            static constexpr int k_counts[2] = {k_infN1, k_infN2};
            static constexpr int k_ss[2] = {k_infS1, k_infS2};
            for (int k = 0; k < samples; ++k) {
                TDecimal v[3] = {s_scratch[3 * k], s_scratch[3 * k + 1], s_scratch[3 * k + 2]};
                // Flags are cleared on the copies, as NumericEvent does for typed numbers.
                for (TDecimal& d : v) d.m_flags = 0;
                InferSetCell(block, k_means[k], v[0]);
                InferSetCell(block, k_counts[k], v[2]);
                if (WithS()) InferSetCell(block, k_ss[k], v[1]);
            }
            InferSetValid(block, false);
        }
    }
    // Cleared before the destruction, so a nested call finds no import form. The scratch is freed
    // after the block has been written, and the reload comes last to show the new cells.
    s_form = nullptr;
    form->DestroyAndDelete();
    FreeImport();
    InferReloadNumericForm();
}

bool InferImportOpen() { return s_form != nullptr; }
Cdialog* InferImportForm() { return s_form; }

// Layout: flag, focus, then app instance and column for each sample. The column's own number is
// stored, not its position, so it can be found again if other columns have gained or lost data.
void InferImportSaveChoice(std::uint8_t out[k_inferImportChoiceBytes]) {
    std::fill(out, out + k_inferImportChoiceBytes, std::uint8_t(0));
    if (!s_form || s_list.empty()) return;
    out[0] = 1;
    out[1] = std::uint8_t(s_form->FocusGroup() == k_groupChoice ? s_form->FocusIndex() : 0);
    for (int sample = 0; sample < 2; ++sample) {
        const TInferImportEntry& e = s_list[std::size_t(EntryOfSample(sample))];
        const int column = s_form->Choice(2 * sample + 1);
        out[2 + 2 * sample] = std::uint8_t(e.instance);
        out[3 + 2 * sample] = column >= 0 && column < e.columnCount ? e.columns[column] : 0;
    }
}

void InferImportRestoreChoice(const std::uint8_t in[k_inferImportChoiceBytes]) {
    if (!s_form || in[0] != 1) return;
    TFormPage& page = s_form->Page();
    const int samples = TwoSamples() ? 2 : 1;
    for (int sample = 0; sample < samples; ++sample) {
        // The saved app instance and column, when the list still offers them; else the first.
        int entry = 0, column = 0;
        for (std::size_t k = 0; k < s_list.size(); ++k)
            if (s_list[k].instance == in[2 + 2 * sample]) entry = int(k);
        // An entry exists here because InferImport opens no form for an empty list.
        const TInferImportEntry& e = s_list[std::size_t(entry)];
        for (int c = 0; c < e.columnCount; ++c)
            if (e.columns[c] == in[3 + 2 * sample]) column = c;
        page.choices[2 * sample] = entry;
        page.choices[2 * sample + 1] = column;
    }
    // A saved focus beyond the choosers of this form goes to the first: 3 on a one-sample form
    // fails 3 < 2 and becomes 0.
    const int focus = in[1] < 2 * samples ? in[1] : 0;
    s_form->SetCurrentField(k_groupChoice, focus);
    // The choices were written straight into the page, without a change event, so the statistics
    // must be recomputed here.
    ShowStatistics(s_form);
}
