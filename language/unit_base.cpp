// Factor lists in base units: size, dimension, ratio, the offset temperatures and the SI
// factorisation by greedy weight.

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "language/unit_core.h"

namespace {

// Beyond this total power of ten from prefixes the size is out of any decimal range.
constexpr int64_t k_prefixExponentLimit = 49999;

// Both bytes index tables in the loop below, so they are checked first: the unit must be a table
// row, and the prefix either the no-prefix mark or a prefix row.
bool ValidFactor(const uint8_t* f) {
    return f[1] < k_unitCount && (f[0] == k_unitNoPrefix || f[0] < k_unitPrefixCount);
}

}  // namespace

// Sums the dimension powers and multiplies the factor sizes, while the prefixes are gathered as
// one integer power of ten that joins the size's exponent at the end: a prefix exponent of 3 on a
// unit of power 2 adds 6. On the two early returns *factor is left unwritten.
TUnitDim UnitFactorsToBase(const uint8_t* factors, int bytes, TDecimal* factor,
                           TDecStatus* status) {
    TDecimal size = DecConstTable[k_decConstOne];
    TDecStatus st = k_decStatusOk;
    int powers[k_unitDimPositions] = {};
    int64_t exponent = 0;
    for (int i = 0; i + 3 <= bytes; i += 3) {
        const uint8_t* f = factors + i;
        if (!ValidFactor(f)) {
            if (status) *status = k_errOverflow;
            return k_unitDimOverflow;
        }
        // The power byte is signed: 0xFE is -2.
        int n = int8_t(f[2]);
        const TUnitRecord& record = k_unitTable[f[1]];
        if (f[0] != k_unitNoPrefix) exponent += int64_t(k_unitPrefixes[f[0]].m_exponent) * n;
        for (int p = 0; p < k_unitDimPositions; ++p) {
            powers[p] += record.m_dim[p] * n;
            // Tested after each factor, so a running power of 200 fails even if a later factor
            // would bring it back into range.
            if (powers[p] < -127 || powers[p] > 127) {
                if (status) *status = k_errOverflow;
                return k_unitDimOverflow;
            }
        }
        if (factor && !DecEqual(record.m_factor, DecConstTable[k_decConstOne])) {
            TDecimal power{}, raised{}, exp{};
            DecFromInt32(n, exp);
            TDecStatus s = DecPowRaw(record.m_factor, exp, raised, k_decPowInfinityRules);
            // A failure is noted but the loop goes on, so the dimension still comes out complete.
            if (!DecStatusOk(s)) st = s;
            s = DecMulRaw(size, raised, power);
            if (!DecStatusOk(s)) st = s;
            size = power;
        }
    }
    if (factor) {
        if (exponent > k_prefixExponentLimit || exponent < -k_prefixExponentLimit) {
            st = k_errOverflow;
        } else if (!DecIsZero(size)) {
            size.m_exp += int32_t(exponent);
        }
        *factor = size;
    }
    if (status) *status = st;
    TUnitDim d = 0;
    for (int p = 0; p < k_unitDimPositions; ++p) d = UnitDimWithPower(d, p, powers[p]);
    return d;
}

TUnitDim ObjUnitToBase(const TQVObj* unit, TDecimal* factor) {
    if (!ObjIsUnit(unit)) {
        if (factor) *factor = DecConstTable[k_decConstOne];
        return 0;
    }
    return UnitFactorsToBase(ObjUnitFactors(unit), ObjUnitFactorBytes(unit), factor, nullptr);
}

// With a in cm (0.01) and b in m (1) the result is 100, the number of a in one b; a value in a is
// therefore divided by it to get b.
TDecStatus ObjUnitRatio(const TQVObj* a, const TQVObj* b, TDecimal& out) {
    TDecimal fa{}, fb{};
    TUnitDim da = ObjUnitToBase(a, &fa);
    TUnitDim db = ObjUnitToBase(b, &fb);
    // Tested before the comparison, since two overflow marks would pass as equal dimensions.
    if (da == k_unitDimOverflow || db == k_unitDimOverflow) return k_errOverflow;
    if (da != db) return k_errInconsistentUnits;
    return DecDivRaw(fb, fa, out);
}

bool ObjUnitHasTemperature(const TQVObj* obj) {
    if (!ObjIsUnit(obj)) return false;
    const uint8_t* f = ObjUnitFactors(obj);
    for (int i = 0; i + 3 <= ObjUnitFactorBytes(obj); i += 3) {
        if (f[i + 1] >= k_unitCount) continue;
        const char16_t* name = k_unitTable[f[i + 1]].m_name;
        if (name[0] == u'\u00B0' && (name[1] == u'C' || name[1] == u'F')) return true;
    }
    return false;
}

// Each round tries the SI units both taken out of d and added to it, and keeps the step that
// leaves the smallest weight. The strict comparison lets the earlier table row win a tie and makes
// the weight fall every round, which is what ends the loop. After a false return the list may
// already have been extended.
bool ObjUnitFactorize(uint8_t* factors, int* bytes, TUnitDim d) {
    while (d != 0) {
        int best = ObjUnitDimWeight(d);
        int chosen = -1, power = 0;
        TUnitDim residue = d;
        for (int i = 0; i < k_unitCount; ++i) {
            if (!(k_unitTable[i].m_flags & k_unitSI)) continue;
            TUnitDim v = UnitRecordDim(i);
            TUnitDim diff = ObjUnitDimSub(d, v);
            if (ObjUnitDimWeight(diff) < best) {
                best = ObjUnitDimWeight(diff);
                chosen = i, power = 1, residue = diff;
                if (diff == 0) break;
            }
            TUnitDim sum = ObjUnitDimAdd(d, v);
            if (ObjUnitDimWeight(sum) < best) {
                best = ObjUnitDimWeight(sum);
                chosen = i, power = -1, residue = sum;
                if (sum == 0) break;
            }
        }
        if (chosen < 0) return false;  // nothing brings d nearer 0
        bool merged = false;
        // A unit picked again changes its power instead of taking a new triple: two picks in the
        // same direction give one triple with power 2.
        for (int j = 0; j + 3 <= *bytes && !merged; j += 3) {
            if (factors[j + 1] != chosen) continue;
            int p = int8_t(factors[j + 2]) + power;
            if (p < -127 || p > 127) return false;
            factors[j + 2] = uint8_t(int8_t(p));
            merged = true;
        }
        if (!merged) {
            if (*bytes + 3 > k_unitMaxFactorBytes) return false;
            factors[*bytes] = k_unitNoPrefix;
            factors[*bytes + 1] = uint8_t(chosen);
            factors[*bytes + 2] = uint8_t(int8_t(power));
            *bytes += 3;
        }
        d = residue;
    }
    return true;
}
