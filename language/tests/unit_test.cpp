// Units: every table factor against the physical definitions of tools/gen_unit_fixtures.py,
// unit arithmetic and its errors, conversions with the temperature offsets, SI factorisation,
// unit text and the angle units of the trigonometric functions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "language/eval.h"
#include "language/eval_host.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_serialize.h"
#include "language/obj_support.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/to_text.h"
#include "language/unit_core.h"

namespace {

// Most tests here feed program text through parser, evaluator and printer, and compare the printed
// answer, so one wrong step in any of the three shows as a different string. The fixture gives the
// parser its unit table and the evaluator a host whose angle mode is read from this variable,
// which a test may change between evaluations. The remaining tests go below the text: they read
// the unit and prefix tables, or build factor lists by hand as byte triples of prefix index, unit
// index and power. Those lists rely on fixed table positions, so reordering the tables breaks them
// as well as the landmark checks.
int s_angleMode = 0;

class UnitTest : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        // The parser needs the table before it meets a text such as 5_m, so it is set here ahead
        // of every test body.
        ParseSetUnitTable(UnitParserTable());
        s_angleMode = 0;
        TEvalHost host{};
        // The lambda captures nothing and reads the variable at each call, so assigning
        // s_angleMode is enough to change the mode; the host need not be set again.
        host.m_angleMode = [] { return s_angleMode; };
        EvalSetHost(host);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the host goes first, then the base fixture.
        EvalResetHost();
        ObjTest::TearDown();
    }
};

// The printed value of a text, or "Err" and the code.
std::string Eval(const std::string& text) {
    std::u16string t = U16(text);
    TQVObj* v = ParseAndEvaluate(t.c_str());
    std::string out;
    if (ObjIsError(v)) {
        // Errors are compared by code alone, as in Err64 for 1_m+1_s, so the wording of a message
        // can change without touching the cases.
        out = "Err" + std::to_string(ObjErrorCode(v));
    } else {
        char16_t* printed = ObjToText(v);
        out = U8(printed);
        ObjFreeText(printed);
    }
    // The result is released only after printing, since both the error code and the text are taken
    // from it. The printed text is a separate allocation with its own release.
    ObjFreeIfUnused(v);
    return out;
}

using Cases = std::initializer_list<std::pair<const char*, const char*>>;

void ExpectAll(Cases cases) {
    // EXPECT rather than ASSERT: a failing case names its input and the rest of the list still
    // runs.
    for (const auto& [in, out] : cases) EXPECT_EQ(Eval(in), out) << in;
}

// x rounded to n significant digits, as a decimal (n <= 15).
TDecimal Significant(const TDecimal& x, int n) {
    TDecimal out{};
    DecRoundToDigits(x, out, n, k_decRoundSignificant);
    return out;
}

// Each data line holds a table index, the unit's name, a reference factor and the number of digits
// to compare. Blank lines and lines starting with # are skipped.
TEST_F(UnitTest, TableFactorsMatchThePhysicalDefinitions) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/unit_factors.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int index = 0, digits = 0;
        std::string name, reference;
        fields >> index >> name >> reference >> digits;
        // Must stop the test, not just record a failure: the index is used on the table in the
        // next check.
        ASSERT_LT(index, k_unitCount) << line;
        EXPECT_EQ(U8(k_unitTable[index].m_name), name) << line;
        TDecimal want{};
        ASSERT_TRUE(DecStatusOk(DecParse(reference.c_str(), want, nullptr, true, '.', 0))) << line;
        TDecimal got = Significant(k_unitTable[index].m_factor, digits);
        // The reference is rounded to the same count of digits as the table's factor, so digits
        // given beyond that count cannot make the two differ.
        want = Significant(want, digits);
        EXPECT_TRUE(DecEqual(got, want)) << line;
        ++checked;
    }
    // The exact count catches a data file that was cut short, which would otherwise pass with
    // fewer comparisons. It has to change when lines are added or removed.
    EXPECT_EQ(checked, 125);
}

