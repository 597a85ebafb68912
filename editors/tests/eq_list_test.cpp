// The equation list over a fixture source shaped like a graphing app's Symbolic view: a
// label, an expression and a check on line 0 of each row, a choice on line 1. Cursor moves,
// editing on the command line, checks and choices, the saved state and the golden screen.

#include "editors/eq_list.h"

#include <array>

#include "editors/tests/lists_fixture.h"
#include "language/obj.h"
#include "language/to_text.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"
#include "toolkit/font.h"

using namespace lists_test;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

// The fixture app's data: one definition, check and style per row.
struct TFixtureData {
    std::array<std::u16string, 10> text;
    std::array<bool, 10> checked{};
    std::array<int, 10> style{};
    bool doneAnswer = true;
    int doneCalls = -1;
};
TFixtureData s_data;

const char16_t* Text(CEQList*, int row, int, int) { return s_data.text[row].c_str(); }
const char16_t* CheckText(CEQList*, int row, int, int) { return s_data.checked[row] ? u"1" : u""; }
bool Store(CEQList*, int row, int, TQVObj* value) {
    char16_t* text = ObjToText(value);
    s_data.text[row] = text ? text : u"";
    ObjFreeText(text);
    return true;
}
void Clear(CEQList*, int row, int) { s_data.text[row].clear(); }
void Toggle(CEQList*, int row, int) { s_data.checked[row] = !s_data.checked[row]; }
bool CheckAllowed(CEQList*, int row, int) { return row != 2; }

TChooseItem Item(const char16_t* text) {
    TChooseItem item;
    for (int i = 0; text[i]; ++i) item.text[i] = text[i];
    return item;
}
const TChooseItem k_styles[3] = {Item(u"Line"), Item(u"Dots"), Item(u"Bold")};
const TLabelSource* const k_styleList[3] = {&k_styles[0], &k_styles[1], &k_styles[2]};
const TChooseSource k_styleSource = [] {
    TChooseSource s;
    s.items = k_styleList;
    s.count = 3;
    return s;
}();
const char16_t* StyleText(CEQList*, int row, int, int) { return k_styles[s_data.style[row]].text; }
int StyleItem(CEQList*, int row, int) { return s_data.style[row]; }
void SetStyle(CEQList*, int row, int, int item) { s_data.style[row] = item; }
void ResetStyle(CEQList*, int row, int) { s_data.style[row] = 0; }
bool Done(CEQList*, bool accepted) {
    s_data.doneCalls = accepted ? 1 : 0;
    return s_data.doneAnswer;
}

TEqColumn Label() {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellLabel, true, 2, 40);
    c.labelText = u"F?(X)=";
    return c;
}
TEqColumn Expression() {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellExpression, true, 44, 170);
    c.text = Text;
    c.store = Store;
    c.clear = Clear;
    return c;
}
TEqColumn Check() {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellCheck, true, 220, 12);
    c.text = CheckText;
    return c;
}
TEqColumn StyleLabel() {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellLabel, false, 2, 46);
    c.labelText = u"Style";
    return c;
}
TEqColumn Style() {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellChoice, true, 50, 60);
    c.text = StyleText;
    c.currentItem = StyleItem;
    c.setItem = SetStyle;
    c.reset = ResetStyle;
    c.chooseSource = &k_styleSource;
    return c;
}
const TEqColumn k_label = Label(), k_expression = Expression(), k_check = Check(),
                k_styleLabel = StyleLabel(), k_style = Style();

TEqListSource Source(int rows, bool styles, bool dialog) {
    TEqListSource s;
    s.titleId = 584;  // any title
    s.rowCount = rows;
    s.toggleCheck = Toggle;
    s.checkAllowed = CheckAllowed;
    s.columns[0] = &k_label;
    s.columns[1] = &k_expression;
    s.columns[2] = &k_check;
    if (styles) {
        s.columns[5] = &k_styleLabel;
        s.columns[6] = &k_style;
    }
    if (dialog) s.done = Done;
    return s;
}
const TEqListSource k_plain = Source(10, false, false);
const TEqListSource k_styled = Source(3, true, false);
const TEqListSource k_dialog = Source(2, false, true);

