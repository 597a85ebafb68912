// The known-name test that giac's mode-38 lexer and the program check ask: apps answer 2,
// variables of the current (or named) app 1, anything else 0.

#include "cas/cas_vars.h"
#include "cas/tests/cas_fixture.h"
#include "system/tests/app_fixture.h"

namespace {

class CasKnownNames : public cas_test::TCasFixture {
protected:
    app_fixture::TRegistered m_app;  // app 0 (Function) with its Xmin variable
};

TEST_F(CasKnownNames, AppsVariablesAndOtherNames) {
    EXPECT_EQ(CasFindCalcName(nullptr, u"Function"), 2);
    EXPECT_EQ(CasFindCalcName(nullptr, u"Xmin"), 1);
    EXPECT_EQ(CasFindCalcName(u"Function", u"Xmin"), 1);
    EXPECT_EQ(CasFindCalcName(u"Function", u"Nothing"), 0);
    EXPECT_EQ(CasFindCalcName(u"NoSuchApp", u"Xmin"), 0);
    EXPECT_EQ(CasFindCalcName(nullptr, u"zz"), 0);
    EXPECT_EQ(CasFindCalcName(nullptr, u""), 0);
}

}  // namespace
