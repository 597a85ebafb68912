// The Math menu through keys: units typed after a number or a prefix, constants with either
// decimal mark and with their units, the tab reopened where it was left, and the values of
// the constants against CODATA 2006.

#include "menus/math_menu.h"

#include <gtest/gtest.h>

#include "menus/constants_menu.h"
#include "menus/constants_table.h"
#include "menus/tests/menus_fixture.h"
#include "menus/units_menu.h"
#include "system/key_layers.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"
#include "toolkit/message_box.h"

using namespace menus_test;

namespace {

enum : int { k_tabMathKey = 0, k_tabUnitsKey = 1, k_tabPhysKey = 2, k_valueKey = 3 };

class MathMenu : public MenusScreen {
protected:
    // Opens the menu, switches to `tab` (its soft key) and picks entry `entry` of category
    // `category` with the arrow keys and ENTER.
    void Pick(int tabKey, int category, int entry) {
        Keys({k_math});
        ASSERT_NE(DesktopFocusedChoose(), nullptr);
        if (MathMenuFocusedTab() != tabKey) Keys({tabKey});
        CChoose* box = DesktopFocusedChoose();
        ASSERT_NE(box, nullptr);
        Repeat(k_up, box->Selected(CChoose::k_left));  // to the first category
        Repeat(k_down, category);
        Keys({k_right});
        Repeat(k_down, entry);
        Keys({k_enter});
    }
};

TEST_F(MathMenu, SpeedOfLightTypesItsDigitsWithEitherDecimalMark) {
    for (int comma : {0, 1}) {
        SysSettings().m_decimalComma = comma;
        Keys({k_del, k_del, k_del});
        m_screen.CommandLine().SetText(u"");
        Pick(k_tabPhysKey, 1, 1);  // Physics, c
        EXPECT_EQ(Line(), u"299792458") << comma;
        EXPECT_EQ(DesktopFocusedChoose(), nullptr);
    }
    m_screen.CommandLine().SetText(u"");
    Pick(k_tabPhysKey, 1, 2);  // the permittivity, with the comma still set
    EXPECT_EQ(Line(), u"8,85418781760E-12");
}

TEST_F(MathMenu, UnitAfterAPrefixLetterOmitsTheUnderscore) {
    Type(u"3_k");
    Pick(k_tabUnitsKey, 2, 0);  // Length, m
    EXPECT_EQ(Line(), u"3_km");
    m_screen.CommandLine().SetText(u"");
    Type(u"5");
    Pick(k_tabUnitsKey, 2, 0);
    EXPECT_EQ(Line(), u"5_m");
}

TEST_F(MathMenu, InsertionRuleTable) {
    struct Case {
        int category, index;
        bool edited;
        char16_t before;
        const char16_t* text;
    } cases[] = {
        {0, 0, false, 0, u"_("},          {0, 2, false, 0, u"convert("}, {1, 7, true, u'5', u"_K"},
        {1, 13, false, 0, u"_\u00B5"},    {2, 0, true, u'(', u"m"},      {2, 0, true, u'*', u"m"},
        {2, 0, true, u'/', u"m"},         {2, 0, true, u'_', u"m"},      {2, 0, true, u'k', u"m"},
        {2, 0, true, u'x', u"_m"},        {2, 0, false, u'*', u"_m"},    {2, 3, true, u'M', u"Km"},
        {13, 2, true, u'3', u"_\u00B0C"},
    };
    for (const Case& c : cases) {
        char16_t out[40];
        UnitsInsertionText(c.category, c.index, c.edited, c.before, out, 40);
        EXPECT_EQ(std::u16string(out), c.text) << c.category << " " << c.index;
    }
}

TEST_F(MathMenu, UnitCategoriesFollowTheUnitTable) {
    // Length has 20 units, Volume 23, Radiation 7; mol is in none.
    EXPECT_EQ(UnitsEntryCount(2), 20);
    EXPECT_EQ(UnitsEntryCount(4), 23);
    EXPECT_EQ(UnitsEntryCount(18), 7);
    EXPECT_EQ(UnitsEntryCount(1), 20);
    int total = 0;
    for (int c = 2; c < k_unitsCategoryCount; ++c) total += UnitsEntryCount(c);
    EXPECT_EQ(total, 164);
}

TEST_F(MathMenu, ValueKeyAppendsTheUnitWhenThereIsOne) {
    Keys({k_math, k_tabPhysKey});
    EXPECT_TRUE(MathMenuState().m_valueOnly);
    Keys({k_valueKey});
    EXPECT_FALSE(MathMenuState().m_valueOnly);
    Keys({k_enter, k_enter});  // Chemistry, Avogadro's number
    EXPECT_EQ(Line(), u"6.02214179E23_(1/mol)");
    m_screen.CommandLine().SetText(u"");
    Pick(k_tabPhysKey, 2, 6);  // Quantum, mp/me: no unit
    EXPECT_EQ(Line(), u"1836.15267247");
}

TEST_F(MathMenu, ReopensOnThePhysTabAndGroupLastUsed) {
    Pick(k_tabPhysKey, 2, 0);
    Keys({k_math});
    CChoose* box = DesktopFocusedChoose();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MathMenuFocusedTab(), k_mathTabPhys);
    EXPECT_EQ(box->Selected(CChoose::k_left), 2);
    Keys({k_tabUnitsKey});  // another tab closes this box and opens its own
    EXPECT_EQ(MathMenuFocusedTab(), k_mathTabUnits);
    Keys({4});  // CANCL
    EXPECT_EQ(DesktopFocusedChoose(), nullptr);
}

