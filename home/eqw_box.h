// Textbook boxes: the tree of TEqBox that shows an object built up as on paper (fractions,
// raised exponents, roots, sums, matrices), how it is built from an object or a text, laid
// out in pixels for a font, drawn, and freed. Every walk over a tree uses an explicit stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/obj.h"

class Cbitmap;
class Cwindow;

// The eighteen box kinds; the numbers are the display kinds of the command table.
enum TEqKind : uint8_t {
    k_eqNumber = 0,
    k_eqPlusMul = 1,
    k_eqDiv = 2,
    k_eqNeg = 3,
    k_eqPower = 4,
    k_eqFact = 5,
    k_eqFunction = 6,
    k_eqList = 7,
    k_eqSQRoot = 8,
    k_eqParenthesis = 9,
    k_eqMatrix = 10,
    k_eqIntegral = 11,
    k_eqSigma = 12,
    k_eqDerivative = 13,
    k_eqAbs = 14,
    k_eqString = 15,
    k_eqWhere = 16,
    k_eq10Pow = 17,
    k_eqKindCount = 18,
};

struct TEqBox;

// One read-only entry per kind. Layout takes the box whose children are already laid out;
// draw paints the box's own marks (its children are drawn by the walker); linear appends
// the text that goes before child k (k = the child count: after the last), so that the walker
// writes the tree on one line.
struct TEqBoxKind {
    TEqKind number;
    void (*draw)(const TEqBox* box, Cbitmap* target, int x, int y, int colour);
    void (*layout)(TEqBox* box);
    void (*linear)(const TEqBox* box, size_t k, std::u16string& out);
    const char16_t* name;
};
extern const TEqBoxKind k_eqKinds[k_eqKindCount];

// A box. Positions are relative to the parent's top-left corner; a new box lies at x = -10
// until it is laid out.
struct TEqBox {
    const TEqBoxKind* kind = nullptr;
    int32_t x = -10, y = 0;
    int32_t height = 0, width = 0;
    int32_t baseline = 0;
    // Sigma: the sign column in word 0. Matrix cells: the row's top and baseline (first cell
    // of a row), the column's x and width (first cell of a column).
    uint16_t layoutWords[4] = {};
    // The box's own text (digits, operator, name, string). Held whole: a number text is
    // never cut.
    std::u16string text;
    bool quoted = false;            // String boxes: drawn between double quotes
    bool braces = false;            // List boxes: drawn between braces
    int32_t columns = 0, rows = 0;  // Matrix boxes
    int font = 0;                   // 1 small, 2 large: the font of the last layout, used to draw
    std::vector<TEqBox*> children;  // owned, in argument order

    TEqKind Kind() const { return kind->number; }
    int Depth() const { return height - baseline; }
};

// A new box of a kind with its text and `n` empty child slots.
TEqBox* EqwNewBox(TEqKind kind, const std::u16string& text = {}, int n = 0);
// A String box.
TEqBox* EqwNewStringBox(const std::u16string& text, bool quoted);
// Frees the box and its whole tree (null is ignored).
void EqwFreeBox(TEqBox* box);
// A copy of a whole tree, laid out as the original was.
TEqBox* EqwCloneBox(const TEqBox* box);

// The tree written on one line as the entry line reads it: "3/4", "√(X+1)", "X^(Y+1)",
// "[[1,2],[3,4]]", "∫(0,1,X,X)".
std::u16string EqwLinearText(const TEqBox* box);

// Layout of the whole tree for a font (1 small, 2 large; 0 the settings' font).
void EqwLayout(TEqBox* box, int font);
// Layout for the font a window uses (the settings' font).
void EqwLayoutFor(TEqBox* box, Cwindow* window);
// Draws the tree with its top-left corner at (x, y) of the target, in grey `colour` (7 black).
void EqwDraw(const TEqBox* box, Cbitmap* target, int x, int y, int colour);
// The same, but only inside the clip rectangle (inclusive corners, target coordinates).
void EqwDrawClipped(const TEqBox* box, Cbitmap* target, int x, int y, int clipLeft, int clipTop,
                    int clipRight, int clipBottom, int colour);

// Object to tree, not laid out. The three words are display overrides handed to ObjToText
// (-1 keeps the home setting): separators/characters, layout (digits), format flags. Bit
// 0x800 of the format word asks for fractions, bit 0 for improper fractions.
TEqBox* EqwBuildBox(const TQVObj* obj, int64_t chars = -1, int64_t layout = -1,
                    int64_t format = -1);
// Text to laid-out tree; a text that does not parse is shown as itself.
TEqBox* EqwBoxFromText(const char16_t* text, int font);
TEqBox* EqwBoxFromText(const char16_t* text, Cwindow* window);

// The leaf builders.
TEqBox* EqwNumberBox(const TQVObj* obj, int64_t chars, int64_t layout, int64_t format);
TEqBox* EqwFractionBox(const TDecimal& x, int64_t format, int64_t layout, int64_t chars);
TEqBox* EqwComplexFractionBox(const TDecComplex& z, uint8_t objFlags, int64_t format,
                              int64_t layout, int64_t chars);

// Text metrics of a font as the layout rules use them.
int EqwAdvance(const char16_t* text, int font);
int EqwCharAdvance(char16_t c, int font);
int EqwLineHeight(int font);
int EqwTextRowOffset(int font);  // g: 6 with the small font, 9 with the large one
// Draws a box text with its top at y, left-aligned, unclipped by width.
void EqwDrawText(Cbitmap* target, const char16_t* text, int x, int y, int font, int colour);
