// The settings block TCalcSettings (the fixed part of calc.settings), its
// built-in defaults, the live copy, the home mode getters with the apps'
// overrides and the setters that keep the computer-algebra settings in step.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "decimal/dec_types.h"

static_assert(std::endian::native == std::endian::little,
              "the settings block is stored byte for byte, little-endian");

inline constexpr std::uint32_t k_settingsVersion = 60;
inline constexpr int k_settingsHistoryMax = 128;
inline constexpr int k_settingsNameUnits = 32;  // at most 30 units and the terminator

// Stored byte for byte; every padding byte is a field of its own so that a
// block read from a file is written back unchanged. Fields marked
// "read by nobody" keep their defaults only for the file's sake.
struct TCalcSettings {
    std::uint32_t m_version;   // 0
    std::uint8_t m_reserved4;  // 4, read by nobody
    std::uint8_t m_reserved5;  // 5, read by nobody
    std::uint8_t m_pad6[2];
    std::uint32_t m_decimalComma;  // 8: 0 ".", 1 ","
    std::uint8_t m_complex;        // 12: complex results allowed (home)
    std::uint8_t m_pad13[3];
    std::uint32_t m_angleMode;            // 16: 0 radians, 1 degrees
    std::uint32_t m_numberFormat;         // 20: 0 standard .. 5 mixed fraction
    std::uint32_t m_digits;               // 24
    std::uint32_t m_language;             // 28: 1-7
    TPackedDecimal m_complexVars[10][2];  // 32: Z0-Z9, real then imaginary part
    TPackedDecimal m_realVars[27];        // 192: A-Z and theta
    std::uint32_t m_randomSeed[2];        // 408
    std::uint8_t m_menuState[18];         // 416-433: the menus' own bytes
    std::uint8_t m_catalogPositions;      // 434: low nibble M0-M9, high nibble L0-L9
    std::uint8_t m_pad435;
    std::uint32_t m_homeAnchor;      // 436
    std::uint32_t m_homeCursor;      // 440
    std::uint32_t m_appCount;        // 444: app-name chunks that follow
    std::uint32_t m_appSort;         // 448
    std::uint8_t m_textbookDisplay;  // 452
    std::uint8_t m_pad453[3];
    std::uint32_t m_historyCount;                        // 456: 0-128
    std::uint32_t m_historyFlags[k_settingsHistoryMax];  // 460, newest first
    std::uint32_t m_font;                                // 972: 1 small, 2 large
    char16_t m_name[k_settingsNameUnits];                // 976
    std::int32_t m_reserved1040;                         // 1040, read by nobody
    std::uint8_t m_pad1044[4];
    std::int32_t m_tracedEquation;  // 1048: -1 none
    std::uint8_t m_traceFlag;       // 1052
    std::uint8_t m_autoscaleFlag;   // 1053
    std::uint8_t m_pad1054;
    std::uint8_t m_reserved1055;    // 1055, read by nobody
    std::uint8_t m_traceValue[16];  // 1056: a TDecimal, byte for byte
    std::uint8_t m_pad1072[3];
    std::uint8_t m_plotFlag;  // 1075
    std::uint8_t m_pad1076[60];
    std::uint8_t m_programSortByName;   // 1136
    std::uint8_t m_noteSortByName;      // 1137
    std::uint8_t m_historyEnteredFlag;  // 1138
    std::uint8_t m_pad1139[5];
};
static_assert(sizeof(TCalcSettings) == 1144);
static_assert(offsetof(TCalcSettings, m_complexVars) == 32);
static_assert(offsetof(TCalcSettings, m_realVars) == 192);
static_assert(offsetof(TCalcSettings, m_randomSeed) == 408);
static_assert(offsetof(TCalcSettings, m_catalogPositions) == 434);
static_assert(offsetof(TCalcSettings, m_appCount) == 444);
static_assert(offsetof(TCalcSettings, m_textbookDisplay) == 452);
static_assert(offsetof(TCalcSettings, m_historyFlags) == 460);
static_assert(offsetof(TCalcSettings, m_font) == 972);
static_assert(offsetof(TCalcSettings, m_name) == 976);
static_assert(offsetof(TCalcSettings, m_tracedEquation) == 1048);
static_assert(offsetof(TCalcSettings, m_reserved1055) == 1055);
static_assert(offsetof(TCalcSettings, m_traceValue) == 1056);
static_assert(offsetof(TCalcSettings, m_plotFlag) == 1075);
static_assert(offsetof(TCalcSettings, m_programSortByName) == 1136);
static_assert(offsetof(TCalcSettings, m_historyEnteredFlag) == 1138);

// The built-in defaults (zero but for the listed defaults; packed zeros are
// all-zero bytes).
const TCalcSettings& SysDefaultSettings();

// The live block. The system object keeps it here rather than as a member,
// so that the getters below need no system object.
TCalcSettings& SysSettings();

// Replaces a stored field that lies outside its range by its default (the
// language, font, modes, digits, decimal mark, history count and the name's
// terminator); the other fields are opaque here. True when nothing changed.
bool SysSanitizeSettings(TCalcSettings& block);

// An app's mode overrides, words 2-5 of its header: 0 means the home setting
// applies, n means home value n - 1 (digits count only with a format
// override); the complex word is 1 on, 2 off.
struct TAppModeWords {
    std::int32_t m_angle;
    std::int32_t m_format;
    std::int32_t m_digits;
    std::int32_t m_complex;
};

// The current app's override words, set by the app switch (null: none).
void SysSetCurrentAppModes(TAppModeWords* modes);
TAppModeWords* SysCurrentAppModes();

// ',' when the decimal mark is the comma, else '.'.
char16_t SysDecimalSeparator();

// Effective modes of an app (null: the home settings).
int SysGetAngleMode(const TAppModeWords* app);
int SysGetNumberFormat(const TAppModeWords* app);
int SysGetDigits(const TAppModeWords* app);
bool SysGetComplexMode(const TAppModeWords* app);

// The current app's angle override becomes mode + 1 (nothing without an app).
void SysSetAppAngleMode(int mode);
// Store the home setting, then SysSyncCasSettings.
void SysSetAngleMode(int mode);
void SysSetNumberFormat(int format);
void SysSetDigits(int digits);
void SysSetComplexMode(std::uint8_t allowed);

// The words that the computer-algebra contexts receive for the current app's
// effective modes.
struct TCasModeWords {
    bool m_radian;                // the angle mode is not degrees
    std::uint32_t m_numberWord;   // 'E' x 65536 + the decimal separator
    std::uint32_t m_displayWord;  // digits x 65536 + 0x0F0F (0x0F0F for standard)
    std::uint32_t m_displayMode;  // format + 512, 0xA01 fraction, 0xA00 mixed fraction
    bool m_complex;
};
TCasModeWords SysCasModeWords(const TAppModeWords* app);

// The bridge installs the routine that applies the words to its contexts
// (radian flag into the system's and then the global context, the rest into
// the system's); without one SysSyncCasSettings does nothing.
using TCasSyncHook = void (*)(const TCasModeWords& words);
void SysSetCasSyncHook(TCasSyncHook hook);
void SysSyncCasSettings();

// The real variables A-Z (0-25) and theta (26), and Z0-Z9, as decimals.
void SysGetSettingsReal(const TCalcSettings& block, int index, TDecimal& out);
void SysSetSettingsReal(TCalcSettings& block, int index, const TDecimal& value);
TDecComplex SysGetSettingsComplex(const TCalcSettings& block, int index);
void SysSetSettingsComplex(TCalcSettings& block, int index, const TDecComplex& value);
