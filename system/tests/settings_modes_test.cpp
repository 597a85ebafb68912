// The settings block: its default bytes, the mode getters with the apps'
// overrides, the words handed to the computer-algebra contexts, and numbers
// fitted to a pixel width.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "platform/le_bytes.h"
#include "system/sys_settings.h"
#include "system/sys_settings_format.h"
#include "platform/tests/language_setting_fixture.h"

namespace {

// Restores the live block after each test.
class SettingsTest : public LanguageSettingTest {
protected:
    void SetUp() override {
        LanguageSettingTest::SetUp();
        // A full copy of the live block, so tests may change any field through SysSettings()
        // without undoing it themselves.
        m_saved = SysSettings();
    }
    void TearDown() override {
        SysSettings() = m_saved;
        // The hooks and the app's mode words are global too. The words may belong to a local
        // variable of the test that has just ended, so the pointer must not outlive it.
        SysSetCurrentAppModes(nullptr);
        SysSetCasSyncHook(nullptr);
        SysSetTextWidthMeasure(nullptr);
        LanguageSettingTest::TearDown();
    }
    TCalcSettings m_saved;
};

TEST_F(SettingsTest, DefaultBlockBytes) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&SysDefaultSettings());
    // Only the offsets set below differ from zero. Comparing byte by byte makes a moved or resized
    // field fail at its own offset.
    std::uint8_t expected[1144] = {};
    PutU32LE(expected + 0, 60);
    expected[4] = expected[5] = 1;
    PutU32LE(expected + 24, 4);
    PutU32LE(expected + 28, 1);
    expected[452] = 1;
    PutU32LE(expected + 972, 2);
    PutU32LE(expected + 1040, 0xFFFFFFFF);
    PutU32LE(expected + 1048, 0xFFFFFFFF);
    expected[1055] = 255;
    for (int i = 0; i < 1144; ++i) EXPECT_EQ(b[i], expected[i]) << "offset " << i;
}

// In an app's words 0 means no override, so angle and format are stored one higher than their
// value: angle 3 gives 2 and format 4 gives 3. Complex uses 1 for on and 2 for off.
TEST_F(SettingsTest, GettersTakeTheAppsOverrides) {
    TCalcSettings& s = SysSettings();
    s.m_angleMode = 1;
    s.m_numberFormat = 2;
    s.m_digits = 6;
    s.m_complex = 1;
    const struct {
        TAppModeWords app;
        int angle, format, digits;
        bool complex;
    } cases[] = {
        {{0, 0, 0, 0}, 1, 2, 6, true},   // no override: the home settings
        {{1, 0, 9, 0}, 0, 2, 6, true},   // digits count only with a format override
        {{3, 2, 2, 2}, 2, 1, 2, false},  // complex override 2: off
        {{0, 4, 0, 1}, 1, 3, 0, true},   // override 1: on; format override with 0 digits gives 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SysGetAngleMode(&c.app), c.angle);
        EXPECT_EQ(SysGetNumberFormat(&c.app), c.format);
        EXPECT_EQ(SysGetDigits(&c.app), c.digits);
        EXPECT_EQ(SysGetComplexMode(&c.app), c.complex);
    }
    // With no app the home digits apply.
    EXPECT_EQ(SysGetDigits(nullptr), 6);
}

// The hook below captures nothing, so it leaves its results in these file-level variables; the
// count is reset at the start of the test.
TCasModeWords s_synced;
int s_syncCount = 0;

TEST_F(SettingsTest, SettersStoreAndResynchroniseTheCas) {
    s_syncCount = 0;
    SysSetCasSyncHook([](const TCasModeWords& w) {
        s_synced = w;
        ++s_syncCount;
    });
    TAppModeWords app{0, 0, 0, 0};
    SysSetCurrentAppModes(&app);
    SysSetAngleMode(1);
    EXPECT_FALSE(s_synced.m_radian);
    // Writes through the pointer given to SysSetCurrentAppModes: value 0 is stored as 1, since 0
    // in the app's word would mean no override.
    SysSetAppAngleMode(0);
    EXPECT_EQ(app.m_angle, 1);
    SysSetDigits(5);
    EXPECT_TRUE(s_synced.m_radian);  // the app's radians win
    SysSetNumberFormat(0);
    // Format 0 leaves the digits out: the word has no trace of the 5 set above.
    EXPECT_EQ(s_synced.m_displayWord, 0x0F0Fu);
    EXPECT_EQ(s_synced.m_displayMode, 512u);
    SysSetComplexMode(1);
    EXPECT_TRUE(s_synced.m_complex);
    // Five setters were called, but only four synchronisations are expected.
    EXPECT_EQ(s_syncCount, 4);
    EXPECT_EQ(SysSettings().m_digits, 5u);
    EXPECT_EQ(s_synced.m_numberWord, 0x0045002Eu);  // 'E', '.'
}

