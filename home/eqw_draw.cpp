// Drawing of the eighteen box kinds: each paints its own marks (texts, bars, brackets, signs)
// with its top-left corner at (x, y); the walker draws the children.
#include "home/eqw_kinds.h"
#include "toolkit/bitmap.h"

namespace {

// Uses the font stored by the last layout, so the texts match the sizes that layout computed.
int G(const TEqBox* b) { return EqwTextRowOffset(b->font); }
const TEqBox* Child(const TEqBox* b, int i) { return b->children[static_cast<size_t>(i)]; }
int Count(const TEqBox* b) { return static_cast<int>(b->children.size()); }

// The row on which the box's texts sit.
int TextRow(const TEqBox* b, int y) { return y + b->baseline - G(b); }

void Text(const TEqBox* b, Cbitmap* t, const char16_t* text, int x, int y, int colour) {
    EqwDrawText(t, text, x, y, b->font, colour);
}

// "," after every child but the last, on the row of the box's texts.
void Commas(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    for (int i = 0; i + 1 < Count(b); ++i) {
        const TEqBox* c = Child(b, i);
        // The comma starts exactly where the child ends; layout has to leave its width free before
        // the next child.
        Text(b, t, u",", x + c->x + c->width, TextRow(b, y), colour);
    }
}

}  // namespace

// Both strokes lie inside w by h and are three pixels wide. With h = 10 the corner pixels are on
// rows 0, 1, 8 and 9 and the straight part covers rows 2 to 7.
void EqwDrawParens(Cbitmap* t, int x, int y, int w, int h, int colour) {
    t->SetPixel(x + 2, y, colour);
    t->SetPixel(x + 1, y + 1, colour);
    t->DrawVLine(x, y + 2, y + h - 3, colour);
    t->SetPixel(x + 1, y + h - 2, colour);
    t->SetPixel(x + 2, y + h - 1, colour);
    // The right stroke mirrors the left within the last three columns: for w = 20 these are 17 to
    // 19.
    const int r = x + w - 3;
    t->SetPixel(r, y, colour);
    t->SetPixel(r + 1, y + 1, colour);
    t->DrawVLine(r + 2, y + 2, y + h - 3, colour);
    t->SetPixel(r + 1, y + h - 2, colour);
    t->SetPixel(r, y + h - 1, colour);
}

void EqwDrawNumber(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    Text(b, t, b->text.c_str(), x, TextRow(b, y), colour);
}

void EqwDrawString(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    const int row = TextRow(b, y);
    if (!b->quoted) return Text(b, t, b->text.c_str(), x, row, colour);
    // The text begins one quote width in, and the closing quote follows after the text's own
    // advance.
    const int quote = EqwCharAdvance(u'"', b->font);
    Text(b, t, u"\"", x, row, colour);
    Text(b, t, b->text.c_str(), x + quote, row, colour);
    Text(b, t, u"\"", x + quote + EqwAdvance(b->text.c_str(), b->font), row, colour);
}

void EqwDrawPlusMul(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    // An operator without operands shows just its text, in the way a number does.
    if (b->children.empty()) return EqwDrawNumber(b, t, x, y, colour);
    const bool plus = b->text == u"+";
    for (int i = 1; i < Count(b); ++i) {
        // A negated operand brings its own minus, so a sum with -Y reads X−Y and not X+−Y. Other
        // operators are still written before it.
        if (plus && Child(b, i)->Kind() == k_eqNeg) continue;
        const TEqBox* before = Child(b, i - 1);
        Text(b, t, b->text.c_str(), x + before->x + before->width, TextRow(b, y), colour);
    }
}

void EqwDrawTenPow(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    if (b->children.empty()) return EqwDrawNumber(b, t, x, y, colour);
    for (int i = 1; i < Count(b); ++i) {
        const TEqBox* before = Child(b, i - 1);
        // The mark between the operands is fixed; the box's own text appears only when it has no
        // children.
        Text(b, t, u"\u2081\u2080", x + before->x + before->width, TextRow(b, y), colour);
    }
}

void EqwDrawDiv(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    // The bar stops at width - 2, which leaves the last column of the box blank.
    t->DrawHLine(x, x + b->width - 2, y + b->baseline, colour);
}

void EqwDrawNeg(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    Text(b, t, u"\u2212", x, TextRow(b, y), colour);
}

void EqwDrawPower(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    // With two children the raised exponent alone shows the power; only a box with a single
    // operand paints its text, at the top edge behind that operand.
    if (Count(b) == 1) Text(b, t, b->text.c_str(), x + Child(b, 0)->width, y, colour);
}

void EqwDrawFact(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    const int right = x + Child(b, 0)->width;
    // "!" sits on the text row, while other postfix texts are placed at the top of the box as
    // raised marks.
    Text(b, t, b->text.c_str(), right, b->text == u"!" ? TextRow(b, y) : y, colour);
}

void EqwDrawFunction(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    Text(b, t, b->text.c_str(), x, TextRow(b, y), colour);
    if (b->children.empty()) return;
    // The parentheses start one pixel after the name and take up the rest of the width.
    const int open = EqwAdvance(b->text.c_str(), b->font) + 1;
    EqwDrawParens(t, x + open, y, b->width - open, b->height, colour);
    Commas(b, t, x, y, colour);
}

