// A stored file refused at loading is told in a message of the window, in the window's
// language: English by default, the chosen shell language otherwise, also for a file refused
// during start-up, before the window has set its language.

#include <QApplication>
#include <QMessageBox>
#include <QTranslator>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/window/tests/window_fixture.h"
#include "host/window/window_settings.h"
#include "system/sys_vars.h"

using namespace window_test;

namespace {

class DamagedFileMessage : public WindowFixture {
protected:
    std::string DataFolder() const { return m_root.Path() + "data/QVTavrin/"; }
    void Plant(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(DataFolder());
        std::ofstream(DataFolder() + name, std::ios::binary) << bytes;
    }
    // The shipped translation of the language, beside the program.
    void Install(const char* abbreviation) {
        const std::string name = std::string("qvtavrin") + abbreviation + ".qm";
        std::filesystem::copy_file(std::string(QV_TEST_DATA_DIR) + "/../../translations/" + name,
                                   m_skins + name);
    }
    // L1 used, as a command or an editor would: its file is read and judged.
    void UseL1() {
        std::lock_guard hold(HostGlobalMutex());
        SysGetListVar(1);
    }
    // The text of the one message box the window shows, waited for.
    std::string Shown() {
        for (int i = 0; i < 300; ++i) {
            App().processEvents();
            const QList<QMessageBox*> boxes = m_window->findChildren<QMessageBox*>();
            if (!boxes.isEmpty()) {
                EXPECT_EQ(boxes.size(), 1);
                return boxes.front()->text().toStdString();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "no message";
        return {};
    }
    // The one file kept in the damaged folder.
    std::string Kept() {
        std::vector<std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(DataFolder() + "damaged"))
            kept.push_back(e.path().string());
        EXPECT_EQ(kept.size(), 1u);
        return kept.empty() ? std::string() : kept.front();
    }
};

// A list file cut in its item words.
const std::string k_cutList("\x06\x00\x00\x00\x01\x00\x00\x00\x01\x00", 10);

TEST_F(DamagedFileMessage, EnglishIsTheDefault) {
    Install("FRA");  // offered, not chosen
    Plant("L1.qvlist", k_cutList);
    Start();
    UseL1();
    const std::string shown = Shown();
    EXPECT_EQ(shown, "L1: damaged file, reset to defaults. The file was kept as " + Kept());
}

TEST_F(DamagedFileMessage, AStartUpRefusalIsToldInTheSavedLanguage) {
    Install("FRA");
    HostSaveLanguageId(12);
    Plant("calc.settings", std::string(2000, '\xFF'));  // another version: refused
    Start();
    EXPECT_EQ(m_window->ShellLanguage(), 12);
    EXPECT_EQ(Shown(),
              "R\u00e9glages : fichier endommag\u00e9, valeurs par d\u00e9faut r\u00e9tablies. "
              "Le fichier a \u00e9t\u00e9 conserv\u00e9 sous " +
                  Kept());
}

TEST_F(DamagedFileMessage, AChosenLanguageWordsTheNextMessage) {
    Install("DEU");
    Plant("L1.qvlist", k_cutList);
    Plant("damaged", "x");  // a file where the folder would go: the file stays in place
    Start();
    m_window->BuildLanguageMenu();
    const TShellLanguage& shell = HostShellLanguage();
    int command = 0;
    for (size_t i = 0; i < shell.offered.size(); ++i)
        if (shell.offered[i] == 7) command = k_cmdLanguageFirst + int(i);
    ASSERT_NE(command, 0);
    m_window->OnCommand(command);
    HostWaitIdle();
    UseL1();
    EXPECT_EQ(Shown(),
              "L1: Datei besch\u00e4digt, auf Standardwerte zur\u00fcckgesetzt. Die Datei "
              "konnte nicht kopiert werden und blieb an ihrem Ort.");
}

// Every shipped translation words both sentences, with the name and the path in them.
TEST(DamagedFileTranslations, EveryShippedLanguageHasBothSentences) {
    const char* const k_sentences[] = {
        "%1: damaged file, reset to defaults. The file was kept as %2",
        "%1: damaged file, reset to defaults. The file could not be copied and was left in "
        "place.",
        "Settings",
    };
    for (const char* language : {"CHS", "DEU", "ESP", "FRA", "ITA", "NLD"}) {
        SCOPED_TRACE(language);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromStdString(
            std::string(QV_TEST_DATA_DIR) + "/../../translations/qvtavrin" + language + ".qm")));
        for (const char* sentence : k_sentences) {
            const QString text = translator.translate("CVornel_cDlg", sentence);
            EXPECT_FALSE(text.isEmpty()) << sentence;
            EXPECT_NE(text, QString(sentence));
            const QString english(sentence);
            for (const char* mark : {"%1", "%2"})
                EXPECT_EQ(text.contains(mark), english.contains(mark)) << sentence << " " << mark;
        }
    }
}

}  // namespace
