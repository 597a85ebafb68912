// The Linear Explorer's model: the 32-bit data block and its codec, slope and intercept steps,
// the keys' effect on the data, the questions and the window's texts. No window here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/explorer_common/explorer_common.h"

namespace linexapp {

inline constexpr int k_appIndex = 11;
inline constexpr std::uint32_t k_dataSize = 32;

// The block, numbers in tenths.
struct TLinData {
    std::int32_t a = 10, b = 0;
    std::int32_t level = 1;  // 0: y = a·x (the intercept counts as 0), 1: y = a·x + b
    std::uint32_t test = 0;  // the explorers' test-state word
    std::int32_t targetA = 0, targetB = 0;
    std::int32_t step = 0;  // 0 "INC 1", 1 "INC 2", 2 "INC .5"
    std::uint8_t checkPending = 0;
    std::uint8_t viewMode = 1;  // 0 EQ, 1 GRAPH
    std::uint8_t moved = 1;
    bool operator==(const TLinData&) const = default;
};

TLinData LinDecode(const std::uint8_t* block);
void LinEncode(const TLinData& d, std::uint8_t* block);
const std::uint8_t* LinDefaultImage();

enum : int { k_paramSlope = 0, k_paramIntercept = 1 };

// Slope along 0, 1, 2, 3, 5, 10, 20, 50 with its sign kept (0 counts as positive).
std::int32_t LinStepSlope(std::int32_t a, bool up);
std::int32_t LinInterceptStep(const TLinData& d);
inline constexpr std::int32_t k_bLimit = 50;

bool LinKey(TLinData& d, int& selected, int code);
// A question: the targets (intercept 0 at level 1), test state 1, moved. With `resetUser` the
// user's line goes back to y = x (TEST); LEVEL keeps it.
void LinNewQuestion(TLinData& d, bool resetUser);
extern const std::int32_t k_targetSlopes[15];
bool LinMatches(const TLinData& d);

struct TLine {
    std::int32_t a, b;
};
// What the window draws: the target while testing, else the user's; b = 0 at level 1.
TLine LinDrawn(const TLinData& d);
TLine LinUser(const TLinData& d);

std::u16string LinTitle(int level);
using TPiece = TExpPiece;
std::vector<TPiece> LinEditablePieces(const TLinData& d, int selected);
std::u16string LinCompact(TLine line);
// "X-Int: " -b/a and "Y-Int: " b, rounded to 3 places.
std::u16string LinXIntercept(TLine line);
std::u16string LinYIntercept(TLine line);

}  // namespace linexapp
