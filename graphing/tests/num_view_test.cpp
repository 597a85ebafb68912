// The numeric views through the test grapher's Numeric view (view 2) and its split Plot Table:
// row values and zoom sequences against the decimal fixture, refusals, Trig steps, WIDTH,
// typing and list-mode editing, the own values as an app variable and the saved state.

#include <fstream>
#include <sstream>

#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/graph_views.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

namespace test_grapher {
namespace {

bool Same(const TDecimal& a, const TDecimal& b) {
    return a.m_kind == b.m_kind && (a.m_kind == 0 || (!DecLess(a, b) && !DecLess(b, a)));
}

std::string Text(const TDecimal& d) {
    char16_t buffer[40];
    DecFormatW(d, buffer, DecFormatChars(u'.', u',', u'E', 0), DecFormatLayout(12, 30, 0), 0);
    return Ascii(buffer);
}

class NumView : public TGrapherTest {
protected:
    NumView() {
        for (std::uint32_t id : {75u, 192u, 198u, 199u, 256u, 257u, 374u, 415u, 416u, 431u, 535u,
                                 536u, 537u, 538u, 1054u, 1319u})
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    }
    ABCNumView* OpenNum(std::vector<std::u16string> equations) {
        Plan().equations = std::move(equations);
        EXPECT_TRUE(SysOpenAppView(2, nullptr));
        m_screen.RunUntilIdle();
        return GraphCurrentNumView();
    }
    TNumSettings& Settings() { return Plan().num; }
    std::vector<std::string> Column(ABCNumView* v, int column, int rows) {
        std::vector<std::string> out;
        for (int r = 0; r < rows; ++r) {
            const TDecimal x = v->RowValue(r);
            out.push_back(Text(column == 0 ? x : v->CellValue(column - 1, x)));
        }
        return out;
    }
    void SetOwn(std::initializer_list<const char*> values) {
        std::vector<TDecimal> d;
        for (const char* v : values) d.push_back(Dec(v));
        ASSERT_TRUE(GraphSetOwnValues(Settings(), d.data(), static_cast<int>(d.size())));
        Settings().listMode = 1;
    }
};

// Rows start + i·step and zoom sequences against Python's decimal module
// (tools/gen_num_view_fixture.py).
TEST_F(NumView, RowsAndZoomSequencesMatchTheDecimalFixture) {
    std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/num_view_rows.txt");
    ASSERT_TRUE(file.good());
    m_screen.SetSettingsFont(1);
    ABCNumView* v = OpenNum({u"X^2"});
    ASSERT_NE(v, nullptr);
    if (v->viewFlags & ABCNumView::k_bigFont) v->ToggleBig();
    ASSERT_GE(v->RowsPerPage(), 6)
        << int(GfxGetFont(1).lineHeight) << " " << int(GfxGetFont(2).lineHeight);
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string name, start, step, zoom, ops, bar, expectedStep;
        int cursor = 0;
        in >> name >> start >> step >> zoom >> cursor >> ops >> bar >> expectedStep >> bar;
        SCOPED_TRACE(name);
        Settings() = GraphDefaultNumSettings();
        Settings().start = Dec(start.c_str());
        Settings().step = Dec(step.c_str());
        Settings().zoom = Dec(zoom.c_str());
        v->rowOffset = 0;
        v->cursorRow = cursor;
        std::istringstream opList(ops == "-" ? "" : ops);
        std::string op;
        while (std::getline(opList, op, ',')) {
            const int type = op == "in"    ? ABCNumView::k_zoomIn
                             : op == "out" ? ABCNumView::k_zoomOut
                                           : ABCNumView::k_zoomUndo;
            EXPECT_TRUE(v->Zoom(type)) << op;
        }
        EXPECT_TRUE(Same(Settings().step, Dec(expectedStep.c_str())))
            << Text(Settings().step) << " vs " << expectedStep;
        for (int r = 0; r < 6; ++r) {
            std::string expected;
            in >> expected;
            EXPECT_TRUE(Same(v->RowValue(r), Dec(expected.c_str())))
                << "row " << r << ": " << Text(v->RowValue(r)) << " vs " << expected;
        }
        EXPECT_EQ(v->cursorRow, cursor);
        ++cases;
    }
    EXPECT_EQ(cases, 10);
}

// Zoom In with the key keeps the cursor row's value; an integer-only table with step 1 and
// zoom 4 refuses In before it stores anything, so Undo still goes back to the last real zoom.
TEST_F(NumView, ZoomKeysAndTheIntegerOnlyRefusal) {
    ABCNumView* v = OpenNum({u"X^2"});
    ASSERT_NE(v, nullptr);
    Keys({15, 15, 15, 45});
    EXPECT_EQ(v->cursorRow, 3);
    EXPECT_EQ(Text(v->RowValue(3)), "0.3");
    EXPECT_EQ(Text(Settings().step), "0.025");
    EXPECT_EQ(Text(v->CellValue(0, v->RowValue(3))), "0.09");

    v->viewFlags |= ABCNumView::k_integersOnly;
    Settings() = GraphDefaultNumSettings();
    Settings().step = Dec("4");
    v->rowOffset = 0;
    v->cursorRow = 0;
    ASSERT_TRUE(v->Zoom(ABCNumView::k_zoomIn));  // 4 -> 1
    EXPECT_EQ(Text(Settings().step), "1");
    const TDecimal prevStep = Settings().prevStep;
    EXPECT_FALSE(v->Zoom(ABCNumView::k_zoomIn));  // 1 < 4: refused
    EXPECT_EQ(Text(Settings().step), "1");
    EXPECT_TRUE(Same(Settings().prevStep, prevStep));
    ASSERT_TRUE(v->Zoom(ABCNumView::k_zoomUndo));
    EXPECT_EQ(Text(Settings().step), "4");
    // A zero zoom factor would leave no step: refused, nothing stored.
    Settings().zoom = Dec("0");
    const TDecimal start = Settings().prevStart;
    EXPECT_FALSE(v->Zoom(ABCNumView::k_zoomIn));
    EXPECT_TRUE(Same(Settings().prevStart, start));
    EXPECT_EQ(Text(Settings().step), "4");
    Settings().zoom = Dec("4");
    // The integer-only Zoom box offers In, Out and Integer, plus Undo once a zoom is stored.
    EXPECT_EQ(v->ZoomChoiceTypes().size(), 4u);
    v->viewFlags &= ~ABCNumView::k_integersOnly;
    EXPECT_EQ(v->ZoomChoiceTypes().size(), 6u);
}

// Trig step: 7.5 in degrees, π/24 = 0.130899693900 (12 digits) in radians; Decimal 0.1 and
// Integer 1 start at 0, or at the lower limit when 0 is below it.
TEST_F(NumView, ResetByTypeSteps) {
    ABCNumView* v = OpenNum({u"X"});
    ASSERT_NE(v, nullptr);
    struct Case {
        int angle;
        int type;
        const char* step;
    };
    const Case cases[] = {{1, ABCNumView::k_zoomTrig, "7.5"},
                          {0, ABCNumView::k_zoomTrig, "0.1308996939"},
                          {0, ABCNumView::k_zoomDecimal, "0.1"},
                          {0, ABCNumView::k_zoomInteger, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        SysSetAppAngleMode(c.angle);
        Settings().start = Dec("9");
        ASSERT_TRUE(v->Zoom(c.type));
        EXPECT_TRUE(Same(Settings().step, Dec(c.step))) << Text(Settings().step);
        EXPECT_EQ(Text(Settings().start), "0");
        EXPECT_EQ(Text(Settings().prevStart), "9");
    }
    v->lowerLimit = Dec("2");
    v->ResetByType(ABCNumView::k_zoomInteger);
    EXPECT_EQ(Text(Settings().start), "2");
}

// WIDTH cycles 1 -> 2 -> 3 -> 4 -> 1 with data columns of 204, 102, 68 and 51 pixels.
TEST_F(NumView, WidthCyclesTheVisibleColumns) {
    ABCNumView* v = OpenNum({u"X", u"2*X", u"3*X", u"4*X", u"5*X"});
    ASSERT_NE(v, nullptr);
    const int widths[] = {102, 68, 51, 204};
    for (int i = 0; i < 4; ++i) {
        v->CycleWidth();
        EXPECT_EQ(Settings().visibleColumns, (i + 1) % 4 + 1);
        EXPECT_EQ(v->DataWidth(), widths[i]);
    }
    EXPECT_EQ(v->IndependentWidth(), 53);
    // The last column (key 61) scrolls into view; with four shown it is the fifth equation.
    for (int i = 0; i < 3; ++i) v->CycleWidth();
    Keys({61});
    EXPECT_EQ(v->currentColumn, 5);
    EXPECT_EQ(Settings().firstColumn, 1);
    EXPECT_EQ(v->GetColumnHeader(4), u"F5");
}

// Typing a value in the independent column starts the table there; a refused value shows
// "Invalid Input" and changes nothing; in a data column typing beeps and opens nothing.
TEST_F(NumView, TypingAStartValue) {
    ABCNumView* v = OpenNum({u"X^2"});
    ASSERT_NE(v, nullptr);
    Keys({15, 15});
    m_screen.Type(u"5");
    EXPECT_TRUE(v->Editing());
    Keys({50});
    EXPECT_FALSE(v->Editing());
    EXPECT_EQ(Text(Settings().start), "5");
    EXPECT_EQ(v->cursorRow, 0);
    EXPECT_EQ(v->rowOffset, 0);
    EXPECT_EQ(Column(v, 1, 2), (std::vector<std::string>{"25", "26.01"}));

    v->viewFlags |= ABCNumView::k_noNegative;
    m_screen.Type(u"-3");
    Keys({50});
    EXPECT_EQ(Text(Settings().start), "5");
    EXPECT_NE(dynamic_cast<CMessageBox*>(g_desktop->Focus()), nullptr);
    Keys({50});
    Keys({10});
    EXPECT_EQ(v->currentColumn, 1);
    m_screen.Type(u"7");
    EXPECT_FALSE(v->Editing());
}

// List mode: accepting on the row after the last appends and moves down; INS puts a zero at
// the cursor, DEL removes the row, SORT orders by the current column, CLEAR asks first.
TEST_F(NumView, ListModeRows) {
    SetOwn({"3", "-1"});
    ABCNumView* v = OpenNum({u"X^2"});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Column(v, 0, 2), (std::vector<std::string>{"3", "-1"}));
    Keys({15, 15});
    EXPECT_EQ(v->cursorRow, 2);
    EXPECT_FALSE(v->MoveRow(1));  // past the blank row after the list
    m_screen.Type(u"2");
    Keys({50});
    EXPECT_EQ(Settings().rowCount, 3);
    EXPECT_EQ(v->cursorRow, 3);
    EXPECT_EQ(Column(v, 0, 3), (std::vector<std::string>{"3", "-1", "2"}));

    Keys({9, 9});  // on -1
    ASSERT_TRUE(v->InsertRow());
    EXPECT_EQ(Column(v, 0, 4), (std::vector<std::string>{"3", "0", "-1", "2"}));
    Keys({20});  // the zero again
    EXPECT_EQ(Column(v, 0, 3), (std::vector<std::string>{"3", "-1", "2"}));

    ASSERT_TRUE(v->SortRows(0));
    EXPECT_EQ(Column(v, 0, 3), (std::vector<std::string>{"-1", "2", "3"}));
    Keys({10});  // by F1 = X², descending
    ASSERT_TRUE(v->SortRows(1));
    EXPECT_EQ(Column(v, 0, 3), (std::vector<std::string>{"3", "2", "-1"}));
    EXPECT_FALSE(v->Zoom(ABCNumView::k_zoomIn));  // no zoom of own values

    Keys({71});
    auto* box = dynamic_cast<CMessageBox*>(g_desktop->Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Ascii(box->Text()), "Delete all rows?");
    Keys({50});
    EXPECT_EQ(Settings().rowCount, 0);
    EXPECT_FALSE(v->SortRows(0));
}

// The Zoom box lists In, Out, Decimal, Integer, Trig, and Undo once a zoom is stored; the sort
// box sorts by the current column (Descending by F1 = X²).
TEST_F(NumView, ZoomAndSortChooseBoxes) {
    ABCNumView* v = OpenNum({u"X^2"});
    ASSERT_NE(v, nullptr);
    Keys({15, 15, 15});
    ASSERT_TRUE(v->OpenZoomChoice());
    auto* box = dynamic_cast<CChoose*>(g_desktop->Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ItemCount(), 5);
    Keys({50});  // In
    EXPECT_EQ(Text(Settings().step), "0.025");
    EXPECT_EQ(Text(v->RowValue(3)), "0.3");
    ASSERT_TRUE(v->OpenZoomChoice());
    box = dynamic_cast<CChoose*>(g_desktop->Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ItemCount(), 6);
    Keys({46});
    EXPECT_EQ(g_desktop->Focus(), v);
    // Leaving the view with the box open takes the box along.
    ASSERT_TRUE(v->OpenZoomChoice());
    SysShowHomeView();
    EXPECT_EQ(GraphCurrentNumView(), nullptr);
    int boxes = 0;
    for (Cbitmap* c = g_desktop->FirstChild(); c; c = c->NextSibling())
        boxes += dynamic_cast<CChoose*>(c) ? 1 : 0;
    EXPECT_EQ(boxes, 0);

    SetOwn({"2", "-3", "1"});
    v = OpenNum({u"X^2"});
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->OpenZoomChoice());
    Keys({10});
    ASSERT_TRUE(v->OpenSortChoice());
    box = dynamic_cast<CChoose*>(g_desktop->Focus());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ItemCount(), 2);
    Keys({15, 50});  // Descending
    EXPECT_EQ(Column(v, 0, 3), (std::vector<std::string>{"-3", "2", "1"}));
}

