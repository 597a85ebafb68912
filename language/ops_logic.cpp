// Logic and remainders: AND, OR, XOR (logical on reals, bitwise on integers, per character on
// strings), MOD, and the bit commands on 64-bit values.

#include <algorithm>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/obj_access.h"
#include "language/ops_routines.h"
#include "language/ops_support.h"

namespace {

// Combines values bit by bit or as truths, in two families that share Combine. Logic, behind AND,
// OR and XOR, chooses its meaning from the kinds of its two operands. The bit commands first turn
// their arguments into 64-bit patterns with BitArguments, work on unsigned values, and let
// BitResult return the kind of the first argument. MOD stands apart, with a machine remainder for
// two integers and a decimal one for other real operands.
enum class TLogic { And, Or, Xor };

// Shift counts of this size or more leave nothing of a 64-bit value.
constexpr int64_t k_bitWidth = 64;
// Equals 549755813887, a 12-digit number; it bounds the complement of a real.
constexpr uint64_t k_low39Bits = (uint64_t(1) << 39) - 1;
// Sizes the stack array in BitCombine, whose count check must use the same limit.
constexpr int k_maxBitArguments = 16;

uint64_t Combine(TLogic op, uint64_t x, uint64_t y) {
    switch (op) {
        case TLogic::And:
            return x & y;
        case TLogic::Or:
            return x | y;
        default:
            return x ^ y;
    }
}

TQVObj* Logic(TLogic op, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* a = args[0];
    const TQVObj* b = args[1];
    if (ObjIsInteger(a) && ObjIsInteger(b)) {
        uint64_t r = Combine(op, uint64_t(ObjIntegerValue(a)), uint64_t(ObjIntegerValue(b)));
        return ObjNewInt64(int64_t(r));
    }
    if (ObjIsString(a) && ObjIsString(b)) {
        int na = ObjStringLength(a), nb = ObjStringLength(b);
        int n = std::max(na, nb);
        // The result is as long as the longer string, and the shorter one reads as zeros past its
        // end. With "AB" and "A", OR keeps the "B", while AND leaves a zero character there.
        TQVObj* s = ObjNewString(n);
        // A failed allocation is itself an error object and must be returned before any character
        // is written.
        if (ObjIsError(s)) return s;
        for (int i = 0; i < n; ++i) {
            uint64_t x = i < na ? ObjStringText(a)[i] : 0;
            uint64_t y = i < nb ? ObjStringText(b)[i] : 0;
            ObjStringText(s)[i] = char16_t(Combine(op, x, y));
        }
        return s;
    }
    if (!OpsIsRealOrInteger(a) || !OpsIsRealOrInteger(b)) {
        return ObjErrorObject(k_errBadArgumentType);
    }
    TDecimal x{}, y{};
    ObjGetReal(a, &x);
    ObjGetReal(b, &y);
    // Any non-zero value is true. A mixed pair also lands here, so integer 2 AND real 1 is 1,
    // whereas integers 2 AND 1 combine bitwise to 0.
    bool p = !DecIsZero(x), q = !DecIsZero(y);
    bool r = op == TLogic::And ? (p && q) : op == TLogic::Or ? (p || q) : (p != q);
    return ObjNewRealFromInt(r ? 1 : 0);
}

// Every bit argument: an integer object or an integral real.
bool BitArguments(TQVObj** args, int count, uint64_t* values) {
    // The caller's array must hold count entries. After false it may be partly filled, and the
    // callers then drop it and report a type error.
    for (int i = 0; i < count; ++i) {
        int64_t v = 0;
        if (!ObjIsInteger(args[i]) && !ObjIsReal(args[i])) return false;
        if (!ObjGetInt64(args[i], &v, false)) return false;
        // A negative value keeps its two's complement pattern: -1 becomes 64 one bits.
        values[i] = uint64_t(v);
    }
    return true;
}

// The first argument's kind decides the result's kind, whatever the others are. For a real the
// pattern is read as unsigned, so a set top bit gives a large positive number, not a negative one.
TQVObj* BitResult(const TQVObj* first, uint64_t value, bool complement) {
    if (ObjIsInteger(first)) return ObjNewInt64(int64_t(value));
    if (complement) value &= k_low39Bits;
    TDecimal d{};
    DecFromUInt64(value, d);
    return OpsReal(k_decStatusOk, d);
}

TQVObj* BitCombine(TLogic op, TQVObj** args, int count) {
    // At least one argument is required because the fold starts from values[0].
    if (count < 1 || count > k_maxBitArguments) return ObjErrorObject(k_errBadArgumentCount);
    uint64_t values[k_maxBitArguments];
    if (!BitArguments(args, count, values)) return ObjErrorObject(k_errBadArgumentType);
    uint64_t r = values[0];
    // Folds left to right: XOR of 12, 10 and 3 goes 12, 6, 5. A single argument passes through
    // unchanged.
    for (int i = 1; i < count; ++i) r = Combine(op, r, values[i]);
    return BitResult(args[0], r, false);
}

// Logical shifts; a negative count shifts the other way, and counts of 64 or more give 0.
TQVObj* BitShift(bool left, TQVObj** args, int count) {
    if (count < 1 || count > 2) return ObjErrorObject(k_errBadArgumentCount);
    uint64_t values[2] = {0, 1};
    if (!BitArguments(args, count, values)) return ObjErrorObject(k_errBadArgumentType);
    // Without a second argument the shift is one place.
    int64_t shift = count == 2 ? int64_t(values[1]) : 1;
    if (shift < 0) {
        left = !left;
        // Negating INT64_MIN would overflow, so it becomes 64, which already empties the value.
        shift = shift == INT64_MIN ? k_bitWidth : -shift;
    }
    // The size test comes first because C++ leaves shifts of 64 or more undefined. The unsigned
    // operand makes a right shift fill with zeros: -1 shifted right by 60 is 15.
    uint64_t r = shift >= k_bitWidth ? 0 : (left ? values[0] << shift : values[0] >> shift);
    return BitResult(args[0], r, false);
}

}  // namespace

