// The default and live settings blocks, the mode getters and setters, and the
// words that keep the computer-algebra contexts in step with the modes.

#include "system/sys_settings.h"

#include <cstring>

#include "decimal/dec_core.h"
#include "platform/sys_text_ids.h"

namespace {

// Keeps a constant default block and the live settings, repairs a block against those defaults,
// and answers mode queries from an app's override words or else from the live block. The home
// setters write the live block and then send freshly computed mode words through the sync hook.
// That hook and the current app's words are shared state, so both must be installed before a
// setter runs if its change is to reach the algebra side with the app's overrides applied.
constexpr std::uint32_t k_maxAngleMode = 3;
constexpr std::uint32_t k_maxNumberFormat = 5;
constexpr std::uint32_t k_maxDigits = 12;

TCalcSettings MakeDefaults() {
    TCalcSettings s;
    // Fields not assigned below stay zero, which gives angle mode 0, number format 0 and complex
    // mode off.
    std::memset(&s, 0, sizeof s);
    s.m_version = k_settingsVersion;
    s.m_reserved4 = 1;
    s.m_reserved5 = 1;
    s.m_digits = 4;
    s.m_language = k_languageEnglish;
    s.m_textbookDisplay = 1;
    s.m_font = 2;
    s.m_reserved1040 = -1;
    s.m_tracedEquation = -1;
    s.m_reserved1055 = 255;
    return s;
}

// Built before the program starts, like every other global of the system.
const TCalcSettings s_defaults = MakeDefaults();
// Copied from s_defaults, so it must stay defined after it: globals in one source file are
// initialised in order of definition.
TCalcSettings s_live = s_defaults;
TAppModeWords* s_currentApp = nullptr;
TCasSyncHook s_casSync = nullptr;

template <typename T>
bool ResetWhen(bool bad, T& field, T defaultValue) {
    // Returns true when the field was already good, so the caller can combine the results into one
    // verdict.
    if (bad) field = defaultValue;
    return !bad;
}

}  // namespace

const TCalcSettings& SysDefaultSettings() { return s_defaults; }
TCalcSettings& SysSettings() { return s_live; }

bool SysSanitizeSettings(TCalcSettings& b) {
    const TCalcSettings& d = s_defaults;
    // Each bad field is reset on its own and the rest are kept: an angle mode of 7 becomes 0 and
    // the result is false. `&=` does not short-circuit, so later fields are still checked after a
    // failure.
    bool ok = ResetWhen(!SysIsLanguage(static_cast<int>(b.m_language)), b.m_language, d.m_language);
    ok &= ResetWhen(b.m_font != 1 && b.m_font != 2, b.m_font, d.m_font);
    ok &= ResetWhen(b.m_angleMode > k_maxAngleMode, b.m_angleMode, d.m_angleMode);
    ok &= ResetWhen(b.m_numberFormat > k_maxNumberFormat, b.m_numberFormat, d.m_numberFormat);
    ok &= ResetWhen(b.m_digits > k_maxDigits, b.m_digits, d.m_digits);
    ok &= ResetWhen(b.m_decimalComma > 1, b.m_decimalComma, d.m_decimalComma);
    // Too large a count is cut to the maximum instead of falling back to the default of zero.
    ok &= ResetWhen(b.m_historyCount > static_cast<std::uint32_t>(k_settingsHistoryMax),
                    b.m_historyCount, static_cast<std::uint32_t>(k_settingsHistoryMax));
    // Forcing the last unit to zero guarantees a terminated name while keeping the units before
    // it.
    ok &=
        ResetWhen(b.m_name[k_settingsNameUnits - 1] != 0, b.m_name[k_settingsNameUnits - 1], u'\0');
    return ok;
}

void SysSetCurrentAppModes(TAppModeWords* modes) { s_currentApp = modes; }
TAppModeWords* SysCurrentAppModes() { return s_currentApp; }

char16_t SysDecimalSeparator() { return s_live.m_decimalComma != 0 ? u',' : u'.'; }

int SysGetAngleMode(const TAppModeWords* app) {
    // An override is stored as the mode plus one, because zero means the home setting: a word of 2
    // gives mode 1.
    if (app != nullptr && app->m_angle != 0) return app->m_angle - 1;
    return static_cast<int>(s_live.m_angleMode);
}

