// The box zoom through the test app: the recolour tables undo themselves, the box turns around
// its first corner without traces, OK zooms to the box, ON leaves the picture as it was.
#include "graphing/box_zoom.h"

#include "graphing/graph_plot_state.h"
#include "graphing/tests/test_grapher_fixture.h"
#include "graphing/zoom_menu.h"
#include "toolkit/pixel_format.h"

using namespace test_grapher;

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden_view";
constexpr int k_screenW = 256;
constexpr int k_sketchRows = 111;

class BoxZoom : public TGrapherTest {
protected:
    BoxZoom() {
        for (std::uint32_t id : {5u, 6u, 1021u, 1022u})
            m_screen.SetString(id, SysGetString(static_cast<TTextId>(id)));
    }
    void ExpectGolden(const char* name) {
        m_screen.RunUntilIdle();
        int diff = 0;
        EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, name, &diff))
            << name << ": " << diff << " pixels";
    }
    // Moves the free cursor one pixel at a time, as the arrow keys do (10 right, 14 left, 9 up,
    // 15 down).
    void Move(int key, int times) {
        Grapher::Sketch* s = Current()->mainSketch;
        const int dx = key == 10 ? 1 : key == 14 ? -1 : 0, dy = key == 15 ? 1 : key == 9 ? -1 : 0;
        for (int i = 0; i < times; ++i) s->MoveCursorTo(s->cursorX + dx, s->cursorY + dy, false);
        m_screen.RunUntilIdle();
    }
    std::string Range() {
        std::u16string s;
        Current()->mainSketch->AppendWindowText(s);
        std::string a = Ascii(s);
        return a.substr(0, a.find(" curs:"));
    }
    // Starts the box zoom with the free cursor at (127, 55): the origin.
    TestGrapher* StartAtCentre() {
        TestGrapher* g = Open({u"X/2", u"3-X^2/8"});
        if (!g) return nullptr;
        g->SetTracing(false, true);
        g->mainSketch->MoveCursorTo(127, 55, false);
        EXPECT_TRUE(GraphZoomMenuRun(g, k_zoomBox));
        EXPECT_EQ(g->modeOverride, &GraphBoxZoomMode());
        m_screen.RunUntilIdle();
        return g;
    }
};

// Each grey level pair through the table, then through its inverse, comes back.
TEST(BoxZoomTables, EveryTableIsUndoneByItsInverse) {
    auto apply = [](std::uint32_t word, int level) { return (word >> (8 * level)) & 0xFF; };
    // The level a byte stands for: bytes 0x00, 0x49, 0x92, 0xFF are levels 0..3.
    auto levelOf = [](std::uint32_t byte) {
        return byte == 0x00 ? 0 : byte == 0x49 ? 1 : byte == 0x92 ? 2 : byte == 0xFF ? 3 : -1;
    };
    struct Case {
        std::uint32_t table, inverse;
    };
    const Case cases[] = {{k_boxInterior, k_boxInteriorUndo},
                          {k_boxFrame, k_boxFrame},
                          {k_boxFrameToInterior, k_boxFrameToInterior}};
    for (const Case& c : cases)
        for (int level = 0; level < 4; ++level) {
            const int there = levelOf(apply(c.table, level));
            ASSERT_GE(there, 0);
            EXPECT_EQ(levelOf(apply(c.inverse, there)), level) << std::hex << c.table;
        }
    // Levels by hand: the interior is one level up, wrapping (0->1->2->3->0); the frame
    // reverses (0<->3, 1<->2); frame then interior is 0->0, 1->3, 2->2, 3->1.
    const int interior[4] = {1, 2, 3, 0}, frame[4] = {3, 2, 1, 0}, both[4] = {0, 3, 2, 1};
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(levelOf(apply(k_boxInterior, l)), interior[l]);
        EXPECT_EQ(levelOf(apply(k_boxFrame, l)), frame[l]);
        EXPECT_EQ(levelOf(apply(k_boxFrameToInterior, l)), both[l]);
    }
}

// The sketch's pixels as levels (grey pairs, what the tables act on), read with the cursor
// overlay hidden.
std::vector<int> SketchPixels(Grapher::Sketch* s) {
    std::vector<int> out;
    const bool shown = s->CursorShown();
    s->HideCursorOverlay();
    for (int y = 0; y < s->Height(); ++y)
        for (int x = 0; x < s->Width(); ++x) out.push_back(s->GetPixel(x, y) >> 1);
    if (shown) s->ShowCursorOverlay();
    return out;
}

TEST_F(BoxZoom, TurningAroundTheFirstCornerLeavesNoTrace) {
    TestGrapher* g = StartAtCentre();
    ASSERT_NE(g, nullptr);
    Grapher::Sketch* s = g->mainSketch;
    const int w = s->Width();
    const std::vector<int> before = SketchPixels(s);
    Keys({50});  // the first corner
    EXPECT_EQ(CaptionText(), "Select opposite corner");
    Move(10, 20);  // right
    Move(15, 10);  // down
    ExpectGolden("box_zoom_box");
    Move(14, 40);  // left, across the first corner
    Move(9, 20);   // up, across it
    ExpectGolden("box_zoom_turned");
    // Outside the new box (columns 107..127, rows 45..55) nothing changed; inside, every pixel
    // did (each table moves every level).
    const std::vector<int> turned = SketchPixels(s);
    int changedOutside = 0, keptInside = 0;
    for (int y = 0; y < s->Height(); ++y)
        for (int x = 0; x < w; ++x) {
            const bool inBox = x >= 107 && x <= 127 && y >= 45 && y <= 55;
            const bool same = turned[y * w + x] == before[y * w + x];
            if (inBox && same) ++keptInside;
            if (!inBox && !same) ++changedOutside;
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(keptInside, 0);
    // Back onto the first corner and cancelled: the picture is the one before.
    Move(10, 20);
    Move(15, 10);
    Keys({46});
    EXPECT_EQ(g->modeOverride, nullptr);
    EXPECT_TRUE(SketchPixels(s) == before);
}

// The box from the origin (127, 55) to (147, 65) is X 0..2, Y -1..0 (0.1 per pixel).
TEST_F(BoxZoom, OkZoomsToTheBoxAndADegenerateBoxIsRefused) {
    TestGrapher* g = StartAtCentre();
    ASSERT_NE(g, nullptr);
    Keys({50});
    Move(10, 20);
    Keys({50});  // zero height: refused
    EXPECT_FALSE(GraphBoxZoomCanFinish());
    EXPECT_EQ(Range(), "cart:-12.7?12.7?-5.5?5.5");
    EXPECT_EQ(g->modeOverride, &GraphBoxZoomMode());
    Move(15, 10);
    EXPECT_TRUE(GraphBoxZoomCanFinish());
    Keys({50});
    EXPECT_EQ(g->modeOverride, nullptr);
    EXPECT_EQ(Range(), "cart:0?2?-1?0");
    ASSERT_TRUE(g->UndoZoomAvailable());
    g->UndoZoom();
    EXPECT_EQ(Range(), "cart:-12.7?12.7?-5.5?5.5");
}

}  // namespace
