// The integer, number-theory and inverse-distribution commands computed by giac. Integer
// arguments cross as exact giac integers; a value that is not a finite integer where an
// integer is required is refused before giac sees it.

#include <cstring>
#include <vector>

#include "cas/cas_commands.h"
#include "cas/cas_objects.h"
#include "cas/giac_internal.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"

namespace {

using casg::Guard;

// The loop stops at the first difference or at the end of a, so the final comparison is true only
// when both strings end together; a name that is merely a prefix of the other does not match.
bool SameName(const char16_t* a, const char16_t* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// The giac command of a row (same name unless listed).
struct TNamed {
    const char16_t* m_row;
    const char* m_giac;
};

// A row that the table does not list gives null, not its own name, so a new command handled by
// CmdCasInteger needs an entry even when giac spells it the same way.
const char* GiacName(const TCmdRecord* record, const TNamed* table, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (SameName(record->m_name, table[i].m_row)) return table[i].m_giac;
    return nullptr;
}

// Reads argument i as an exact integer; 47 for a non-number, 24 for a non-integer or an
// infinity. Returns null on success.
TQVObj* ReadInteger(TQVObj* arg, TDecimal& out) {
    if (!ObjGetReal(arg, &out)) return ObjErrorObject(k_errBadArgumentType);
    // Tested before DecIsInteger, so that only finite kinds get as far as the integer test.
    if (out.m_kind != k_decKindPositive && out.m_kind != k_decKindNegative)
        return ObjErrorObject(k_errInvalidInput);
    if (!DecIsInteger(out)) return ObjErrorObject(k_errInvalidInput);
    return nullptr;
}

giac::gen Sequence(const std::vector<giac::gen>& items) {
    giac::vecteur v;
    for (const giac::gen& item : items) v.push_back(item);
    return giac::gen(v, giac::_SEQ__VECT);
}

// numer and denom: a or b divided by their gcd, with the decimal division's status.
TQVObj* NumerDenom(bool numerator, const TDecimal& a, const TDecimal& b) {
    // With a = 12 and b = 18 the gcd is 6, so numer gives 2 and denom gives 3. Only the gcd comes
    // from giac; the division is done in decimal.
    return Guard([&]() -> TQVObj* {
        giac::gen gcd = casg::CallCommand(
            "gcd", Sequence({casg::GenIntegerFromDecimal(a), casg::GenIntegerFromDecimal(b)}));
        TCasFloat f;
        if (!casg::GenToFloat(gcd, f)) return ObjErrorObject(k_errInvalidInput);
        TDecimal g, r;
        CasFloatToDecimal(f, g);
        // The division status goes into the result object, so a zero gcd, which arises when a and
        // b are both zero, is reported by the decimal division and not by a test here.
        return ObjFromDecResult(DecDiv(numerator ? a : b, g, r), r);
    });
}

// Takes matrices instead of integers, and checks all of them before any is converted. Each becomes
// one vector argument of giac's ichinrem, and the combined answer returns as a matrix too.
TQVObj* ChineseRemainder(TQVObj** args, int count) {
    for (int i = 0; i < count; ++i)
        if (args[i]->m_type != k_objMatrix) return ObjErrorObject(k_errBadArgumentType);
    return Guard([&]() -> TQVObj* {
        std::vector<giac::gen> pairs;
        // Subtype 0 makes a plain vector; a sequence subtype could be flattened into the
        // surrounding argument sequence.
        for (int i = 0; i < count; ++i)
            pairs.push_back(giac::gen(casg::GenFromMatrix(args[i], nullptr, true), 0));
        return casg::GenToMatrix(casg::CallCommand("ichinrem", Sequence(pairs)));
    });
}

// ifactor: the factors as an unevaluated product of powers, p1^e1*p2^e2*...
TQVObj* FactorProduct(const giac::gen& factors) {
    // An answer that is not yet a vector gets one numeric evaluation, and is refused below if that
    // does not produce one.
    giac::gen v = factors.type == giac::_VECT ? factors : casg::Section([&] {
        return giac::evalf(factors, casg::k_evalLevel, casg::Context());
    });
    if (v.type != giac::_VECT) return ObjErrorObject(k_errBadArgumentType);
    const giac::vecteur& items = *v._VECTptr;
    // The list must hold whole (factor, exponent) pairs: the loop below reads values[i + 1]
    // without a bound test, and a non-empty list ensures that product is set on return.
    if (items.empty() || items.size() % 2 != 0) return ObjErrorObject(k_errInvalidInput);
    std::vector<TDecimal> values;
    for (const giac::gen& item : items) {
        TCasFloat f;
        if (!casg::GenToFloat(item, f)) return ObjErrorObject(k_errInvalidInput);
        TDecimal d;
        CasFloatToDecimal(f, d);
        values.push_back(d);
    }
    const TCmdRecord* power = CmdFindByName(u"^");
    const TCmdRecord* times = CmdFindByName(u"*");
    TQVObj* product = nullptr;
    // For 12 the list is 2, 2, 3, 1: the first pair gives 2^2, the second gives 3, and the result
    // is 2^2*3. The tree grows to the left, so a third factor multiplies the product of the first
    // two.
    for (size_t i = 0; i < values.size(); i += 2) {
        TQVObj* term = ObjNewReal(values[i], 0);
        // An exponent of one leaves the bare factor, so a prime such as 7 comes back as the number
        // 7 and not as 7^1.
        if (!DecEqual(values[i + 1], DecConstTable[k_decConstOne]))
            term = ObjNewCall2(power, term, ObjNewReal(values[i + 1], 0));
        product = product ? ObjNewCall2(times, product, term) : term;
    }
    return product;
}

// Only igcd changes its name on the way to giac; the other rows are listed because GiacName finds
// nothing for an absent one.
const TNamed k_integerNames[] = {
    {u"iquo", "iquo"}, {u"irem", "irem"},   {u"powmod", "powmod"},
    {u"igcd", "gcd"},  {u"iegcd", "iegcd"},
};

}  // namespace

TQVObj* CmdCasInteger(const TCmdRecord* record, TQVObj** args, int count) {
    // Has to precede the integer reading, which would refuse the matrix arguments.
    if (SameName(record->m_name, u"ichinrem")) return ChineseRemainder(args, count);
    std::vector<TDecimal> values(count);
    for (int i = 0; i < count; ++i)
        if (TQVObj* error = ReadInteger(args[i], values[i])) return error;
    // Both branches read values[0] and values[1], so the command rows for numer and denom must
    // supply two arguments.
    if (SameName(record->m_name, u"numer")) return NumerDenom(true, values[0], values[1]);
    if (SameName(record->m_name, u"denom")) return NumerDenom(false, values[0], values[1]);
    const char* name = GiacName(record, k_integerNames, std::size(k_integerNames));
    if (!name) return ObjErrorObject(k_errUndefinedNativeCall);
    return Guard([&]() -> TQVObj* {
        std::vector<giac::gen> items;
        for (const TDecimal& v : values) items.push_back(casg::GenIntegerFromDecimal(v));
        giac::gen result = casg::CallCommand(name, Sequence(items));
        // The extended gcd answers with a vector of several numbers, whereas the other commands
        // here give a single one.
        if (std::strcmp(name, "iegcd") == 0) return casg::GenToMatrix(result);
        return casg::GenToReal(result);
    });
}

TQVObj* CmdCasNumberTheory(const TCmdRecord* record, TQVObj** args, int /*count*/) {
    TDecimal n;
    if (TQVObj* error = ReadInteger(args[0], n)) return error;
    const bool factorProduct = SameName(record->m_name, u"ifactor");
    const bool list = SameName(record->m_name, u"idivis") || SameName(record->m_name, u"ifactors");
    std::u16string row(record->m_name);
    // Narrows each UTF-16 unit to one char, which keeps the name intact only while the command
    // names are ASCII.
    std::string name(row.begin(), row.end());
    // ifactor asks for giac's ifactors because FactorProduct needs the flat list of factors and
    // exponents to build its own product.
    if (factorProduct) name = "ifactors";
    return Guard([&]() -> TQVObj* {
        giac::gen result = casg::CallCommand(name.c_str(), casg::GenIntegerFromDecimal(n));
        if (factorProduct) return FactorProduct(result);
        if (list) return casg::GenToRealList(result, false);
        return casg::GenToReal(result);
    });
}

TQVObj* CmdCasInverseDistribution(const TCmdRecord* record, TQVObj** args, int count) {
    std::vector<TDecimal> values(count);
    // Unlike the commands above, these accept non-integers, since a probability is a fraction; the
    // values therefore cross through GenFromDecimal.
    for (int i = 0; i < count; ++i)
        if (!ObjGetReal(args[i], &values[i])) return ObjErrorObject(k_errInvalidInput);
    // Any row other than binomial_icdf runs poisson_icdf, so a further distribution routed here
    // needs its own case.
    const char* name =
        SameName(record->m_name, u"binomial_icdf") ? "binomial_icdf" : "poisson_icdf";
    return Guard([&]() -> TQVObj* {
        std::vector<giac::gen> items;
        for (const TDecimal& v : values) items.push_back(casg::GenFromDecimal(v));
        return casg::GenToReal(casg::CallCommand(name, Sequence(items)));
    });
}
