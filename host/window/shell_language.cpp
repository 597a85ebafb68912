// The shell's languages.

#include "host/window/shell_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <memory>

#include "host/window/skin.h"
#include "host/window/window_settings.h"

namespace {

constexpr const char* k_programName = "qvtavrin";

// Ties an identifier to Qt's language and territory and to the abbreviation used in the file name.
// Rows may share an abbreviation: 9 and 1033 both give "ENU" and so lead to the same file.
struct TLanguageRow {
    int id;
    QLocale::Language language;
    QLocale::Territory territory;  // AnyTerritory: the primary language alone
    const char* abbreviation;
};

// The languages the program knows by identifier.
const TLanguageRow k_languages[] = {
    {9, QLocale::English, QLocale::AnyTerritory, "ENU"},
    {1033, QLocale::English, QLocale::UnitedStates, "ENU"},
    {2057, QLocale::English, QLocale::UnitedKingdom, "ENG"},
    {4, QLocale::Chinese, QLocale::AnyTerritory, "CHS"},
    {2052, QLocale::Chinese, QLocale::China, "CHS"},
    {1028, QLocale::Chinese, QLocale::Taiwan, "CHT"},
    {7, QLocale::German, QLocale::AnyTerritory, "DEU"},
    {1031, QLocale::German, QLocale::Germany, "DEU"},
    {2055, QLocale::German, QLocale::Switzerland, "DES"},
    {3079, QLocale::German, QLocale::Austria, "DEA"},
    {12, QLocale::French, QLocale::AnyTerritory, "FRA"},
    {1036, QLocale::French, QLocale::France, "FRA"},
    {2060, QLocale::French, QLocale::Belgium, "FRB"},
    {3084, QLocale::French, QLocale::Canada, "FRC"},
    {4108, QLocale::French, QLocale::Switzerland, "FRS"},
    {10, QLocale::Spanish, QLocale::AnyTerritory, "ESP"},
    {1034, QLocale::Spanish, QLocale::Spain, "ESP"},
    {2058, QLocale::Spanish, QLocale::Mexico, "ESM"},
    {19, QLocale::Dutch, QLocale::AnyTerritory, "NLD"},
    {1043, QLocale::Dutch, QLocale::Netherlands, "NLD"},
    {2067, QLocale::Dutch, QLocale::Belgium, "NLB"},
    {16, QLocale::Italian, QLocale::AnyTerritory, "ITA"},
    {1040, QLocale::Italian, QLocale::Italy, "ITA"},
    {2064, QLocale::Italian, QLocale::Switzerland, "ITS"},
};

// Each language's own name, and the territory whose variant is the language itself: a menu
// names a language once ("español"), and only another territory's variant adds its territory.
struct TNativeName {
    QLocale::Language language;
    const char* name;  // UTF-8
    QLocale::Territory main;
};
const TNativeName k_nativeNames[] = {
    {QLocale::English, "English", QLocale::UnitedStates},
    {QLocale::Chinese, "\u4e2d\u6587", QLocale::China},
    {QLocale::German, "Deutsch", QLocale::Germany},
    {QLocale::French, "fran\u00e7ais", QLocale::France},
    {QLocale::Spanish, "espa\u00f1ol", QLocale::Spain},
    {QLocale::Dutch, "Nederlands", QLocale::Netherlands},
    {QLocale::Italian, "italiano", QLocale::Italy},
};

const TLanguageRow* RowOf(int id) {
    for (const TLanguageRow& r : k_languages)
        if (r.id == id) return &r;
    return nullptr;
}

// HostLoadLanguage takes the language to load from `current`, not from a parameter, so the
// functions that try languages set it first.
TShellLanguage s_shell;
// The installed translator, owned here because installTranslator takes no ownership; null while
// the default language is shown.
std::unique_ptr<QTranslator> s_loaded;
std::function<THostLocaleIds()> s_query;

// systemUi repeats userUi here, as Qt gives one list of interface languages. A language the table
// lacks becomes 0, which the start's chain passes over.
THostLocaleIds SystemLocaleIds() {
    THostLocaleIds ids;
    const QLocale system = QLocale::system();
    const QStringList ui = system.uiLanguages();
    ids.userUi = ui.isEmpty() ? 0 : HostLanguageIdOfName(ui.first());
    ids.systemUi = ids.userUi;
    ids.userDefault = HostLanguageIdOfName(QLocale().name());
    ids.systemDefault = HostLanguageIdOfName(system.name());
    return ids;
}

QString ProgramFolder() { return QString::fromStdString(SkinProgramFolder()); }

}  // namespace

void HostSetLocaleQuery(std::function<THostLocaleIds()> query) { s_query = std::move(query); }

