// The help documents: the two PDFs the build sets beside the program, and the Help commands
// finding a document in each of the seven shell languages (their own, else the English one).
#include "host/window/help_docs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/window/skin.h"
#include "host/window/tests/window_fixture.h"

namespace {

// The shell languages and the suffix of their own documents.
struct TShellLanguage {
    int id;
    const char* suffix;
};
constexpr TShellLanguage k_languages[] = {
    {1033, "EN"}, {4, "CHS"}, {12, "FRA"}, {7, "DEU"}, {1034, "ESP"}, {19, "NLD"}, {16, "ITA"},
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path) { std::ofstream(path) << "%PDF-1.4\n"; }

// Records what the Help commands open; restores the real opener and folder at the end.
class HelpCommands : public ::testing::Test {
protected:
    void SetUp() override {
        HostSetHelpOpener([this](const std::string& path) {
            m_opened.push_back(path);
            return true;
        });
    }
    void TearDown() override {
        HostSetHelpOpener(nullptr);
        SkinSetProgramFolder("");
    }
    // The path the Help command opens, "" when it reports the document missing.
    std::string Open(bool usersGuide, int language) {
        m_opened.clear();
        const bool found = HostOpenHelp(usersGuide, language);
        EXPECT_EQ(found, m_opened.size() == 1) << language;
        return found && m_opened.size() == 1 ? m_opened[0] : "";
    }
    std::vector<std::string> m_opened;
};

TEST_F(HelpCommands, EveryLanguageOpensTheEnglishDocumentWhenItHasNoneOfItsOwn) {
    window_test::TempRoot root;
    SkinSetProgramFolder(root.Path());
    Write(root.Path() + "Users_Guide_EN.pdf");
    Write(root.Path() + "Emulator_Help_EN.pdf");
    for (const TShellLanguage& l : k_languages) {
        EXPECT_EQ(Open(true, l.id), root.Path() + "Users_Guide_EN.pdf") << l.id;
        EXPECT_EQ(Open(false, l.id), root.Path() + "Emulator_Help_EN.pdf") << l.id;
    }
}

TEST_F(HelpCommands, EveryLanguageOpensItsOwnDocumentFirst) {
    window_test::TempRoot root;
    SkinSetProgramFolder(root.Path());
    for (const char* name : {"Users_Guide_", "Emulator_Help_"})
        for (const TShellLanguage& l : k_languages) Write(root.Path() + name + l.suffix + ".pdf");
    for (const TShellLanguage& l : k_languages) {
        EXPECT_EQ(Open(true, l.id), root.Path() + "Users_Guide_" + l.suffix + ".pdf") << l.id;
        EXPECT_EQ(Open(false, l.id), root.Path() + "Emulator_Help_" + l.suffix + ".pdf") << l.id;
    }
}

TEST_F(HelpCommands, OnlyTheLanguagesOwnOrTheEnglishDocumentIsOpened) {
    struct Case {
        const char* present;  // the one file in the program folder, or a folder of that name
        bool asFolder;
        int language;
        const char* opened;  // "" = "The help file pdf was not found"
    } cases[] = {
        {"", false, 1033, ""},
        {"", false, 7, ""},
        {"Users_Guide_DEU.pdf", false, 7, "Users_Guide_DEU.pdf"},
        {"Users_Guide_DEU.pdf", false, 12, ""},  // another language's document is not taken
        {"Users_Guide_DEU.pdf", false, 1033, ""},
        {"Users_Guide_EN.pdf", true, 7, ""},     // a folder of the name is no document
        {"Emulator_Help_EN.pdf", false, 7, ""},  // the other document does not stand in
        {"Users_Guide_EN.pdf", false, 0x0407, "Users_Guide_EN.pdf"},
        {"Users_Guide_EN.pdf", false, 3082, "Users_Guide_EN.pdf"},
    };
    for (const Case& c : cases) {
        window_test::TempRoot root;
        SkinSetProgramFolder(root.Path());
        if (*c.present && c.asFolder) std::filesystem::create_directory(root.Path() + c.present);
        if (*c.present && !c.asFolder) Write(root.Path() + c.present);
        const std::string want = *c.opened ? root.Path() + c.opened : "";
        EXPECT_EQ(Open(true, c.language), want) << c.present << " " << c.language;
        EXPECT_EQ(HostHelpFilePath(true, c.language), want) << c.present << " " << c.language;
    }
}

// The documents the build set beside the program: real PDFs with their sections as bookmarks.
struct TBuiltDocument {
    const char* file;
    int minPages;
    std::vector<const char*> sections;
};

const TBuiltDocument k_built[] = {
    {"Users_Guide_EN.pdf",
     5,
     {"Getting started", "The keyboard", "The Home screen", "Lists and matrices", "Programs",
      "The apps", "Function app", "Parametric app", "Polar app", "Sequence app", "Solve app",
      "Statistics 1Var app", "Statistics 2Var app", "Inference app", "Finance app",
      "Linear Solver app", "Triangle Solver app", "The Explorer apps", "RediRudivoda app"}},
    {"Emulator_Help_EN.pdf",
     3,
     {"The window", "The menus", "Skins", "Screenshots and the clipboard", "The link",
      "Checking for updates", "Languages", "Files", "Troubleshooting"}},
};

int CountPages(const std::string& pdf) {
    int pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1)) {
        const char next = at + 11 < pdf.size() ? pdf[at + 11] : ' ';
        if (next != 's') ++pages;  // "/Type /Pages" is the page tree
    }
    return pages;
}

TEST(HelpDocsBuilt, BothDocumentsArePdfsBesideTheProgramWithTheirSections) {
    for (const TBuiltDocument& doc : k_built) {
        const std::string path = std::string(QV_PROGRAM_FOLDER) + doc.file;
        const std::string pdf = ReadAll(path);
        ASSERT_GT(pdf.size(), 1000u) << path;
        EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u) << path;
        EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos) << path;
        EXPECT_GE(CountPages(pdf), doc.minPages) << path;
        for (const char* section : doc.sections)
            EXPECT_NE(pdf.find(std::string("/Title (") + section + ")"), std::string::npos)
                << path << ": " << section;
    }
}

TEST_F(HelpCommands, TheBuiltDocumentsAreFoundInEveryLanguage) {
    SkinSetProgramFolder(QV_PROGRAM_FOLDER);
    for (const TShellLanguage& l : k_languages) {
        EXPECT_EQ(Open(true, l.id), std::string(QV_PROGRAM_FOLDER) + "Users_Guide_EN.pdf") << l.id;
        EXPECT_EQ(Open(false, l.id), std::string(QV_PROGRAM_FOLDER) + "Emulator_Help_EN.pdf")
            << l.id;
    }
}

}  // namespace
