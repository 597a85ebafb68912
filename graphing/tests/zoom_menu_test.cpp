// The Zoom menu through the test app: its items, the zoom codes it runs, Undo Zoom, Recenter,
// the fixed windows and the Views entries; the zoom factors' check; the data head's image.
#include "graphing/zoom_menu.h"

#include "decimal/dec_intparts.h"
#include "graphing/graph_app_data.h"
#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"

using namespace test_grapher;

namespace {

// Drives the Zoom menu through an open test grapher and then checks the menu's data helpers alone.
// A menu test opens the Plot view, picks an item by its label with an OK key, and reads the
// resulting window back as text. That path crosses the choose box, its notify routine and the
// grapher, so a wrong item order shows up as a wrong range. Range, Menu, Choose and Items work on
// the current grapher, so a Plot view must be open before they are called. The GraphAppHead tests
// need no screen and work on the head structure and its bytes directly.
class ZoomMenu : public TGrapherTest {
protected:
    // The base fixture knows nothing of this menu, so it is registered here, before a test opens
    // it. The headless screen is given each text the menu can show: title 192 and the block from
    // 666 that GraphZoomMenuTextId counts through.
    ZoomMenu() {
        GraphRegisterZoomMenu();
        m_screen.SetString(192, SysGetString(192));
        for (std::uint32_t id = 666; id <= 690; ++id)
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    }
    // The separators in the window text are not ASCII, so Ascii turns each into '?', which is why
    // the expected ranges read "-6.35?6.35". The cursor part is cut off so that only the window is
    // compared; without " curs:" the whole text is returned.
    std::string Range() {
        std::u16string s;
        Current()->mainSketch->AppendWindowText(s);
        std::string a = Ascii(s);
        return a.substr(0, a.find(" curs:"));
    }
    // Null when the focus is on something other than a choose box, for example after the menu has
    // closed.
    CChoose* Menu() { return dynamic_cast<CChoose*>(m_screen.Desktop().Focus()); }
    // Opens the menu as the ZOOM key does and chooses the item whose text is `label`.
    void Choose(const char* label) {
        // A failed ASSERT leaves only this helper, not the calling test, so the Range check after
        // it would then report the old window.
        ASSERT_TRUE(Current()->OpenChoose(1));
        CChoose* box = Menu();
        ASSERT_NE(box, nullptr);
        // Starts at -1 so that a label that is missing from the menu fails below instead of
        // choosing row 0.
        int found = -1;
        for (int i = 0; i < box->ItemCount(); ++i)
            if (Ascii(box->ItemText(i)) == label) found = i;
        ASSERT_GE(found, 0) << label;
        box->Select(found, true);
        // Keys pumps until the screen is idle, so the chosen action has run and the new window can
        // be read when Choose returns.
        Keys({50});  // OK
    }
    std::vector<std::string> Items() {
        std::vector<std::string> out;
        // An empty list means the menu did not open; the size check in the test then fails.
        if (!Current()->OpenChoose(1)) return out;
        CChoose* box = Menu();
        for (int i = 0; box && i < box->ItemCount(); ++i) out.push_back(Ascii(box->ItemText(i)));
        Keys({46});  // cancel: the menu closes
        return out;
    }
};

TEST_F(ZoomMenu, ItemsInOrderAndUndoOnlyOnceARangeIsStored) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    const std::vector<std::string> fixed = {"Center on Cursor",
                                            "Box...",
                                            "In",
                                            "Out",
                                            "X In",
                                            "X Out",
                                            "Y In",
                                            "Y Out",
                                            "Square",
                                            "Set Factors...",
                                            "Autoscale",
                                            "Decimal",
                                            "Integer",
                                            "Trig"};
    std::vector<std::string> items = Items();
    // Eleven fixed items plus the grapher's own three, Decimal, Integer and Trig. Undo Zoom is
    // absent because no range has been stored yet.
    ASSERT_EQ(items.size(), 14u);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i != 1 && i != 9) {  // the ellipsis is one sign
            EXPECT_EQ(items[i], fixed[i]) << i;
        }
    // Any zoom stores the range it replaces, which adds Undo Zoom as item 15, after the grapher's
    // extras.
    Choose("In");
    items = Items();
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items.back(), "Undo Zoom");
}

