// Layout of the eighteen box kinds: each sets a box's width, height and baseline and its
// children's positions from children already laid out, in the font recorded in the box.
#include <algorithm>

#include "home/eqw_kinds.h"
#include "toolkit/font.h"

namespace {

// Places each box's children relative to that box's top-left corner and derives the box's own size
// from theirs. A baseline is counted in pixels down from the top, so boxes line up when each child
// gets y = common baseline minus its own baseline. No layout here measures a child itself, so the
// tree has to be processed from the leaves up. The row-like kinds share the helpers, the others do
// their own arithmetic, and a box with a child count its kind can't show is mostly turned into a
// function box.
constexpr char16_t k_minusSign[] = u"\u2212";
constexpr char16_t k_partialSign[] = u"\u2202";
constexpr char16_t k_tenPowSeparator[] = u"\u2081\u2080";

int Adv(const TEqBox* b, const char16_t* text) { return EqwAdvance(text, b->font); }
int Adv(const TEqBox* b, const std::u16string& text) { return EqwAdvance(text.c_str(), b->font); }
int G(const TEqBox* b) { return EqwTextRowOffset(b->font); }
int L(const TEqBox* b) { return EqwLineHeight(b->font); }
int Count(const TEqBox* b) { return static_cast<int>(b->children.size()); }
TEqBox* Child(TEqBox* b, int i) { return b->children[static_cast<size_t>(i)]; }

// A box that shows only its own text on one line.
void TextLine(TEqBox* b, int width) {
    b->width = width;
    b->height = L(b);
    b->baseline = G(b);
}

// Children already placed left to right share one baseline.
void BaselineRow(TEqBox* b) {
    // The tallest part above the baseline and the deepest part below it may come from different
    // children. With baselines 5 and 9 and depths 3 and 2, the row gets baseline 9 and height 12,
    // and the children get y 4 and 0.
    int base = 0, depth = 0;
    for (TEqBox* c : b->children) {
        base = std::max(base, c->baseline);
        depth = std::max(depth, c->Depth());
    }
    b->baseline = base;
    b->height = base + depth;
    for (TEqBox* c : b->children) c->y = base - c->baseline;
}

// A row of children with `gap(i)` pixels before child i > 0.
template <class Gap>
void GappedRow(TEqBox* b, Gap gap) {
    // Without children the box still needs a size, so it is measured as its own text.
    if (b->children.empty()) {
        TextLine(b, Adv(b, b->text));
        return;
    }
    int x = 0;
    for (int i = 0; i < Count(b); ++i) {
        if (i > 0) x += gap(i);
        Child(b, i)->x = x;
        x += Child(b, i)->width;
    }
    b->width = x;
    // This sets only y, height and baseline, so x and width have to be settled in the loop above.
    BaselineRow(b);
}

// A box whose arity its kind cannot show reads as a plain call of its operator.
void AsFunction(TEqBox* b) {
    // The kind is replaced for good, not just for this layout: later calls through box->kind, such
    // as the walk that builds the linear text, then also treat the box as a function call.
    b->kind = &k_eqKinds[k_eqFunction];
    EqwLayoutFunction(b);
}

}  // namespace

void EqwLayoutNumber(TEqBox* b) { TextLine(b, Adv(b, b->text)); }

void EqwLayoutString(TEqBox* b) {
    // The quotes are not part of the text, so their two widths are added here, just as the linear
    // text adds the characters itself.
    TextLine(b, Adv(b, b->text) + (b->quoted ? 2 * EqwCharAdvance(u'"', b->font) : 0));
}

void EqwLayoutPlusMul(TEqBox* b) {
    const int op = Adv(b, b->text);
    const bool plus = b->text == u"+";
    // In a sum, a negated operand brings its own minus sign, so no room is left for a plus before
    // it. With operands 6, 10 and 6 wide, the second negated and a plus 5 wide, x becomes 0, 6 and
    // 21 and the width 27. In a product the operator keeps its room even before a negation.
    GappedRow(b, [&](int i) { return plus && Child(b, i)->Kind() == k_eqNeg ? 0 : op; });
}

void EqwLayoutTenPow(TEqBox* b) {
    const int gap = Adv(b, k_tenPowSeparator) + 1;
    GappedRow(b, [&](int) { return gap; });
}

// Three rows separate numerator and denominator, with the baseline on the last of them. For a 10 x
// 8 numerator over a 15 x 8 denominator the box is 18 x 19 with baseline 10, the numerator is at x
// 4, and the denominator is at x 1, y 11.
void EqwLayoutDiv(TEqBox* b) {
    if (Count(b) != 2) return AsFunction(b);
    TEqBox* num = Child(b, 0);
    TEqBox* den = Child(b, 1);
    const int w = std::max(num->width, den->width);
    b->width = w + 3;
    b->height = num->height + den->height + 3;
    b->baseline = num->height + 2;
    num->x = (w + 3 - num->width) / 2;
    num->y = 0;
    den->x = (b->width - den->width) / 2;
    den->y = num->height + 3;
}