// The table has one record past k_unitCount, an end mark with an empty name and the end group.
TEST_F(UnitTest, TableShape) {
    EXPECT_EQ(k_unitTable[k_unitCount].m_name[0], 0);
    EXPECT_EQ(k_unitTable[k_unitCount].m_group, k_unitEndGroup);
    const std::pair<int, const char*> landmarks[] = {
        {0, "m"},   {19, "mil"}, {55, "s"},    {72, "Kg"}, {118, "hp"},
        {129, "K"}, {131, "°C"}, {147, "rad"}, {163, "R"}, {164, "mol"}};
    // These positions are what hand-built factor lists depend on: UnitText writes 0 for m, 55 for
    // s, 72 for Kg and 129 for K.
    for (const auto& [i, name] : landmarks) EXPECT_EQ(U8(k_unitTable[i].m_name), name) << i;
    // One description per unit; mho and S share one.
    EXPECT_EQ(k_unitTable[0].m_helpId, 1410u);
    EXPECT_EQ(k_unitTable[141].m_helpId, 1551u);
    EXPECT_EQ(k_unitTable[142].m_helpId, 1551u);
    EXPECT_EQ(k_unitTable[164].m_helpId, 1573u);
    EXPECT_EQ(k_unitPrefixes[7].m_letter, u'K');
    // Prefix 13 is the micro prefix: UnitText uses the same index to get µm.
    EXPECT_EQ(k_unitPrefixes[13].m_exponent, -6);
}

// A sum takes the unit of its left operand, so swapping 2_m and 30_cm gives 2.3_m or 230_cm. A
// product brings the right operand to the left one's unit when they measure the same thing:
// 1_cm*1_Km is 1 times 100000 cm, hence 100000_cm², and the quotient loses its unit altogether.
// Unlike dimensions give 64, a plain number added to a unit gives 47, and temperatures with an
// offset scale are refused with 24.
TEST_F(UnitTest, Arithmetic) {
    ExpectAll({
        {"2_m+30_cm", "2.3_m"},
        {"30_cm+2_m", "230_cm"},
        {"2_m-30_cm", "1.7_m"},
        {"1_m+1_s", "Err64"},
        {"1_m+1", "Err47"},
        {"1_cm*1_Km", "100000_cm²"},
        {"1_cm/1_Km", ".00001"},
        {"5_m*3", "15_m"},
        {"3*5_m", "15_m"},
        {"6_m/4", "1.5_m"},
        {"6/2_s", "3_(s\uE004)"},
        {"(2_m)*(3_s)", "6_(m*s)"},
        {"(6_m)/(3_s)", "2_(m*s\uE004)"},
        {"(6_m)/(3_s²)", "2_(m/s²)"},
        {"1_(m/s)*2_s", "2_m"},
        {"{1,2}*1_m", "{1_m,2_m}"},
        {"5_m\u2081\u2080^2", "500_m"},
        {"−(5_m)", "−5_m"},
        {"1_°C+1_°C", "Err24"},
        {"2_°C*3", "Err24"},
        {"1_m AND 1", "Err47"},
        {"LN(1_m)", "Err47"},
        {"\"a\"+1_m", "\"a1_m\""},
    });
}

// A power of a unit is a whole number of at most 127: (1_m)^127 passes, while (1_m²)^64 would need
// 128 and overflows with 3. A root must divide the power evenly, so √(4_m²) is 2_m but √(1_m^3)
// would need 1.5 and gives 24. Power 0 leaves a plain number.
TEST_F(UnitTest, PowersAndRoots) {
    ExpectAll({
        {"√(4_m²)", "2_m"},
        {"√(1_m^3)", "Err24"},
        {"(2_m)^1.5", "Err47"},
        {"(2_m)^0", "1"},
        {"(1_m)^127", "1_m^127"},
        {"(1_m²)^64", "Err3"},
        {"(1_m)^1E6", "Err3"},
        {"(3_m)^2", "9_m²"},
        {"(3_m)²", "9_m²"},
        {"(2_s)^-3", ".125_(1/s^3)"},
        {"(4_m²)^0.5", "2_m"},
        {"2^(1_m)", "Err47"},
        {"(2_s)\uE004", ".5_(s\uE004)"},
        {"(2_(m/s))\uE004", ".5_(m\uE004*s)"},
    });
}

// Operands are brought to a common unit before comparing: 3_ft is .9144_m, so 1_m is the greater.
// Comparing a unit with a plain number is an error even for ==, not a 0.
TEST_F(UnitTest, Comparisons) {
    ExpectAll({
        {"1_m==100_cm", "1"},
        {"1_m<>100_cm", "0"},
        {"1_m>3_ft", "1"},
        {"1_m<3_ft", "0"},
        {"1_m<=100_cm", "1"},
        {"1_m>=101_cm", "0"},
        {"1_m<1_s", "Err64"},
        {"1_m==1", "Err47"},
        {"1_°C<2_°C", "Err24"},
    });
}