// Worked by hand: the centre column 127 of 0..254 and row 55 of 0..110 hold 0; factors 2.
TEST_F(ZoomMenu, InThenOutReturnsTheDefaultWindowAndUndoTwiceReturnsToTheZoomedRange) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    g->SetTracing(false, true);
    // Factor 2 halves both spans about the centre: X 25.4 / 2 = 12.7, so -6.35 to 6.35, and Y 11 /
    // 2 = 5.5, so -2.75 to 2.75.
    Choose("In");
    EXPECT_EQ(Range(), "cart:-6.35?6.35?-2.75?2.75");
    Choose("Out");
    EXPECT_EQ(Range(), "cart:-12.7?12.7?-5.5?5.5");
    Choose("X In");
    EXPECT_EQ(Range(), "cart:-6.35?6.35?-5.5?5.5");
    Choose("Undo Zoom");
    EXPECT_EQ(Range(), "cart:-12.7?12.7?-5.5?5.5");
    // Undo exchanges the current and the stored range instead of dropping one, so a second Undo
    // brings the X In window back.
    Choose("Undo Zoom");
    EXPECT_EQ(Range(), "cart:-6.35?6.35?-5.5?5.5");
    // The range is also in the app's data, not only in the sketch: AppRange reads it from there.
    TPlotRange stored = Grapher::AppRange();
    EXPECT_TRUE(DecEqual(stored.xmin, Dec("-6.35")));
    Choose("Y Out");
    EXPECT_EQ(Range(), "cart:-6.35?6.35?-11?11");
}

// The cursor at column 147, row 35 is (2, 2) (0.1 per pixel). Recenter makes In centre there:
// X 2 -/+ 6.35, Y 2 -/+ 2.75 (Python decimal: 2-6.35 = -4.35, 2+2.75 = 4.75).
TEST_F(ZoomMenu, RecenterMakesInCentreOnTheCursor) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    g->SetTracing(false, true);
    SetOptionWord(1 | k_optRecenter);
    // Column 147 is 20 right of 127 and row 35 is 20 above 55, since rows count downward; 20 × 0.1
    // gives 2 on both axes.
    g->mainSketch->MoveCursorTo(147, 35, false);
    Choose("In");
    EXPECT_EQ(Range(), "cart:-4.35?8.35?-0.75?4.75");
    SetOptionWord(1);
    Choose("Out");  // about the window's centre (2, 2) again: the span doubles
    EXPECT_EQ(Range(), "cart:-10.7?14.7?-3.5?7.5");
}

// 127·π/48 = 8.31213056262 (mpmath, 12 digits); 127·180/48 = 476.25.
TEST_F(ZoomMenu, FixedWindowsFollowTheAngleMode) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    struct Case {
        int angle;
        const char* item;
        const char* range;
    };
    const Case cases[] = {
        {1, "Trig", "cart:-476.25?476.25?-5.5?5.5"},
        {0, "Trig", "cart:-8.31213056262?8.31213056262?-5.5?5.5"},
        {0, "Integer", "cart:-127?127?-3?4"},  // Y stays
        {0, "Decimal", "cart:-12.7?12.7?-5.5?5.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        SysSetAppAngleMode(c.angle);
        // Each case starts from Y -3 to 4, a range none of the fixed windows has, so the result
        // shows whether the item replaced Y or kept it.
        SetCell(2, "-3");
        SetCell(3, "4");
        // SetCell changes only the app's data; the open grapher has to be handed the range before
        // the menu runs.
        g->ApplyRange(Grapher::AppRange(), 2);
        Choose(c.item);
        EXPECT_EQ(Range(), c.range);
    }
}