TQVObj* CmdOpAnd(const TCmdRecord*, TQVObj** args, int count) {
    return Logic(TLogic::And, args, count);
}
TQVObj* CmdOpOr(const TCmdRecord*, TQVObj** args, int count) {
    return Logic(TLogic::Or, args, count);
}
TQVObj* CmdOpXor(const TCmdRecord*, TQVObj** args, int count) {
    return Logic(TLogic::Xor, args, count);
}

// Reals: the floored remainder; two integers: the remainder with the dividend's sign, and a
// zero divisor is the division-by-zero error (never a machine trap).
TQVObj* CmdOpMod(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    const TQVObj* a = args[0];
    const TQVObj* b = args[1];
    if (ObjIsUnit(a) || ObjIsUnit(b)) return OpsUnitUnsupported();
    if (ObjIsInteger(a) && ObjIsInteger(b)) {
        int64_t y = ObjIntegerValue(b);
        if (y == 0) return ObjErrorObject(k_decStatusDivideByZero);
        // C++ truncates the quotient toward zero, so -7 MOD 3 is -1 for integers.
        return ObjNewInt64(ObjIntegerValue(a) % y);
    }
    if (!OpsIsRealOrInteger(a) || !OpsIsRealOrInteger(b)) {
        return ObjErrorObject(k_errBadArgumentType);
    }
    TDecimal x{}, y{}, out{};
    ObjGetReal(a, &x);
    ObjGetReal(b, &y);
    // A zero divisor has no check on this path; the status of DecFmod settles it. The flags come
    // from the first operand.
    return OpsReal(DecFmod(x, y, out), out, OpsFirstFlags(a));
}

TQVObj* CmdOpBitAnd(const TCmdRecord*, TQVObj** args, int count) {
    return BitCombine(TLogic::And, args, count);
}
TQVObj* CmdOpBitOr(const TCmdRecord*, TQVObj** args, int count) {
    return BitCombine(TLogic::Or, args, count);
}
TQVObj* CmdOpBitXor(const TCmdRecord*, TQVObj** args, int count) {
    return BitCombine(TLogic::Xor, args, count);
}

TQVObj* CmdOpBitNot(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    uint64_t v = 0;
    if (!BitArguments(args, 1, &v)) return ObjErrorObject(k_errBadArgumentType);
    // The flag asks BitResult to mask a real result: NOT of real 0 gives 549755813887, while an
    // integer argument skips the mask.
    return BitResult(args[0], ~v, true);
}

TQVObj* CmdOpBitShiftRight(const TCmdRecord*, TQVObj** args, int count) {
    return BitShift(false, args, count);
}
TQVObj* CmdOpBitShiftLeft(const TCmdRecord*, TQVObj** args, int count) {
    return BitShift(true, args, count);
}