int SysGetNumberFormat(const TAppModeWords* app) {
    if (app != nullptr && app->m_format != 0) return app->m_format - 1;
    return static_cast<int>(s_live.m_numberFormat);
}

// The digits belong to the format override: an app that overrides the
// format with 0 digits shows 0 digits, not the home digits.
int SysGetDigits(const TAppModeWords* app) {
    if (app != nullptr && app->m_format != 0) return app->m_digits;
    return static_cast<int>(s_live.m_digits);
}

bool SysGetComplexMode(const TAppModeWords* app) {
    // An app's override word: 0 the home setting, 1 on, 2 off (as the mode forms label it).
    if (app != nullptr && app->m_complex != 0) return app->m_complex == 1;
    return s_live.m_complex != 0;
}

void SysSetAppAngleMode(int mode) {
    // Mode 2 is stored as 3; passing -1 stores 0, which returns the app to the home setting.
    if (s_currentApp != nullptr) s_currentApp->m_angle = mode + 1;
}

void SysSetAngleMode(int mode) {
    // The value is stored without a range test, so callers must pass 0 to 3, the range
    // SysSanitizeSettings accepts.
    s_live.m_angleMode = static_cast<std::uint32_t>(mode);
    SysSyncCasSettings();
}

void SysSetNumberFormat(int format) {
    s_live.m_numberFormat = static_cast<std::uint32_t>(format);
    SysSyncCasSettings();
}

void SysSetDigits(int digits) {
    s_live.m_digits = static_cast<std::uint32_t>(digits);
    SysSyncCasSettings();
}

void SysSetComplexMode(std::uint8_t allowed) {
    s_live.m_complex = allowed;
    SysSyncCasSettings();
}

TCasModeWords SysCasModeWords(const TAppModeWords* app) {
    TCasModeWords w{};
    // Mode 1 alone clears this flag; modes 0, 2 and 3 all set it.
    w.m_radian = SysGetAngleMode(app) != 1;
    // The exponent letter fills the upper 16 bits and the separator the lower: 0x0045002E with a
    // point, 0x0045002C with a comma.
    w.m_numberWord = (static_cast<std::uint32_t>(u'E') << 16) + SysDecimalSeparator();
    const int format = SysGetNumberFormat(app);
    const std::uint32_t digits = static_cast<std::uint32_t>(SysGetDigits(app)) << 16;
    // Format 0 ignores the digits. The others put them in the upper half, so 4 digits give
    // 0x00040F0F.
    if (format == 0) {
        w.m_displayWord = 0x0F0F;
        w.m_displayMode = 512;
    } else {
        w.m_displayWord = digits + 0x0F0F;
        // Formats 1 to 3 become 513 to 515, while 4 and 5 take the special values 0xA01 and 0xA00,
        // in descending order.
        w.m_displayMode = format == 4 ? 0xA01 : format == 5 ? 0xA00 : 512 + format;
    }
    w.m_complex = SysGetComplexMode(app);
    return w;
}

void SysSetCasSyncHook(TCasSyncHook hook) { s_casSync = hook; }

void SysSyncCasSettings() {
    // The words are built with the current app's overrides, so a home setting just changed does
    // not show in them while the app overrides that mode.
    if (s_casSync != nullptr) s_casSync(SysCasModeWords(s_currentApp));
}

void SysGetSettingsReal(const TCalcSettings& block, int index, TDecimal& out) {
    // The count is overwritten, so `out` must not be an object that others hold references to.
    out.m_refCount = 0;
    DecUnpack(block.m_realVars[index], out);
}

void SysSetSettingsReal(TCalcSettings& block, int index, const TDecimal& value) {
    block.m_realVars[index] = DecPack(value);
}

TDecComplex SysGetSettingsComplex(const TCalcSettings& block, int index) {
    TDecComplex z{};
    // Slot 0 holds the real part and slot 1 the imaginary one; SysSetSettingsComplex must keep the
    // same order. The index is not checked in either.
    DecUnpack(block.m_complexVars[index][0], z.m_re);
    DecUnpack(block.m_complexVars[index][1], z.m_im);
    return z;
}

void SysSetSettingsComplex(TCalcSettings& block, int index, const TDecComplex& value) {
    block.m_complexVars[index][0] = DecPack(value.m_re);
    block.m_complexVars[index][1] = DecPack(value.m_im);
}
