// The program editor's soft keys: STO, CHECK, the page keys, the CMDS bars of statement
// keywords and templates, and the TMPLT menu of statement templates.

#include <cstdint>

#include "editors/program_editor.h"
#include "home/text_editor.h"
#include "system/key_handler.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"

namespace {

// Supplies the program editor's soft keys and the ways they put text into it. CMDS pushes a bar
// whose six keys open a further bar of keywords or, with shift or alpha, insert a whole template;
// TMPLT opens a two-level menu of categories and templates. Templates from both routes go through
// Insert, which does nothing when no editor is open. The menu box is held in s_templates and has
// to be closed before the editor goes, which ProgramEditorCloseOverlays does for the closing view.
enum : std::uint32_t {
    k_textLoop = 218,
    k_textTests = 222,
    k_textCheck = 346,
    k_textBranch = 369,
    k_textIo = 371,
    k_textApps = 541,
    k_textTemplates = 1253,
    k_textTemplateKey = 1257,
    k_textVariable = 1292,
    k_textCmds = 1329,
};

void Insert(const char16_t* text) {
    if (Ctext* editor = ProgramEditor()) editor->InsertText(text);
}

// ---- CMDS ----

// One CMDS key: its bar of keywords, and what its shifted and alpha presses insert.
struct TCmdsKey {
    const TMenuBar* bar;
    const char16_t* shifted;
    const char16_t* alpha;
};

// Copies at most 9 characters into a zeroed key, so a longer label would be cut. The action stays
// null, which marks these as plain keyword keys without a handler of their own.
constexpr TSoftKey Typed(const char16_t* label) {
    TSoftKey key{};
    for (int i = 0; label[i] && i < 9; ++i) key.label[i] = label[i];
    return key;
}

const TSoftKey k_if = Typed(u"IF"), k_then = Typed(u"THEN"), k_else = Typed(u"ELSE"),
               k_end = Typed(u"END"), k_ifte = Typed(u"IFTE"), k_iferr = Typed(u"IFERR"),
               k_case = Typed(u"CASE"), k_for = Typed(u"FOR"), k_from = Typed(u"FROM"),
               k_to = Typed(u"TO"), k_step = Typed(u"STEP"), k_do = Typed(u"DO"),
               k_repeat = Typed(u"REPEAT"), k_until = Typed(u"UNTIL"), k_break = Typed(u"BREAK"),
               k_continue = Typed(u"CONTINUE"), k_while = Typed(u"WHILE"), k_eq = Typed(u"=="),
               k_ne = Typed(u"\u2260"), k_lt = Typed(u"<"), k_gt = Typed(u">"),
               k_le = Typed(u"\u2264"), k_ge = Typed(u"\u2265");

constexpr std::uint32_t k_mode = TMenuBar::k_modeBar;
const TMenuBar k_ifteBar{{&k_if, &k_then, &k_else, &k_end, &k_ifte, &k_iferr}, k_mode, nullptr};
const TMenuBar k_caseBar{{&k_case, &k_if, &k_then, &k_end, nullptr, nullptr}, k_mode, nullptr};
const TMenuBar k_forBar{{&k_for, &k_from, &k_to, &k_step, &k_do, &k_end}, k_mode, nullptr};
const TMenuBar k_repeatBar{
    {&k_repeat, &k_until, nullptr, nullptr, &k_break, &k_continue}, k_mode, nullptr};
const TMenuBar k_whileBar{
    {&k_while, &k_do, &k_end, nullptr, &k_break, &k_continue}, k_mode, nullptr};
const TMenuBar k_testsBar{{&k_eq, &k_ne, &k_lt, &k_gt, &k_le, &k_ge}, k_mode, nullptr};

// The order must match k_cmdsKeys, since CmdsPressed uses the key's position as the index here.
// The tests entry has null templates, so its shifted and alpha presses give the error signal.
const TCmdsKey k_cmds[6] = {
    {&k_ifteBar, u"IF \nTHEN \nELSE \nEND;", u"IF \nTHEN \nEND;"},
    {&k_caseBar, u"CASE\nIF  THEN \nEND;\nEND;", u"IF  THEN\nEND;"},
    {&k_forBar, u"FOR  FROM  TO  STEP  DO\nEND;", u"FOR  FROM  TO  DO\nEND;"},
    {&k_repeatBar, u"REPEAT\nUNTIL  ;", u"REPEAT\nUNTIL  ;"},
    {&k_whileBar, u"WHILE DO\n\nEND;", u"WHILE DO\n\nEND;"},
    {&k_testsBar, nullptr, nullptr},
};

// Plain: the keyword bar; shifted (51-56) or alpha (102-107): the template; shifted alpha:
// the error signal.
bool CmdsPressed(const TSoftKey*, int code) {
    // The code carries both the modifier and the key: 51 codes per layer, with the key's position
    // as the remainder. Code 53 is layer 1, slot 2 and inserts the FOR template with STEP; 104 is
    // layer 2, slot 2 and inserts the one without; 155 is layer 3 and signals an error.
    int layer = code / 51, slot = code % 51;
    if (slot > 5) return false;
    const TCmdsKey& k = k_cmds[slot];
    if (layer == 0) {
        Cmenu::PushBar(k.bar);
    } else if (layer == 1 && k.shifted) {
        Insert(k.shifted);
    } else if (layer == 2 && k.alpha) {
        Insert(k.alpha);
    } else {
        SysBeep();
    }
    return true;
}

constexpr TSoftKey CmdsKey(const char16_t* label, std::uint32_t id) {
    TSoftKey key = Typed(label);
    key.labelId = id;
    key.action = CmdsPressed;
    key.paint = Cmenu::PaintTabKey;
    return key;
}

// The first five keys spell out their label; the tests key takes its label from the string table
// through its id.
const TSoftKey k_cmdsKeys[6] = {CmdsKey(u"IFTE", 0),  CmdsKey(u"CASE", 0),
                                CmdsKey(u"FOR", 0),   CmdsKey(u"REPEAT", 0),
                                CmdsKey(u"WHILE", 0), CmdsKey(u"", k_textTests)};
const TMenuBar k_cmdsBar{{&k_cmdsKeys[0], &k_cmdsKeys[1], &k_cmdsKeys[2], &k_cmdsKeys[3],
                          &k_cmdsKeys[4], &k_cmdsKeys[5]},
                         k_mode,
                         nullptr};

// ---- TMPLT ----

struct TTemplate {
    const char16_t* name;
    const char16_t* text;
    int helpId;
};

const TTemplate k_apps[] = {{u"BEGIN END", u"BEGIN\n\nEND;\n", 399}};
const TTemplate k_branch[] = {
    {u"IF THEN", u"IF THEN\n\nEND;\n", 414},
    {u"IF THEN ELSE", u"IF THEN\n\nELSE\n\nEND;\n", 415},
    {u"IFERR", u"IFERR THEN\n\nELSE\n\nEND;", 412},
    {u"CASE", u"CASE\nIF THEN END;\nIF THEN END;\nEND;", 411},
};
const TTemplate k_io[] = {
    {u"CHOOSE()", u"CHOOSE( ,\"\",\"\",\"\");", 447},
    {u"INPUT()", u"INPUT( ,\"\",\"\",\"\");", 451},
};
const TTemplate k_loop[] = {
    {u"FOR", u"FOR FROM TO DO\n\nEND;\n", 469},
    {u"FOR STEP", u"FOR FROM TO STEP DO\n\nEND;\n", 469},
    {u"WHILE", u"WHILE DO\n\nEND;", 471},
    {u"REPEAT", u"REPEAT \nUNTIL \n", 466},
};
const TTemplate k_variable[] = {{u"EXPORT", u"EXPORT ()\nBEGIN\n\nEND;", 498}};

// One row of the menu's left list. The count must equal the length of the array, because the
// bounds checks below rely on it.
struct TCategory {
    std::uint32_t nameId;
    const TTemplate* templates;
    int count;
};
// The positions here are the `parent` and category numbers used below, so k_categorySources and
// k_categoryRows have to keep the same order.
const TCategory k_categories[5] = {
    {k_textApps, k_apps, 1}, {k_textBranch, k_branch, 4},     {k_textIo, k_io, 2},
    {k_textLoop, k_loop, 4}, {k_textVariable, k_variable, 1},
};

CChoose* s_templates = nullptr;

// Answers a pointer to a static item that the next call overwrites. An index outside the tables
// gives an empty item instead of null, so the caller has something to draw.
const TLabelSource* TemplateItem(CChoose*, int index, int parent, int) {
    static TChooseItem item;
    item = TChooseItem{};
    if (parent < 0 || parent >= 5 || index < 0 || index >= k_categories[parent].count) return &item;
    const TTemplate& t = k_categories[parent].templates[index];
    for (int i = 0; t.name[i] && i + 1 < k_labelUnits; ++i) item.text[i] = t.name[i];
    item.helpId = t.helpId;
    return &item;
}

int TemplateCount(CChoose*, int parent, int) {
    return parent >= 0 && parent < 5 ? k_categories[parent].count : 0;
}

// The pointer is cleared before the delete, so nothing can reach the box through it during
// destruction. Calling this with no menu open does nothing.
void CloseTemplates() {
    CChoose* box = s_templates;
    s_templates = nullptr;
    delete box;
}

// Handles accept and cancel; any other event answers 0 and is left to the box.
uint32_t TemplateChosen(CChoose* box, int event, uintptr_t data) {
    if (event == k_chooseAccept) {
        // The category is read first because CloseTemplates deletes the box, and `box` must not be
        // used after that. The text is inserted once the menu is gone.
        int category = box->Selected(CChoose::k_left);
        int index = int(data);
        CloseTemplates();
        if (category >= 0 && category < 5 && index < k_categories[category].count)
            Insert(k_categories[category].templates[index].text);
        return 1;
    }
    if (event == k_chooseCancel) {
        CloseTemplates();
        return 1;
    }
    return 0;
}

TChooseSource CategorySource(int n) {
    TChooseSource s;
    s.messageId = k_categories[n].nameId;
    s.getItem = TemplateItem;
    s.countFn = TemplateCount;
    return s;
}
// These need static storage, since k_categoryRows keeps their addresses for the menu. They are
// built from k_categories, which therefore has to stay above them.
const TChooseSource k_categorySources[5] = {CategorySource(0), CategorySource(1), CategorySource(2),
                                            CategorySource(3), CategorySource(4)};
const TLabelSource* const k_categoryRows[5] = {&k_categorySources[0], &k_categorySources[1],
                                               &k_categorySources[2], &k_categorySources[3],
                                               &k_categorySources[4]};
const TChooseSource k_templateSource = [] {
    TChooseSource s;
    s.messageId = k_textTemplates;
    s.items = k_categoryRows;
    s.count = 5;
    s.notify = TemplateChosen;
    return s;
}();

bool TemplateKey(const TSoftKey*, int) {
    // A second press replaces the open menu; without this the earlier box would lose its pointer
    // and leak.
    CloseTemplates();
    s_templates = CChoose::CChooseTwoLevel(g_desktop, &k_templateSource, true, false, nullptr,
                                           nullptr, nullptr);
    return true;
}

// ---- The editor bar ----

bool CheckKey(const TSoftKey*, int) {
    ProgramEditorCheck();
    return true;
}

bool CmdsKeyPressed(const TSoftKey*, int) {
    Cmenu::PushBar(&k_cmdsBar);
    return true;
}

const TSoftKey k_checkKey{nullptr, k_textCheck, {}, CheckKey, nullptr};
const TSoftKey k_cmdsBarKey{nullptr, k_textCmds, {}, CmdsKeyPressed, Cmenu::PaintTabKey};
const TSoftKey k_templateKey{nullptr, k_textTemplateKey, {}, TemplateKey, nullptr};

}  // namespace

void ProgramEditorCloseOverlays() { CloseTemplates(); }

// Cmenu is handed the bar's address and uses it after this call returns, so the bar is static. It
// is filled in again at each call, when the shared store and page keys from the text editor are
// looked up.
void ProgramEditorShowBar() {
    static TMenuBar bar;
    bar = TMenuBar{{&k_storeKey, &k_checkKey, g_editPageKeys[0], g_editPageKeys[1], &k_cmdsBarKey,
                    &k_templateKey},
                   0,
                   nullptr};
    Cmenu::SetBar(&bar);
}