TEST_F(MathMenu, ConstantsAgreeWithCodata2006ExceptTheOlderPlanckValues) {
    // CODATA 2006 values (NIST); h, λ₀ and f₀ keep the older values the menu has always had.
    const char16_t* codata[k_physConstantCount] = {u"6.02214179E23",
                                                   u"1.3806504E-23",
                                                   u"22.41410",
                                                   u"8.314472",
                                                   u"273.15",
                                                   u"101.325",
                                                   u"5.67040E-8",
                                                   u"299792458",
                                                   u"8.85418781760E-12",
                                                   u"1.25663706140E-6",
                                                   u"9.80665",
                                                   u"6.67428E-11",
                                                   nullptr,
                                                   u"1.054571628E-34",
                                                   u"1.602176487E-19",
                                                   u"9.10938215E-31",
                                                   u"1.758820150E11",
                                                   u"1.672621637E-27",
                                                   u"1836.15267247",
                                                   u"7.2973525376E-3",
                                                   u"2.067833667E-15",
                                                   u"96485.3399",
                                                   u"10973731.5685",
                                                   u"5.2917720859E-2",
                                                   u"9.27400915E-24",
                                                   u"5.05078324E-27",
                                                   nullptr,
                                                   nullptr,
                                                   u"2.4263102175E-12"};
    for (int i = 0; i < k_physConstantCount; ++i) {
        const TPhysConstant& c = k_physConstants[i];
        std::u16string dot(c.m_valueDot), comma(c.m_valueComma);
        for (char16_t& ch : dot)
            if (ch == u'.') ch = u',';
        EXPECT_EQ(dot, comma) << i;
        if (codata[i]) {
            EXPECT_EQ(std::u16string(c.m_valueDot), codata[i]) << i;
        }
    }
}

TEST_F(MathMenu, HelpWithAlphaLockShowsTheRestOfTheUnitsDescription) {
    Keys({k_math, k_tabUnitsKey, k_down, k_down, k_right});  // Length, m
    SysKeyLayerState().m_alphaLocked = true;
    Keys({k_help});
    auto* box = dynamic_cast<CMessageBox*>(g_desktop->Focus());
    ASSERT_NE(box, nullptr);
    Keys({k_enter});
    SysKeyLayerState().m_alphaLocked = false;
    EXPECT_EQ(MathMenuFocusedTab(), k_mathTabUnits);
}

// A stand-in for the command menus' grouped menu: a one-entry box that reports its choice.
TChooseItem s_sinItem = [] {
    TChooseItem item;
    item.text[0] = u'S';
    return item;
}();
const TLabelSource* s_sinItems[] = {&s_sinItem};
int s_openedWith = -1;
TChooseSource MakeStandIn() {
    TChooseSource s;
    s.items = s_sinItems;
    s.count = 1;
    s.notify = [](CChoose* box, int event, uintptr_t) -> uint32_t {
        if (event == k_chooseAccept) MathMenuCategoryChosen(11);
        if (event == k_chooseAccept || event == k_chooseCancel)
            MathMenuCloseAndInsert(box, event == k_chooseAccept ? u"SIN(" : nullptr);
        return 1;
    };
    return s;
}
const TChooseSource s_standIn = MakeStandIn();

TEST_F(MathMenu, MathAndCatalogTabsComeFromTheRegisteredOpeners) {
    // Without them the MATH key only beeps and the open tab stays.
    Keys({k_math});
    EXPECT_EQ(MathMenuFocusedTab(), k_mathTabUnits);
    int beeps = m_beeps;
    Keys({k_tabMathKey});
    EXPECT_EQ(m_beeps, beeps + 1);
    EXPECT_EQ(MathMenuFocusedTab(), k_mathTabUnits);
    Keys({4});
    MathMenuSetTabOpeners(
        [](int selected) {
            s_openedWith = selected;
            return new CChoose(g_desktop, &s_standIn, true, false, false, nullptr, nullptr, nullptr,
                               false);
        },
        nullptr);
    Keys({k_math});  // nothing chosen yet: MATH first
    EXPECT_EQ(MathMenuFocusedTab(), k_mathTabMath);
    EXPECT_EQ(s_openedWith, 0);
    Keys({k_enter});
    EXPECT_EQ(Line(), u"SIN(");
    Keys({k_math});
    EXPECT_EQ(s_openedWith, 11);
    Keys({4});
    MathMenuSetTabOpeners(nullptr, nullptr);
}

// The VALUE key shows its state: "VALUE" while only values are typed, "VALUE•" once the
// unit goes along; the label is drawn whole, bullet included.
TEST_F(MathMenu, GoldenPhysTabValueKey) {
    Keys({k_math, k_tabPhysKey});
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "math_phys_value", &diff)) << diff;
    std::vector<uint8_t> before = m_screen.Levels();
    Keys({k_valueKey});
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "math_phys_value_unit", &diff)) << diff;
    EXPECT_NE(m_screen.Levels(), before);
    Keys({4});
}

TEST_F(MathMenu, GoldenUnitsTab) {
    Keys({k_math, k_tabUnitsKey, k_down, k_down, k_right, k_down});
    int diff = 0;
    EXPECT_TRUE(m_screen.MatchesGolden(k_goldenDir, "math_units_length", &diff)) << diff;
    Keys({4});
}

}  // namespace