// The own values as a variable: a list out, a list in; anything else is refused; a list of
// 1000 values cannot be made and gives the memory error instead of a write into it.
TEST_F(NumView, OwnValuesVariable) {
    SetOwn({"1.5", "2", "-7"});
    TQVObj* list = GraphOwnValuesVar(&Settings(), nullptr);
    ASSERT_TRUE(ObjIsList(list));
    ASSERT_EQ(ObjItemCount(list), 3);
    TDecimal d{};
    ASSERT_TRUE(ObjGetReal(ObjItems(list)[2], &d));
    EXPECT_EQ(Text(d), "-7");
    ObjAddRef(list);

    TQVObj* three[2] = {ObjNewRealFromInt(4), ObjNewRealFromInt(9)};
    TQVObj* other = ObjNewListFrom(three, 2);
    ObjAddRef(other);
    EXPECT_EQ(GraphOwnValuesVar(&Settings(), other), nullptr);
    EXPECT_EQ(Settings().rowCount, 2);
    EXPECT_EQ(Text(GraphOwnValue(Settings(), 1)), "9");
    TQVObj* notList = ObjNewRealFromInt(4);
    ObjAddRef(notList);
    TQVObj* refused = GraphOwnValuesVar(&Settings(), notList);
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(ObjIsError(refused));
    EXPECT_EQ(Settings().rowCount, 2);
    ObjRelease(notList);
    ObjRelease(other);
    ObjRelease(list);

    std::vector<TDecimal> many(999, Dec("1"));
    ASSERT_TRUE(GraphSetOwnValues(Settings(), many.data(), 999));
    auto* grown = static_cast<TPackedDecimal*>(
        std::realloc(Settings().ownValues, sizeof(TPackedDecimal) * 1000));
    ASSERT_NE(grown, nullptr);
    grown[999] = grown[0];
    Settings().ownValues = grown;
    Settings().rowCount = 1000;
    TQVObj* big = GraphOwnValuesVar(&Settings(), nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(ObjIsError(big));
    EXPECT_FALSE(ObjIsList(big));
    // A count without values (a damaged block) reads as the empty list.
    TNumSettings damaged = GraphDefaultNumSettings();
    damaged.rowCount = 5;
    TQVObj* empty = GraphOwnValuesVar(&damaged, nullptr);
    ASSERT_TRUE(ObjIsList(empty));
    EXPECT_EQ(ObjItemCount(empty), 0);
    ObjFreeIfUnused(empty);
}

// The file image's count word is not trusted: the own values' chunk length sets the count.
TEST_F(NumView, OwnValuesCountFromTheirChunk) {
    TNumSettings s = GraphDefaultNumSettings();
    SetOwn({"1", "2", "3"});
    uint8_t image[k_numSettingsImageSize];
    GraphEncodeNumSettings(Settings(), image);
    image[92] = 50;  // a damaged count
    const std::vector<uint8_t> chunk = GraphSaveOwnValues(Settings());
    ASSERT_EQ(chunk.size(), 24u);
    ASSERT_TRUE(GraphDecodeNumSettings(image, sizeof image, s));
    EXPECT_EQ(s.rowCount, 0);
    ASSERT_TRUE(GraphLoadOwnValues(s, chunk.data(), chunk.size() - 3));  // a torn chunk
    EXPECT_EQ(s.rowCount, 2);
    EXPECT_EQ(Text(GraphOwnValue(s, 1)), "2");
    EXPECT_EQ(s.listMode, 1);
    GraphFreeOwnValues(s);
}

// The Numeric view's state survives leaving the app and coming back: scrolled position, cell,
// BIG and DEFN, and a half-typed start value on the command line.
TEST_F(NumView, SavedStateSurvivesARestart) {
    ABCNumView* v = OpenNum({u"X^2", u"X+1"});
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 30; ++i) Keys({15});
    Keys({10});
    v->ToggleBig();
    v->ToggleDefinition();
    const int row = v->cursorRow, offset = v->rowOffset;
    const uint32_t shown = v->viewFlags & (ABCNumView::k_bigFont | ABCNumView::k_showDefinition);
    ASSERT_GT(offset, 0);
    const TDecimal top = v->RowValue(0);
    std::vector<uint8_t> state;
    GraphSaveNumViewState(&Views()[2], state);
    SysShowHomeView();
    EXPECT_EQ(GraphCurrentNumView(), nullptr);
    // The destructor kept the scrolled start.
    EXPECT_TRUE(Same(Settings().start, top));

    v = OpenNum({u"X^2", u"X+1"});
    ASSERT_NE(v, nullptr);
    GraphRestoreNumViewState(&Views()[2], state.size(), state.data());
    EXPECT_EQ(v->cursorRow, row);
    EXPECT_EQ(v->currentColumn, 1);
    EXPECT_EQ(v->viewFlags & (ABCNumView::k_bigFont | ABCNumView::k_showDefinition), shown);
    EXPECT_TRUE(shown & ABCNumView::k_showDefinition);

    Keys({14});
    m_screen.Type(u"12");
    ASSERT_TRUE(v->Editing());
    GraphSaveNumViewState(&Views()[2], state);
    v->EndEdit();
    SysShowHomeView();
    v = OpenNum({u"X^2", u"X+1"});
    GraphRestoreNumViewState(&Views()[2], state.size(), state.data());
    ASSERT_TRUE(v->Editing());
    EXPECT_EQ(Ascii(ToolkitLinks().commandLine->Text()), "12");
    Keys({50});
    EXPECT_EQ(Text(Settings().start), "12");
}