// The offset is applied as well as the factor: 100_°C is 100*1.8+32 = 212_°F, and 300_K is
// 26.85_°C, which is 80.33_°F. Kelvin to Rankine share their zero, so only the factor 1.8 remains.
// A prefixed kelvin is not accepted as the target for °C.
TEST_F(UnitTest, ConvertWithTemperatureOffsets) {
    ExpectAll({
        {"convert(100_°C,1_°F)", "212_°F"},
        {"convert(0_K,1_°C)", "−273.15_°C"},
        {"convert(0_°C,1_K)", "273.15_K"},
        {"convert(0_°C,1_Rankine)", "491.67_Rankine"},
        {"convert(212_°F,1_°C)", "100_°C"},
        {"convert(32_°F,1_K)", "273.15_K"},
        {"convert(0_°F,1_Rankine)", "459.67_Rankine"},
        {"convert(491.67_Rankine,1_°C)", "0_°C"},
        {"convert(459.67_Rankine,1_°F)", "0_°F"},
        {"convert(300_K,1_°F)", "80.33_°F"},
        {"convert(5_°C,1_°C)", "5_°C"},
        {"convert(1_°C,1_mK)", "Err64"},
        {"convert(1_°C,1_m)", "Err24"},
        {"convert(1_K,1_Rankine)", "1.8_Rankine"},
    });
}

TEST_F(UnitTest, Conversions) {
    ExpectAll({
        {"convert(1_mile,1_ft)", "5280_ft"},
        {"convert(1_h,1_s)", "3600_s"},
        {"convert(1_atm,1_torr)", "760_torr"},
        {"convert(1_m,1_s)", "Err64"},
        {"convert(1,1_m)", "Err47"},
        {"convert(1_qt,1_galUS)", ".25_galUS"},
        {"convert(768_tsp,1_galUS)", "1_galUS"},
        {"1_ft►_in", "12_in"},
        // A dimensionless value becomes a plain number through its own factor.
        {"convert(1_(cm/m),1)", ".01"},
        {"convert(2_(m/m),1)", "2"},
        {"convert(1_m,1)", "Err47"},
        // The farad, henry and mole have their own physical dimensions.
        {"convert(1_Wb,1_H)", "Err64"},
        {"convert(1_mol,1_Hz)", "Err64"},
        {"convert(1_(Wb/A),1_H)", "1_H"},
        {"convert(1_(C/V),1_F)", "1_F"},
        {"{convert(1_Km,1_m),convert(2_Km,1_m)}", "{1000_m,2000_m}"},
    });
}

// Builds, for example, convert(mksa(7_ft),1_ft) for each unit taken, which must give 7 again
// whatever the table factor is. This checks that the two directions agree, not that the factor is
// right; the data file test does that.
TEST_F(UnitTest, ConversionsRoundTrip) {
    int checked = 0;
    for (int i = 0; i < k_unitCount; ++i) {
        const TUnitRecord& r = k_unitTable[i];
        // Left out are units the parser does not read, and the run of temperature units, whose
        // offsets make mksa refuse some of them.
        if ((r.m_flags & k_unitNotParsed) || (i >= k_unitKelvin && i <= k_unitFahrenheit)) continue;
        std::string name = U8(r.m_name);
        std::string text = "convert(mksa(7_" + name + "),1_" + name + ")";
        std::u16string t = U16(text);
        Held v(ParseAndEvaluate(t.c_str()));
        ASSERT_TRUE(ObjIsUnit(v.get())) << text;
        TDecimal got{}, seven{};
        ASSERT_TRUE(ObjGetReal(ObjUnitValue(v.get()), &got)) << text;
        DecFromInt32(7, seven);
        // Two roundings (to base units and back) may leave one unit in the last digit.
        TDecimal diff{};
        DecSub(got, seven, diff);
        // With 12 digits a value next to 7 ends at 1E-11, so a difference of exponent -11 or lower
        // is the rounding allowed for.
        EXPECT_TRUE(DecIsZero(diff) || diff.m_exp <= -11) << text << " " << Eval(text);
        ++checked;
    }
    // Guards against a skip condition that grows too wide and leaves the loop with nothing to
    // check.
    EXPECT_GT(checked, 90);
}

