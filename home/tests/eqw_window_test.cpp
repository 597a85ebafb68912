// The full-screen viewer: scrolling by step, page and end keys, the keys of a box that fits,
// closing by ENTER, CANCEL and the OK soft key, and its golden screens.
#include "home/eqw_window.h"

#include <gtest/gtest.h>

#include <string>

#include "home/textbook.h"
#include "language/parse.h"
#include "toolkit/font.h"
#include "toolkit/testing/headless_screen.h"

namespace {

const std::string k_goldenDir = std::string(QV_TEST_DATA_DIR) + "/golden";

class EqwViewer : public ::testing::Test {
protected:
    void SetUp() override {
        s.SetString(6, u"OK");
        s.RunUntilIdle();
    }
    // A laid-out box forced to a size: the viewer reads only its extent.
    TEqBox* BoxOfSize(int width, int height) {
        TEqBox* box = EqwNewBox(k_eqNumber, u"1");
        // Layout must come before the forced size, because it computes width and height itself and
        // would overwrite them.
        EqwLayout(box, 2);
        box->width = width;
        box->height = height;
        // The fixture keeps ownership; a viewer merely borrows the box.
        m_boxes.push_back(box);
        return box;
    }
    CEqw2* Show(TEqBox* box) { return new CEqw2(&s.Desktop(), 0, 0, 256, 111, true, box); }
    void TearDown() override {
        // A viewer still open has to go before the boxes it shows are freed. Tests that closed
        // theirs leave the focus on another window, which the cast tells apart.
        if (s.Desktop().Focus() && dynamic_cast<CEqw2*>(s.Desktop().Focus()))
            s.Desktop().Focus()->DestroyAndDelete();
        for (TEqBox* b : m_boxes) EqwFreeBox(b);
    }

