// The known-name test that giac's mode-38 lexer and the program check ask: apps answer 2,
// variables of the current (or named) app and of the apps under their built-in names 1,
// anything else 0.

#include "cas/cas_vars.h"
#include "cas/tests/cas_fixture.h"
#include "system/sys_system.h"
#include "system/tests/app_fixture.h"

#include <algorithm>
#include <string>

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

// Xmin belongs to the Function app; it stays known while another app (here none) is current,
// but only while the Function app carries its built-in name.
TEST_F(CasKnownNames, OtherBuiltInAppsVariables) {
    CSystem* sys = SysObject();
    ASSERT_NE(sys, nullptr);
    TAppInstance* function = SysFindApp(u"Function");
    ASSERT_NE(function, nullptr);
    ASSERT_TRUE(SysIsBuiltInApp(function));
    TAppInstance* saved = sys->m_currentApp;
    sys->m_currentApp = nullptr;
    EXPECT_EQ(CasFindCalcName(nullptr, u"Xmin"), 1);
    EXPECT_EQ(CasFindCalcName(nullptr, u"AAngle"), 1);
    EXPECT_EQ(CasFindCalcName(nullptr, u"Nothing"), 0);

    // Under a name of its own the app is no longer searched unless it is current.
    std::u16string builtInName(function->m_name);
    const std::u16string own = u"MyFunc";
    std::fill(function->m_name, function->m_name + k_appNameUnits, u'\0');
    std::copy(own.begin(), own.end(), function->m_name);
    ASSERT_FALSE(SysIsBuiltInApp(function));
    EXPECT_EQ(CasFindCalcName(nullptr, u"Xmin"), 0);
    sys->m_currentApp = function;
    EXPECT_EQ(CasFindCalcName(nullptr, u"Xmin"), 1);

    std::fill(function->m_name, function->m_name + k_appNameUnits, u'\0');
    std::copy(builtInName.begin(), builtInName.end(), function->m_name);
    sys->m_currentApp = saved;
}

}  // namespace