void EqwLayoutNeg(TEqBox* b) {
    if (Count(b) != 1) return AsFunction(b);
    TEqBox* c = Child(b, 0);
    const int m = Adv(b, k_minusSign);
    b->width = m + c->width;
    b->height = c->height;
    b->baseline = c->baseline;
    c->x = m;
    c->y = 0;
}

void EqwLayoutPower(TEqBox* b) {
    // A single child means a postfix operator such as a square sign. Only the first character of
    // the text is measured, and a missing glyph counts as zero width.
    if (Count(b) == 1) {
        TEqBox* c = Child(b, 0);
        const uint8_t* glyph = b->text.empty() ? nullptr : GfxGetGlyph(b->text[0], b->font);
        b->width = c->width + (glyph ? GlyphInfo(glyph).width : 0) + 1;
        b->height = c->height;
        b->baseline = c->baseline;
        c->x = 0;
        c->y = 0;
        return;
    }
    if (Count(b) != 2) return AsFunction(b);
    TEqBox* base = Child(b, 0);
    TEqBox* exp = Child(b, 1);
    // The base is pushed down so that the exponent overlaps its top four rows, or three in font 1.
    // An exponent 6 high in another font gives a lift of 2, so a base 8 high with baseline 6
    // yields height 10 and baseline 8.
    const int lift = exp->height + (b->font == 1 ? 1 : 0) - 4;
    b->width = base->width + exp->width;
    base->x = 0;
    base->y = lift;
    exp->x = base->width;
    exp->y = 0;
    b->height = base->height + lift;
    b->baseline = base->baseline + lift;
}

void EqwLayoutFact(TEqBox* b) {
    if (Count(b) != 1) return AsFunction(b);
    TEqBox* c = Child(b, 0);
    b->width = c->width + Adv(b, b->text);
    b->height = c->height;
    b->baseline = c->baseline;
    c->x = 0;
    c->y = 0;
}

void EqwLayoutFunction(TEqBox* b) {
    const int name = Adv(b, b->text);
    if (b->children.empty()) return TextLine(b, name);
    const int comma = Adv(b, u",");
    // Five pixels are kept between the name and the first argument and three after the last. A
    // name 18 wide, arguments 6 and 8 wide and a comma of 4 put the arguments at x 23 and 33 and
    // make the box 44 wide.
    int x = name + 5;
    for (int i = 0; i < Count(b); ++i) {
        if (i > 0) x += comma;
        Child(b, i)->x = x;
        x += Child(b, i)->width;
    }
    BaselineRow(b);
    b->width = x + 3;
}

void EqwLayoutList(TEqBox* b) {
    const int w0 = b->braces ? 5 : 0;
    const int comma = Adv(b, u",");
    // Starting from the metrics of a text line keeps an empty list, or one of very small items, at
    // least one line high. The shared row helper has no such minimum.
    int base = G(b), height = L(b), depth = 0, x = w0;
    for (int i = 0; i < Count(b); ++i) {
        TEqBox* c = Child(b, i);
        c->x = x;
        x += c->width + (i + 1 < Count(b) ? comma : 0);
        base = std::max(base, c->baseline);
        depth = std::max(depth, c->Depth());
    }
    height = std::max(height, base + depth);
    // One spare row is left above and one below the items. If the line baseline is 6 and its
    // height 8, an item with baseline 9 and depth 2 gives box baseline 10 and height 13, with the
    // item at y 1.
    b->baseline = base + 1;
    b->height = height + 2;
    b->width = x + w0;
    for (TEqBox* c : b->children) c->y = b->baseline - c->baseline;
}

void EqwLayoutSQRoot(TEqBox* b) {
    if (Count(b) == 1) {
        TEqBox* c = Child(b, 0);
        // Six pixels on the left and two rows on top are reserved for the root sign, and two
        // pixels remain on the right.
        b->width = c->width + 8;
        b->height = c->height + 2;
        b->baseline = c->baseline + 2;
        c->x = 6;
        c->y = 2;
        return;
    }
    if (Count(b) != 2) return AsFunction(b);
    // With two children the index comes first and the radicand second. The radicand rests on the
    // bottom edge, while the index ends two rows higher.
    TEqBox* index = Child(b, 0);
    TEqBox* radicand = Child(b, 1);
    b->width = index->width + radicand->width + 8;
    b->height = std::max(index->height, radicand->height) + 2;
    b->baseline = radicand->baseline + 2;
    index->x = 0;
    index->y = b->height - index->height - 2;
    radicand->x = index->width + 6;
    radicand->y = b->height - radicand->height;
}

