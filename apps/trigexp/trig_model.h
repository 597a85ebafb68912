// The Trig Explorer's model: the 52-byte data block and its codec, the integer curve drawn
// from the quarter-wave table, the keys' effect on the data, the questions and the equation
// texts. No window here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/explorer_common/explorer_common.h"

namespace trigex {

inline constexpr int k_appIndex = 13;
inline constexpr std::uint32_t k_dataSize = 52;

// A, B, D in tenths, C in whole degrees.
struct TTrigData {
    std::int32_t A = 10, B = 10, C = 0, D = 0;
    std::int32_t level = 4;  // 0 A·sin(x) ... 4 A·sin(Bx+C)+D
    std::uint32_t test = 0;  // the explorers' test-state word
    std::int32_t targetA = 0, targetB = 0, targetC = 0, targetD = 0;
    std::int32_t step = 0;      // phase step 0 20°, 1 30°, 2 45°
    std::uint8_t function = 1;  // 1 sine, 0 cosine
    std::uint8_t drag = 1;      // 1 ORIG, 0 EXTR
    std::uint8_t unit = 0;      // 0 radians, 1 degrees
    std::uint8_t viewMode = 0;  // 0 GRAPH, 1 EQ
    std::uint8_t checkPending = 0;
    std::uint8_t moved = 1;
    bool operator==(const TTrigData&) const = default;
};

TTrigData TrigDecode(const std::uint8_t* block);
void TrigEncode(const TTrigData& d, std::uint8_t* block);
const std::uint8_t* TrigDefaultImage();

enum : int { k_paramA = 0, k_paramB = 1, k_paramC = 2, k_paramD = 3 };

struct TWave {
    std::int32_t A, B, C, D;
};

// The quarter-wave table (generated) and the curve: the height in pixels above the x axis at
// pixel column x.
extern const std::int16_t k_quarterWave[65];
int TrigSine256(int i);
int TrigCurveY(int x, TWave w, bool cosine);

bool TrigLevelUses(int level, int param);
TWave TrigForced(int level, TWave w);
// What the window draws: the target's while a question is shown, else the user's (forced).
TWave TrigDrawn(const TTrigData& d);
TWave TrigUser(const TTrigData& d);
// The phase step in degrees.
std::int32_t TrigPhaseStep(const TTrigData& d);

enum class TTrigKey { handled, notMine };
TTrigKey TrigKey(TTrigData& d, int& selected, int code);

// A question (four draws, in the order A, B, C, D).
void TrigNewQuestion(TTrigData& d);
// The targets the level does not use forced (B 10, C 0, D 0).
void TrigForceTargets(TTrigData& d);
// The user's values the level does not use forced the same way.
void TrigForceUser(TTrigData& d);
bool TrigMatches(const TTrigData& d);

using TPiece = TExpPiece;
// The equation: editable (EQ mode before the answer) or compact.
std::vector<TPiece> TrigEquation(const TTrigData& d, int selected);
std::u16string TrigPhaseText(std::int32_t degrees, bool inDegrees);

}  // namespace trigex