class EqList : public ListsScreen {
protected:
    EqList() {
        s_data = TFixtureData{};
        SysSettings().m_textbookDisplay = 0;
    }
    ~EqList() override {
        if (CEQList* list = EqlFocusedList()) list->DestroyAndDelete();
    }
    CEQList* Open(const TEqListSource& source) {
        m_list = CEQList::Create(&source, true);
        return m_list;
    }
    std::pair<int, int> At() { return {m_list->SelectedRow(), m_list->SelectedColumn()}; }
    CEQList* m_list = nullptr;
};

using Cell = std::pair<int, int>;

TEST_F(EqList, MovesOverTheCellsWrapAroundTheRows) {
    Open(k_plain);
    EXPECT_EQ(At(), Cell(0, 0));
    m_list->Select(3, 1);
    Keys({k_down});
    EXPECT_EQ(At(), Cell(4, 1));
    m_list->Select(0, 1);
    Keys({k_up});
    EXPECT_EQ(At(), Cell(9, 1));
    Keys({k_right, k_right});
    EXPECT_EQ(At(), Cell(9, 0));  // past the last cell of the row, back to its first
    m_list->SetCellEnabled(9, 1, false);
    Keys({k_right});
    EXPECT_EQ(At(), Cell(9, 2));  // a disabled cell is passed by
    Keys({k_left});
    EXPECT_EQ(At(), Cell(9, 0));
}

TEST_F(EqList, DownAndUpGoThroughTheSecondLineOfARow) {
    Open(k_styled);
    m_list->Select(0, 1);
    Keys({k_down});
    EXPECT_EQ(At(), Cell(0, 6));  // the style, the only cell of line 1
    Keys({k_down});
    EXPECT_EQ(At(), Cell(1, 1));  // the cell nearest to the style's x on the next row
    Keys({k_up, k_up});
    EXPECT_EQ(At(), Cell(0, 1));
    Keys({k_up});
    EXPECT_EQ(At(), Cell(2, 6));  // before row 0: the last line of the last row
}

TEST_F(EqList, TypingStartsAnEditOnExpressionsOnlyAndTheDefinitionStaysUnevaluated) {
    Open(k_plain);
    Type(u"2");
    EXPECT_FALSE(m_list->Editing());  // a label takes no text
    EXPECT_EQ(Line(), u"");
    Keys({k_right});
    Type(u"X^2+1");
    EXPECT_TRUE(m_list->Editing());
    EXPECT_EQ(SoftKey(4), "CANCL");
    EXPECT_EQ(SoftKey(5), "OK");
    Keys({k_enter});
    EXPECT_FALSE(m_list->Editing());
    EXPECT_EQ(sysobj_test::Ascii(s_data.text[0].c_str()), "X^2+1");
    EXPECT_EQ(At(), Cell(1, 1));  // down a line
    EXPECT_EQ(SoftKey(0), "EDIT");
    EXPECT_EQ(SoftKey(4), "SHOW");
    // A list is no definition: refused, the cell unchanged.
    Type(u"{1,2}");
    Keys({k_enter});
    EXPECT_EQ(BoxText(), "Invalid Input");
    Keys({k_enter});
    EXPECT_TRUE(s_data.text[1].empty());
    // Statements before the last one run; the last is kept as it is.
    Type(u"5\u25BAA;A*X");
    Keys({k_enter});
    EXPECT_EQ(sysobj_test::Ascii(s_data.text[1].c_str()), "A*X");
    EXPECT_EQ(Home(u"A"), "5");
    // EDIT opens the cell's text; an empty line ends the edit and keeps the cell.
    m_list->Select(0, 1);
    m_screen.Menu().PressKey(0);
    EXPECT_EQ(Line(), u"X^2+1");
    m_screen.CommandLine().SetText(nullptr);
    Keys({k_enter});
    EXPECT_FALSE(m_list->Editing());
    EXPECT_EQ(sysobj_test::Ascii(s_data.text[0].c_str()), "X^2+1");
    Keys({k_del});
    EXPECT_TRUE(s_data.text[0].empty());
}

TEST_F(EqList, ChecksAndChoices) {
    Open(k_styled);
    m_list->Select(0, 2);
    m_screen.Menu().PressKey(1);
    EXPECT_TRUE(s_data.checked[0]);
    m_list->Select(2, 2);
    EXPECT_EQ(SoftKey(1), "");  // the source refuses the check on row 2
    m_list->Select(1, 6);
    EXPECT_EQ(SoftKey(0), "CHOOS");
    EXPECT_EQ(SoftKey(4), "");
    Keys({45, 45});
    EXPECT_EQ(s_data.style[1], 2);
    Keys({45});
    EXPECT_EQ(s_data.style[1], 0);  // forward from the last wraps to the first
    Keys({40});
    EXPECT_EQ(s_data.style[1], 2);
    m_screen.Menu().PressKey(0);  // CHOOS
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    box->Select(1, false);
    Keys({k_enter});
    EXPECT_EQ(s_data.style[1], 1);
    EXPECT_EQ(EqlFocusedList(), m_list);
    Keys({k_del});
    EXPECT_EQ(s_data.style[1], 0);
}

