// Layout geometry of the box kinds, as formulas over the fonts' metrics, in both fonts, and
// the pixels of the drawn marks (bars, brackets, radicals) on an off-screen bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "home/eqw_box.h"
#include "toolkit/bitmap.h"
#include "toolkit/font.h"

namespace {

// Expected widths are built from separately measured pieces. PowerRaisesTheExponent compares a box
// holding "2" and "3" with the advance of "23", which holds only while advances add up with
// nothing between the glyphs.
int Adv(const char16_t* text, int font) {
    int adv = 0;
    GfxMeasureText(text, &adv, nullptr, font, 1 << 30, 127);
    return adv;
}
int LineHeight(int font) { return GfxGetFont(font).lineHeight; }
// The baseline of a plain text line, counted down from its top. Kinds that push their text down
// add to it: a root adds 2, a power adds its lift.
int RowOffset(int font) { return font == 1 ? 6 : 9; }

// Black as stored: the packed format keeps two bits of some pixels, so 7 may read back as 6.
bool Ink(Cbitmap* b, int x, int y) { return b->ReadPixel(x, y) >= 6; }

TEqBox* Num(const char16_t* text) { return EqwNewBox(k_eqNumber, text); }

// The new box takes the children over, so a child must not be freed or put into a second tree.
// Their order gives them their roles, as with base and exponent in a power.
TEqBox* Make(TEqKind kind, const char16_t* text, std::initializer_list<TEqBox*> children) {
    TEqBox* b = EqwNewBox(kind, text);
    b->children.assign(children.begin(), children.end());
    return b;
}

// One owned tree laid out in a font.
struct TLaidOut {
    // Layout runs during construction, so rows and columns must be set on the box beforehand. A
    // field changed later needs another EqwLayout call before its effect can be measured.
    TLaidOut(TEqBox* b, int font) : box(b) { EqwLayout(box, font); }
    ~TLaidOut() { EqwFreeBox(box); }
    TEqBox* operator->() const { return box; }
    TEqBox* Child(size_t i) const { return box->children[i]; }
    // Owned, with the whole tree below it. Two holders of one box would free it twice.
    TEqBox* box;
};

class EqwLayoutInFont : public ::testing::TestWithParam<int> {};

TEST_P(EqwLayoutInFont, TextBoxesTakeTheFontLine) {
    const int f = GetParam();
    TLaidOut n(Num(u"123"), f);
    EXPECT_EQ(n->width, Adv(u"123", f));
    EXPECT_EQ(n->height, LineHeight(f));
    EXPECT_EQ(n->baseline, RowOffset(f));
    TLaidOut s(EqwNewStringBox(u"AB", true), f);
    // The quotes are not part of the stored text, yet the layout has to make room for both of
    // them.
    EXPECT_EQ(s->width, Adv(u"AB", f) + 2 * Adv(u"\"", f));
    TLaidOut bare(Make(k_eqFunction, u"SIN", {}), f);
    EXPECT_EQ(bare->width, Adv(u"SIN", f));
    EXPECT_EQ(bare->height, LineHeight(f));
}

TEST_P(EqwLayoutInFont, PowerRaisesTheExponent) {
    const int f = GetParam();
    TLaidOut p(Make(k_eqPower, u"^", {Num(u"2"), Num(u"3")}), f);
    // The exponent stays at the top and the base moves down by the lift, so their lines overlap by
    // 4 rows, or 3 in font 1. With a line height of 10 in font 1 the lift is 7, the height 17 and
    // the baseline 6 + 7 = 13.
    const int lift = LineHeight(f) + (f == 1 ? 1 : 0) - 4;
    EXPECT_EQ(p.Child(0)->x, 0);
    EXPECT_EQ(p.Child(0)->y, lift);
    EXPECT_EQ(p.Child(1)->x, Adv(u"2", f));
    EXPECT_EQ(p.Child(1)->y, 0);
    EXPECT_EQ(p->width, Adv(u"23", f));
    EXPECT_EQ(p->height, LineHeight(f) + lift);
    EXPECT_EQ(p->baseline, RowOffset(f) + lift);
}

TEST_P(EqwLayoutInFont, FractionCentresBothPartsOverABar) {
    const int f = GetParam();
    TLaidOut d(Make(k_eqDiv, u"/", {Num(u"12345"), Num(u"7")}), f);
    const int w = Adv(u"12345", f);
    EXPECT_EQ(d->width, w + 3);
    EXPECT_EQ(d->height, 2 * LineHeight(f) + 3);
    // The baseline is the row of the bar itself, and the denominator starts on the row right below
    // it.
    EXPECT_EQ(d->baseline, LineHeight(f) + 2);
    EXPECT_EQ(d.Child(0)->x, 1);  // (W + 3 - W) / 2
    EXPECT_EQ(d.Child(1)->x, (w + 3 - Adv(u"7", f)) / 2);
    EXPECT_EQ(d.Child(1)->y, LineHeight(f) + 3);

    auto bitmap = Cbitmap::CbitmapRoot(256, 64);
    // Ink looks at absolute pixel values, so the checks for blank pixels need a bitmap that was
    // cleared first.
    bitmap->DrawRect(0, 0, 256, 64, 0, 0);
    EqwDraw(d.box, bitmap.get(), 10, 5, 7);
    const int barY = 5 + d->baseline;
    EXPECT_FALSE(Ink(bitmap.get(), 9, barY));
    EXPECT_TRUE(Ink(bitmap.get(), 10, barY));
    // The bar stops one column short of the box: a width of 33 drawn at x 10 inks columns 10 to 41
    // and leaves 42 blank.
    EXPECT_TRUE(Ink(bitmap.get(), 10 + d->width - 2, barY));
    EXPECT_FALSE(Ink(bitmap.get(), 10 + d->width - 1, barY));
}

TEST_P(EqwLayoutInFont, FunctionsPutTheirArgumentsInParentheses) {
    const int f = GetParam();
    TLaidOut fn(Make(k_eqFunction, u"SIN", {Num(u"X")}), f);
    const int name = Adv(u"SIN", f);
    // The opening parenthesis and its spacing take 5 columns, the closing one 3. A further
    // argument is preceded by just the comma's own advance.
    EXPECT_EQ(fn.Child(0)->x, name + 5);
    EXPECT_EQ(fn->width, name + 5 + Adv(u"X", f) + 3);
    EXPECT_EQ(fn->height, LineHeight(f));
    TLaidOut two(Make(k_eqFunction, u"MAX", {Num(u"1"), Num(u"2")}), f);
    EXPECT_EQ(two.Child(1)->x, Adv(u"MAX", f) + 5 + Adv(u"1", f) + Adv(u",", f));

    // The parentheses' outer columns: one after the name and the box's last column.
    auto bitmap = Cbitmap::CbitmapRoot(128, 32);
    bitmap->DrawRect(0, 0, 128, 32, 0, 0);
    EqwDraw(fn.box, bitmap.get(), 0, 0, 7);
    EXPECT_TRUE(Ink(bitmap.get(), name + 1, fn->height / 2));
    EXPECT_TRUE(Ink(bitmap.get(), fn->width - 1, fn->height / 2));
}

TEST_P(EqwLayoutInFont, ListsAndMatrices) {
    const int f = GetParam();
    TLaidOut empty(Make(k_eqList, u"", {}), f);
    empty->braces = true;
    // The constructor laid the list out without braces, so it must be laid out again before the
    // size is read.
    EqwLayout(empty.box, f);
    EXPECT_EQ(empty->width, 10);
    EXPECT_EQ(empty->height, LineHeight(f) + 2);

    TEqBox* m = Make(k_eqMatrix, u"", {Num(u"1"), Num(u"2"), Num(u"3"), Num(u"4")});
    m->rows = 2;
    m->columns = 2;
    TLaidOut matrix(m, f);
    const int digit = Adv(u"1", f);
    // Four columns on the left, two after each cell and two more at the right: digits 6 wide give
    // 4 + 2 * 8 + 2 = 22. Rows are spaced likewise, but the gap after the last one is taken off
    // again.
    EXPECT_EQ(matrix->width, 4 + 2 * (digit + 2) + 2);
    EXPECT_EQ(matrix->height, 2 * (LineHeight(f) + 2) - 2);
    EXPECT_EQ(matrix->baseline, matrix->height / 2);
    EXPECT_EQ(matrix.Child(1)->x, 4 + digit + 2);
    // Children are stored row by row, so with two columns child 2 opens the second row.
    EXPECT_EQ(matrix.Child(2)->y, LineHeight(f) + 2);

    auto bitmap = Cbitmap::CbitmapRoot(128, 64);
    bitmap->DrawRect(0, 0, 128, 64, 0, 0);
    EqwDraw(matrix.box, bitmap.get(), 0, 0, 7);
    const int h = matrix->height, w = matrix->width;
    // Each bracket has arms three pixels long on the top and bottom rows. Column 3 must stay blank
    // on the top row, which catches an arm that is one pixel too long.
    for (int x : {0, 1, 2, w - 3, w - 2, w - 1}) {
        EXPECT_TRUE(Ink(bitmap.get(), x, 0)) << x;
        EXPECT_TRUE(Ink(bitmap.get(), x, h - 1)) << x;
    }
    EXPECT_TRUE(Ink(bitmap.get(), 0, h / 2));
    EXPECT_TRUE(Ink(bitmap.get(), w - 1, h / 2));
    EXPECT_FALSE(Ink(bitmap.get(), 3, 0));
}

TEST_P(EqwLayoutInFont, RootsAndAbsoluteValues) {
    const int f = GetParam();
    TLaidOut root(Make(k_eqSQRoot, u"\u221A", {Num(u"2")}), f);
    EXPECT_EQ(root->width, Adv(u"2", f) + 8);
    EXPECT_EQ(root->height, LineHeight(f) + 2);
    EXPECT_EQ(root->baseline, RowOffset(f) + 2);
    EXPECT_EQ(root.Child(0)->x, 6);
    auto bitmap = Cbitmap::CbitmapRoot(64, 32);
    bitmap->DrawRect(0, 0, 64, 32, 0, 0);
    EqwDraw(root.box, bitmap.get(), 0, 0, 7);
    const int H = root->height, W = root->width;
    // The sign's short stroke falls one row per column. With H = 12 it runs from (0, 7) to (3,
    // 10), and the upright in column 4 then reaches from row 1 down to row 11.
    for (int i = 0; i <= 3; ++i) EXPECT_TRUE(Ink(bitmap.get(), i, H - 5 + i)) << i;
    EXPECT_TRUE(Ink(bitmap.get(), 4, 1));
    EXPECT_TRUE(Ink(bitmap.get(), 4, H - 1));
    EXPECT_TRUE(Ink(bitmap.get(), W - 1, 1));
    EXPECT_TRUE(Ink(bitmap.get(), W - 1, 2));

    TLaidOut nth(Make(k_eqSQRoot, u"NTHROOT", {Num(u"3"), Num(u"8")}), f);
    EXPECT_EQ(nth->width, Adv(u"3", f) + Adv(u"8", f) + 8);
    // The index stands before the sign and moves everything after it right by its own width.
    EXPECT_EQ(nth.Child(1)->x, Adv(u"3", f) + 6);

    TLaidOut abs(Make(k_eqAbs, u"ABS", {Num(u"5")}), f);
    EXPECT_EQ(abs->width, Adv(u"5", f) + 4);
    EXPECT_EQ(abs->height, LineHeight(f) + 2);
}

TEST_P(EqwLayoutInFont, SumsAndIntegrals) {
    const int f = GetParam();
    // The children are the summand, the variable, the lower bound and the upper bound. The
    // variable and lower bound are joined by "=" into one line below the sign, and the summand
    // follows the column that holds sign and bounds.
    TLaidOut sum(Make(k_eqSigma, u"\u2211", {Num(u"K"), Num(u"K"), Num(u"1"), Num(u"N")}), f);
    const int e = Adv(u"K", f) + Adv(u"=", f) + Adv(u"1", f);
    // The widest of the three lines sets the column. With e = 18 and a narrow "N" it is 20, so the
    // lower line starts at (20 - 18) / 2 = 1.
    const int column = std::max({20, Adv(u"N", f), e});
    EXPECT_EQ(sum->width, column + Adv(u"K", f));
    EXPECT_EQ(sum.Child(0)->x, column);
    EXPECT_EQ(sum.Child(1)->x, (column - e) / 2);
    EXPECT_EQ(sum.Child(2)->x, (column - e) / 2 + Adv(u"K", f) + Adv(u"=", f));
    EXPECT_EQ(sum->baseline, LineHeight(f) + 15);

    // Bounds narrower than 20 pixels keep a 20-pixel column, the lower line centred in it.
    TLaidOut narrow(Make(k_eqSigma, u"\u2211", {Num(u"K"), Num(u""), Num(u""), Num(u"")}), f);
    // A wider "=" would itself set the column, and the two formulas below would no longer apply.
    ASSERT_LT(Adv(u"=", f), 20);
    EXPECT_EQ(narrow->width, 20 + Adv(u"K", f));
    EXPECT_EQ(narrow.Child(1)->x, (20 - Adv(u"=", f)) / 2);

    // Other than three or four children: a plain call of the sum sign.
    TLaidOut call(Make(k_eqSigma, u"\u2211", {Num(u"K")}), f);
    // Layout changes the kind of the box itself, so code that runs after it must read Kind()
    // afresh.
    EXPECT_EQ(call->Kind(), k_eqFunction);

    // With two children there are no bounds: 10 columns for the sign, the integrand, a "d", then
    // the variable.
    TLaidOut integral(Make(k_eqIntegral, u"\u222B", {Num(u"X"), Num(u"X")}), f);
    EXPECT_EQ(integral->width, Adv(u"X", f) * 2 + 10 + Adv(u"d", f));
    EXPECT_EQ(integral.Child(1)->x, 10 + Adv(u"X", f) + Adv(u"d", f));
}

TEST_P(EqwLayoutInFont, OperatorRowsAndPowersOfTen) {
    const int f = GetParam();
    TLaidOut plus(Make(k_eqPlusMul, u"+", {Num(u"1"), Make(k_eqNeg, u"NEG", {Num(u"2")})}), f);
    // No "+" gap before a negation: it shows its own minus sign.
    EXPECT_EQ(plus->width, Adv(u"1", f) + Adv(u"\u2212", f) + Adv(u"2", f));
    TLaidOut ten(
        Make(k_eq10Pow, u"\u2081\u2080^", {Num(u"1.5"), Make(k_eqNeg, u"NEG", {Num(u"3")})}), f);
    // The caret in the box's text takes no room: just the small "10" and one column separate the
    // two children.
    EXPECT_EQ(ten.Child(1)->x, Adv(u"1.5", f) + Adv(u"\u2081\u2080", f) + 1);
}

INSTANTIATE_TEST_SUITE_P(BothFonts, EqwLayoutInFont, ::testing::Values(1, 2));

TEST(EqwLayout, DrawingIsClippedToTheRectangle) {
    TLaidOut d(Make(k_eqDiv, u"/", {Num(u"12345"), Num(u"7")}), 2);
    auto bitmap = Cbitmap::CbitmapRoot(64, 64);
    bitmap->DrawRect(0, 0, 64, 64, 0, 0);
    // The clip edges are inclusive, so column 4 still belongs to the inside. Any nonzero pixel
    // counts here, not just those Ink accepts, so that a faint spill is caught too.
    EqwDrawClipped(d.box, bitmap.get(), 0, 0, 0, 0, 4, 63, 7);
    int outside = 0, inside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) (x <= 4 ? inside : outside) += bitmap->ReadPixel(x, y) != 0;
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 0);
    // Clipped drawing must not leave a child bitmap attached to its target.
    EXPECT_EQ(bitmap->ChildCount(), 0);
}

}  // namespace