    THeadlessScreen s;
    std::vector<TEqBox*> m_boxes;
};

// Offsets are zero or negative, as the box moves left under a fixed view. A page would be 256
// columns, but just 266 - 256 = 10 are hidden, so a single page already reaches the end.
TEST_F(EqwViewer, PageAndEndKeysMoveByTheExcess) {
    CEqw2* view = Show(BoxOfSize(266, 20));
    const struct {
        int key;
        int offset;
    } steps[] = {
        {112, -10},  // page right from 0 with an excess of 10
        {116, 0},    // page left
        {61, -10},   // to the end
        {65, 0},     // to the start
    };
    for (const auto& step : steps) {
        s.Press(step.key);
        EXPECT_EQ(view->OffsetX(), step.offset) << step.key;
    }
    // A key that moves the picture is silent; the beep is for keys that can do nothing.
    EXPECT_EQ(s.BeepCount(), 0);
}

TEST_F(EqwViewer, VerticalPagesOfATallBox) {
    CEqw2* view = Show(BoxOfSize(20, 300));
    s.Press(117);
    EXPECT_EQ(view->OffsetY(), -111);
    s.Press(117);
    // Two full pages would give -222, but the limit is 300 - 111 = 189. Going back is a full page
    // from there: -189 + 111 = -78.
    EXPECT_EQ(view->OffsetY(), -189);  // the excess
    s.Press(111);
    EXPECT_EQ(view->OffsetY(), -78);
    s.Press(60);
    EXPECT_EQ(view->OffsetY(), 0);
    s.Press(66);
    EXPECT_EQ(view->OffsetY(), -189);
}

TEST_F(EqwViewer, HeldArrowScrollsPixelByPixelUntilTheEnd) {
    CEqw2* view = Show(BoxOfSize(266, 20));
    // The key is left held down, so the first step comes at once and later ones as time advances.
    s.Press(10, false);
    EXPECT_EQ(view->OffsetX(), -1);
    s.Advance(120);
    EXPECT_LT(view->OffsetX(), -1);
    s.Advance(2000);
    EXPECT_EQ(view->OffsetX(), -10);
    // The key must be up before the direct calls, or its repeats could move the view as well.
    s.SetKeyDown(PhysicalKey(10), false);
    // The second argument is a direction: 0 goes on to the right, 1 back to the left. The result
    // is 0 when the view cannot move and 30 after a step.
    EXPECT_EQ(EqwScrollStep(view, 0, 0), 0u);  // nothing further right
    EXPECT_EQ(EqwScrollStep(view, 1, 0), 30u);
    EXPECT_EQ(view->OffsetX(), -9);
}

TEST_F(EqwViewer, ABoxThatFitsIgnoresScrollKeysAndShowsNoArrows) {
    // Exactly as wide as the view, the largest width that still fits.
    CEqw2* view = Show(BoxOfSize(256, 20));
    for (int key : {10, 14, 61, 65, 112, 116, 9, 15}) s.Press(key);
    EXPECT_EQ(view->OffsetX(), 0);
    EXPECT_EQ(view->OffsetY(), 0);
    EXPECT_EQ(s.BeepCount(), 8);
    s.RunUntilIdle();
    std::vector<uint8_t> screen = s.Levels();
    // The right arrow's place, by the right edge halfway down.
    int ink = 0;
    // A 7 by 7 square: rows 52 to 58, columns 249 to 255.
    for (int y = (111 - 7) / 2; y < (111 - 7) / 2 + 7; ++y)
        for (int x = 249; x < 256; ++x) ink += screen[size_t(y) * 256 + size_t(x)] != 0;
    EXPECT_EQ(ink, 0);
}

TEST_F(EqwViewer, EnterAndCancelCloseAndGiveTheFocusBack) {
    // The second round starts from the focus the first one gave back, so each key is tested on a
    // viewer of its own.
    for (int key : {50, 46}) {
        Cwindow* before = s.Desktop().Focus();
        Show(BoxOfSize(10, 10));
        EXPECT_NE(s.Desktop().Focus(), before);
        EXPECT_EQ(s.Menu().KeyLabel(5), std::u16string(u"OK"));
        s.Press(key);
        EXPECT_EQ(s.Desktop().Focus(), before) << key;
        EXPECT_NE(s.Menu().KeyLabel(5), std::u16string(u"OK"));
    }
}

TEST_F(EqwViewer, OkSoftKeyClosesTheViewer) {
    Cwindow* before = s.Desktop().Focus();
    Show(BoxOfSize(10, 10));
    s.Press(5);
    EXPECT_EQ(s.Desktop().Focus(), before);
    // With nothing but the desktop left there is nothing to close.
    s.Desktop().SetFocus(&s.Desktop());
    EXPECT_FALSE(HomeCloseFocusedWindow());
}

TEST_F(EqwViewer, GoldenLongResultScrolled) {
    CEqw2* view = new CEqw2(&s.Desktop(), 0, 0, 256, 111, true,
                            u"1/2+\u221A(3)+2^10+SIN(X)+ABS(-7)+\u2211(K,K,1,N)+{1,2,3}+"
                            u"12345.6789/(A+B)+\u222B(X^2,X,0,1)");
    s.Press(116);
    s.Press(112);
    // Makes sure the text is wider than the view; otherwise the golden screen would not show a
    // scrolled state.
    EXPECT_LT(view->OffsetX(), 0);
    int diff = 0;
    EXPECT_TRUE(s.MatchesGolden(k_goldenDir, "eqw_show_long", &diff)) << diff;
}

// A window that draws a row of textbook pictures through the history's seam.
class CPictureRow : public Cwindow {
public:
    CPictureRow(Cbitmap* parent, std::vector<TTextbookPicture> pictures)
        : Cwindow(parent, 0, 0, 256, 111), m_pictures(std::move(pictures)) {}
    void Paint() override {
        DrawRect(0, 0, Width(), Height(), 0, 0);
        int x = 4;
        for (const TTextbookPicture& p : m_pictures) {
            TTextbookSize size = p.Size();
            // The y comes to 40 - baseline, so pictures of different heights share a baseline on
            // row 40: one with baseline 9 is drawn at y 31.
            p.Draw(this, x, 20 - size.baseline + 20, 200);
            x += size.width + 12;
        }
    }

private:
    std::vector<TTextbookPicture> m_pictures;
};

// Adds the font number as a parameter to the viewer's fixture, whose screen it reuses.
class EqwGolden : public EqwViewer, public ::testing::WithParamInterface<int> {};

TEST_P(EqwGolden, FractionRootPowerAndMatrix) {
    const int font = GetParam();
    std::vector<TTextbookPicture> pictures;
    for (const char16_t* text : {u"3/4", u"\u221A(2)", u"X^2", u"[[1,2],[3,4]]"}) {
        TQVObj* obj = ParseText(text, nullptr, false, nullptr, nullptr);
        pictures.emplace_back(obj, font);
        ObjRelease(obj);
    }
    // Read before the pictures are moved into the row, after which the vector can no longer be
    // indexed.
    TTextbookSize fraction = pictures[0].Size();
    // Being taller than two text lines shows that the fraction was stacked and not written on one
    // line.
    EXPECT_GT(fraction.height, 2 * GfxGetFont(font).lineHeight);
    CPictureRow row(&s.Desktop(), std::move(pictures));
    s.RunUntilIdle();
    int diff = 0;
    EXPECT_TRUE(
        s.MatchesGolden(k_goldenDir, font == 1 ? "textbook_small" : "textbook_large", &diff))
        << diff;
}

INSTANTIATE_TEST_SUITE_P(BothFonts, EqwGolden, ::testing::Values(1, 2));

}  // namespace
