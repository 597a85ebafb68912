// The Plot Setup forms of the statistics apps, their fields bound to the app data block.
#include "apps/stat_plots/stat_plot_setup.h"

#include <algorithm>

#include "apps/stat_plots/stat_grapher.h"
#include "apps/stat_plots/stat_plot_source.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_value.h"
#include "graphing/graph_app_data.h"
#include "graphing/graph_forms.h"
#include "graphing/grapher.h"
#include "system/dialog.h"
#include "system/form_app_data.h"
#include "system/form_view.h"
#include "system/sys_apps.h"
#include "toolkit/bitmap.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"

namespace {

// Describes the Plot Setup forms as static templates, built on first use and linked into two pages
// by their prev and next pointers. Number fields go through BindAppData, which ties them to byte
// offsets in the app's data block. The fits' marks travel through the registered two-variable
// source instead, and CONNECT is one bit of the option word in the graph head. The enter routines
// open a form from its first page.
enum : uint32_t {
    k_textTitle = 1281,  // "? Plot Setup"
    k_textHwidth = 828,
    k_textHrange = 1058,
    k_textXrange = 230,
    k_textYrange = 231,
    k_textXtick = 232,
    k_textYtick = 234,
    k_textS1Mark = 390,
    k_promptMark = 560,
    k_textConnect = 577,
    k_promptConnect = 563,
    k_msgHwidth = 1609,
    k_msgXtick = 233,
    k_msgYtick = 235,
};

// Where the one-variable app keeps Hwidth, Hmin and Hmax in its block.
constexpr uint32_t k_hwidthOffset = 304;
// One choice field for each fit, 0 to 4.
constexpr int k_markChoices = 5;

// Zero fails as well as negative numbers. The binding tables pair this check with a message for
// Hwidth and the two ticks.
bool Positive(const TDecimal& v) { return DecLess(num::k_zero, v); }

// A label of 0 is used for the right-hand box of a range, which shares the label of the box on its
// left.
TFormEdit Edit(int x, int y, int width, uint32_t label, uint32_t prompt) {
    TFormEdit e;
    e.x = x;
    e.y = y;
    e.width = width;
    e.flags = k_editNumber;
    e.promptId = prompt;
    e.label.textId = label;
    return e;
}

// ---- One variable, page 1 ----

const TFormBinding k_oneVarBindings[9] = {
    {k_hwidthOffset, Positive, k_msgHwidth},
    {k_hwidthOffset + 16, nullptr, 0},
    {k_hwidthOffset + 32, nullptr, 0},
    {16 * k_cellXmin, nullptr, 0},
    {16 * k_cellXmax, nullptr, 0},
    {16 * k_cellYmin, nullptr, 0},
    {16 * k_cellYmax, nullptr, 0},
    {16 * k_cellXtick, Positive, k_msgXtick},
    {16 * k_cellYtick, Positive, k_msgYtick},
};

bool OneVarPage1Event(Cdialog* form, int event, uintptr_t value, int field) {
    // The 9 is the length of the binding table, whose entries stand in the same order as the edits
    // in Stat1VarSetupPage1; a field added to one must be added to the other at the same place.
    return form->BindAppData(event, value, field, 9, k_oneVarBindings, false);
}

// ---- Two variables, page 1 ----

const TFormBinding k_twoVarBindings[6] = {
    {16 * k_cellXmin, nullptr, 0},
    {16 * k_cellXmax, nullptr, 0},
    {16 * k_cellYmin, nullptr, 0},
    {16 * k_cellYmax, nullptr, 0},
    {16 * k_cellXtick, Positive, k_msgXtick},
    {16 * k_cellYtick, Positive, k_msgYtick},
};

int MarkOf(int n) {
    TStat2VarPlotFit f;
    // Fetches the whole fit, points included, for its mark alone. With no source registered the
    // mark is 0.
    if (StatPlots2VarSource().fit) StatPlots2VarSource().fit(n, f);
    return f.mark;
}

bool TwoVarPage1Event(Cdialog* form, int event, uintptr_t value, int field) {
    const TStat2VarPlotSource& source = StatPlots2VarSource();
    // Choice fields are numbered from k_choiceFieldId, so other fields can give a value outside 0
    // to 4; the cases below check the range before using it.
    const int choice = field - k_choiceFieldId;
    switch (event) {
        case k_formInitPage:
            for (int n = 0; n < k_markChoices; ++n) form->Page().choices[n] = MarkOf(n);
            break;
        case k_formClearPage:
            for (int n = 0; n < k_markChoices; ++n) {
                const int mark = source.defaultMark ? source.defaultMark(n) : n;
                // The default goes both to the app and to the page, so the form shows what is
                // stored.
                if (source.setMark) source.setMark(n, mark);
                form->Page().choices[n] = mark;
            }
            break;
        case k_formChanged:
            // `value` is unsigned, so this one comparison limits it to the marks 0 to 6.
            if (choice >= 0 && choice < k_markChoices && value <= 6 && source.setMark) {
                source.setMark(choice, static_cast<int>(value));
                return true;
            }
            break;
        case k_formResetField:
            if (choice >= 0 && choice < k_markChoices) {
                form->SetChoice(source.defaultMark ? source.defaultMark(choice) : choice);
                return true;
            }
            break;
        default:
            break;
    }
    // Page set-up and clearing also come through here after the marks are done, so that the number
    // fields get those events too.
    return form->BindAppData(event, value, field, 6, k_twoVarBindings, false);
}

// The seven marks, each painted 12 x 12 (every mark pixel a 4 x 4 block), inverted and framed
// while it is the current item.
bool PaintMark(CChoose*, int index, int, int, Cbitmap* target, int x, int y, int, int& rowHeight,
               bool selected) {
    // Twelve pixels of pattern and a one-pixel border on each side.
    rowHeight = 14;
    const int ink = selected ? 0 : 7, paper = selected ? 7 : 0;
    target->DrawRect(x, y, 14, 14, selected ? 7 : paper, paper);
    const uint16_t p = StatMarkPattern(index);
    // Bit 3r + c stands for row r and column c: bit 5 is row 1, column 2, painted at x + 9, y + 5.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (p & (1u << (3 * r + c)))
                target->DrawRect(x + 1 + 4 * c, y + 1 + 4 * r, 4, 4, ink, ink);
    return true;
}

// Must agree with the limit of 6 on the stored mark in TwoVarPage1Event.
int SevenMarks(CChoose*, int, int) { return 7; }

const TLabelSource* MarkItem(CChoose*, int index, int, int) {
    // One shared item is refilled on every call, so a returned pointer shows the latest index
    // only. Index 3 gives the text "3".
    static TChooseItem item;
    item = TChooseItem{};
    item.text[0] = static_cast<char16_t>(u'0' + index);
    return &item;
}

const TChooseSource* MarkSource() {
    // Static because the form templates keep the pointer; all five mark fields share this source.
    static TChooseSource s;
    s.countFn = SevenMarks;
    s.getItem = MarkItem;
    s.itemPaint = PaintMark;
    return &s;
}

// ---- Page 2 of two variables: the framework's fields and CONNECT ----

bool TwoVarPage2Event(Cdialog* form, int event, uintptr_t value, int field) {
    const int connect = 4;  // the fifth check box
    uint8_t* data = SysAppGetDataForWrite(SysCurrentApp());
    if (field == connect && event == k_formChanged && data) {
        TGraphAppHead h;
        // The whole head is decoded and encoded again so that only the CONNECT bit changes.
        GraphDecodeHead(data, k_graphHeadSize, h);
        h.option = value ? h.option | k_stat2VarOptConnect : h.option & ~k_stat2VarOptConnect;
        GraphEncodeHead(h, data);
        return true;
    }
    // There is no return after this: the event goes on to GraphPlotSetupField for the framework's
    // own fields.
    if (event == k_formClearPage && data) {
        TGraphAppHead h;
        GraphDecodeHead(data, k_graphHeadSize, h);
        h.option &= ~k_stat2VarOptConnect;
        GraphEncodeHead(h, data);
    }
    if (field == connect && event == k_formResetField) {
        form->SetCheck(0);
        return true;
    }
    // Runs before the CONNECT box is set below, so that bit 4 of the page's check mask has its
    // final value from here.
    const bool handled = GraphPlotSetupField(form, event, value, field);
    if (event == k_formInitPage || event == k_formClearPage) {
        // The box is read back from the stored option, which a clear has already switched off
        // above.
        if (Grapher::OptionWord() & k_stat2VarOptConnect)
            form->Page().checked |= 1u << connect;
        else
            form->Page().checked &= ~(1u << connect);
    }
    return handled;
}

TFormTemplate MakeTwoVarPage2(const TFormTemplate* page1) {
    // The returned template points at these arrays, so they must outlive the call.
    static TFormCheck checks[5];
    static TFormChoice choices[2];
    const TFormTemplate* common = GraphPlotSetupPage2();
    // AXES and LABELS on the left, GRID DOTS and GRID LINES on the right.
    const int x[4] = {60, 60, 178, 178}, y[4] = {18, 34, 18, 34};
    for (int i = 0; i < 4; ++i) {
        // Copied before being moved, so the framework's shared page keeps its own layout.
        checks[i] = common->checks[i];
        checks[i].x = x[i];
        checks[i].y = y[i];
    }
    checks[4] = TFormCheck{};
    checks[4].x = 60;
    checks[4].y = 82;
    checks[4].promptId = k_promptConnect;
    checks[4].label.textId = k_textConnect;
    for (int i = 0; i < 2; ++i) {
        choices[i] = common->choices[i];
        choices[i].x = 60;
        // Puts the two choices at rows 50 and 66, between the upper check boxes and CONNECT at 82.
        choices[i].y = 50 + 16 * i;
        choices[i].width = 180;
    }
    // Starting from a copy keeps every framework setting that is not replaced below.
    TFormTemplate t = *common;
    t.checkCount = 5;
    t.checks = checks;
    t.choices = choices;
    // This callback takes over from the framework's and passes on to GraphPlotSetupField what it
    // does not finish itself.
    t.callback = TwoVarPage2Event;
    t.prev = page1;
    t.next = nullptr;
    t.titleId = k_textTitle;
    t.helpId = 22;
    return t;
}

}  // namespace

