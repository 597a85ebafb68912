// The Sequence app's setup forms.
#include "apps/sequence/seq_forms.h"

#include "apps/sequence/seq_block.h"
#include "apps/sequence/seq_model.h"
#include "decimal/dec_intparts.h"
#include "graphing/graph_forms.h"
#include "system/dialog.h"
#include "system/form_app_data.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"

namespace {

enum : std::uint32_t {
    k_textStairstep = 779,
    k_textCobweb = 780,
    k_textNrng = 781,
    k_textSeqPlot = 782,
    k_promptNmin = 783,
    k_msgNmin = 784,
    k_promptNmax = 785,
    k_msgNmax = 786,
    k_promptSeqPlot = 787,
    k_textXrng = 230,
    k_textYrng = 231,
    k_textXtick = 232,
    k_msgXtick = 233,
    k_textYtick = 234,
    k_msgYtick = 235,
};

// An Nmin or Nmax entry passes only when it is whole and above zero: 12 passes, while 0, -3 and
// 2.5 are refused with the message set in k_plotBindings.
bool PositiveInteger(const TDecimal& d) { return DecIsPositive(d) && DecIsInteger(d); }
bool Positive(const TDecimal& d) { return DecIsPositive(d); }

// "?" in a page title is the app's name.
const char16_t* PageTitle(Cdialog*, std::uint32_t id) { return SysExpandAppTitle(id); }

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

TChooseItem Item(std::uint32_t id) {
    TChooseItem item;
    item.messageId = id;
    return item;
}
// The order is part of the stored format: PlotSetupEvent stores the chosen index unchanged as the
// plot type, and PlotType answers 1 for Cobweb. Swapping the two items would make the form show
// and store the wrong type.
const TChooseItem k_plotTypes[2] = {Item(k_textStairstep), Item(k_textCobweb)};
const TLabelSource* const k_plotTypeList[2] = {&k_plotTypes[0], &k_plotTypes[1]};
const TChooseSource k_plotTypeSource = [] {
    TChooseSource s;
    s.items = k_plotTypeList;
    s.count = 2;
    s.messageId = k_textSeqPlot;
    return s;
}();

// Asks for the block with write access, which marks the app's data changed. When the current app
// is not a Sequence instance, nothing is stored.
void StorePlotType(std::uint32_t type) {
    if (std::uint8_t* block = SeqBlock(SysCurrentApp(), true))
        SeqBlockSetWord(block, k_seqPlotTypeAt, type);
}

// Turns the stored type into an index of k_plotTypes. A missing block or a value other than
// k_seqCobweb reads as 0, Stairstep.
std::uint32_t PlotType() {
    const std::uint8_t* block = SeqBlock(SysCurrentApp(), false);
    return block && SeqBlockWord(block, k_seqPlotTypeAt) == k_seqCobweb ? 1 : 0;
}

// ---- Plot Setup ----

const TFormBinding k_plotBindings[8] = {
    {k_seqNminAt, PositiveInteger, k_msgNmin},
    {k_seqNmaxAt, PositiveInteger, k_msgNmax},
    {0, nullptr, 0},
    {16, nullptr, 0},
    {32, nullptr, 0},
    {48, nullptr, 0},
    {96, Positive, k_msgXtick},
    {112, Positive, k_msgYtick},
};

// Declared ahead because PlotPage stores it as the callback, while its own body calls PlotPage to
// recognise the first page.
bool PlotSetupEvent(Cdialog* form, int event, uintptr_t value, int field);

// The page and its fields are function statics, so every call returns the same object.
// PlotSetupEvent depends on that when it compares template addresses.
TFormTemplate& PlotPage() {
    // The edits stand in the same order as k_plotBindings: edit 0 is Nmin with k_seqNminAt, edit 6
    // is XTICK with offset 96. Moving an edit means moving its binding too.
    static TFormEdit edits[8] = {
        Edit(74, 34, 81, k_textNrng, k_promptNmin), Edit(159, 34, 81, 0, k_promptNmax),
        Edit(74, 50, 81, k_textXrng, 556),          Edit(159, 50, 81, 0, 557),
        Edit(74, 66, 81, k_textYrng, 558),          Edit(159, 66, 81, 0, 559),
        Edit(74, 82, 48, k_textXtick, 561),         Edit(192, 82, 48, k_textYtick, 562),
    };
    static TFormChoice choice = [] {
        TFormChoice c;
        c.x = 74;
        c.y = 18;
        c.width = 166;
        c.source = &k_plotTypeSource;
        c.promptId = k_promptSeqPlot;
        c.label.textId = k_textSeqPlot;
        return c;
    }();
    static TFormTemplate page = [] {
        TFormTemplate t;
        t.editCount = 8;
        t.edits = edits;
        t.choiceCount = 1;
        t.choices = &choice;
        t.focusGroup = k_groupChoice;
        t.callback = PlotSetupEvent;
        t.titleId = 1281;
        t.titleFn = PageTitle;
        t.helpId = 44;
        return t;
    }();
    return page;
}

// Serves both pages of the form. Events of the second page go to the graphing apps' common
// handler; on the first page the plot type is handled here and the rest by the bindings.
bool PlotSetupEvent(Cdialog* form, int event, uintptr_t value, int field) {
    if (form->Template() != &PlotPage()) return GraphPlotSetupField(form, event, value, field);
    // The plot type is written as soon as it is chosen; a reset makes it Stairstep.
    if (field == k_choiceFieldId) {
        if (event == k_formChanged) {
            StorePlotType(std::uint32_t(form->Choice(0)));
            return true;
        }
        if (event == k_formResetField) {
            StorePlotType(k_seqStairstep);
            form->SetChoice(0);
            return true;
        }
    }
    // On a clear, Stairstep is stored before PlotType is read back, so the choice shows the
    // cleared value and not the old one. There is no return here: the same event must still reach
    // BindAppData for the eight edits.
    if (event == k_formInitPage || event == k_formClearPage) {
        if (event == k_formClearPage) StorePlotType(k_seqStairstep);
        form->Page().choices[0] = int(PlotType());
    }
    return form->BindAppData(event, value, field, 8, k_plotBindings, false);
}

// The open setup form: a setup view's windows go when the view is left.
Cdialog* s_form = nullptr;

}  // namespace

// Ignores its argument, so SeqEnterPlotSetup can call it with null. An edit in progress is
// cancelled before the form is destroyed, and clearing s_form makes a second call harmless.
void SeqLeaveSetup(const TViewRecord*) {
    if (!s_form) return;
    if (s_form->Editing()) s_form->CancelEdit();
    s_form->DestroyAndDelete();
    s_form = nullptr;
}

void SeqEnterPlotSetup(const TViewRecord*) {
    TFormTemplate& first = PlotPage();
    // The shared second page is linked back to this app's first page while the form is open.
    auto* second = const_cast<TFormTemplate*>(GraphPlotSetupPage2());
    second->prev = &first;
    second->callback = PlotSetupEvent;
    second->titleId = 1281;
    second->titleFn = PageTitle;
    second->helpId = 44;
    first.next = second;
    // A form still open is deleted before s_form is overwritten, since that pointer is the only
    // handle kept here to delete it by.
    SeqLeaveSetup(nullptr);
    s_form = CdialogCreate(&first, nullptr);
}
