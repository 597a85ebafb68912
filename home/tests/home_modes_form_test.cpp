// Home Modes through keys: fields written into the settings as they change, the digits
// field with the format, an app's overrides, the reset of a page, the device name's limit,
// the complex override's meaning, and modes kept over a restart.

#include "home/tests/home_fixture.h"

#include "home/home_modes.h"
#include "platform/hal_language_file.h"
#include "system/dialog.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"

using namespace home_test;

namespace {

enum : int { k_up = 9, k_down = 15, k_plus = 45, k_clear = 71, k_enter = 50, k_home = 11 };
// Field indexes of page 1. They select a choice field in SetCurrentField and Choice, and are also
// the bit positions in the page's shownChoices mask.
enum : int { k_angle = 0, k_format = 1, k_digits = 2, k_mark = 3, k_language = 4 };

// Each test starts with the form already open, because the constructor presses the keys for it. A
// test that enters something in Home first leaves the form with k_home.
class HomeModes : public HomeScreen {
protected:
    HomeModes() { Keys({41, k_home}); }  // shift HOME: view 1
    // Null when the focused view is not a dialog, for example after k_home has gone back to the
    // history.
    Cdialog* Form() { return dynamic_cast<Cdialog*>(m_screen.Desktop().Focus()); }
    // The shift binds tighter than the mask, so this reads bit i: i = 2 moves the digits bit down
    // to bit 0.
    bool ChoiceShown(int i) { return Form()->Page().shownChoices >> i & 1; }
    bool LabelShown(int i) { return Form()->Page().shownLabels >> i & 1; }
    // Moves the focus down to page-1 field `row` (0 angle ... 5 complex) from the top.
    void FocusRow(int row) {
        Form()->SetCurrentField(k_groupChoice, k_angle);
        for (int k = 0; k < row; ++k) Keys({k_down});
    }
};

TEST_F(HomeModes, OpensOnTheCurrentSettings) {
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(SysObject()->m_currentView, HomeModesViewRecord());
    EXPECT_EQ(Form()->Choice(k_angle), SysGetAngleMode(SysCurrentAppModes()));
    EXPECT_EQ(Form()->Choice(k_language), HomeRowOfLanguage(int(SysSettings().m_language)));
    EXPECT_EQ(Form()->GetHelpId(), 77);
}

TEST_F(HomeModes, FixedShowsTheDigitsAndStandardHidesThem) {
    SysSetNumberFormat(0);
    // Leaves the form and opens it again, so that it is built from the format just set behind its
    // back.
    Keys({k_home, 41, k_home});
    EXPECT_FALSE(ChoiceShown(k_digits));
    FocusRow(1);
    Keys({k_plus});  // Fixed
    EXPECT_EQ(SysSettings().m_numberFormat, 1u);
    EXPECT_TRUE(ChoiceShown(k_digits));
    // The format was 1, so three presses step through 2 and 3 and come round to 0.
    Keys({k_plus, k_plus, k_plus});  // wraps to Standard
    EXPECT_EQ(SysSettings().m_numberFormat, 0u);
    EXPECT_FALSE(ChoiceShown(k_digits));
}

TEST_F(HomeModes, AChangedFormatShowsInTheHistoryAtOnce) {
    Keys({k_home});
    Enter(u"1/3");
    Keys({41, k_home});
    FocusRow(1);
    Keys({k_plus});  // Fixed, 4 digits by default
    // The format has to be set first, since the digits field is hidden under Standard.
    Form()->SetCurrentField(k_groupChoice, k_digits);
    Form()->SetChoice(2);
    EXPECT_EQ(SysSettings().m_digits, 2u);
    Keys({k_home});
    ASSERT_NE(List(), nullptr);
    // 1/3 was entered before the format changed, so .33 shows that the item's text is made from
    // its object with the current settings. The caller frees the text.
    char16_t* text = HomeItemText(0);
    EXPECT_EQ(Ascii(text), ".33");
    ObjFreeText(text);
}

TEST_F(HomeModes, AnAppOverrideReplacesTheFieldWithItsLabel) {
    TAppModeWords* app = SysCurrentAppModes();
    ASSERT_NE(app, nullptr);
    // Pairs each override word of the app with the choice field it hides and the label shown in
    // that place.
    const struct {
        std::int32_t TAppModeWords::*word;
        int field, label;
    } cases[] = {
        {&TAppModeWords::m_angle, k_angle, 0},
        {&TAppModeWords::m_format, k_format, 1},
    };
    for (const auto& c : cases) {
        // The word is written directly, so the form is reopened before looking; 0 means no
        // override and brings the field back.
        app->*c.word = 2;
        Keys({k_home, 41, k_home});
        EXPECT_FALSE(ChoiceShown(c.field)) << c.field;
        EXPECT_TRUE(LabelShown(c.label)) << c.field;
        app->*c.word = 0;
        Keys({k_home, 41, k_home});
        EXPECT_TRUE(ChoiceShown(c.field)) << c.field;
        EXPECT_FALSE(LabelShown(c.label)) << c.field;
    }
    // Complex is a check box, not a choice, so it has its own mask and stays out of the table.
    app->m_complex = 1;
    Keys({k_home, 41, k_home});
    EXPECT_FALSE(Form()->Page().shownChecks & 1);
    EXPECT_TRUE(LabelShown(2));
    app->m_complex = 0;
}

TEST_F(HomeModes, TheComplexOverrideMeansOnForOneAndOffForTwo) {
    TAppModeWords* app = SysCurrentAppModes();
    ASSERT_NE(app, nullptr);
    Keys({k_home});
    // With the global mode off, a true answer can only come from the app's word; word 0 falls back
    // to the global mode.
    SysSetComplexMode(0);
    const struct {
        std::int32_t word;
        bool complex;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        app->m_complex = c.word;
        EXPECT_EQ(SysGetComplexMode(app), c.complex) << c.word;
        // Evaluating a root of a negative number checks that the calculation follows the mode too,
        // not only the getter.
        Enter(u"√(-1)");
        bool isComplex = ObjIsType(HomeItemObject(0), k_objComplex);
        EXPECT_EQ(isComplex, c.complex) << c.word;
    }
    app->m_complex = 0;
}

TEST_F(HomeModes, ResetWritesTheDefaultsAndEnglish) {
    // Language, format and decimal comma start away from their defaults, so the reset has to
    // change them.
    SysSettings().m_language = 3;
    SysSetNumberFormat(2);
    SysSettings().m_decimalComma = 1;
    Keys({k_home, 41, k_home});
    Keys({k_clear});
    const TCalcSettings& s = SysSettings();
    EXPECT_EQ(s.m_angleMode, 1u);  // Degrees
    EXPECT_EQ(s.m_numberFormat, 0u);
    EXPECT_EQ(s.m_digits, 4u);
    EXPECT_EQ(s.m_decimalComma, 0u);
    EXPECT_EQ(s.m_complex, 0u);
    EXPECT_EQ(s.m_language, 1u);
    EXPECT_EQ(Form()->Choice(k_language), HomeRowOfLanguage(1));
}

TEST_F(HomeModes, PageTwoSetsFontTextbookAndACutDeviceName) {
    // Field indexes start again at 0 on this page, separately for choices, checks and edits.
    Form()->NextPage();
    Form()->SetCurrentField(k_groupChoice, 0);
    // Rows count from 0 but fonts from 1, so row 0 stores font 1.
    Form()->SetChoice(0);
    EXPECT_EQ(SysSettings().m_font, 1u);
    Form()->SetCurrentField(k_groupCheck, 0);
    Form()->SetCheck(1);
    EXPECT_EQ(SysSettings().m_textbookDisplay, 1);
    Form()->SetCurrentField(k_groupEdit, 0);
    std::u16string forty(40, u'n');
    // The different first letter shows that the cut drops the end of the name and keeps its start.
    forty[0] = u'A';
    Form()->SetCurrentFieldText(forty.c_str());
    EXPECT_EQ(std::u16string(SysSettings().m_name), forty.substr(0, k_homeDeviceNameUnits));
    // The shortened name must reach the language file as well as the settings.
    char16_t stored[k_languageNameUnits] = {};
    HalReadLanguageFile(stored);
    EXPECT_EQ(std::u16string(stored), forty.substr(0, k_homeDeviceNameUnits));
    Keys({k_clear});
    EXPECT_EQ(SysSettings().m_font, 2u);
    EXPECT_EQ(SysSettings().m_textbookDisplay, 0);
}

TEST_F(HomeModes, LanguageRowsFollowTheChooserOrder) {
    // Indexed by row, holding language numbers: row 2 is language 5, and language 5 must lead back
    // to row 2.
    const int languages[] = {4, 1, 5, 3, 7, 6, 2};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(HomeLanguageOfRow(row), languages[row]);
        EXPECT_EQ(HomeRowOfLanguage(languages[row]), row);
    }
    Form()->SetCurrentField(k_groupChoice, k_language);
    Form()->SetChoice(HomeRowOfLanguage(3));
    EXPECT_EQ(SysSettings().m_language, 3u);
    Form()->SetChoice(HomeRowOfLanguage(1));
}

TEST_F(HomeModes, ModesAndHistoryAreKeptOverARestart) {
    FocusRow(1);
    Keys({k_plus, k_plus});  // Scientific
    Keys({k_home});
    Enter(u"2/3");
    Restart();
    EXPECT_EQ(SysSettings().m_numberFormat, 2u);
    // One entry makes two items, with the result at 0 and what was typed at 1, so item 1 must not
    // carry the result flag.
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Flags(1) & k_homeKindResult, 0u);
    // The result comes back as a real number object, not merely as its text.
    EXPECT_TRUE(ObjIsType(HomeItemObject(0), k_objReal));
}

}  // namespace
