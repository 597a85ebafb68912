// Conversions between calculator numbers, matrices and texts and giac values. Numbers cross
// exactly: integers as exact giac integers, other decimals as the double nearest their exact
// text; results come back rounded once to 12 digits.

#include <gmp.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "cas/cas_objects.h"
#include "cas/giac_internal.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/wstr_utf8.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"
#include "language/obj.h"
#include "language/obj_new.h"

namespace casg {

namespace {

// Digit k (1-12) of a decimal's mantissa.
char Digit(const TDecimal& x, int k) {
    // The mantissa holds one digit per four bits: digit 1 sits in bits 56 to 59 and digit 12 in
    // bits 12 to 15.
    return static_cast<char>('0' + ((x.m_mant >> (4 * (15 - k))) & 0xF));
}

TCasFloat FloatFromBigInteger(const mpz_t z) {
    // 28-bit limbs, least significant first: 4-byte words with 4 nail bits.
    size_t count = 0;
    const size_t bits = mpz_sizeinbase(z, 2);
    // Room for the rounded-up limb count and one spare: 100 bits need 4 limbs, and 100 / 28 + 2
    // gives 5.
    std::vector<uint32_t> limbs(bits / 28 + 2);
    // The export writes the magnitude only, so the sign is passed on separately below. For zero it
    // writes no limb and count is 0.
    mpz_export(limbs.data(), &count, -1, 4, 0, 4, z);
    return CasFloatFromLimbs(limbs.data(), static_cast<int>(count), mpz_sgn(z) < 0);
}

bool Finite(TCasFloat f) {
    return !CasFloatIsNaN(f) && f != k_casFloatPosInf && f != k_casFloatNegInf;
}

// Takes only values that are already numbers and evaluates nothing; a fraction or a symbolic value
// such as sqrt(2) returns false and is left to GenToFloat.
bool ExactOrFloat(const giac::gen& g, TCasFloat& out) {
    switch (g.type) {
        case giac::_INT_:
            out = CasFloatFromInt(g.val);
            return true;
        case giac::_ZINT:
            out = FloatFromBigInteger(*g._ZINTptr);
            return true;
        case giac::_DOUBLE_:
            out = CasFloatFromDouble(g._DOUBLE_val);
            return true;
        case giac::_REAL:
            return FloatFromReal(g, out);
        default:
            return false;
    }
}

// A complex value (both parts real numbers); false for anything else.
bool GenToComplexParts(const giac::gen& g, TCasFloat& re, TCasFloat& im) {
    giac::gen v = g;
    // A symbolic value may become complex only once evaluated numerically, so the type is tested
    // again afterwards.
    if (v.type != giac::_CPLX) v = Section([&] { return giac::evalf(g, k_evalLevel, Context()); });
    if (v.type != giac::_CPLX) return false;
    return GenToFloat(v._CPLXptr[0], re) && GenToFloat(v._CPLXptr[1], im);
}

// The outcome of storing one item: k_real means the cell was written, k_complex that a real block
// cannot hold the item, k_bad that no block can.
enum class TItem { k_real, k_complex, k_bad };

// The clean-up rule is for round-off of float results: an exact giac value keeps every digit,
// and so does a float whose twelve digits are an integer unless it is small beside the
// argument's scale.
TPackedDecimal PackCell(const TDecimal& d, int32_t threshold, bool exact) {
    // With threshold 2, an inexact 300 (exponent 2) is packed as it stands, while an inexact 3
    // (exponent 0) goes through DecPackClean.
    if (exact || (DecIsInteger(d) && d.m_exp >= threshold)) return DecPack(d);
    return DecPackClean(d, threshold);
}

void PackComplexCell(TDecComplex z, int32_t threshold, bool exact, TPackedDecimal pair[2]) {
    // PackCell compares exponents with the threshold, so both parts are normalized first; z is a
    // copy and the caller's value stays as it was.
    DecNormalize(0, z.m_re);
    DecNormalize(0, z.m_im);
    pair[0] = PackCell(z.m_re, threshold, exact);
    pair[1] = PackCell(z.m_im, threshold, exact);
}

// Converts one item into cell `index` of the block (a complex block takes two words).
TItem StoreItem(const giac::gen& item, TQVObj* block, int32_t row, int32_t column, bool complex,
                int32_t threshold) {
    TCasFloat re, im;
    // Decided once for the whole item, so both parts of a complex cell follow the same clean-up
    // rule.
    const bool exact = !ContainsFloat(item);
    if (item.type != giac::_CPLX && GenToFloat(item, re)) {
        if (!Finite(re)) return TItem::k_bad;
        TDecimal d;
        CasFloatToDecimal(re, d);
        if (complex) {
            TDecComplex z;
            z.m_re = d;
            DecSetZero(z.m_im);
            TPackedDecimal pair[2];
            PackComplexCell(z, threshold, exact, pair);
            block->SetComplexCellPacked(row, column, pair);
        } else {
            TPackedDecimal p = PackCell(d, threshold, exact);
            block->SetMatrixCellPacked(row, column, p.m_low, p.m_high);
        }
        return TItem::k_real;
    }
    if (!GenToComplexParts(item, re, im)) return TItem::k_bad;
    // Nothing is written here: the caller drops the real block and starts again with a complex
    // one. An infinite complex item is therefore refused only in that second pass.
    if (!complex) return TItem::k_complex;
    if (!Finite(re) || !Finite(im)) return TItem::k_bad;
    TDecComplex z;
    CasFloatToDecimal(re, z.m_re);
    CasFloatToDecimal(im, z.m_im);
    TPackedDecimal pair[2];
    PackComplexCell(z, threshold, exact, pair);
    block->SetComplexCellPacked(row, column, pair);
    // The value is complex, but k_real is the answer that tells FillMatrix the cell is stored.
    return TItem::k_real;
}

// One pass of the matrix conversion; sets restart when a complex item needs a complex block.
TQVObj* FillMatrix(const giac::vecteur& v, int32_t threshold, bool complex, bool& restart) {
    restart = false;
    // The first item decides the shape, so v must not be empty; GenToMatrix handles that case
    // before calling. If a plain number comes first, a later nested row is treated as a cell and
    // fails in StoreItem.
    const bool twoD = v.front().type == giac::_VECT;
    const int32_t rows = twoD ? static_cast<int32_t>(v.size()) : 1;
    const int32_t columns = static_cast<int32_t>(twoD ? v.front()._VECTptr->size() : v.size());
    if (twoD) {
        for (const giac::gen& row : v)
            if (row.type != giac::_VECT || static_cast<int32_t>(row._VECTptr->size()) != columns)
                return ObjErrorObject(k_errBadArgumentType);
    }
    TQVObj* block =
        NumNewMatrix(twoD ? k_matMatrix : k_matVector, rows, columns, k_matFillZero, complex);
    if (!block) return ObjErrorObject(k_errInsufficientMemory);
    for (int32_t r = 0; r < rows; ++r) {
        const giac::vecteur& items = twoD ? *v[r]._VECTptr : v;
        for (int32_t c = 0; c < columns; ++c) {
            TItem kind = StoreItem(items[c], block, r, c, complex, threshold);
            if (kind == TItem::k_real) continue;
            // The partly filled block is given up on both paths, restart and error alike.
            ObjFreeIfUnused(block);
            if (kind == TItem::k_complex) {
                // A null result together with restart is a request for a second pass, not an
                // error.
                restart = true;
                return nullptr;
            }
            return ObjErrorObject(k_errInvalidInput);
        }
    }
    return ObjFinishMatrix(block);
}

}  // namespace

// Replaces the calculator's own characters before the conversion to UTF-8: the minus sign U+2212
// becomes a hyphen, U+E003 becomes i and the Greek letter becomes pi. All other characters pass
// unchanged.
std::string CalcToGiacText(const std::u16string& calc) {
    std::u16string plain;
    for (char16_t c : calc) {
        switch (c) {
            case u'\u2212':
                plain += u'-';
                break;
            case u'\ue003':
                plain += u'i';
                break;
            case u'\u03c0':
                plain += u"pi";
                break;
            default:
                plain += c;
        }
    }
    return WStrToUtf8(plain);
}

std::string DecimalText(const TDecimal& x, bool integerDigits) {
    std::string text;
    const bool negative = x.m_kind == k_decKindNegative;
    if (x.m_mant == 0) return "0";
    if (negative) text.push_back('-');
    // Integer form, with digits past the units place dropped: mantissa 123 with exponent 2 gives
    // 123. A negative exponent falls through to the scientific form, which always writes twelve
    // digits, as in 2.50000000000E-1.
    if (integerDigits && x.m_exp >= 0) {
        for (int k = 1; k <= 12; ++k) {
            if (k - 1 <= x.m_exp) text.push_back(Digit(x, k));
        }
        // Pads beyond the twelve stored digits: exponent 14 adds zeros for k = 12, 13 and 14,
        // making 15 digits.
        for (int32_t k = 12; k <= x.m_exp; ++k) text.push_back('0');
        return text;
    }
    text.push_back(Digit(x, 1));
    text.push_back('.');
    for (int k = 2; k <= 12; ++k) text.push_back(Digit(x, k));
    text += "E" + std::to_string(x.m_exp);
    return text;
}

giac::gen GenFromDecimal(const TDecimal& x) {
    switch (x.m_kind) {
        case k_decKindNaN:
            return giac::undef;
        case k_decKindPosInf:
            return giac::gen(HUGE_VAL);
        case k_decKindNegInf:
            return giac::gen(-HUGE_VAL);
        default:
            return giac::gen(std::strtod(DecimalText(x, false).c_str(), nullptr));
    }
}

giac::gen GenIntegerFromDecimal(const TDecimal& x) {
    // An exponent below 18 means a magnitude under 10^18, which fits 64 bits. Larger integers go
    // through their digit string. The value must be an integer, which GenExactFromDecimal and
    // GenFromMatrix check before calling.
    if (x.m_exp < 18) return giac::gen(static_cast<long long>(DecToInt64(x)));
    mpz_t z;
    mpz_init_set_str(z, DecimalText(x, true).c_str(), 10);
    giac::gen g(z);
    // The giac value keeps its own copy of the number, so the local one is released here.
    mpz_clear(z);
    return g;
}

giac::gen GenExactFromDecimal(const TDecimal& x) {
    // NaN and the infinities have no exact form and take the same route as inexact values.
    if (x.m_kind != k_decKindPositive && x.m_kind != k_decKindNegative) return GenFromDecimal(x);
    if (x.m_mant == 0 || DecIsInteger(x)) return GenIntegerFromDecimal(x);
    // The twelve digits as an integer over a power of ten.
    long long mantissa = 0;
    for (int k = 1; k <= 12; ++k) mantissa = mantissa * 10 + (Digit(x, k) - '0');
    if (x.m_kind == k_decKindNegative) mantissa = -mantissa;
    // For 0.25 the mantissa is 250000000000 and the exponent -1, so places is 12 and the quotient
    // is exactly 1/4. Integers have left above, so the exponent is at most 10 and places at least
    // 1.
    const int places = 11 - x.m_exp;
    return giac::gen(mantissa) / giac::pow(giac::gen(10), giac::gen(places), Context());
}

giac::gen GenFromPacked(uint32_t low, uint32_t high) {
    TDecimal d;
    DecUnpack(low, high, d);
    return GenFromDecimal(d);
}

giac::gen GenFromComplex(const TDecComplex& z) {
    return giac::gen(GenFromDecimal(z.m_re), GenFromDecimal(z.m_im));
}

giac::vecteur GenFromMatrix(const TQVObj* m, int32_t* threshold, bool integersExact) {
    // The threshold is measured on the argument so that it can later be given to GenToMatrix for
    // the result; callers that do not need it pass null.
    if (threshold) *threshold = NumMatrixNoiseThreshold(m, true);
    const bool complex = m->IsComplexMatrix();
    auto cell = [&](int32_t r, int32_t c) {
        if (!complex) {
            TDecimal d;
            m->GetMatrixCell(r, c, d);
            const bool integral =
                (d.m_kind == k_decKindPositive || d.m_kind == k_decKindNegative) && DecIsInteger(d);
            // Only cells of a real matrix can become exact integers; complex cells are converted
            // as doubles whatever integersExact says.
            return integersExact && integral ? GenIntegerFromDecimal(d) : GenFromDecimal(d);
        }
        return GenFromComplex(m->GetCellComplex(r, c));
    };
    giac::vecteur out;
    // A vector becomes a flat list and a matrix a list of rows, the same distinction FillMatrix
    // uses on the way back.
    if (m->DimensionKind() == k_matVector) {
        for (int32_t c = 0; c < m->Columns(); ++c) out.push_back(cell(0, c));
        return out;
    }
    for (int32_t r = 0; r < m->Rows(); ++r) {
        giac::vecteur row;
        for (int32_t c = 0; c < m->Columns(); ++c) row.push_back(cell(r, c));
        out.push_back(giac::gen(row, 0));
    }
    return out;
}

giac::gen GenFromText(const std::string& utf8, bool& error) {
    // The error line lives in the context and outlasts a parse, so it is cleared first; otherwise
    // an earlier failure would be reported for this text.
    giac::first_error_line(giac::context0) = 0;
    giac::gen g(utf8, giac::context0);
    error = giac::first_error_line(giac::context0) > 0;
    return g;
}

bool GenToFloat(const giac::gen& g, TCasFloat& out) {
    if (ExactOrFloat(g, out)) return true;
    if (g.type == giac::_CPLX || g.type == giac::_VECT || g.type == giac::_STRNG) return false;
    // An exact value such as sqrt(2) is first tried through PreciseValue; plain numeric evaluation
    // is used only when that fails or the value already holds a float.
    if (!ContainsFloat(g) && PreciseValue(g, out)) return true;
    giac::gen e = Section([&] { return giac::evalf(g, k_evalLevel, Context()); });
    // An unchanged type means evaluation produced no number, as with a name that has no value.
    return e.type != g.type && ExactOrFloat(e, out);
}

TQVObj* GenToReal(const giac::gen& g) {
    TCasFloat f;
    if (!GenToFloat(g, f)) return ObjErrorObject(k_errInvalidInput);
    TDecimal d;
    CasFloatToDecimal(f, d);
    return ObjNewReal(d, 0);
}

// Items that are not real numbers are left out when skip is set and make the whole call fail
// otherwise: 1, i, 2 gives a list of 1 and 2, or an error.
TQVObj* GenToRealList(const giac::gen& g, bool skip) {
    giac::gen v =
        g.type == giac::_VECT ? g : Section([&] { return giac::evalf(g, k_evalLevel, Context()); });
    if (v.type != giac::_VECT) return ObjErrorObject(k_errBadArgumentType);
    std::vector<TCasFloat> items;
    for (const giac::gen& item : *v._VECTptr) {
        TCasFloat f;
        if (GenToFloat(item, f)) {
            items.push_back(f);
        } else if (!skip) {
            return ObjErrorObject(k_errBadArgumentType);
        }
    }
    TQVObj* list = ObjNewList(static_cast<int>(items.size()));
    // When the list could not be made, the object returned in its place goes to the caller
    // unchanged.
    if (list->m_type != k_objList) return list;
    for (size_t i = 0; i < items.size(); ++i) {
        TDecimal d;
        CasFloatToDecimal(items[i], d);
        CasListSetItem(list, static_cast<int>(i), ObjNewReal(d, 0));
    }
    return list;
}

TQVObj* GenToMatrix(const giac::gen& g, int32_t threshold) {
    giac::gen v =
        g.type == giac::_VECT ? g : Section([&] { return giac::evalf(g, k_evalLevel, Context()); });
    if (v.type != giac::_VECT) return ObjErrorObject(k_errBadArgumentType);
    if (v._VECTptr->empty())
        return ObjFinishMatrix(NumNewMatrix(k_matVector, 1, 0, k_matFillZero, false));
    bool restart = false;
    TQVObj* result = FillMatrix(*v._VECTptr, threshold, false, restart);
    // The second pass cannot ask for another restart, since StoreItem reports k_complex only for a
    // real block.
    if (restart) result = FillMatrix(*v._VECTptr, threshold, true, restart);
    return result;
}

// Packs without the clean-up of PackCell, so small values are kept as they are.
TPackedDecimal GenToPacked(TCasFloat f) {
    TDecimal d;
    CasFloatToDecimal(f, d);
    return DecPack(d);
}

namespace {

// Indices are an integer or a vector of integers; deeper nesting is no index.
constexpr int k_indexDepth = 2;

bool ListConvertAt(giac::gen& g, int depth);

}  // namespace

// Turns an index, or nested lists of indices, into exact 32-bit integers in place. The argument
// changes only on success, because nested items are converted in a copy.
bool ListConvert(giac::gen& g) { return ListConvertAt(g, 0); }

namespace {

bool ListConvertAt(giac::gen& g, int depth) {
    if (giac::is_undef(g)) return true;
    if (g.type == giac::_VECT) {
        // The outer list is at depth 0 and its rows at depth 1; a list inside a row reaches depth
        // 2 and is refused.
        if (depth >= k_indexDepth) return false;
        giac::vecteur items = *g._VECTptr;
        for (giac::gen& item : items)
            if (!ListConvertAt(item, depth + 1)) return false;
        g = giac::gen(items, g.subtype);
        return true;
    }
    if (g.type == giac::_DOUBLE_ || g.type == giac::_REAL) {
        TCasFloat f;
        if (!ExactOrFloat(g, f)) return false;
        TDecimal d;
        CasFloatToDecimal(f, d);
        // The test comes after rounding to twelve digits, so a double just under 3 from round-off
        // still counts as 3, while 2.5 is refused.
        if (!DecIsInteger(d)) return false;
        const int32_t n = DecToInt32(d);
        TDecimal back;
        // Converting back catches values outside the 32-bit range: 3000000000 is an integer but
        // does not survive the round trip.
        if (!DecEqual(DecFromInt32(n, back), d)) return false;
        g = giac::gen(n);
        return true;
    }
    // An integer already in giac's small form passes as it is; big integers, fractions and
    // symbolic values are refused.
    return g.type == giac::_INT_;
}

}  // namespace

}  // namespace casg
