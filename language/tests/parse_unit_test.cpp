// Units after '_': single factors, prefixes, powers, parenthesised groups and their limits,
// read against a small unit table registered for the test.

#include <gtest/gtest.h>

#include "language/obj_support.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/unit_table.h"

namespace {

// Parses values with a unit after '_' and checks the factors stored in the unit object, three
// bytes each: prefix, index into this table and power. The expected strings hold positions in the
// table, so reordering its entries changes them. The fixture registers it before each test and
// puts the built-in one back afterwards.
const TUnitNameEntry k_units[] = {{u"m", 0},  {u"s", 0}, {u"min", 0},
                                  {u"in", 0}, {u"g", 0}, {u"", 0}};

class ParseUnitTest : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        ParseSetUnitTable(k_units);
    }
    void TearDown() override {
        ParseSetUnitTable(UnitParserTable());  // the built-in table for the tests after this
        ObjTest::TearDown();
    }
};

// "value_name:prefix,index,power;..." for a unit, the prefix form otherwise.
std::string Unit(const std::string& text) {
    std::u16string t = U16(text);
    TQVObj* o = ParseText(t.c_str(), nullptr, false, nullptr, nullptr);
    std::string s;
    // In 5_m/2 the unit is the first argument of a division, so the search goes one level down and
    // marks such a result with "call:".
    const TQVObj* u = ObjIsCall(o) && ObjCallArgCount(o) > 0 ? ObjCallArgs(o)[0] : o;
    if (ObjIsUnit(u)) {
        s = Shape(ObjUnitValue(u)) + "_" +
            U8(std::u16string(ObjUnitName(u), ObjUnitNameLength(u))) + ":";
        for (int i = 0; i < ObjUnitFactorBytes(u); i += 3) {
            // The power is a signed byte: 253 stands for -3.
            const uint8_t* f = ObjUnitFactors(u) + i;
            s += std::to_string(f[0]) + "," + std::to_string(f[1]) + "," +
                 std::to_string(int8_t(f[2])) + ";";
        }
        if (u != o) s = "call:" + s;
    } else {
        s = Shape(o);
    }
    ObjFreeIfUnused(o);
    return s;
}

TEST_F(ParseUnitTest, Factors) {
    // Prefix 255 means none. A power after a group multiplies each power inside, so (m/s)^2 gives
    // 2 and -2, while (m^99)^2 would need 198, more than a signed byte holds.
    const std::pair<const char*, const char*> cases[] = {
        {"5_m", "5_m:255,0,1;"},
        {"5_min", "5_min:255,2,1;"},  // the whole name before a prefix and a name
        {"5_Km", "5_Km:7,0,1;"},
        {"5_m^2", "5_m^2:255,0,2;"},
        {"5_m\xC2\xB2", "5_m\xC2\xB2:255,0,2;"},
        {"5_m^-3", "5_m^-3:255,0,-3;"},
        {"5_1/s", "5_1/s:255,1,-1;"},
        {"5_(m/s)", "5_(m/s):255,0,1;255,1,-1;"},
        {"5_(m/s)^2", "5_(m/s)^2:255,0,2;255,1,-2;"},
        {"5_(m*(g/s))", "5_(m*(g/s)):255,0,1;255,4,1;255,1,-1;"},
        {"5_m/2", "call:5_m:255,0,1;"},
        {"5_x", "Err22"},
        {"5_(m", "Err22"},
        {"5_(m^99)^2", "Err22"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Unit(in), out) << in;
}

TEST_F(ParseUnitTest, NestingIsLimited) {
    EXPECT_EQ(Unit("5_" + std::string(17, '(') + "m" + std::string(17, ')')), "Err22");
    EXPECT_NE(Unit("5_" + std::string(10, '(') + "m" + std::string(10, ')')), "Err22");
}

TEST_F(ParseUnitTest, NoTableMeansNoUnits) {
    // TearDown registers the built-in table again, so the removal does not reach later tests.
    ParseSetUnitTable(nullptr);
    EXPECT_EQ(Unit("5_m"), "Err22");
}

}  // namespace