void EqwDrawList(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    if (b->braces) {
        // Each brace is four pixels wide with its point on the baseline row, so the point follows
        // the tallest item instead of the middle of the box.
        const int h = b->height, base = b->baseline;
        t->DrawHLine(x + 2, x + 3, y, colour);
        t->DrawVLine(x + 1, y + 1, y + base - 1, colour);
        t->SetPixel(x, y + base, colour);
        t->DrawVLine(x + 1, y + base + 1, y + h - 2, colour);
        t->DrawHLine(x + 2, x + 3, y + h - 1, colour);
        const int r = x + b->width - 4;
        t->DrawHLine(r, r + 1, y, colour);
        t->DrawVLine(r + 2, y + 1, y + base - 1, colour);
        t->SetPixel(r + 3, y + base, colour);
        t->DrawVLine(r + 2, y + base + 1, y + h - 2, colour);
        t->DrawHLine(r, r + 1, y + h - 1, colour);
    }
    Commas(b, t, x, y, colour);
}

void EqwDrawSQRoot(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    // Without an index the whole box is the root sign.
    int rx = x, ry = y, h = b->height, w = b->width;
    if (Count(b) == 2) {
        const TEqBox* index = Child(b, 0);
        const TEqBox* radicand = Child(b, 1);
        // With an index the sign is sized from the radicand, two rows higher and eight columns
        // wider, and aligned with the bottom. A box 20 high with a radicand of 12 gives h = 14,
        // starting 6 rows down.
        h = radicand->height + 2;
        ry = y + b->height - h;
        rx = x + index->width;
        w = radicand->width + 8;
    }
    // Four pixels slope down to the foot of the upright, which the next line draws in column 4.
    for (int i = 0; i <= 3; ++i) t->SetPixel(rx + i, ry + h - 5 + i, colour);
    t->DrawVLine(rx + 4, ry + 1, ry + h - 1, colour);
    t->DrawHLine(rx + 5, rx + w - 1, ry + 1, colour);
    t->SetPixel(rx + w - 1, ry + 2, colour);
}

void EqwDrawParenthesis(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    EqwDrawParens(t, x, y, b->width, b->height, colour);
}

void EqwDrawMatrix(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    const int h = b->height;
    t->DrawHLine(x, x + 2, y, colour);
    t->DrawVLine(x, y + 1, y + h - 2, colour);
    t->DrawHLine(x, x + 2, y + h - 1, colour);
    // The right bracket fills the last three columns, mirroring the left one.
    const int r = x + b->width - 3;
    t->DrawHLine(r, r + 2, y, colour);
    t->DrawHLine(r, r + 2, y + h - 1, colour);
    t->DrawVLine(r + 2, y + 1, y + h - 2, colour);
}

void EqwDrawIntegral(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    const int h = b->height;
    t->DrawHLine(x + 5, x + 6, y, colour);
    t->SetPixel(x + 7, y + 1, colour);
    t->DrawHLine(x + 7, x + 8, y + 2, colour);
    t->DrawHLine(x + 7, x + 8, y + 3, colour);
    t->DrawVLine(x + 4, y + 1, y + h - 2, colour);
    t->DrawHLine(x + 2, x + 3, y + h - 1, colour);
    t->SetPixel(x + 1, y + h - 2, colour);
    t->DrawHLine(x, x + 1, y + h - 3, colour);
    t->DrawHLine(x, x + 1, y + h - 4, colour);
    // The "d" follows the first child, and only when there is a second child to name the variable.
    if (Count(b) >= 2) {
        const TEqBox* f = Child(b, 0);
        Text(b, t, u"d", x + f->x + f->width, TextRow(b, y), colour);
    }
}

void EqwDrawSigma(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    // Only the form with four children has a lower bound, so only there does "=" follow the
    // variable, on the variable's own baseline.
    if (Count(b) == 4) {
        const TEqBox* var = Child(b, 1);
        Text(b, t, u"=", x + var->x + var->width, y + var->y + var->baseline - G(b), colour);
    }
    const int column = b->layoutWords[0];
    // The sign is 19 columns wide and is centred once its column exceeds 20: a column of 30 moves
    // it 5 pixels right.
    const int f = column <= 20 ? x : x + (column - 20) / 2;
    const int r = f + 18;
    const int base = y + b->baseline;
    t->DrawHLine(f, r, base - 15, colour);
    t->DrawVLine(r, base - 14, base - 13, colour);
    // The two slanted strokes meet on the baseline, and the sign reaches 15 rows above and below
    // it whatever the size of the children.
    t->DrawLine(f, base - 15, f + 15, base, colour);
    t->DrawLine(f + 15, base, f, base + 15, colour);
    t->DrawHLine(f, r, base + 15, colour);
    t->DrawVLine(r, base + 13, base + 14, colour);
}

void EqwDrawDerivative(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    // Each sign is placed one advance to the left of its operand, so layout must keep that space
    // free before both children.
    const int a = EqwAdvance(u"\u2202", b->font);
    const TEqBox* f = Child(b, 0);
    Text(b, t, u"\u2202", x + f->x - a, y + f->y + f->baseline - G(b), colour);
    // Any count other than two leaves just the sign before the first child, without a bar.
    if (Count(b) != 2) return;
    const TEqBox* v = Child(b, 1);
    t->DrawHLine(x, x + b->width - 2, y + b->baseline, colour);
    Text(b, t, u"\u2202", x + v->x - a, y + v->y + v->baseline - G(b), colour);
}

void EqwDrawAbs(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    t->DrawVLine(x, y, y + b->height - 1, colour);
    // The bars occupy the first and last columns over the full height, so layout must keep the
    // operand clear of both.
    t->DrawVLine(x + b->width - 1, y, y + b->height - 1, colour);
}

void EqwDrawWhere(const TEqBox* b, Cbitmap* t, int x, int y, int colour) {
    // The position uses the first child's width alone, so it counts on that child starting at the
    // box's left edge.
    t->DrawVLine(x + Child(b, 0)->width, y, y + b->height - 1, colour);
}