// ufactor splits off the unit asked for and leaves the remainder in base units: a joule is
// Kg*m²/s², and dividing by the newton's Kg*m/s² leaves m, giving 1_(m*N). When no SI unit fits,
// as with m*s, usimplify returns the unit as it was.
TEST_F(UnitTest, MksaAndSiFactorisation) {
    ExpectAll({
        {"mksa(1_Km)", "1000_m"},
        {"mksa(1_N)", "1_(m/s²*Kg)"},
        {"mksa(1_deg)", ".0174532925199_rad"},
        {"mksa(1_mol)", "1_mol"},
        {"mksa(1)", "Err47"},
        {"mksa(1_°C)", "Err24"},
        {"usimplify(1_(Kg*m²/s²))", "1_J"},
        {"usimplify(1_(m*s))", "1_(m*s)"},
        {"usimplify(mksa(1_W))", "1_W"},
        {"usimplify(mksa(1_Pa))", "1_Pa"},
        {"usimplify(mksa(1_V))", "1_V"},
        {"usimplify(mksa(1_Ohm))", "1_Ohm"},
        {"usimplify(mksa(1_F))", "1_F"},
        {"usimplify(mksa(1_H))", "1_H"},
        {"usimplify(mksa(1_T))", "1_T"},
        // The greedy choice takes the first SI unit in table order, for one unit the positive
        // power first: the siemens is the reciprocal ohm.
        {"usimplify(mksa(1_S))", "1_(Ohm\uE004)"},
        {"usimplify(1_(Kg*m/s^3))", "1_(N*s\uE004)"},
        {"usimplify(1)", "Err47"},
        {"usimplify(1_°F)", "Err24"},
        {"ufactor(1_J,1_N)", "1_(m*N)"},
        {"ufactor(1_W,1_V)", "1_(A*V)"},
        {"ufactor(1_J,1)", "Err47"},
    });
}

