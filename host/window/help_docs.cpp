// Help documents.

#include "host/window/help_docs.h"

#include <QDesktopServices>
#include <QUrl>
#include <filesystem>

#include "host/window/skin.h"

namespace {

std::function<bool(const std::string&)> s_opener;
constexpr int k_englishLanguageId = 1033;

const char* Suffix(int id) {
    switch (id) {
    case 4: return "CHS";
    case 7: return "DEU";
    case 12: return "FRA";
    case 16: return "ITA";
    case 19: return "NLD";
    case 1034: return "ESP";
    default: return "EN";
    }
}

}  // namespace

std::string HostHelpFileName(bool usersGuide, int id) {
    return std::string(usersGuide ? "Users_Guide_" : "Emulator_Help_") + Suffix(id) + ".pdf";
}

void HostSetHelpOpener(std::function<bool(const std::string&)> opener) {
    s_opener = std::move(opener);
}

std::string HostHelpFilePath(bool usersGuide, int id) {
    // From the program folder, never the current one: a document planted there is not opened.
    // Only the English documents are shipped; a language's own, when present, comes first.
    const std::string folder = SkinProgramFolder();
    for (int language : {id, k_englishLanguageId}) {
        std::string path = folder + HostHelpFileName(usersGuide, language);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

bool HostOpenHelp(bool usersGuide, int id) {
    const std::string path = HostHelpFilePath(usersGuide, id);
    if (path.empty()) return false;
    if (s_opener) return s_opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