void EqwLayoutParenthesis(TEqBox* b) {
    if (Count(b) != 1) return AsFunction(b);
    TEqBox* c = Child(b, 0);
    b->width = c->width + 8;
    b->height = c->height + 2;
    b->baseline = c->baseline + 1;
    c->x = 4;
    c->y = 1;
}

void EqwLayoutAbs(TEqBox* b) {
    if (Count(b) != 1) return AsFunction(b);
    TEqBox* c = Child(b, 0);
    b->width = c->width + 4;
    b->height = c->height + 2;
    b->baseline = c->baseline + 1;
    c->x = 2;
    c->y = 1;
}

// The left side stays at the top and gives the baseline; the right side hangs from the bottom
// edge. With heights 10 and 8 the box is 13 high and the right side starts at y 5, ending three
// rows below the left one.
void EqwLayoutWhere(TEqBox* b) {
    if (Count(b) != 2) return AsFunction(b);
    TEqBox* left = Child(b, 0);
    TEqBox* right = Child(b, 1);
    b->width = left->width + right->width + 3;
    b->height = std::max(left->height, right->height) + 3;
    b->baseline = left->baseline;
    left->x = 0;
    left->y = 0;
    right->x = left->width + 3;
    right->y = b->height - right->height;
}

void EqwLayoutDerivative(TEqBox* b) {
    const int a = Adv(b, k_partialSign);
    if (Count(b) == 1) {
        TEqBox* c = Child(b, 0);
        b->width = a + c->width;
        b->height = c->height;
        b->baseline = c->baseline;
        c->x = a;
        c->y = 0;
        return;
    }
    if (Count(b) != 2) return AsFunction(b);
    TEqBox* f = Child(b, 0);
    TEqBox* v = Child(b, 1);
    const int w = std::max(f->width, v->width);
    b->width = w + a + 3;
    b->height = f->height + v->height + 3;
    b->baseline = f->height + 2;
    // Both parts are centred in the space after one sign width, which leaves room for a partial
    // sign before each. Since b->width is w + a + 3, the expression for v->x centres by the same
    // rule as this one.
    f->x = a + (w - f->width + 3) / 2;
    f->y = 0;
    v->x = a + (b->width - v->width - a) / 2;
    v->y = f->height + 3;
}

void EqwLayoutMatrix(TEqBox* b) {
    const int rows = b->rows, cols = b->columns;
    // A shape that doesn't match the number of cells gets a small fixed size and its children are
    // left unplaced. Past this check, cells can be indexed row by row without leaving the child
    // list.
    if (rows <= 0 || cols <= 0 || Count(b) != rows * cols) {
        b->width = 6;
        b->height = L(b);
        b->baseline = b->height / 2;
        return;
    }
    auto cell = [&](int r, int c) { return Child(b, r * cols + c); };
    int top = 0;
    for (int r = 0; r < rows; ++r) {
        int base = 0, depth = 0;
        for (int c = 0; c < cols; ++c) {
            base = std::max(base, cell(r, c)->baseline);
            depth = std::max(depth, cell(r, c)->Depth());
        }
        // Row data goes into the first cell of each row, and column data below into the first cell
        // of each column. The top-left cell carries both, which is why the two use different
        // words.
        cell(r, 0)->layoutWords[0] = static_cast<uint16_t>(top);
        cell(r, 0)->layoutWords[1] = static_cast<uint16_t>(base);
        for (int c = 0; c < cols; ++c) cell(r, c)->y = top + base - cell(r, c)->baseline;
        top += base + depth + 2;
    }
    // The gap after the last row is taken off again. Two rows 8 high advance top to 10 and then
    // 20, so the height is 18. The baseline is the middle of the matrix, 9 here, and not that of a
    // row.
    b->height = std::max(top - 2, 0);
    b->baseline = b->height / 2;
    int x = 4;
    for (int c = 0; c < cols; ++c) {
        int width = 0;
        for (int r = 0; r < rows; ++r) width = std::max(width, cell(r, c)->width);
        cell(0, c)->layoutWords[2] = static_cast<uint16_t>(x);
        cell(0, c)->layoutWords[3] = static_cast<uint16_t>(width);
        for (int r = 0; r < rows; ++r) cell(r, c)->x = x + (width - cell(r, c)->width) / 2;
        x += width + 2;
    }
    // x already includes the two-pixel gap after the last column, so adding 2 makes the right
    // margin 4 like the left. Columns 6 and 10 wide start at x 4 and 12, and the total is 26.
    b->width = x + 2;
}