// The split Plot Table traces from the start and follows the trace: the cursor row holds the
// trace value and the column the traced equation.
TEST_F(NumView, SplitPlotTableFollowsTheTrace) {
    TestGrapher* g = Open({u"X^2", u"X-1"}, Grapher::k_layoutTable);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->tableBinding, nullptr);
    EXPECT_TRUE(g->IsTracing());
    Grapher::Table* t = g->tableBinding;
    EXPECT_TRUE(Same(t->GetCursorValue(), g->GetTraceValue()));
    Keys({10, 10, 10});
    EXPECT_TRUE(Same(t->GetCursorValue(), g->GetTraceValue()));
    EXPECT_EQ(Text(t->view->CellValue(0, t->GetCursorValue())),
              Text(g->EvaluateEquation(0, g->GetTraceValue())));
    // The step is one pixel of the 128-pixel main sketch: 25.4 / 127 = 0.2.
    EXPECT_EQ(Text(t->settings.step), "0.2");
    Keys({15});  // the next equation
    EXPECT_EQ(t->settings.firstColumn, 1);
    std::u16string text;
    t->Render(&text);
    EXPECT_EQ(Ascii(text.substr(0, 4)), "X\tF2");

    // After a restart the table follows the restored trace again.
    const TDecimal traced = g->GetTraceValue();
    const TViewRecord* plot = &Views()[1];
    std::vector<std::uint8_t> saved;
    GraphSavePlotViewState(plot, saved);
    SysShowHomeView();
    GraphPlotState().m_traceValue = Dec("-3");
    g = Open({u"X^2", u"X-1"}, Grapher::k_layoutTable);
    ASSERT_NE(g, nullptr);
    GraphRestorePlotViewState(plot, saved.size(), saved.data());
    m_screen.RunUntilIdle();
    ASSERT_NE(g->tableBinding, nullptr);
    EXPECT_TRUE(Same(g->GetTraceValue(), traced));
    EXPECT_TRUE(Same(g->tableBinding->GetCursorValue(), traced));
    EXPECT_EQ(g->tableBinding->settings.firstColumn, 1);
}

}  // namespace
}  // namespace test_grapher