// Looks for the exact row first, then falls back to the language's own row: "de_CH" gives 2055,
// "de" gives 7, and "de_LU", which has no row, gives 7 | 0x400 = 1031.
int HostLanguageIdOfName(const QString& name) {
    if (name.isEmpty()) return 0;
    const QLocale locale(name);
    // QLocale turns a name it cannot interpret into the C locale, so this catches unknown names as
    // well as "C" itself.
    if (locale.language() == QLocale::C) return 0;
    // A name without a territory is the primary language alone.
    const bool primaryOnly = !name.contains('_') && !name.contains('-');
    for (const TLanguageRow& r : k_languages) {
        if (r.language != locale.language()) continue;
        // QLocale fills in a likely territory for a bare "de" (Germany), so comparing territories
        // would give 1031; the name's own form decides instead.
        if (primaryOnly ? r.territory == QLocale::AnyTerritory : r.territory == locale.territory())
            return r.id;
    }
    // A territory the table does not know: the language with its first sublanguage.
    for (const TLanguageRow& r : k_languages)
        if (r.language == locale.language() && r.territory == QLocale::AnyTerritory)
            return primaryOnly ? r.id : (r.id | 0x400);
    return 0;
}

QString HostLanguageAbbreviation(int id) {
    const TLanguageRow* r = RowOf(id);
    return r ? QString::fromLatin1(r->abbreviation) : QString();
}

QString HostLanguageName(int id) {
    if (const TLanguageRow* r = RowOf(id)) {
        for (const TNativeName& n : k_nativeNames) {
            if (n.language != r->language) continue;
            QString name = QString::fromUtf8(n.name);
            if (r->territory != QLocale::AnyTerritory && r->territory != n.main)
                name += " (" + QLocale(r->language, r->territory).nativeTerritoryName() + ")";
            return name;
        }
    }
    return QString("%1 - ???").arg(unsigned(id));
}

// 2055 gives "qvtavrinDES.qm". The name is appended without a separator, so the folder must end in
// one. Empty for an unknown identifier.
QString HostLanguageFilePath(int id) {
    const QString abbreviation = HostLanguageAbbreviation(id);
    if (abbreviation.isEmpty()) return QString();
    return ProgramFolder() + k_programName + abbreviation + ".qm";
}

const TShellLanguage& HostShellLanguage() { return s_shell; }

// On failure the installed translator stays as it was and `apply` is not called, but `current`
// keeps the identifier that failed.
bool HostLoadLanguage(const std::function<void()>& apply) {
    if (s_shell.current == s_shell.defaultLanguage) {
        if (s_loaded) QCoreApplication::removeTranslator(s_loaded.get());
        s_loaded.reset();
        if (apply) apply();
        return true;
    }
    const QString path = HostLanguageFilePath(s_shell.current);
    if (path.isEmpty()) return false;
    auto next = std::make_unique<QTranslator>();
    // The new file is loaded before the old translator is removed, so a missing or unreadable file
    // leaves the shown texts alone.
    if (!next->load(path)) return false;
    if (s_loaded) QCoreApplication::removeTranslator(s_loaded.get());
    s_loaded = std::move(next);
    // Installed before `apply` runs, since the rebuilt menus fetch their texts through the
    // installed translator.
    QCoreApplication::installTranslator(s_loaded.get());
    if (apply) apply();
    return true;
}

// With 2055 it tries 2055, then 2055 & 0x3FF = 7, then 7 | 0x400 = 1031. An identifier that
// already has sublanguage 1, such as 1031, skips the last step, which would repeat the first.
// `current` ends as the identifier that loaded or, on failure, the last one tried.
bool HostTryLanguage(const std::function<void()>& apply) {
    const int l = s_shell.current;
    if (l == 0) return false;
    if (HostLoadLanguage(apply)) return true;
    if (l > 1023) {
        s_shell.current = l & 0x3FF;
        if (HostLoadLanguage(apply)) return true;
    }
    if ((l >> 10) != 1) {
        s_shell.current = (l & 0x3FF) | 0x400;
        if (HostLoadLanguage(apply)) return true;
    }
    return false;
}

// Stops at the first language that loads; zeros fail at once in HostTryLanguage. The default
// language closes the chain because it needs no file and therefore cannot fail. A replaced query
// must be set before this call to have an effect.
void HostInitLanguage(const std::function<void()>& apply) {
    const THostLocaleIds ids = s_query ? s_query() : SystemLocaleIds();
    const int chain[] = {HostSavedLanguageId(), ids.userUi,        ids.systemUi,
                         ids.userDefault,       ids.systemDefault, s_shell.defaultLanguage};
    for (int id : chain) {
        s_shell.current = id;
        if (HostTryLanguage(apply)) return;
    }
}

// Rebuilds the list from nothing, so it can be called again after files change. The default
// language comes first, then the files in the order the folder gives them.
void HostListLanguages() {
    s_shell.offered.clear();
    if (s_shell.defaultLanguage) s_shell.offered.push_back(uint16_t(s_shell.defaultLanguage));
    QDir folder(ProgramFolder());
    const QStringList files =
        folder.entryList({QString(k_programName) + "???.qm"}, QDir::Files, QDir::Unsorted);
    for (const QString& file : files) {
        QTranslator probe;
        if (!probe.load(folder.filePath(file))) continue;
        // The identifier comes from the language recorded inside the file, not from the
        // abbreviation in its name; a file whose language is not in the table is left out.
        const int id = HostLanguageIdOfName(probe.language());
        if (id) s_shell.offered.push_back(uint16_t(id));
    }
}

// The context must equal the one in the translation files. Without a matching entry Qt returns the
// source text, which is how the default language works with no file.
QString HostTr(const char* english) {
    return QCoreApplication::translate("CVornel_cDlg", english);
}