TEST_F(EqList, ShowOpensTheTextbookViewerAndEvalStoresTheRewrittenDefinition) {
    s_data.text[0] = u"X^2+1";
    Open(k_plain);
    m_list->Select(0, 1);
    m_screen.Menu().PressKey(4);  // SHOW
    EXPECT_NE(g_desktop->Focus(), m_list);
    Keys({k_enter});
    EXPECT_EQ(EqlFocusedList(), m_list);
    m_screen.Menu().PressKey(5);  // EVAL: no other function to expand
    EXPECT_EQ(sysobj_test::Ascii(s_data.text[0].c_str()), "X^2+1");
    m_list->Select(1, 1);  // an empty cell: nothing to show, the list keeps the focus
    m_screen.Menu().PressKey(4);
    EXPECT_EQ(g_desktop->Focus(), m_list);
}

TEST_F(EqList, ASavedEditComesBackWithItsTextAndCursor) {
    Open(k_plain);
    m_list->Select(4, 1);
    Type(u"SIN(X)");
    m_screen.CommandLine().SetCursor(3);
    std::vector<std::uint8_t> record;
    m_list->SaveViewState(-1, 0, record);
    EXPECT_EQ(record.size(), k_eqStateFixedBytes + 2 * 7);
    m_list->DestroyAndDelete();
    EXPECT_EQ(Line(), u"");
    Open(k_plain);
    m_list->RestoreViewState(record.size(), record.data());
    EXPECT_EQ(At(), Cell(4, 1));
    EXPECT_TRUE(m_list->Editing());
    EXPECT_EQ(Line(), u"SIN(X)");
    EXPECT_EQ(m_screen.CommandLine().Cursor(), 3);
    Keys({k_enter});
    EXPECT_EQ(sysobj_test::Ascii(s_data.text[4].c_str()), "SIN(X)");
}

TEST_F(EqList, ARestoredSelectionTheSourceDoesNotHaveIsClamped) {
    Open(k_plain);
    m_list->Select(9, 1);
    std::vector<std::uint8_t> record;
    m_list->SaveViewState(-1, 0, record);
    m_list->DestroyAndDelete();
    Open(k_styled);  // three rows, none of them row 9
    m_list->RestoreViewState(record.size(), record.data());
    EXPECT_EQ(At(), Cell(2, 1));
    m_screen.Desktop().Repaint(true);  // paints without searching for a missing cell
    EXPECT_LE(m_list->FirstLine(), m_list->SelectedLine());
}

TEST_F(EqList, TextbookRowsGrowWithTheirPictures) {
    SysSettings().m_textbookDisplay = 1;
    s_data.text[0] = u"1/(X+2)";
    Open(k_plain);
    const int lh = GfxGetFont(TkSettingsFont()).lineHeight;
    EXPECT_GT(m_list->LineHeight(0), lh);
    EXPECT_EQ(m_list->LineHeight(3), lh);
    EXPECT_EQ(m_list->LineHeight(1), 0);  // no line 1 in this source
}

TEST_F(EqList, ADialogListAnswersThroughItsDoneCallback) {
    Open(k_dialog);
    EXPECT_EQ(SoftKey(4), "CANCL");
    s_data.doneAnswer = false;
    Keys({k_cancel});
    EXPECT_EQ(s_data.doneCalls, 0);
    EXPECT_EQ(EqlFocusedList(), m_list);  // the callback kept it
    s_data.doneAnswer = true;
    Keys({k_enter});
    EXPECT_EQ(s_data.doneCalls, 1);
    EXPECT_EQ(EqlFocusedList(), nullptr);
}

TEST_F(EqList, GoldenScreenWithACheckAndAChoice) {
    s_data.text = {u"X^2", u"2*X-1", u""};
    s_data.checked[0] = true;
    s_data.style[1] = 2;
    Open(k_styled);
    m_list->Select(1, 6);
    m_screen.Desktop().Repaint(true);
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "eq_list", &diff)) << diff;
}

}  // namespace
