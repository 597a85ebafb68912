// The calculator's modes inside giac: the setting commands read and change them, and giac's
// context (and its global settings for the angle) follow every change.

#include "cas/tests/cas_fixture.h"

namespace {

using cas_test::TCasFixture;

class CasSettings : public TCasFixture {};

TEST_F(CasSettings, SettingCommandsReadAndChangeTheCalculatorsModes) {
    EXPECT_EQ(CasEvaluateText("HAngle()"), "1");
    EXPECT_EQ(CasEvaluateText("HAngle(2)"), "2");
    EXPECT_EQ(CasEvaluateText("HAngle()"), "2");
    EXPECT_EQ(Enter("HAngle"), "1");  // the home variable: 0 radians, 1 degrees
    EXPECT_EQ(CasEvaluateText("HDigits(2.9)"), "2");
    EXPECT_EQ(Enter("HDigits"), "2");
    EXPECT_EQ(CasEvaluateText("HDigits(13)"), "\"Bad Argument Value\"");
    EXPECT_EQ(CasEvaluateText("HFormat(5)"), "\"Bad Argument Value\"");
    EXPECT_EQ(CasEvaluateText("HComplex([1,2])"), "\"Bad Argument Type\"");
    EXPECT_EQ(CasEvaluateText("HLanguage()"), "\u2212" "1");  // giac prints the calculator's minus sign
    EXPECT_EQ(Enter("HDigits"), "2");
}

TEST_F(CasSettings, GiacsTrigonometryFollowsTheAngleMode) {
    EXPECT_EQ(CasEvaluateText("evalf(SIN(90))"), CasEvaluateText("evalf(SIN(90))"));
    const std::string radians = CasEvaluateText("evalf(SIN(90))");
    Enter("HAngle:=1");  // degrees from the home screen
    EXPECT_EQ(CasEvaluateText("evalf(SIN(90))"), "1.0");
    CasEvaluateText("HAngle(1)");  // and back to radians from giac
    EXPECT_EQ(CasEvaluateText("evalf(SIN(90))"), radians);
    EXPECT_NE(radians, "1.0");
}

TEST_F(CasSettings, GetKeyWithAnEmptyQueueAnswersMinusOne) {
    EXPECT_EQ(CasEvaluateText("GETKEY()"), "\u2212" "1");
}

}  // namespace
