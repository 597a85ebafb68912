// A small chain of raw decimal operations for the numeric library: each step keeps the
// guard digits, remembers the status of the last step (the sticky bit for the one rounding at
// the end) and the first error, so a formula reads as a formula.
#pragma once

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/num_value.h"

struct TNumRaw {
    TDecStatus m_last = 0;  // status of the latest operation (0 or 1 unless it failed)
    TDecStatus m_error = 0; // the first status that was not a success, else 0

    TDecimal Add(const TDecimal& a, const TDecimal& b) { return Step(a, b, 0); }
    TDecimal Sub(const TDecimal& a, const TDecimal& b) { return Step(a, b, 1); }
    TDecimal Mul(const TDecimal& a, const TDecimal& b) { return Step(a, b, 2); }
    TDecimal Div(const TDecimal& a, const TDecimal& b) { return Step(a, b, 3); }
    TDecimal Sqrt(const TDecimal& x) {
        TDecimal r{};
        Note(DecSqrtRaw(x, r));
        return r;
    }
    TDecimal Half(const TDecimal& x) {
        TDecimal r{};
        Note(DecHalve(x, r));
        return r;
    }
    // Rounds v with the status of the latest step as its sticky bit.
    TDecimal Round(TDecimal v) {
        DecNormalize(m_last, v);
        return v;
    }
    void Note(TDecStatus st) {
        m_last = st;
        if (!DecStatusOk(st) && m_error == 0) m_error = st;
    }

private:
    TDecimal Step(const TDecimal& a, const TDecimal& b, int op) {
        TDecimal r{};
        TDecStatus st = 0;
        switch (op) {
            case 0: st = DecAddSubRaw(a, b, r, false); break;
            case 1: st = DecAddSubRaw(a, b, r, true); break;
            case 2: st = DecMulRaw(a, b, r); break;
            default: st = DecDivRaw(a, b, r); break;
        }
        Note(st);
        return r;
    }
};

inline const TDecimal& NumConst(TDecConstIndex i) { return DecConstTable[i]; }
// 10^e as a decimal (e within the raw range).
inline TDecimal NumPow10(int32_t e) { return DecMakeConst(1, e, k_decMantOne); }
