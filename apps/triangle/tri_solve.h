// The Triangle Solver's arithmetic: the five standard cases (side-side-side, side-angle-side,
// angle-side-angle, angle-angle-side and the ambiguous side-side-angle) and TriSolve, which
// picks the case from the values given and checks the rest against the result.
//
// Angles are in radians when the angle mode is 0 and in degrees for every other mode; the
// half turn H is π or 180 accordingly. Values compare with tolerances relative to their size:
// angles within H / 18000 (0.01 degree), sides within a thousandth of the longest side.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

// What a solve found. `values` holds the computed cells of the first solution in cell order,
// then those of the second; `two` is 1 while a second solution exists (the ALT key flips it);
// `mask` marks the computed cells: bit 5 SideA, 4 SideB, 3 SideC, 2 α, 1 β, 0 δ.
struct TTriangleResult {
    TDecimal values[6] = {};
    std::uint8_t two = 0;
    std::uint8_t spare[3] = {};
    std::uint32_t mask = 0;
};

// TriSolve's answers.
enum : int {
    k_triSumTooLarge = 0,  // the given angles add up to more than H
    k_triInfinite = 1,     // three sides of 0
    k_triNotEnough = 2,    // fewer than three values
    k_triNoSide = 3,       // three angles and no side
    k_triNoSolution = 4,   // the case has no triangle, or a check failed
    k_triSolved = 5,
};

// The solver's angle unit: 0 radians, 1 degrees (every mode but radians).
int TriAngleUnit(int angleMode);
// H for the unit.
TDecimal TriHalfTurn(int unit);

// Solves the cells (a negative kind: not given) in place: the first solution's computed
// values are written into the cells that were not given. With `rect` δ is set to H / 2 first.
int TriSolve(TDecimal cells[6], bool rect, int unit, TTriangleResult& result);

// The computed cells of solution `second` (0 or 1) in cell order, as many as bits in the mask.
int TriResultValues(const TTriangleResult& result, int second, TDecimal* out);

// The standard cases; each answers a decimal status (0 and 1 success) and rounded values.
// SSS: the angles opposite s1, s2, s3.
TDecStatus TriSSS(const TDecimal& s1, const TDecimal& s2, const TDecimal& s3, int unit,
                  TDecimal out[3]);
// SAS (θ between s1 and s2): the third side, the angle opposite s1, the angle opposite s2.
TDecStatus TriSAS(const TDecimal& s1, const TDecimal& theta, const TDecimal& s2, int unit,
                  TDecimal out[3]);
// ASA (s between θ1 and θ2): the third angle, the sides opposite θ1 and θ2.
TDecStatus TriASA(const TDecimal& theta1, const TDecimal& s, const TDecimal& theta2, int unit,
                  TDecimal out[3]);
// AAS (s opposite θ1): the third angle, the side opposite θ2, the third side.
TDecStatus TriAAS(const TDecimal& theta1, const TDecimal& theta2, const TDecimal& s, int unit,
                  TDecimal out[3]);
// SSA (θ opposite s1): per solution the angle opposite s2, the third angle, the third side;
// `count` tells 1 or 2 solutions. No triangle: status 56.
TDecStatus TriSSA(const TDecimal& s1, const TDecimal& s2, const TDecimal& theta, int unit,
                  TDecimal out[2][3], int& count);
