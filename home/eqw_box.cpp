// Box allocation, the kind table, text metrics and the two tree walkers (layout bottom-up,
// drawing top-down), both on explicit stacks.
#include "home/eqw_box.h"

#include <utility>

#include "home/eqw_kinds.h"
#include "toolkit/bitmap.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

// EqwNewBox indexes this table directly by TEqKind, so the rows must stand in the numeric order of
// the enum, and a new kind needs its row at the matching position. Boxes keep a pointer to their
// row, and EqwLayout and EqwDraw reach the code of a kind through it alone, without a switch.
const TEqBoxKind k_eqKinds[k_eqKindCount] = {
    {k_eqNumber, EqwDrawNumber, EqwLayoutNumber, EqwLinearLeaf, u"Number"},
    {k_eqPlusMul, EqwDrawPlusMul, EqwLayoutPlusMul, EqwLinearInfix, u"PlusMul"},
    {k_eqDiv, EqwDrawDiv, EqwLayoutDiv, EqwLinearInfix, u"Div"},
    {k_eqNeg, EqwDrawNeg, EqwLayoutNeg, EqwLinearNeg, u"Neg"},
    {k_eqPower, EqwDrawPower, EqwLayoutPower, EqwLinearInfix, u"Power"},
    {k_eqFact, EqwDrawFact, EqwLayoutFact, EqwLinearPostfix, u"Fact"},
    {k_eqFunction, EqwDrawFunction, EqwLayoutFunction, EqwLinearCall, u"Function"},
    {k_eqList, EqwDrawList, EqwLayoutList, EqwLinearList, u"List"},
    {k_eqSQRoot, EqwDrawSQRoot, EqwLayoutSQRoot, EqwLinearRoot, u"SQRoot"},
    {k_eqParenthesis, EqwDrawParenthesis, EqwLayoutParenthesis, EqwLinearParenthesis, u"Parenthesis"},
    {k_eqMatrix, EqwDrawMatrix, EqwLayoutMatrix, EqwLinearMatrix, u"Matrix"},
    {k_eqIntegral, EqwDrawIntegral, EqwLayoutIntegral, EqwLinearCall, u"Integral"},
    {k_eqSigma, EqwDrawSigma, EqwLayoutSigma, EqwLinearCall, u"Sigma"},
    {k_eqDerivative, EqwDrawDerivative, EqwLayoutDerivative, EqwLinearCall, u"Derivative"},
    {k_eqAbs, EqwDrawAbs, EqwLayoutAbs, EqwLinearAbs, u"Abs"},
    {k_eqString, EqwDrawString, EqwLayoutString, EqwLinearLeaf, u"String"},
    {k_eqWhere, EqwDrawWhere, EqwLayoutWhere, EqwLinearInfix, u"Where"},
    {k_eq10Pow, EqwDrawTenPow, EqwLayoutTenPow, EqwLinearInfix, u"10Pow"},
};

// The caller owns the new box until it is put into a parent's slot. The kind is used as an index
// unchecked, so it must be below k_eqKindCount.
TEqBox* EqwNewBox(TEqKind kind, const std::u16string& text, int n) {
    TEqBox* box = new TEqBox;
    box->kind = &k_eqKinds[kind];
    box->text = text;
    // A negative count becomes zero, because its conversion to size_t would ask for an enormous
    // vector. The slots start out null, which lets a builder fill them in whatever order it likes.
    box->children.assign(static_cast<size_t>(n < 0 ? 0 : n), nullptr);
    return box;
}

TEqBox* EqwNewStringBox(const std::u16string& text, bool quoted) {
    TEqBox* box = EqwNewBox(k_eqString, text);
    box->quoted = quoted;
    return box;
}

// Each box must have exactly one parent: a box reachable through two slots would be queued and
// deleted twice.
void EqwFreeBox(TEqBox* box) {
    std::vector<TEqBox*> pending;
    if (box) pending.push_back(box);
    while (!pending.empty()) {
        TEqBox* b = pending.back();
        pending.pop_back();
        // The children are queued before the delete, since the vector holding their pointers dies
        // with the box.
        for (TEqBox* c : b->children)
            if (c) pending.push_back(c);
        delete b;
    }
}

TEqBox* EqwCloneBox(const TEqBox* box) {
    if (!box) return nullptr;
    TEqBox* root = new TEqBox(*box);
    // Every copied node still points at the original's children: replace them level by level.
    std::vector<TEqBox*> pending{root};
    while (!pending.empty()) {
        TEqBox* b = pending.back();
        pending.pop_back();
        // Bound by reference, so the assignment replaces the pointer inside the copied vector. The
        // fresh copy is queued in turn because its own children are still the original's.
        for (TEqBox*& c : b->children) {
            if (!c) continue;
            c = new TEqBox(*c);
            pending.push_back(c);
        }
    }
    return root;
}

