// The real functions against mpmath references (40 digits rounded half to even to 12): every
// result within one unit of the twelfth digit; the share correctly rounded is printed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_real_func.h"
#include "decimal/tests/func_fixture_support.h"

namespace {

using func_test::TFixtureCase;
using TRealOp = std::function<TDecStatus(const TFixtureCase&, TDecimal&)>;

// For functions whose result still has guard digits: the references have 12 digits, so the value
// must be rounded before it is measured. The call nested in the first argument has finished before
// this body runs, and out is a reference, so the rounding sees the finished result.
TDecStatus Rounded(TDecStatus status, TDecimal& out) { return DecNormalize(status, out); }

// Maps the first word of a fixture line to a call. The lambdas bring different signatures into one
// form: DecToHms takes its result first, while DecExp and DecSinhCosh take two result pointers, of
// which the unwanted one is null.
const std::map<std::string, TRealOp>& RealOps() {
    // Built once, on the first call. Entries index m_args directly, so a line for pow or nroot
    // must carry two arguments and the others at least one.
    static const std::map<std::string, TRealOp> ops = {
        {"sin",
         [](const TFixtureCase& c, TDecimal& r) { return DecSin(c.m_args[0], r, c.m_mode); }},
        {"cos",
         [](const TFixtureCase& c, TDecimal& r) { return DecCos(c.m_args[0], r, c.m_mode); }},
        {"tan",
         [](const TFixtureCase& c, TDecimal& r) { return DecTan(c.m_args[0], r, c.m_mode); }},
        {"cot",
         [](const TFixtureCase& c, TDecimal& r) {
             return Rounded(DecTrigKernel(c.m_args[0], r, k_decTrigCot, c.m_mode), r);
         }},
        {"asin",
         [](const TFixtureCase& c, TDecimal& r) {
             // The selector names the function being inverted, so k_decTrigSin here means arcsine.
             return Rounded(DecArcTrigKernel(c.m_args[0], r, k_decTrigSin, c.m_mode), r);
         }},
        {"acos",
         [](const TFixtureCase& c, TDecimal& r) { return DecAcos(c.m_args[0], r, c.m_mode); }},
        {"atan",
         [](const TFixtureCase& c, TDecimal& r) {
             return Rounded(DecArcTrigKernel(c.m_args[0], r, k_decTrigTan, c.m_mode), r);
         }},
        {"acot",
         [](const TFixtureCase& c, TDecimal& r) { return DecAcot(c.m_args[0], r, c.m_mode); }},
        {"ln",
         [](const TFixtureCase& c, TDecimal& r) { return Rounded(DecLn(c.m_args[0], r), r); }},
        {"log",
         [](const TFixtureCase& c, TDecimal& r) { return Rounded(DecLog10(c.m_args[0], r), r); }},
        {"exp", [](const TFixtureCase& c, TDecimal& r) { return DecExpValue(c.m_args[0], r); }},
        {"alog", [](const TFixtureCase& c,
                    TDecimal& r) { return DecPow(DecConstTable[k_decConstTen], c.m_args[0], r); }},
        {"expm1",
         [](const TFixtureCase& c, TDecimal& r) { return DecExp(c.m_args[0], nullptr, &r); }},
        {"lnp1", [](const TFixtureCase& c, TDecimal& r) { return DecLnp1(c.m_args[0], r); }},
        {"sinh", [](const TFixtureCase& c,
                    TDecimal& r) { return Rounded(DecSinhCosh(c.m_args[0], &r, nullptr), r); }},
        {"cosh", [](const TFixtureCase& c,
                    TDecimal& r) { return Rounded(DecSinhCosh(c.m_args[0], nullptr, &r), r); }},
        {"tanh",
         [](const TFixtureCase& c, TDecimal& r) { return Rounded(DecTanh(c.m_args[0], r), r); }},
        {"asinh",
         [](const TFixtureCase& c, TDecimal& r) { return Rounded(DecAsinh(c.m_args[0], r), r); }},
        {"acosh",
         [](const TFixtureCase& c, TDecimal& r) { return Rounded(DecAcosh(c.m_args[0], r), r); }},
        {"atanh",
         [](const TFixtureCase& c, TDecimal& r) { return Rounded(DecAtanh(c.m_args[0], r), r); }},
        {"pow",
         [](const TFixtureCase& c, TDecimal& r) { return DecPow(c.m_args[0], c.m_args[1], r); }},
        {"nroot", [](const TFixtureCase& c,
                     TDecimal& r) { return DecNthRoot(c.m_args[0], c.m_args[1], r); }},
        {"tohms",
         [](const TFixtureCase& c, TDecimal& r) { return Rounded(DecToHms(r, c.m_args[0]), r); }},
        {"fromhms",
         [](const TFixtureCase& c, TDecimal& r) { return Rounded(DecFromHms(r, c.m_args[0]), r); }},
    };
    return ops;
}

// Indexes by the mode value itself, so the array order must match the k_decAngle constants, which
// have to run from 0 to 3.
std::string ModeName(int mode) {
    static const char* const names[] = {"rad", "deg", "grad", "hms"};
    return names[mode];
}

// Returns void because the ASSERT macros leave the function with a plain return. With perMode set,
// the tally has a separate row for each function and angle mode, such as "sin deg".
void CheckFixture(const char* file, bool perMode) {
    const auto cases = func_test::ReadFixture(file);
    // A file that can't be opened reads as an empty list, and without this check the test would
    // pass having compared nothing.
    ASSERT_FALSE(cases.empty()) << file;
    func_test::CTally tally;
    int failures = 0;
    for (const auto& c : cases) {
        const auto op = RealOps().find(c.m_op);
        // An unknown function name ends the run for this file, since there is nothing to call;
        // going on would dereference the end iterator.
        ASSERT_NE(op, RealOps().end()) << c.m_text;
        TDecimal r{};
        const TDecStatus status = op->second(c, r);
        // Only the first expected value is used, as these functions have one result.
        const int64_t ulps = func_test::UlpDistance(r, c.m_expected[0]);
        tally.Add(perMode ? c.m_op + " " + ModeName(c.m_mode) : c.m_op, ulps);
        // One unit is allowed: against 5.00000000000E-1, a result of 5.00000000001E-1 passes and
        // 5.00000000002E-1 fails. The counter rises for each failing line, but only the first 40
        // are written out.
        if ((ulps > 1 || !DecStatusOk(status)) && ++failures <= 40) {
            ADD_FAILURE() << file << ":" << c.m_line << " " << c.m_text << "  got "
                          << dec_test::Text(r) << " status " << status << " (" << ulps << " units)";
        }
    }
    // Printed before the final check, so the shares are available for a failing run too.
    tally.Print(file);
    // Compares the full count, including failures beyond the 40 that were reported.
    EXPECT_EQ(failures, 0);
}

// Split by mode because each angle unit needs its own reduction of the argument, and a pooled
// share could hide one poor mode.
TEST(FuncRealFixture, TrigonometryInEveryAngleMode) { CheckFixture("func_real_trig.txt", true); }
TEST(FuncRealFixture, InverseTrigonometryInEveryAngleMode) {
    CheckFixture("func_real_arctrig.txt", true);
}
// These functions take no angle mode, so the rows are named by function alone.
TEST(FuncRealFixture, LogarithmsAndExponentials) { CheckFixture("func_real_log_exp.txt", false); }
TEST(FuncRealFixture, HyperbolicFunctions) { CheckFixture("func_real_hyper.txt", false); }
TEST(FuncRealFixture, PowersAndRoots) { CheckFixture("func_real_pow.txt", false); }
TEST(FuncRealFixture, HmsConversions) { CheckFixture("func_real_hms.txt", false); }

}  // namespace