TEST_F(ZoomMenu, ViewsEntriesWriteTheWindowAndOpenThePlot) {
    SetCell(2, "-2");
    SetCell(3, "3");
    // Open is not used here because the Views entry itself must open the Plot view, so the
    // equations are set by hand.
    Plan().equations = {u"X"};
    ASSERT_TRUE(GraphOpenIntegerView());
    m_screen.RunUntilIdle();
    ASSERT_NE(Current(), nullptr);
    // Integer writes the two X cells only, so the -2 and 3 set above survive.
    EXPECT_EQ(Range(), "cart:-127?127?-2?3");
    SysSetAppAngleMode(1);
    ASSERT_TRUE(GraphOpenTrigView());  // from the Plot view itself: it takes the window
    m_screen.RunUntilIdle();
    EXPECT_EQ(Range(), "cart:-476.25?476.25?-5.5?5.5");
    ASSERT_TRUE(SysOpenAppView(0, nullptr));  // from the Symbolic view: a new Plot view
    EXPECT_EQ(Current(), nullptr);
    ASSERT_TRUE(GraphOpenDecimalView());
    m_screen.RunUntilIdle();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Range(), "cart:-12.7?12.7?-5.5?5.5");
}

TEST_F(ZoomMenu, ItemsShowTheirFactors) {
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    struct Case {
        int action;
        const char* text;
    };
    // Different factors for X and Y, so that an item showing the wrong one is caught.
    SetCell(4, "4");
    SetCell(5, "2.5");
    const Case cases[] = {{k_zoomIn, "4?2.5"}, {k_zoomOut, "4?2.5"}, {k_zoomXIn, "4"},
                          {k_zoomXOut, "4"},   {k_zoomYIn, "2.5"},   {k_zoomYOut, "2.5"},
                          {k_zoomSquare, ""},  {k_zoomCenter, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Ascii(GraphZoomMenuFactorsText(c.action, 120)), c.text) << c.action;
    // In the table above '?' could be any sign outside ASCII; this pins the one between the
    // factors to the multiplication sign. It is at index 1 because the X factor "4" takes one
    // character.
    EXPECT_EQ(GraphZoomMenuFactorsText(k_zoomIn, 120)[1], u'\u00D7');
    ASSERT_TRUE(g->OpenChoose(1));
    m_screen.RunUntilIdle();
    int diff = 0;
    // The picture covers the painted rows, which the text checks above do not reach.
    EXPECT_TRUE(
        m_screen.MatchesGolden(std::string(QV_TEST_DATA_DIR) + "/golden_view", "zoom_menu", &diff))
        << diff;
    Keys({46});
}

TEST_F(ZoomMenu, ZoomFactorsMustExceedOne) {
    struct Case {
        const char* x;
        const char* y;
        std::uint32_t message;
    };
    // The limit is strict: 1 is refused and 1.0001 passes. With both factors bad, as in 0.5 and
    // 0.5, the X message 683 is the one returned.
    const Case cases[] = {
        {"2", "2", 0},    {"1.0001", "3", 0}, {"1", "2", 683},        {"0.5", "0.5", 683},
        {"-4", "2", 683}, {"2", "1", 685},    {"3", "0.999999", 685},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphCheckZoomFactors(Dec(c.x), Dec(c.y)), c.message) << c.x << " " << c.y;

    EXPECT_FALSE(GraphStoreZoomFactors(Dec("1"), Dec("4"), true));
    // A refused pair writes nothing: the X cell still holds its default 2, and the valid Y of 4
    // was not stored on its own either.
    EXPECT_TRUE(DecEqual(Grapher::AppCell(4), Dec("2")));
    ASSERT_TRUE(GraphStoreZoomFactors(Dec("4"), Dec("5"), true));
    EXPECT_TRUE(DecEqual(Grapher::AppCell(4), Dec("4")));
    EXPECT_TRUE(DecEqual(Grapher::AppCell(5), Dec("5")));
    EXPECT_EQ(Grapher::OptionWord(), 1u | k_optRecenter);
    // Factors 4 x 5 from the default window: X span 25.4 / 4 = 6.35, Y 11 / 5 = 2.2.
    TestGrapher* g = Open({u"X"});
    ASSERT_NE(g, nullptr);
    // Takes the Recenter bit off again, so that In works about the window's centre and not the
    // cursor.
    SetOptionWord(1);
    Choose("In");
    EXPECT_EQ(Range(), "cart:-3.175?3.175?-1.1?1.1");
}

TEST(GraphAppHead, DefaultsAndByteImage) {
    struct Case {
        bool sequence;
        const char* cells[8];
        std::uint32_t option;
    };
    const Case cases[] = {
        {false, {"-12.7", "12.7", "-5.5", "5.5", "2", "2", "1", "1"}, 0x14D},
        {true, {"-1.4", "24", "-1", "10", "2", "2", "1", "1"}, 0x149},
    };
    for (const Case& c : cases) {
        TGraphAppHead h = GraphDefaultHead(c.sequence);
        // A different value in each of the low three bytes, so that a swapped byte order would
        // show at 132 and 134.
        h.checkedMask = 0x00030201;
        h.reserved = 0xDEADBEEF;
        // Eight zeroed bytes follow the head, so a write beyond its end is visible.
        std::uint8_t image[k_graphHeadSize + 8] = {};
        GraphEncodeHead(h, image);
        // The words in little-endian order at 128, 132 and 136; nothing written past 140.
        EXPECT_EQ(image[128], c.option & 0xFF);
        EXPECT_EQ(image[129], c.option >> 8);
        EXPECT_EQ(image[132], 0x01);
        EXPECT_EQ(image[134], 0x03);
        EXPECT_EQ(image[136], 0xEF);
        EXPECT_EQ(image[140], 0);
        // The sign of -12.7 (kind byte 3 of cell 0) is negative.
        EXPECT_EQ(static_cast<std::int8_t>(image[3]), -1);
        TGraphAppHead back;
        // One byte short of a full head is refused, and the full size is accepted.
        EXPECT_FALSE(GraphDecodeHead(image, k_graphHeadSize - 1, back));
        ASSERT_TRUE(GraphDecodeHead(image, k_graphHeadSize, back));
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(DecEqual(back.cells[i], Dec(c.cells[i]))) << i;
        EXPECT_EQ(back.option, c.option);
        EXPECT_EQ(back.checkedMask, 0x00030201u);
        EXPECT_EQ(back.reserved, 0u);  // never survives a load
    }
}

// Axes, GridDots, GridLines and Recenter read 1 while on; storing 1 turns the feature on.
TEST(GraphAppHead, BooleanPlotVariablesReadOneWhileOn) {
    const std::uint32_t defaults = GraphDefaultHead(false).option;  // 0x14D
    EXPECT_EQ(GraphOptionFlag(defaults, k_optAxes), 1);
    EXPECT_EQ(GraphOptionFlag(defaults, k_optLabels), 0);
    EXPECT_EQ(GraphOptionFlag(defaults, k_optGridDots), 1);
    EXPECT_EQ(GraphOptionFlag(defaults, k_optGridLines), 1);
    EXPECT_EQ(GraphOptionFlag(defaults, k_optRecenter), 1);
    // Each call changes one bit and keeps the rest: Axes adds 0x1 to 0x14C, Recenter off takes
    // 0x100 from 0x14D and leaves 0x4D, and Labels adds 0x2 to give 0x14F.
    EXPECT_EQ(GraphWithOptionFlag(0x14C, k_optAxes, true), 0x14Du);
    EXPECT_EQ(GraphWithOptionFlag(0x14D, k_optRecenter, false), 0x4Du);
    EXPECT_EQ(GraphWithOptionFlag(0x14D, k_optLabels, true), 0x14Fu);
}

}  // namespace
