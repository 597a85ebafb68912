// The Vars menu: its three tabs and the VALUE key, the preview line of the HOME tab, the
// state kept in the settings, and the insertion of a name or its value.

#include "menus/vars_menu.h"

#include <algorithm>

#include "language/cmd_table.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/parse.h"
#include "language/to_text.h"
#include "menus/catalog_sources.h"
#include "menus/cmd_menu.h"
#include "menus/cmd_menu_tabs.h"
#include "system/cmd_graphics_args.h"
#include "system/sys_app_program.h"
#include "system/sys_apps.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

namespace {

// Lists variables in three tabs and types the chosen name, or its value, into the focused window.
// CatOpenVarsMenu picks the tab from the saved flags, and OpenTab builds and marks the box and
// installs the keys. Tab keys replace the box through PressTab, while the VALUE key only flips a
// flag on the open box. The accept handlers save the position, then pass the name and that flag to
// Insert, which evaluates the name if asked and closes the box. CatVariablePreview makes the text
// for the info line of HOME.
enum : int { k_tabHome, k_tabApp, k_tabUser };
// Indexed by the tab numbers; the two lists must stay in the same order.
constexpr std::uint32_t k_tabFlags[3] = {k_catTab0, k_catTab1, k_catTab2};

constexpr std::uint32_t k_textHomeVars = 161, k_textAppVars = 190, k_textProgramFunctions = 159,
                        k_textProgramGroup = 155, k_textSize = 774;
constexpr int k_helpHomeVars = 79;
constexpr int k_modeTextUnits = 39;

// These tie a row of k_homeCategories to the way CatVariablePreview describes its variables.
enum : std::uint32_t {
    k_codeComplex = 0x19,
    k_codeList = 0x1A,
    k_codeMatrix = 0x1B,
    k_codeModes = 0x1C,
    k_codeReal = 0x1D,
    k_codeGraphics = 0x1E,
};

// The position is saved by HomeAccept in four bits and is also the category number
// CatVariablePreview takes, so a change of order affects both. The code in the third column, not
// the position, decides the kind of preview.
constexpr TCatCategory k_homeCategories[] = {
    {149, 80, k_codeComplex, false}, {151, 82, k_codeList, false}, {152, 83, k_codeMatrix, false},
    {153, 84, k_codeModes, true},    {160, 93, k_codeReal, false}, {546, 81, k_codeGraphics, false},
};
constexpr int k_homeCategoryCount = int(sizeof(k_homeCategories) / sizeof(k_homeCategories[0]));

std::uint8_t& State(int offset) { return SysSettings().m_menuState[offset]; }

void SetLast(unsigned bits) {
    // Drops both tab bits before setting the new one and keeps the HOME category: 0x12 with the
    // USER bit 0x20 becomes 0x22. Passing 0 stands for HOME.
    State(k_varsStateFlags) =
        std::uint8_t((State(k_varsStateFlags) & ~(k_varsAppLast | k_varsUserLast)) | bits);
}

// The first argument asks for variables here, where the toolbox asks for functions, so the USER
// tab of one menu can be available while that of the other is not.
bool AnyProgramExportsVariable() { return !CatExportingPrograms(true, false).empty(); }

std::u16string Decimal(long long n) {
    // The digits and the minus sign are plain ASCII, so widening them one by one gives correct
    // UTF-16.
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// The object's text, released after; `units` cuts it (0: whole).
std::u16string TextOf(TQVObj* value, std::size_t units) {
    std::u16string out;
    if (!value) return out;
    // The reference spans the conversion and is dropped at the end. A caller that still needs the
    // object afterwards must hold a reference of its own, as ValueText does for the parsed one.
    ObjAddRef(value);
    if (char16_t* text = ObjToText(value)) {
        // Copied before the converter's buffer is given back.
        out = text;
        ObjFreeText(text);
    }
    ObjRelease(value);
    // Counts UTF-16 units. With 39, a text of 50 is cut to 39 and one of 20 stays as it is.
    if (units && out.size() > units) out.resize(units);
    return out;
}

// The value's text in place of the name (VALUE on).
std::u16string ValueText(const std::u16string& name, bool parseOnly) {
    // Two routes to a value: evaluate the text in one step, or parse it first and evaluate the
    // resulting object. Only the USER tab asks for the second.
    TQVObj* parsed = parseOnly ? ParseText(name.c_str(), nullptr, false, nullptr, nullptr)
                               : ParseAndEvaluate(name.c_str());
    if (!parseOnly) return TextOf(parsed, 0);
    // A name that does not parse is not evaluated. An error object is turned into text and
    // inserted as such; null gives an empty text.
    if (!parsed || ObjIsError(parsed)) return TextOf(parsed, 0);
    // Held until the value's text is made, so the parsed object outlives both the evaluation and
    // the conversion.
    ObjAddRef(parsed);
    TQVObj* value = EvalObject(parsed);
    std::u16string text = TextOf(value, 0);
    ObjRelease(parsed);
    return text;
}

// Takes the text by value because it may be replaced by its result. With evaluate off,
// parseThenEval has no effect.
void Insert(CChoose* box, std::u16string text, bool evaluate, bool parseThenEval) {
    if (evaluate) text = ValueText(text, parseThenEval);
    CatInsertAndClose(box, text);
}

CChoose* OpenTab(int tab);

void PressTab(CChoose* box, int tab) {
    // A second press of the open tab's key keeps the box, its selection and its VALUE setting.
    if (box && (box->Flags() & k_tabFlags[tab])) return;
    // Comes before the delete, so the beep leaves the open box usable.
    if (tab == k_tabUser && !AnyProgramExportsVariable()) {
        TkBeep();
        return;
    }
    delete box;
    OpenTab(tab);
}

void PressValue(CChoose* box) {
    if (!box) return;
    // The exclusive OR makes the key a switch: one press turns VALUE on, the next turns it off.
    // The box is not rebuilt, so the selection stays, and the menu is repainted after the change
    // so that it draws the new state.
    box->SetFlags(box->Flags() ^ k_catValueMode);
    if (Cmenu* menu = ToolkitLinks().menu) menu->Repaint(true);
}

// Three keys open tabs; the fourth acts on the box that is already open, which is why it carries
// the VALUE flag in place of a tab flag.
const TCatTabKey k_tabKeys[4] = {
    CatTabKey(163, 162, k_catTab0, nullptr, [](CChoose* b) { PressTab(b, k_tabHome); }),
    CatTabKey(164, 165, k_catTab1, nullptr, [](CChoose* b) { PressTab(b, k_tabApp); }),
    CatTabKey(157, 158, k_catTab2, AnyProgramExportsVariable,
              [](CChoose* b) { PressTab(b, k_tabUser); }),
    CatTabKey(168, 169, k_catValueMode, nullptr, PressValue),
};

bool ValueMode(CChoose* box) { return box && (box->Flags() & k_catValueMode); }

// ---- HOME ----

bool HomeAccept(CChoose* box, int category, int row) {
    // Only the low nibble changes here, and SetLast(0) then clears the tab bits: 0x21 with
    // category 4 becomes 0x24 and then 0x04.
    State(k_varsStateFlags) = std::uint8_t((State(k_varsStateFlags) & 0xF0) | (category & 0x0F));
    SetLast(0);
    // The row is an index into the command table. The VALUE flag is read while building the
    // arguments, while the box still exists.
    Insert(box, k_cmdTable[row].m_name, ValueMode(box), false);
    return true;
}

void HomePreview(CChoose* box, int selected, int, int left, Cbitmap* target, int x, int y,
                 int width, int& height) {
    // Clears the strip first, so moving to the left column or to a variable without a preview
    // wipes the old text.
    target->DrawRect(x, y, width, height, 0, 0);
    if (box->ActiveColumn() != CChoose::k_right) return;
    // The selected position counts within the category and has to be turned into a command table
    // row first.
    std::u16string text = CatVariablePreview(left, CatMenuRow(box, left, selected));
    // The width shares one word with the other format bits, so it is held to 0 to 0x1FE: 600
    // becomes 510. A negative or larger number would spill into its neighbours.
    uint32_t format = FmtFont(1) | FmtTextLevel(3) | std::uint32_t(std::clamp(width, 0, 0x1FE)) |
                      FmtMost(127) | k_fmtCutLast;
    if (!text.empty()) target->DrawText(TDrawText{text.c_str(), x, y, format, nullptr});
}

// ---- APP: apps, their variable groups (and "Program"), the variables ----

TCatDynamicMenu s_appMenu;

// Gives null both for an unknown app and for an app without a descriptor, so callers need one
// test.
const TAppDescriptor* DescriptorAt(int app) {
    TAppInstance* instance = CatAppAt(app);
    return instance ? instance->m_header.m_descriptor : nullptr;
}

void AppRows(int, int, std::vector<TCatRow>& out) {
    std::vector<TAppInstance*>& apps = SysAppList();
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const TAppDescriptor* d = apps[i]->m_header.m_descriptor;
        out.push_back({SysAppDisplayName(apps[i]), d ? int(d->m_helpId) : k_helpInherit, int(i)});
    }
}

void GroupRows(int app, int, std::vector<TCatRow>& out) {
    const TAppDescriptor* d = DescriptorAt(app);
    // Positions in this list match the indexes of m_varGroups, which VariableRows counts on.
    for (int g = 0; d && g < d->m_varGroupCount; ++g)
        out.push_back({TkString(d->m_varGroups[g].m_textId), k_helpInherit, g});
    // Added last and only if the app's program exports a variable. Its position is then
    // m_varGroupCount: with three groups they take 0 to 2 and the program's row is 3.
    if (!CatProgramExports(SysAppProgram(CatAppAt(app)), true).empty())
        out.push_back({TkString(k_textProgramGroup), k_helpInherit, -1});
}

void VariableRows(int group, int app, std::vector<TCatRow>& out) {
    const TAppDescriptor* d = DescriptorAt(app);
    if (!d) return;
    if (group >= 0 && group < d->m_varGroupCount) {
        const TAppVarGroup& g = d->m_varGroups[group];
        for (int i = 0; i < g.m_count; ++i)
            out.push_back({g.m_records[i].m_name, int(g.m_records[i].m_helpId.m_value), 0});
        return;
    }
    // The position just past the descriptor's groups is the extra row GroupRows adds for the
    // program.
    if (group == d->m_varGroupCount)
        for (const std::u16string& name : CatProgramExports(SysAppProgram(CatAppAt(app)), true))
            out.push_back({name, k_helpInherit, 0});
}

void AppAccept(CChoose* box, int index, int group, int app) {
    // The parents are given nearest first, the group and then the app, in the same order as
    // VariableRows takes them.
    const TCatRow* row = s_appMenu.Row(2, index, group, app);
    if (!row) return;
    // The name is copied out with the app's prefix before Insert closes the box.
    std::u16string text = CatAppPrefix(CatAppAt(app)) + row->m_text;
    State(k_varsStateApp) = std::uint8_t(app);
    SetLast(k_varsAppLast);
    Insert(box, text, ValueMode(box), false);
}

// ---- USER: programs exporting variables (array order), their variables ----

TCatDynamicMenu s_userMenu;
// Links a row of the left column to a program index, since programs without exported variables are
// left out.
std::vector<int> s_userPrograms;

void UserRows(int, int, std::vector<TCatRow>& out) {
    // Refilled along with the rows, so UserVariableRows must run after it. If programs 0 and 3
    // export variables, row 1 leads to program 3.
    s_userPrograms = CatExportingPrograms(true, false);
    for (int p : s_userPrograms)
        out.push_back({SysProgramAt(p)->GetDisplayName(), k_helpInherit, p});
}

void UserVariableRows(int row, int, std::vector<TCatRow>& out) {
    if (row < 0 || row >= int(s_userPrograms.size())) return;
    for (const std::u16string& name :
         CatProgramExports(SysProgramAt(s_userPrograms[std::size_t(row)]), true))
        out.push_back({name, k_helpInherit, 0});
}

void UserAccept(CChoose* box, int index, int program, int) {
    const TCatRow* row = s_userMenu.Row(1, index, program, 0);
    if (!row) return;
    std::u16string text = row->m_text;
    State(k_varsStateUser) = std::uint8_t(program);
    SetLast(k_varsUserLast);
    // The last argument sends the name through parsing and a separate evaluation when VALUE is on,
    // unlike in the other two tabs.
    Insert(box, text, ValueMode(box), true);
}

// Builds the box from settings alone, so it serves both a first opening and a change of tab. The
// HOME box may fail to open, and then neither flags nor keys are set.
CChoose* OpenTab(int tab) {
    CChoose* box = nullptr;
    if (tab == k_tabHome) {
        box = CatOpenGroupedMenu(k_textHomeVars, k_helpHomeVars, k_homeCategories,
                                 k_homeCategoryCount, HomeAccept, HomePreview);
        if (box) box->Select(State(k_varsStateFlags) & 0x0F, false);
    } else if (tab == k_tabApp) {
        s_appMenu.messageId = k_textAppVars;
        s_appMenu.m_levels = 3;
        s_appMenu.m_rows[0] = AppRows;
        s_appMenu.m_rows[1] = GroupRows;
        s_appMenu.m_rows[2] = VariableRows;
        s_appMenu.m_accept = AppAccept;
        // Called once the title, level count, row functions and accept handler are in place,
        // before the box is given the menu. The menu is static because the box goes on using it
        // after this function ends.
        s_appMenu.Prepare();
        box = CChoose::CChooseThreeLevel(g_desktop, &s_appMenu, true, false, nullptr, nullptr,
                                         nullptr);
        box->Select(State(k_varsStateApp), false);
    } else {
        s_userMenu.messageId = k_textProgramFunctions;
        s_userMenu.m_levels = 2;
        s_userMenu.m_rows[0] = UserRows;
        s_userMenu.m_rows[1] = UserVariableRows;
        s_userMenu.m_accept = UserAccept;
        s_userMenu.Prepare();
        box = CChoose::CChooseTwoLevel(g_desktop, &s_userMenu, true, false, nullptr, nullptr,
                                       nullptr);
        box->Select(State(k_varsStateUser), false);
    }
    if (!box) return nullptr;
    box->SetFlags(box->Flags() | k_tabFlags[tab]);  // VALUE starts off on every tab
    CatInstallTabKeys(k_tabKeys);
    return box;
}

}  // namespace