namespace test_grapher {
namespace {

// The picture is the behaviour: header rule, column lines, the inverted cursor cell and the
// cell's full value on the bottom line; and the split Plot Table beside the traced plot.
TEST_F(NumView, GoldenScreens) {
    const std::string dir = std::string(QV_TEST_DATA_DIR) + "/golden_view";
    ABCNumView* v = OpenNum({u"X^2", u"X-1"});
    ASSERT_NE(v, nullptr);
    v->CycleWidth();
    Keys({15, 15, 10});
    m_screen.RunUntilIdle();
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(dir, "num_view_two_columns", &diff)) << diff;
    SysShowHomeView();
    TestGrapher* g = Open({u"X^2", u"X-1"}, Grapher::k_layoutTable);
    ASSERT_NE(g, nullptr);
    Keys({10});
    m_screen.RunUntilIdle();
    EXPECT_TRUE(m_screen.MatchesGolden(dir, "num_view_split_table", &diff)) << diff;
}

}  // namespace
}  // namespace test_grapher

namespace test_grapher {
namespace {

// The polar and parametric split tables: the polar one beside θ, the parametric one the X and
// Y columns of the traced pair without an independent column; both show the trace's values.
TEST_F(NumView, PolarAndParametricTables) {
    struct Case {
        int kind;
        std::vector<std::u16string> equations;
        const char* header;
    };
    const Case cases[] = {
        {1, {u"2"}, "?\tR1"},
        {2, {u"T", u"T^2"}, "X1\tY1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Plan().kind = c.kind;
        TestGrapher* g = Open(c.equations, Grapher::k_layoutTable);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->tableBinding, nullptr);
        EXPECT_TRUE(g->IsTracing());
        std::u16string text;
        g->tableBinding->Render(&text);
        EXPECT_EQ(Ascii(text.substr(0, text.find(u'\n'))), c.header);
        const TDecimal t = g->GetTraceValue();
        EXPECT_TRUE(Same(g->tableBinding->GetCursorValue(), t));
        Grapher::NumView* v = g->tableBinding->view;
        const int last = g->equations.Count() - 1;
        EXPECT_EQ(Text(v->CellValue(last, t)), Text(g->EvaluateEquation(last, t)));
        SysShowHomeView();
    }
}

}  // namespace
}  // namespace test_grapher