// Powers are signed values kept in unsigned bytes, hence the uint8_t(-2) casts. The cases fix the
// style: a lone positive factor has no parentheses, power 2 is written ² and higher ones with ^,
// and power -1 has its own sign where -2 uses a slash.
TEST_F(UnitTest, UnitText) {
    struct Case {
        std::initializer_list<uint8_t> factors;
        const char* text;
    };
    const uint8_t none = k_unitNoPrefix;
    const Case cases[] = {
        {{none, 0, 1, none, 55, uint8_t(-2)}, "(m/s²)"},
        {{none, 72, 1, none, 0, 2, none, 55, uint8_t(-2)}, "(Kg*m²/s²)"},
        {{none, 55, uint8_t(-3)}, "(1/s^3)"},
        {{none, 129, 1, none, 0, 1}, "(K*m)"},
        {{11, 0, 1}, "cm"},
        {{none, 0, 3}, "m^3"},
        {{none, 55, uint8_t(-1)}, "(s\uE004)"},
        {{none, 0, 1, none, 55, uint8_t(-1)}, "(m*s\uE004)"},
        {{none, 55, uint8_t(-2)}, "(1/s²)"},
        {{13, 0, 1}, "µm"},
        {{none, 0, 127}, "m^127"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f(c.factors);
        char16_t buffer[64];
        char16_t* end = ObjFormatUnit(f.data(), int(f.size()), buffer, 64);
        ASSERT_NE(end, nullptr) << c.text;
        // The returned pointer stands on the closing zero, so the range up to it is the text
        // alone, and the length function must agree without counting that zero.
        EXPECT_EQ(U8(std::u16string(buffer, end)), c.text);
        EXPECT_EQ(ObjUnitTextLength(f.data(), int(f.size())), size_t(end - buffer)) << c.text;
        // The zero needs its own unit: one less does not fit.
        size_t n = size_t(end - buffer);
        // For m^3 the text is 3 long: a capacity of 4 holds it with its zero, a capacity of 3 must
        // give null.
        EXPECT_NE(ObjFormatUnit(f.data(), int(f.size()), buffer, n + 1), nullptr) << c.text;
        EXPECT_EQ(ObjFormatUnit(f.data(), int(f.size()), buffer, n), nullptr) << c.text;
    }
}

// The same answers are expected under all three modes, since a unit on the argument outranks the
// mode in force. Units that are not purely angles are refused, and ASIN takes none.
TEST_F(UnitTest, AngleUnitsInTrigonometricFunctions) {
    for (int mode : {0, 1, 2}) {
        s_angleMode = mode;
        ExpectAll({
            {"SIN(90_deg)", "1"},
            {"SIN(100_grad)", "1"},
            {"COS(60_deg)", ".5"},
            {"TAN(45_deg)", "1"},
            {"COT(45_deg)", "1"},
            {"SIN(1_(rad))", ".841470984808"},
            {"SIN(1_m)", "Err24"},
            {"SIN(1_(rad*m))", "Err24"},
            {"ASIN(1_rad)", "Err47"},
        });
    }
}

TEST_F(UnitTest, FactorListLimits) {
    // Powers add up to 198 in the first two cases, past the limit of 127; in the third they cancel
    // to 0 and the unit disappears.
    ExpectAll({
        {"(1_m^99)*(1_m^99)", "Err3"},
        {"(1_m^99)/(1_m^-99)", "Err3"},
        {"(1_m^99)*(1_m^-99)", "1"},
    });
    // Two units of 43 different factors each: the product would need 86 triples.
    std::vector<uint8_t> fa, fb;
    for (int i = 0; i < 43; ++i) {
        fa.insert(fa.end(), {k_unitNoPrefix, uint8_t(i), 1});
        // Indexes 60 to 102 share nothing with 0 to 42, so no factors merge and the product really
        // needs 86 triples, or 258 bytes.
        fb.insert(fb.end(), {k_unitNoPrefix, uint8_t(60 + i), 1});
    }
    TQVObj* a = ObjNewUnit(u"", 0, fa.data(), int(fa.size()), ObjStaticOne());
    TQVObj* b = ObjNewUnit(u"", 0, fb.data(), int(fb.size()), ObjStaticTwo());
    TQVObj* call = ObjNewCall2ByName(u"*", a, b);
    ASSERT_TRUE(ObjIsCall(call));
    Held held(call);
    // The product is built as a call object and evaluated directly, without text. The result is
    // released apart from the call, which Held looks after.
    TQVObj* v = EvalObject(call);
    EXPECT_TRUE(ObjIsError(v) && ObjErrorCode(v) == k_errInsufficientMemory);
    ObjFreeIfUnused(v);
}

// Parsed units store "no prefix" as -1 and prefixes by their table index, which the stored-form
// reader accepts: every parsed unit reads back as itself.
TEST_F(UnitTest, ParsedUnitsSurviveTheStoredForm) {
    for (const char* text : {"5_m", "5_Km", "5_ym", "5_Ym", "5_(µm/s²)", "5_(Kg*m²/s^3)"}) {
        std::u16string t = U16(text);
        // Parsed without evaluation, so what is stored is the factor list just as the parser wrote
        // it.
        Held parsed(ParseText(t.c_str(), nullptr, false, nullptr, nullptr));
        ASSERT_TRUE(ObjIsUnit(parsed.get())) << text;
        size_t size = 0;
        uint8_t* bytes = ObjSerializeToBuffer(parsed.get(), &size);
        ASSERT_NE(bytes, nullptr) << text;
        const uint8_t* cursor = bytes;
        size_t remaining = size;
        // The reader gets the addresses of the cursor and the remaining size; the start of the
        // buffer stays in bytes, which std::free needs afterwards.
        TQVObj* back = ObjReadFromStream(&remaining, &cursor);
        EXPECT_TRUE(ObjDeepEqual(back, parsed.get())) << text;
        ObjFreeIfUnused(back);
        std::free(bytes);
    }
    // The two prefixes differ only in letter case: y is 1E-24 and Y is 1E24, so mixing them up
    // would not give 1E-48.
    EXPECT_EQ(Eval("convert(1_ym,1_Ym)"), "1E\u221248_Ym");
}

TEST_F(UnitTest, IndexesOutsideTheTablesAreRefused) {
    // A factor list from elsewhere with a unit or prefix index beyond the tables is not
    // looked up: its dimension is the overflow mark.
    const uint8_t badUnit[] = {k_unitNoPrefix, 200, 1};
    const uint8_t badPrefix[] = {40, 0, 1};
    TDecStatus status = 0;
    // The refusal shows twice, in the returned dimension and in the status.
    EXPECT_EQ(UnitFactorsToBase(badUnit, 3, nullptr, &status), k_unitDimOverflow);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(UnitFactorsToBase(badPrefix, 3, nullptr, &status), k_unitDimOverflow);
}

}  // namespace
