// The Quadratic Explorer's model: the 40-byte data block and its codec, the parameter steps,
// the keys' effect on the data, the questions of a test and the texts of the window
// (equations in their three forms, the discriminant and the roots). No window here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/explorer_common/explorer_common.h"

namespace quadexapp {

inline constexpr int k_appIndex = 12;
inline constexpr std::uint32_t k_dataSize = 40;

// The block, numbers in tenths.
struct TQuadData {
    std::int32_t a = 10, h = 0, v = 0;
    std::int32_t level = 3;  // 0 y=ax², 1 y=(x+h)², 2 y=x²+v, 3 y=a(x+h)²+v
    std::uint32_t test = 0;  // the explorers' test-state word
    std::int32_t targetA = 0, targetH = 0, targetV = 0;
    std::int32_t step = 0;  // 0 "INC 1", 1 "INC 2", 2 "INC .5"
    std::uint8_t checkPending = 0;
    std::uint8_t easy = 1;
    std::uint8_t viewMode = 1;  // 0 EQ, 1 GRAPH
    std::uint8_t moved = 1;
    bool operator==(const TQuadData&) const = default;
};

// Field by field at the block's offsets; values a stored file may hold outside what the keys
// produce come back limited to them.
TQuadData QuadDecode(const std::uint8_t* block);
void QuadEncode(const TQuadData& d, std::uint8_t* block);
const std::uint8_t* QuadDefaultImage();

enum : int { k_paramA = 0, k_paramH = 1, k_paramV = 2 };

struct TQuadParams {
    std::int32_t a, h, v;
};
// Whether the level uses a parameter, and the values with the unused ones forced.
bool QuadLevelUses(int level, int param);
TQuadParams QuadForced(int level, TQuadParams p);
// What the window draws: the target's while testing, else the user's, forced by the level.
TQuadParams QuadDrawn(const TQuadData& d);
TQuadParams QuadUser(const TQuadData& d);

// a along the magnitudes 1, 2, 3, 5, 10, 20, 50 with its sign kept; never 0.
std::int32_t QuadStepA(std::int32_t a, bool up);
// The h and v step: 10, 20 or 5 by the step choice while exploring, 1 while testing.
std::int32_t QuadShiftStep(const TQuadData& d);
inline constexpr std::int32_t k_hLimit = 90, k_vLimit = 80;

// The effect of a key on the data (answered state, reset, copy and the default routine are
// the window's). Handled: the key belonged to the explorer.
bool QuadKey(TQuadData& d, int& selected, int code);

// A new question: the targets, the user's parameters back to 1, 0, 0, test state 1, moved.
// Targets the level does not use are 0; the level's parameter becomes the selected one.
void QuadNewQuestion(TQuadData& d, int& selected);
// The 14 values a question's a is drawn from.
extern const std::int32_t k_targetA[14];
// Whether the user's parameters match the target's under the level.
bool QuadMatches(const TQuadData& d);

// ---- Texts ----
std::u16string QuadTitle(int level);
using TPiece = TExpPiece;
// "Y=", a, "(X", h, ")²" or "X²", v: the parameters the level uses, the selected one marked.
std::vector<TPiece> QuadEditablePieces(const TQuadData& d, int selected);
// "Y=" a (left out when 1) "(X" h ")" or "X", "²", v (left out when 0).
std::u16string QuadCompact(TQuadParams p);
// y = a·x² + b·x + c written out.
std::u16string QuadExpanded(TQuadParams p);
std::u16string QuadDiscriminantLine(TQuadParams p);
// "No Real Roots", or "X=" the double root, or "X1=" and "X2=" lines.
std::vector<std::u16string> QuadRootLines(TQuadParams p);

}  // namespace quadexapp