std::u16string CatVariablePreview(int category, int row) {
    // Checked here because both numbers index tables below; a position that matches no row gives
    // an empty line.
    if (category < 0 || category >= k_homeCategoryCount || row < 0 || row >= k_cmdTableRows)
        return u"";
    const char16_t* name = k_cmdTable[row].m_name;
    std::uint32_t code = k_homeCategories[category].m_code;
    if (code == k_codeGraphics) {
        // The graphics names are a letter and one digit, so "G3" gives 3.
        int index = name[1] - u'0';
        Cbitmap* g = GfxGraphic(index);
        // A graphic that does not exist has no size, and the line stays empty. A width of 320 and
        // a height of 240 would be shown as "320x240" after the size label.
        if (!g) return u"";
        return std::u16string(TkString(k_textSize)) + Decimal(g->Width()) + u"x" +
               Decimal(g->Height());
    }
    // Modes, complex and real variables show their value, and only modes are cut. Lists and
    // matrices go on below and show their size in place of their content.
    if (code == k_codeModes) return TextOf(ParseAndEvaluate(name), k_modeTextUnits);
    if (code == k_codeComplex || code == k_codeReal) return TextOf(ParseAndEvaluate(name), 0);
    TQVObj* value = ParseAndEvaluate(name);
    if (!value) return u"";
    ObjAddRef(value);
    std::u16string text = TkString(k_textSize);
    // The category and the actual type must both fit. If evaluation gives something else, such as
    // an error object, the last branch clears the label too and nothing is shown.
    if (code == k_codeList && ObjIsList(value)) {
        text += Decimal(ObjItemCount(value));
    } else if (code == k_codeMatrix && ObjIsMatrix(value)) {
        // A kind of 1 is described by one number, the columns. Otherwise two rows of three columns
        // give "2*3".
        if (value->DimensionKind() == 1)
            text += Decimal(value->Columns());
        else
            text += Decimal(value->Rows()) + u"*" + Decimal(value->Columns());
    } else {
        text.clear();
    }
    // Dropped only after the sizes have been read from the object.
    ObjRelease(value);
    return text;
}

bool CatOpenVarsMenu() {
    if (!CatFocusTakesText()) return false;
    unsigned flags = State(k_varsStateFlags);
    int tab = k_tabHome;
    // APP is taken without a further test. USER also needs a program that still exports a
    // variable; if there is none, HOME opens with its saved category.
    if (flags & k_varsAppLast) {
        tab = k_tabApp;
    } else if ((flags & k_varsUserLast) && AnyProgramExportsVariable()) {
        tab = k_tabUser;
    }
    return OpenTab(tab) != nullptr;
}
