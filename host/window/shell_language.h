// The shell's languages: the window's menus and dialog texts come from translation files
// beside the program ("qvtavrin" + the language's three-letter abbreviation + ".qm"; data
// only, no code is loaded), chosen at start by a fallback chain and from the Language
// submenu. Languages are named by Windows language identifiers (primary language in bits
// 0-9, sublanguage in bits 10-15), the numbers the settings and the help table use.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int k_shellDefaultLanguage = 1033;

// The system's language queries, in the order the start tries them (0: none).
struct THostLocaleIds {
    int userUi = 0, systemUi = 0, userDefault = 0, systemDefault = 0;
};
// The queries (tests replace them); null restores the system's.
void HostSetLocaleQuery(std::function<THostLocaleIds()> query);

// Identifier <-> locale, through the program's own table (0 / empty when unknown).
int HostLanguageIdOfName(const QString& localeName);  // "de_CH", "de-CH" or "de"
QString HostLanguageAbbreviation(int languageId);     // "DEU", "DES", ...
QString HostLanguageName(int languageId);             // the native name, else "%u - ???"
// The translation file of a language in the program folder.
QString HostLanguageFilePath(int languageId);

// The shell-language object.
struct TShellLanguage {
    std::vector<uint16_t> offered;
    int defaultLanguage = k_shellDefaultLanguage;
    int current = 0;
};
const TShellLanguage& HostShellLanguage();

// A text of the window in the current language: one translation context holds everything
// the window says.
QString HostTr(const char* english);

// Loads the current language's texts (none for the default language) and calls `apply`
// to rebuild the menus; false when its file is missing or unreadable.
bool HostLoadLanguage(const std::function<void()>& apply);
// The current language, then its primary language alone, then with sublanguage 1.
bool HostTryLanguage(const std::function<void()>& apply);
// The start's chain: saved LanguageId, the user's and the system's interface languages,
// the user's and the system's default, the default language.
void HostInitLanguage(const std::function<void()>& apply);
// The default language and the language of each translation file found.
void HostListLanguages();
