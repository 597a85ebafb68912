// The graphing apps' Plot Setup and Num Setup forms.
#include "apps/graph_apps_common/graph_setup_forms.h"

#include <cstring>

#include "decimal/dec_intparts.h"
#include "graphing/graph_forms.h"
#include "graphing/num_start_prompt.h"
#include "system/dialog.h"
#include "system/form_app_data.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/menu.h"

namespace {

// Builds and runs the Plot Setup and Num Setup forms over the current app's data block. Opening
// one closes the form before it, stores the spec, fills static templates and bindings, and creates
// the dialog. Form events then go to a callback that handles the two-way choice itself and leaves
// the number fields to BindAppData, which ties each to a block offset, a check and a message. The
// templates, bindings and s_form are shared by all apps, so one form is open at a time.
enum : std::uint32_t {
    k_textXrng = 230,
    k_textYrng = 231,
    k_textXtick = 232,
    k_msgXtick = 233,
    k_textYtick = 234,
    k_msgYtick = 235,
    k_textNumStart = 241,
    k_promptNumStart = 242,
    k_msgWholeNumStart = 243,
    k_textNumStep = 244,
    k_promptNumStep = 245,
    k_msgNumStep = 246,
    k_msgWholeNumStep = 247,
    k_textNumZoom = 248,
    k_promptNumZoom = 249,
    k_msgNumZoom = 250,
    k_msgWholeNumZoom = 251,
    k_textAutomatic = 252,
    k_textBuildYourOwn = 253,
    k_textNumType = 254,
    k_promptNumType = 255,
    k_textStairstep = 779,
    k_textCobweb = 780,
    k_textNrng = 781,
    k_textSeqPlot = 782,
    k_promptNmin = 783,
    k_msgNmin = 784,
    k_promptNmax = 785,
    k_msgNmax = 786,
    k_promptSeqPlot = 787,
};

bool Positive(const TDecimal& d) { return DecIsPositive(d); }
bool AboveOne(const TDecimal& d) { return DecGreaterThanOne(d); }

// A label of 0 is passed for the second field of a row, such as a maximum that stands beside its
// minimum under one label.
TFormEdit Edit(int x, int y, int width, std::uint32_t label, std::uint32_t prompt) {
    TFormEdit e;
    e.x = x;
    e.y = y;
    e.width = width;
    e.flags = k_editNumber;
    e.promptId = prompt;
    e.label.textId = label;
    return e;
}

// ---- Plot Setup ----

struct TPlotSetupPage {
    // Field i is described by edits[i] and bindings[i] together. Nine is the fullest page: three
    // range fields and six window fields; the N page uses eight and a choice.
    TFormEdit edits[9];
    TFormBinding bindings[9];
    int count = 0;
    TFormChoice choice;
    TFormTemplate page;
};

// A choice of two texts (SEQPLOT, NUMTYPE), titled by its label.
struct TTwoChoices {
    // The source points at list and list at items, all inside this object, so it must stay where
    // it was built and not be copied.
    TChooseItem items[2];
    const TLabelSource* list[2];
    TChooseSource source;
    TTwoChoices(std::uint32_t title, std::uint32_t first, std::uint32_t second) {
        items[0].messageId = first;
        items[1].messageId = second;
        list[0] = &items[0];
        list[1] = &items[1];
        source.items = list;
        source.count = 2;
        source.messageId = title;
    }
};
const TTwoChoices k_plotTypes(k_textSeqPlot, k_textStairstep, k_textCobweb);
const TTwoChoices k_numTypes(k_textNumType, k_textAutomatic, k_textBuildYourOwn);

// A word of the current app's block, and its writer (marks the data changed, bit 0 alone).
std::int32_t AppWord(std::uint32_t offset) {
    // Gives 0 when there is no app, no data, or the word would pass the end of the block: in a
    // block of 100 bytes the last readable offset is 96.
    TAppInstance* app = SysCurrentApp();
    const std::uint8_t* data = app ? SysAppGetData(app) : nullptr;
    std::int32_t w = 0;
    if (data && offset + 4 <= app->m_dataSize) std::memcpy(&w, data + offset, 4);
    return w;
}
void StoreAppWord(std::uint32_t offset, std::int32_t w) {
    TAppInstance* app = SysCurrentApp();
    std::uint8_t* data = app ? SysAppGetData(app) : nullptr;
    if (!data || offset + 4 > app->m_dataSize) return;
    std::memcpy(data + offset, &w, 4);
    app->m_flags |= k_appDataChanged;
}

// A choice over a 0/1 word of the block: written as soon as it changes, 0 after a reset.
bool WordChoiceEvent(Cdialog* form, int event, int field, std::uint32_t offset) {
    // A change or reset of the choice is dealt with completely here, and true keeps the caller
    // from passing it on to BindAppData.
    if (field == k_choiceFieldId) {
        if (event == k_formChanged) {
            StoreAppWord(offset, form->Choice(0));
            return true;
        }
        if (event == k_formResetField) {
            StoreAppWord(offset, 0);
            form->SetChoice(0);
            return true;
        }
    }
    // A page being filled or cleared still has number fields to handle, so this part falls through
    // to false and BindAppData gets the event too. Clearing stores 0 first, so the word read back
    // selects the first text. A stored value other than 1 also shows as the first text.
    if (event == k_formInitPage || event == k_formClearPage) {
        if (event == k_formClearPage) StoreAppWord(offset, 0);
        form->Page().choices[0] = AppWord(offset) == 1 ? 1 : 0;
    }
    return false;
}

TGraphPlotSetupSpec s_plotSpec;
// The open form: the view's leave routine closes it.
Cdialog* s_form = nullptr;

const char16_t* Title(Cdialog*, std::uint32_t titleId) { return SysExpandAppTitle(titleId); }

bool Closed(Cdialog*, int) {
    // The form is going away by itself, so it is forgotten here; otherwise GraphLeaveSetupView
    // would destroy it a second time.
    s_form = nullptr;
    return true;
}
TPlotSetupPage s_plotPage;

bool PlotSetupEvent(Cdialog* form, int event, uintptr_t value, int field) {
    // Both pages share this callback, and the template tells them apart: whatever is not the app's
    // own page is page 2 and goes to the framework's handler.
    if (form->Template() != &s_plotPage.page) return GraphPlotSetupField(form, event, value, field);
    // Only the N page has a choice, so plotTypeOffset is used for that kind alone.
    if (s_plotSpec.kind == k_graphSetupN &&
        WordChoiceEvent(form, event, field, s_plotSpec.plotTypeOffset))
        return true;
    return form->BindAppData(event, value, field, s_plotPage.count, s_plotPage.bindings, false);
}

void BuildPlotSetup(const TGraphPlotSetupSpec& spec) {
    TPlotSetupPage& p = s_plotPage;
    // The page is static and reused, so it is emptied first; otherwise the choice of an earlier N
    // form would remain on a T or θ page.
    p = TPlotSetupPage{};
    int n = 0;
    // Adds a field and its binding at the same index, which keeps the two arrays in step. There is
    // no bound check: the branches below add at most nine.
    auto add = [&](const TFormEdit& e, std::uint32_t offset, bool (*check)(const TDecimal&),
                   std::uint32_t message) {
        p.edits[n] = e;
        p.bindings[n] = TFormBinding{offset, check, message};
        ++n;
    };
    // The N page's columns are narrower: its labels are wider.
    const bool seq = spec.kind == k_graphSetupN;
    const int left = seq ? 74 : 60, right = seq ? 159 : 152, width = seq ? 81 : 88;
    // The range cells are 16 bytes apart from rangeOffset. Minimum and maximum take any number and
    // share a row; the step has the next row to itself and must be positive.
    if (spec.kind == 1 || spec.kind == 2) {
        const bool theta = spec.kind == 2;
        add(Edit(60, 18, 88, theta ? 837 : 843, theta ? 840 : 846), spec.rangeOffset, nullptr, 0);
        add(Edit(152, 18, 88, 0, theta ? 841 : 847), spec.rangeOffset + 16, nullptr, 0);
        add(Edit(60, 34, 180, theta ? 838 : 844, theta ? 842 : 848), spec.rangeOffset + 32,
            Positive, theta ? 839 : 845);
    }
    // The choice takes the first row, which moves the range down to the second. There is no step
    // field, and both ends must be positive integers.
    if (seq) {
        p.choice.x = 74;
        p.choice.y = 18;
        p.choice.width = 166;
        p.choice.source = &k_plotTypes.source;
        p.choice.promptId = k_promptSeqPlot;
        p.choice.label.textId = k_textSeqPlot;
        p.page.choiceCount = 1;
        p.page.choices = &p.choice;
        add(Edit(74, 34, 81, k_textNrng, k_promptNmin), spec.rangeOffset, DecIsPositiveInteger,
            k_msgNmin);
        add(Edit(159, 34, 81, 0, k_promptNmax), spec.rangeOffset + 16, DecIsPositiveInteger,
            k_msgNmax);
    }
    // The window cells have fixed offsets from the start of the block, the same for every kind: X
    // range at 0 and 16, Y range at 32 and 48, ticks at 96 and 112. Only the ticks must be
    // positive.
    add(Edit(left, 50, width, k_textXrng, 556), 0, nullptr, 0);
    add(Edit(right, 50, width, 0, 557), 16, nullptr, 0);
    add(Edit(left, 66, width, k_textYrng, 558), 32, nullptr, 0);
    add(Edit(right, 66, width, 0, 559), 48, nullptr, 0);
    add(Edit(left, 82, seq ? 48 : 62, k_textXtick, 561), 96, Positive, k_msgXtick);
    add(Edit(seq ? 192 : 178, 82, seq ? 48 : 62, k_textYtick, 562), 112, Positive, k_msgYtick);
    // Taken after the last add, since PlotSetupEvent passes it to BindAppData as the number of
    // bindings.
    p.count = n;
    p.page.editCount = n;
    p.page.edits = p.edits;
    p.page.focusGroup = seq ? k_groupChoice : k_groupEdit;
    p.page.callback = PlotSetupEvent;
    p.page.titleId = 1281;
    p.page.titleFn = Title;
    p.page.close = Closed;
    p.page.helpId = spec.helpId;
    // Page 2 is the graphing framework's, shared by every app: it is linked back to the page
    // of the app whose form opens.
    auto* second = const_cast<TFormTemplate*>(GraphPlotSetupPage2());
    second->prev = &p.page;
    second->callback = PlotSetupEvent;
    second->titleId = 1281;
    second->titleFn = Title;
    second->close = Closed;
    second->helpId = spec.helpId;
    p.page.next = second;
}

// ---- Num Setup ----

TGraphNumSetupSpec s_numSpec;

// Start, step and zoom, in the order of the template's edits. They are refilled at each opening
// because the offsets differ between apps.
TFormBinding s_numBindings[3];

// "PLOT→": the Plot view's start and step offered in a box; accepted, they become NumStart and
// NumStep.
void PlotStartAccepted(Cwindow* previousFocus, int answer, uintptr_t) {
    // The start goes to the first settings cell and the step to the one 16 bytes on. The app is
    // marked changed only when the call reports that it stored them, so a declined box leaves the
    // app unmarked.
    if (GraphSetNumStartFromPlot(previousFocus, answer, s_numSpec.settingsOffset,
                                 s_numSpec.settingsOffset + 16, s_numSpec.plotStart,
                                 s_numSpec.plotStep))
        SysMarkCurrentAppChanged();
}

bool PlotStartAction(const TSoftKey*, int) {
    return GraphAskNumStartFromPlot(s_numSpec.plotStart, s_numSpec.plotStep, PlotStartAccepted) !=
           nullptr;
}

const TSoftKey k_plotStartKey{nullptr, 775, {}, PlotStartAction, nullptr};

const TMenuBar& NumSetupBar() {
    static const TMenuBar bar = [] {
        // A copy of the standard form bar with its fifth key replaced, so k_formBar itself stays
        // as it is for other forms. It is static because the menu is given its address.
        TMenuBar b = k_formBar;
        b.keys[4] = &k_plotStartKey;
        return b;
    }();
    return bar;
}

bool NumSetupEvent(Cdialog* form, int event, uintptr_t value, int field) {
    // The choice goes first. It returns false for page events, so those also reach BindAppData,
    // which fills the three number fields.
    if (WordChoiceEvent(form, event, field, s_numSpec.numTypeOffset)) return true;
    return form->BindAppData(event, value, field, 3, s_numBindings, false);
}

const TFormTemplate* NumSetupTemplate(const TGraphNumSetupSpec& spec) {
    // Static because the returned template points at the edits and the choice, which must outlast
    // this call.
    static TFormEdit edits[3];
    static TFormChoice choice;
    static TFormTemplate t;
    edits[0] = Edit(89, 18, 151, k_textNumStart, k_promptNumStart);
    edits[1] = Edit(89, 34, 151, k_textNumStep, k_promptNumStep);
    edits[2] = Edit(89, 66, 151, k_textNumZoom, k_promptNumZoom);
    // With whole numbers, start and step must be positive integers and the zoom an integer above
    // one. Otherwise the start is free, the step must be positive and the zoom above one, so 1.5
    // is accepted here but not there. A zoom of 1 is refused in both.
    if (spec.wholeNumbers) {
        s_numBindings[0] =
            TFormBinding{spec.settingsOffset, DecIsPositiveInteger, k_msgWholeNumStart};
        s_numBindings[1] =
            TFormBinding{spec.settingsOffset + 16, DecIsPositiveInteger, k_msgWholeNumStep};
        s_numBindings[2] =
            TFormBinding{spec.settingsOffset + 32, DecIsIntegerAboveOne, k_msgWholeNumZoom};
    } else {
        s_numBindings[0] = TFormBinding{spec.settingsOffset, nullptr, 0};
        s_numBindings[1] = TFormBinding{spec.settingsOffset + 16, Positive, k_msgNumStep};
        s_numBindings[2] = TFormBinding{spec.settingsOffset + 32, AboveOne, k_msgNumZoom};
    }
    choice.x = 89;
    choice.y = 50;
    choice.width = 151;
    choice.source = &k_numTypes.source;
    choice.promptId = k_promptNumType;
    choice.label.textId = k_textNumType;
    t.editCount = 3;
    t.edits = edits;
    t.choiceCount = 1;
    t.choices = &choice;
    t.focusGroup = k_groupEdit;
    t.callback = NumSetupEvent;
    t.titleId = 1282;
    t.titleFn = Title;
    t.close = Closed;
    t.helpId = spec.helpId;
    return &t;
}

}  // namespace