// ---- Metrics ----------------------------------------------------------------------------

int EqwAdvance(const char16_t* text, int font) {
    int adv = 0;
    GfxMeasureText(text, &adv, nullptr, font, 1 << 30, 127);
    return adv;
}

int EqwCharAdvance(char16_t c, int font) {
    const uint8_t* g = GfxGetGlyph(c, font);
    // A character without a glyph takes no width.
    return g ? GlyphInfo(g).advance : 0;
}

int EqwLineHeight(int font) { return GfxGetFont(font).lineHeight; }

int EqwTextRowOffset(int font) { return font == 1 ? 6 : 9; }

void EqwDrawText(Cbitmap* target, const char16_t* text, int x, int y, int font, int colour) {
    if (!text || !*text) return;
    // The eight greys fold in pairs onto four text levels: colour 5 gives level 2, colours 6 and 7
    // give level 3. Anything above 7 is held at 3.
    const int level = colour >= 7 ? 3 : colour / 2;
    TDrawText t;
    t.text = text;
    t.x = x;
    t.y = y;
    t.format = FmtFont(font) | FmtTextLevel(level) | FmtMost(127) | k_fmtAnchor;
    target->DrawText(t);
}

// ---- Walkers ----------------------------------------------------------------------------

namespace {

int ConcreteFont(int font) {
    // The settings' font is fetched first and then passes through the same reduction, so layout
    // rules meet only 1 or 2.
    if (font == 0) font = TkSettingsFont();
    return font == 1 ? 1 : 2;
}

}  // namespace

// Every box is met twice on the stack. The first time its children are put above it, the second
// time they are finished and its own layout can read their sizes. For a Div over two numbers both
// numbers are laid out, then the Div.
void EqwLayout(TEqBox* box, int font) {
    if (!box) return;
    font = ConcreteFont(font);
    // Post-order: a box is laid out once all its children are.
    std::vector<std::pair<TEqBox*, bool>> stack{{box, false}};
    while (!stack.empty()) {
        // The pair is copied, not referenced: the pushes below may move the vector's storage.
        auto [b, childrenDone] = stack.back();
        if (!childrenDone) {
            // The mark has to be set before the children are pushed, because back() is a child
            // afterwards.
            stack.back().second = true;
            for (TEqBox* c : b->children)
                if (c) stack.push_back({c, false});
            continue;
        }
        stack.pop_back();
        // A slot left empty by a failed build is shown as an empty number.
        for (TEqBox*& c : b->children) {
            if (c) continue;
            // The filler belongs to the tree from here on and is freed with it. It is laid out on
            // the spot, as it never goes onto the stack.
            c = EqwNewBox(k_eqNumber);
            c->font = font;
            k_eqKinds[k_eqNumber].layout(c);
        }
        // The font is stored before the layout call, which receives nothing but the box; the
        // drawing code later reads it from the same field.
        b->font = font;
        b->kind->layout(b);
    }
}

void EqwLayoutFor(TEqBox* box, Cwindow*) { EqwLayout(box, 0); }

void EqwDraw(const TEqBox* box, Cbitmap* target, int x, int y, int colour) {
    if (!box || !target) return;
    struct Item {
        const TEqBox* box;
        int x, y;
    };
    std::vector<Item> stack{{box, x, y}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        // The box's own marks go down before its children, so where they overlap the children are
        // painted on top.
        it.box->kind->draw(it.box, target, it.x, it.y, colour);
        for (const TEqBox* c : it.box->children) {
            if (!c) continue;
            const int cx = it.x + c->x, cy = it.y + c->y;
            // A child starting past the right or bottom edge is skipped with its whole subtree.
            // One starting left of or above the target is still walked, since part of it may reach
            // into view.
            if (cx >= target->Width() || cy >= target->Height()) continue;
            stack.push_back({c, cx, cy});
        }
    }
}

void EqwDrawClipped(const TEqBox* box, Cbitmap* target, int x, int y, int clipLeft, int clipTop,
                    int clipRight, int clipBottom, int colour) {
    // The corners are inclusive, so equal left and right still make a strip one pixel wide; only a
    // smaller right or bottom means an empty rectangle.
    if (!box || !target || clipRight < clipLeft || clipBottom < clipTop) return;
    // A temporary child node covering the clip rectangle, linked behind the target's other
    // children: every primitive drawn through it is cut to its bounds, and the target itself
    // is left as it was.
    Cbitmap clip(target, clipLeft, clipTop, clipRight - clipLeft + 1, clipBottom - clipTop + 1);
    // The clip node has its own origin, so the position is shifted into it: x = 10 with clipLeft =
    // 4 becomes 6, and a box starting before the clip gets a negative position.
    EqwDraw(box, &clip, x - clipLeft, y - clipTop, colour);
    // The node lives on this function's stack, so it leaves the target's children before the
    // function returns.
    target->UnlinkChild(&clip, true);
}