const TFormTemplate* Stat1VarSetupPage1() {
    static TFormEdit edits[9] = {
        Edit(84, 18, 156, k_textHwidth, 829),
        Edit(84, 34, 76, k_textHrange, 1059),
        Edit(164, 34, 76, 0, 1060),
        Edit(84, 50, 76, k_textXrange, 556),
        Edit(164, 50, 76, 0, 557),
        Edit(84, 66, 76, k_textYrange, 558),
        Edit(164, 66, 76, 0, 559),
        Edit(84, 82, 38, k_textXtick, 561),
        Edit(202, 82, 38, k_textYtick, 562),
    };
    static TFormTemplate page1, page2;
    // Later calls skip the building and return the same pages.
    static bool made = false;
    if (!made) {
        // The copy has to come first, as it overwrites the whole template, including the link and
        // title set next.
        page2 = *GraphPlotSetupPage2();
        page2.prev = &page1;
        page2.titleId = k_textTitle;
        page2.helpId = 17;
        page1.editCount = 9;
        page1.edits = edits;
        page1.focusGroup = k_groupEdit;
        page1.callback = OneVarPage1Event;
        page1.next = &page2;
        page1.titleId = k_textTitle;
        page1.helpId = 17;
        made = true;
    }
    return &page1;
}

const TFormTemplate* Stat2VarSetupPage1() {
    static TFormEdit edits[6] = {
        Edit(60, 50, 88, k_textXrange, 556), Edit(152, 50, 88, 0, 557),
        Edit(60, 66, 88, k_textYrange, 558), Edit(152, 66, 88, 0, 559),
        Edit(60, 82, 62, k_textXtick, 561),  Edit(178, 82, 62, k_textYtick, 562),
    };
    static TFormChoice marks[k_markChoices];
    static TFormTemplate page1, page2;
    static bool made = false;
    if (!made) {
        // Three marks in the first row and two in the second.
        const int x[k_markChoices] = {60, 138, 216, 60, 138},
                  y[k_markChoices] = {18, 18, 18, 34, 34};
        for (int n = 0; n < k_markChoices; ++n) {
            marks[n].x = x[n];
            marks[n].y = y[n];
            marks[n].width = 12;
            marks[n].source = MarkSource();
            marks[n].promptId = k_promptMark;
            // The labels are consecutive text ids: fit 3 uses 393.
            marks[n].label.textId = k_textS1Mark + static_cast<uint32_t>(n);
        }
        page1.choiceCount = k_markChoices;
        page1.choices = marks;
        page1.editCount = 6;
        page1.edits = edits;
        page1.focusGroup = k_groupChoice;
        page1.callback = TwoVarPage1Event;
        page1.titleId = k_textTitle;
        page1.helpId = 22;
        // Only the address of page1 is stored, so page1 may still lack its own link, which is set
        // next.
        page2 = MakeTwoVarPage2(&page1);
        page1.next = &page2;
        made = true;
    }
    return &page1;
}

// An open mark list or message goes first, then the form under it.
void StatPlotsLeaveSetup(const TViewRecord* next) { SysLeaveFormView(next); }

// Only the first page is passed; the second is reached through its next pointer.
void StatPlotsEnter1VarSetup(const TViewRecord*) { CdialogCreate(Stat1VarSetupPage1(), nullptr); }
void StatPlotsEnter2VarSetup(const TViewRecord*) { CdialogCreate(Stat2VarSetupPage1(), nullptr); }
