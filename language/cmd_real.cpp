// The real-number functions of one value: integer and fractional parts, the H.MMSS forms,
// mantissa and exponent, sign and the percentages.

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "language/cmd_value_commands.h"
#include "language/obj_access.h"
#include "language/obj_new.h"

namespace {

// A real result rounded once; a status other than 0 and 1 gives its error object.
TQVObj* Rounded(TDecStatus status, TDecimal& value) {
    status = DecNormalize(status, value);
    return ObjFromDecResult(status, value);
}

// One value read as a decimal, or the error `code`.
template <typename F>
TQVObj* OneReal(TQVObj** args, int count, int code, F compute) {
    // `compute` fills `out` from x and returns a status; it need not round, as Rounded does that
    // afterwards. `code` is a parameter because commands differ in the error they give for an
    // unreadable value.
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    TDecimal x{}, out{};
    if (!ObjGetReal(args[0], &x)) return ObjErrorObject(code);
    return Rounded(compute(x, out), out);
}

// Two values read as decimals (error 47 when one does not read).
template <typename F>
TQVObj* TwoReals(TQVObj** args, int count, F compute) {
    if (count != 2) return ObjErrorObject(k_errBadArgumentCount);
    TDecimal x{}, y{}, out{};
    if (!ObjGetReal(args[0], &x) || !ObjGetReal(args[1], &y)) {
        return ObjErrorObject(k_errBadArgumentType);
    }
    return Rounded(compute(x, y, out), out);
}

// x times 100 exactly (the exponent moves; zero stays zero).
TDecimal Hundred(TDecimal x, int shift) {
    // `shift` is a power of ten: 2 multiplies by 100 and -2 divides by 100. Only the exponent
    // moves, so no digit is lost: 25, held as 2.5 with exponent 1, becomes 0.25 with exponent -1.
    // Non-finite values pass unchanged.
    if (!DecIsZero(x) && DecIsFinite(x)) x.m_exp += shift;
    return x;
}

}  // namespace

TQVObj* CmdCeiling(const TCmdRecord*, TQVObj** args, int count) {
    return OneReal(args, count, k_errBadArgumentType,
                   [](const TDecimal& x, TDecimal& out) { return DecCeiling(x, out); });
}

TQVObj* CmdFloor(const TCmdRecord*, TQVObj** args, int count) {
    return OneReal(args, count, k_errBadArgumentType,
                   [](const TDecimal& x, TDecimal& out) { return DecFloor(x, out); });
}

TQVObj* CmdFrac(const TCmdRecord*, TQVObj** args, int count) {
    return OneReal(args, count, k_errBadArgumentType,
                   [](const TDecimal& x, TDecimal& out) { return DecFracPart(x, out); });
}

TQVObj* CmdInt(const TCmdRecord*, TQVObj** args, int count) {
    return OneReal(args, count, k_errBadArgumentType,
                   [](const TDecimal& x, TDecimal& out) { return DecIntPart(x, out); });
}

TQVObj* CmdFromHms(const TCmdRecord*, TQVObj** args, int count) {
    // The two H.MMSS routines take the destination first, the reverse of the integer-part
    // routines, so the lambda turns the arguments round. For example 1.3, one hour thirty minutes,
    // becomes 1.5.
    return OneReal(args, count, k_errBadArgumentType,
                   [](const TDecimal& x, TDecimal& out) { return DecFromHms(out, x); });
}

TQVObj* CmdToHms(const TCmdRecord*, TQVObj** args, int count) {
    return OneReal(args, count, k_errBadArgumentType,
                   [](const TDecimal& x, TDecimal& out) { return DecToHms(out, x); });
}

TQVObj* CmdMant(const TCmdRecord*, TQVObj** args, int count) {
    return OneReal(args, count, k_errInvalidInput, [](const TDecimal& x, TDecimal& out) {
        // The digits and kind are kept and only the exponent is zeroed, so the sign survives: -250
        // gives -2.5. An unreadable argument is k_errInvalidInput here, unlike the other commands
        // of this group.
        out = x;
        out.m_flags = 0;
        if (DecIsFinite(x)) out.m_exp = 0;
        return k_decStatusOk;
    });
}

TQVObj* CmdXpon(const TCmdRecord*, TQVObj** args, int count) {
    return OneReal(args, count, k_errBadArgumentType, [](const TDecimal& x, TDecimal& out) {
        // The stored exponent is that of scientific notation: 12300 gives 4 and 0.05 gives -2. It
        // complements MANT, which drops this same field.
        DecFromInt32(x.m_exp, out);
        return k_decStatusOk;
    });
}

// The shared constants -1, 0 and 1; NaN counts as positive.
TQVObj* CmdSign(const TCmdRecord*, TQVObj** args, int count) {
    if (count != 1) return ObjErrorObject(k_errBadArgumentCount);
    TDecimal x{};
    if (!ObjGetReal(args[0], &x)) return ObjErrorObject(k_errBadArgumentType);
    // The sign is held in m_kind, so no comparison with zero is needed; whatever is neither
    // negative nor zero falls through to 1.
    if (x.m_kind < 0) return ObjStaticMinusOne();
    if (DecIsZero(x)) return ObjStaticZero();
    return ObjStaticOne();
}

TQVObj* CmdPercent(const TCmdRecord*, TQVObj** args, int count) {
    return TwoReals(args, count, [](const TDecimal& x, const TDecimal& y, TDecimal& out) {
        // x percent of y: 20 and 50 give 0.2 times 50 = 10. Scaling x is exact, so the product is
        // the only step that can round.
        return DecMulRaw(Hundred(x, -2), y, out);
    });
}

TQVObj* CmdPercentChange(const TCmdRecord*, TQVObj** args, int count) {
    return TwoReals(args, count, [](const TDecimal& x, const TDecimal& y, TDecimal& out) {
        TDecimal d{};
        // The change from x to y in percent of x: 50 and 60 give d = 10, scaled to 1000, divided
        // by 50 = 20.
        TDecStatus status = DecAddSubRaw(y, x, d, true);
        TDecStatus div = DecDivRaw(Hundred(d, 2), x, out);
        // A failed division is reported ahead of a failed subtraction. When both succeed, the `||`
        // yields 1 if either step returned a nonzero status, so the subtraction's status is not
        // lost behind a division that returned 0.
        if (!DecStatusOk(div)) return div;
        return DecStatusOk(status) ? TDecStatus(status || div) : status;
    });
}

TQVObj* CmdPercentTotal(const TCmdRecord*, TQVObj** args, int count) {
    return TwoReals(args, count, [](const TDecimal& x, const TDecimal& y, TDecimal& out) {
        // y as a percentage of x, the base being the first argument: 50 and 20 give 2000 / 50 =
        // 40.
        return DecDivRaw(Hundred(y, 2), x, out);
    });
}
