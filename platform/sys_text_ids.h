// User-interface text ids and language numbers: an id's low 24 bits index the
// text tables, its top byte, when not 0, fixes the language (1-7).
#pragma once

#include <cstdint>

using TTextId = std::uint32_t;

// Every built-in table has this many entries; the last is the end marker.
inline constexpr std::uint32_t k_sysTextCount = 1618;

enum TLanguage : int {
    k_languageEnglish = 1,
    k_languageChinese = 2,
    k_languageFrench = 3,
    k_languageGerman = 4,
    k_languageSpanish = 5,
    k_languageDutch = 6,
    k_languageItalian = 7,
};
inline constexpr int k_languageCount = 7;

inline constexpr bool SysIsLanguage(int language) {
    return language >= 1 && language <= k_languageCount;
}

inline constexpr std::uint32_t SysTextIndexOf(TTextId id) { return id & 0xFFFFFFu; }
inline constexpr int SysTextLanguageOf(TTextId id) { return static_cast<int>(id >> 24); }
// The id of text `index` in a fixed language (0 = the current one).
inline constexpr TTextId SysTextInLanguage(std::uint32_t index, int language) {
    return (static_cast<TTextId>(language & 0xFF) << 24) | (index & 0xFFFFFFu);
}

// Texts that other parts of the system name directly.
enum : TTextId {
    k_textNone = 0,  // the empty text in every table: yields no text
    k_textDeleteList = 1,
    k_textCancel = 5,  // "CANCL"
    k_textOk = 6,
    k_textEdit = 11,
    k_textLanguageEnglish = 34,
    k_textLanguageFrench = 35,
    k_textLanguageChinese = 36,
    k_textInvalidInput = 431,
    k_textFirstError = 587,  // + error code 0-65
    k_textProgramInterrupted = 652,
    k_textJumpTo = 876,
    k_textSyntaxErrorInProgramLine = 1276,
    k_textChooseDefaultLanguage = 1326,
    k_textLanguageGerman = 1348,
    k_textLanguageSpanish = 1349,
    k_textLanguageDutch = 1350,
    k_textLanguageItalian = 1351,
    k_textFirstUnitHelp = 1410,    // the unit descriptions, 1410-1573
    k_textFirstPrefixHelp = 1574,  // + prefix index 0-19
    k_textDeleteItemQuestion = 1607,
    k_textDeleteAllQuestion = 1608,
    k_textPasteShow = 1610,
    k_textLinkIncompatible = 1616,
    k_textEndMarker = 1617,  // "LASTSTRING"
};

inline constexpr int k_errorCodeCount = 66;
inline constexpr TTextId SysErrorTextId(int code) {
    return k_textFirstError + static_cast<TTextId>(code);
}
