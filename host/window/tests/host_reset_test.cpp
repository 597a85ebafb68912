// Reset's guard (only the calculator's own data folder is emptied) and its result (every
// data file gone, the "language" file written with the shell language's calculator
// language), with the restart's last step replaced.
#include "host/window/host_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/window/tests/window_fixture.h"
#include "platform/hal_data_folder.h"

using namespace window_test;
namespace fs = std::filesystem;

namespace {

// The last path component decides, whatever folder it lies in: QVTavrin exactly, in this case, or
// followed by an underscore and at least one digit and nothing else. One trailing slash makes no
// difference.
TEST(ResetGuard, OnlyTheCalculatorsFolderIsItsOwn) {
    struct Case {
        const char* path;
        bool own;
    } cases[] = {
        {"/home/u/.local/share/QVTavrin", true}, {"/home/u/.local/share/QVTavrin/", true},
        {"/x/QVTavrin_3", true},                 {"/x/QVTavrin_12/", true},
        {"/x/QVTavrin_", false},                 {"/x/QVTavrin_a", false},
        {"/x/QVTavrin_1b", false},               {"/x/NotQVTavrin", false},
        {"/x/QVTavrinX", false},                 {"/x/qvtavrin", false},
        {"/", false},                            {"", false},
        {"/home/u", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HostIsCalculatorDataFolder(c.path), c.own) << c.path;
}

// Clearing depends on the folder's name: Documents is refused with its file intact, while
// QVTavrin_1 passes. There only the files directly inside go; the crash folder keeps its own
// calc.settings although a file of the same name is deleted above it.
TEST(ResetGuard, ClearingRefusesAnotherFolderAndKeepsSubfolders) {
    TempRoot root;
    const std::string other = root.Path() + "Documents/";
    fs::create_directories(other);
    std::ofstream(other + "letter.txt") << "keep me";
    EXPECT_FALSE(HostClearDataFolder(other));
    EXPECT_TRUE(fs::exists(other + "letter.txt"));

    const std::string own = root.Path() + "QVTavrin_1/";
    fs::create_directories(own + "crash-20260101-000000");
    std::ofstream(own + "calc.settings") << "x";
    std::ofstream(own + "A.qvprgm") << "x";
    std::ofstream(own + "crash-20260101-000000/calc.settings") << "x";
    EXPECT_TRUE(HostClearDataFolder(own));
    EXPECT_FALSE(fs::exists(own + "calc.settings"));
    EXPECT_FALSE(fs::exists(own + "A.qvprgm"));
    EXPECT_TRUE(fs::exists(own + "crash-20260101-000000/calc.settings"));
}

// Shell languages 7, 1033 and 19 give calculator languages 4, 1 and 6. The others fall back to 1,
// even 0x0807, whose low bits are 7: the whole number must match.
TEST(Reset, EmptiesTheFolderWritesTheLanguageAndRestarts) {
    struct Case {
        int shellLanguage;
        uint8_t calcLanguage;
    } cases[] = {{7, 4}, {1033, 1}, {19, 6}, {0x0807, 1}, {0, 1}};
    for (const Case& c : cases) {
        TempRoot root;
        HalSetUserDataRoot(root.Path());
        const std::string folder = root.Path() + "QVTavrin/";
        fs::create_directories(folder);
        std::ofstream(folder + "calc.settings") << "settings";
        std::ofstream(folder + "L1.qvlist") << "list";
        int restarts = 0;
        // The replaced last step only counts, so the test process survives and can look at the
        // folder afterwards.
        HostSetRestartExec([&] { ++restarts; });
        EXPECT_TRUE(HostResetCalculator(c.shellLanguage));
        EXPECT_EQ(restarts, 1);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"language"}) << c.shellLanguage;
        std::ifstream in(folder + "language", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The size must be asserted before the bytes are indexed.
        ASSERT_EQ(bytes.size(), 68u);
        EXPECT_EQ(uint8_t(bytes[0]), c.calcLanguage) << c.shellLanguage;
        EXPECT_EQ(bytes[1], 0);
    }
    // The hook refers to a counter that lived inside the loop, so it must be removed before
    // another test can reach it.
    HostSetRestartExec(nullptr);
    HalSetUserDataRoot("");
}

}  // namespace