// For formats 1 to 5 the digits, here 3, stand above the low 16 bits of the display word: 0x30F0F.
// The modes of formats 0 to 3 are 0x200 plus the format; 4 and 5 don't follow that rule.
TEST_F(SettingsTest, DisplayWordsByFormat) {
    SysSettings().m_digits = 3;
    SysSettings().m_decimalComma = 1;
    const struct {
        std::uint32_t format, word, mode;
    } cases[] = {
        {0, 0x0F0F, 0x200},  {1, 0x30F0F, 0x201}, {2, 0x30F0F, 0x202},
        {3, 0x30F0F, 0x203}, {4, 0x30F0F, 0xA01}, {5, 0x30F0F, 0xA00},
    };
    for (const auto& c : cases) {
        SysSettings().m_numberFormat = c.format;
        const TCasModeWords w = SysCasModeWords(nullptr);
        EXPECT_EQ(w.m_displayWord, c.word) << c.format;
        EXPECT_EQ(w.m_displayMode, c.mode) << c.format;
        // The low half holds the decimal mark, here the comma 0x2C, and the high half the 'E'.
        EXPECT_EQ(w.m_numberWord, 0x0045002Cu);
    }
}

TEST_F(SettingsTest, SettingsVariablesRoundTripThroughPackedFields) {
    TCalcSettings block = SysDefaultSettings();
    TDecimal v{}, back{};
    DecFromInt32(-7, v);
    SysSetSettingsReal(block, 26, v);
    SysGetSettingsReal(block, 26, back);
    EXPECT_TRUE(DecEqual(back, v));
    TDecComplex z{};
    DecFromInt32(3, z.m_re);
    DecFromInt32(4, z.m_im);
    SysSetSettingsComplex(block, 9, z);
    const TDecComplex zb = SysGetSettingsComplex(block, 9);
    EXPECT_TRUE(DecEqual(zb.m_re, z.m_re));
    EXPECT_TRUE(DecEqual(zb.m_im, z.m_im));
    // Variable 0 was not written, so it also shows that storing number 26 left its neighbours at
    // the far end alone.
    SysGetSettingsReal(block, 0, back);
    EXPECT_EQ(back.m_mant, 0u);  // the default packed zero
}

// A font of fixed 6-pixel advances.
int SixPixelsEach(const char16_t* text, int) {
    // Counts UTF-16 units; the minus and infinity signs are one unit each, so widths can be worked
    // out by counting characters.
    return 6 * static_cast<int>(std::u16string(text).size());
}

std::u16string Fit(const TDecimal& value, int width) {
    char16_t buffer[64];
    // The width shares its word with the flag 0x200, so it must stay below 512 to leave that bit
    // alone.
    return SysFormatNumber(value, buffer, 64, static_cast<std::uint32_t>(width) | 0x200);
}

TEST_F(SettingsTest, NumbersFitTheirBox) {
    SysSetTextWidthMeasure(SixPixelsEach);
    TDecimal one{}, three{}, third{}, nan{};
    DecFromInt32(1, one);
    DecFromInt32(3, three);
    DecDiv(one, three, third);
    DecSetValue(nan, k_decKindNaN, 0, 0, 0);
    EXPECT_EQ(Fit(third, 255), u"0.333333333333");
    // Below 14 characters the formatter switches to scientific form.
    EXPECT_EQ(Fit(third, 48), u"3.333E\u22121");  // 8 characters of 6 pixels
    // 47 pixels hold 7 characters, so one digit goes and the rest is kept.
    EXPECT_EQ(Fit(third, 47), u"3.33E\u22121");
    EXPECT_EQ(Fit(third, 20), u"");  // not even one digit fits
    EXPECT_EQ(Fit(nan, 60), u"undefined");
    // The full word needs 9 * 6 = 54 pixels, one more than the box, so the short form is used.
    EXPECT_EQ(Fit(nan, 53), u"undef");
    TDecimal inf{};
    DecSetValue(inf, k_decKindNegInf, 0, 0, 0);
    // Two characters take 12 pixels, more than the 10 given, yet infinity is still shown whole.
    EXPECT_EQ(Fit(inf, 10), u"\u2212\u221E");
    SysSettings().m_decimalComma = 1;
    // The comma is as wide as the point, so the same digits fit.
    EXPECT_EQ(Fit(third, 48), u"3,333E\u22121");
}

TEST_F(SettingsTest, FormatExAddsDigitGroupsAndModeDigits) {
    TDecimal big{};
    DecFromInt32(1234567, big);
    char16_t buffer[64];
    EXPECT_EQ(std::u16string(SysFormatNumberEx(big, buffer, 64, 0x8, 255)), u"1,234,567");
    EXPECT_EQ(std::u16string(SysFormatNumberEx(big, buffer, 64, 0x21, 255)), u"1234567.00");
}

}  // namespace