void EqwLayoutIntegral(TEqBox* b) {
    const int n = Count(b);
    if (n < 1 || n > 4) return AsFunction(b);
    // The children are, in order, the integrand, the variable, the lower limit and the upper
    // limit. Trailing ones may be absent and then count as zero in the sums below.
    TEqBox* f = Child(b, 0);
    const int v = n >= 2 ? Child(b, 1)->width : 0;
    const int w2 = n >= 3 ? Child(b, 2)->width : 0, h2 = n >= 3 ? Child(b, 2)->height : 0;
    const int w3 = n >= 4 ? Child(b, 3)->width : 0, h3 = n >= 4 ? Child(b, 3)->height : 0;
    // The lower limit starts at x 8 and the upper at x 10, so the lower one reaches two pixels
    // less far for the same width. With widths 12 and 6, m is 10 and the integrand starts at x 20,
    // exactly where the lower limit ends.
    const int m = std::max(w3, w2 - 2);
    const int d = n >= 2 ? Adv(b, u"d") : 0;
    b->width = v + m + f->width + 10 + d;
    // The space above the baseline must hold either the upper limit or the integrand's upper part,
    // plus two rows. The next statement applies the same rule below the baseline with the lower
    // limit.
    b->baseline = h3 + 2 < f->baseline ? f->baseline + 2 : h3 + 2;
    b->height = b->baseline + (f->Depth() > h2 + 2 ? f->Depth() + 2 : h2 + 2);
    if (n >= 3) {
        Child(b, 2)->x = 8;
        Child(b, 2)->y = b->height - h2;
    }
    if (n >= 4) {
        Child(b, 3)->x = 10;
        Child(b, 3)->y = 0;
    }
    f->x = m + 10;
    f->y = b->baseline - f->baseline;
    if (n >= 2) {
        Child(b, 1)->x = f->x + f->width + d;
        Child(b, 1)->y = b->baseline - Child(b, 1)->baseline;
    }
}

void EqwLayoutSigma(TEqBox* b) {
    const int n = Count(b);
    if (n != 3 && n != 4) {
        // Any other arity reads as a plain call of the sum sign.
        b->text = u"\u2211";
        return AsFunction(b);
    }
    if (n == 4) {
        // The child order depends on the count: here the summand comes first, then variable, start
        // and end, while with three children the summand comes last.
        TEqBox* sum = Child(b, 0);
        TEqBox* var = Child(b, 1);
        TEqBox* from = Child(b, 2);
        TEqBox* to = Child(b, 3);
        const int eq = Adv(b, u"=");
        const int e = var->width + eq + from->width;
        // The column is at least 20 wide, and the 15 rows on either side of the baseline stay free
        // of limits, leaving the space for the sum sign.
        const int column = std::max({20, to->width, e});
        b->layoutWords[0] = static_cast<uint16_t>(column);
        b->width = column + sum->width;
        b->baseline = std::max(sum->baseline, to->height + 15);
        // Variable and start value share a baseline under the sign. With baselines 6 and 9 and
        // depths 2 and 1, the line is 11 high and the variable sits 3 rows lower than the start
        // value.
        const int lowBase = std::max(var->baseline, from->baseline);
        const int k = lowBase + std::max(var->Depth(), from->Depth());
        b->height = b->baseline + (k + 15 >= sum->Depth() ? k + 15 : sum->Depth());
        sum->x = column;
        sum->y = b->baseline - sum->baseline;
        to->x = (column - to->width) / 2;
        to->y = b->baseline - to->height - 15;
        // "var=from" is centred as one unit. Widths 6, 5 and 6 make e 17, so in a column of 20 the
        // variable is at x 1 and the start value at x 12.
        var->x = (column - e) / 2;
        from->x = var->x + var->width + eq;
        var->y = b->baseline + 15 + lowBase - var->baseline;
        from->y = b->baseline + 15 + lowBase - from->baseline;
        return;
    }
    // With three children the lower text is a single box, so it needs no baseline alignment of its
    // own.
    TEqBox* below = Child(b, 0);
    TEqBox* above = Child(b, 1);
    TEqBox* sum = Child(b, 2);
    const int column = std::max({20, below->width, above->width});
    b->layoutWords[0] = static_cast<uint16_t>(column);
    b->width = column + sum->width;
    b->baseline = std::max(sum->baseline, above->height + 15);
    b->height =
        b->baseline + (below->height + 15 >= sum->Depth() ? below->height + 15 : sum->Depth());
    below->x = (column - below->width) / 2;
    below->y = b->baseline + 15;
    above->x = (column - above->width) / 2;
    above->y = b->baseline - above->height - 15;
    sum->x = column;
    sum->y = b->baseline - sum->baseline;
}