void GraphOpenPlotSetup(const TGraphPlotSetupSpec& spec) {
    s_plotSpec = spec;
    // The old form must be gone before BuildPlotSetup, which overwrites the static page that form
    // is using.
    GraphLeaveSetupView(nullptr);
    BuildPlotSetup(spec);
    s_form = CdialogCreate(&s_plotPage.page, nullptr);
}

void GraphOpenNumSetup(const TGraphNumSetupSpec& spec) {
    // Closed before s_numSpec and the bindings change, because events of a form still open would
    // be handled with the new app's offsets.
    GraphLeaveSetupView(nullptr);
    s_numSpec = spec;
    s_form = CdialogCreate(NumSetupTemplate(spec), nullptr);
    // The key for taking over the plot's values needs both a start and a step to offer; without
    // them, or if no form was made, the bar is left alone.
    if (s_form && spec.plotStart && spec.plotStep) Cmenu::SetBar(&NumSetupBar());
}

// Reads a decimal from the current app's block. With no app or data, or a cell reaching past the
// end of the block, the caller gets the value-initialized decimal and no error.
TDecimal GraphAppCell(std::uint32_t offset) {
    TAppInstance* app = SysCurrentApp();
    const std::uint8_t* data = app ? SysAppGetData(app) : nullptr;
    TDecimal d{};
    if (data && offset + sizeof d <= app->m_dataSize) std::memcpy(&d, data + offset, sizeof d);
    return d;
}

void GraphLeaveSetupView(const TViewRecord*) {
    // The pointer is cleared before the form is destroyed, so a call back into Closed or this
    // routine finds nothing left to close. The view argument is ignored, which lets the open
    // routines pass null, and calling with no form open does nothing.
    Cdialog* form = s_form;
    s_form = nullptr;
    if (form) form->DestroyAndDelete();
}
