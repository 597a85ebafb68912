// The window's tables: the build identity's version texts, PC keys as virtual-key numbers,
// and the help documents by shell language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/window/about_dlg.h"
#include "host/window/build_identity.h"
#include "host/window/help_docs.h"
#include "host/window/pc_keys.h"
#include "host/window/skin.h"
#include "host/window/tests/window_fixture.h"

namespace {

// Pins down three lookups with literal inputs and results: a build identifier to version text, a
// Qt key with its modifiers to a virtual-key number, and a shell language to a help file name. The
// help test goes on to open a document, with a temporary program folder and a recording opener in
// place of the real ones.
TEST(BuildIdentity, VersionTextsComeFromTheIdentifiersDateFields) {
    THostBuildDate d = HostBuildDate(0x7111020130000001ull);
    // The hex digits are read as decimal ones, so 0x2013 prints as 2013. After the top digit 7
    // come month 11, day 10 and year 2013.
    EXPECT_EQ(d.year, 0x2013u);
    EXPECT_EQ(d.month, 0x11u);
    EXPECT_EQ(d.day, 0x10u);
    EXPECT_EQ(HostVersionLine("Version", 0x7111020130000001ull, 19148),
              "Version 2013 11 10. Rev:19148");
    // With low bits set, as here, the date sits one hex digit lower than in the next case, which
    // leaves room for a two-digit month.
    EXPECT_EQ(HostUpdateVersionText(0x7111020130000001ull), "_2013_11_10");
    // Low 12 bits clear: no shift; the top 4 bits are ignored.
    EXPECT_EQ(HostUpdateVersionText(0xF520201200000000ull), "_2012_5_20");
    window_test::App();
    EXPECT_EQ(CAboutDlg::VersionLine(), "Version 2013 11 10. Rev:19148");
}

// The keypad modifier matters for digits and operators: plus is 107 with it and 187 without, and 7
// becomes 103. Left parenthesis gives 57, the number of the 9 key. A key with no number gives -1.
TEST(PcKeys, KeysBecomeVirtualKeyNumbers) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int vk;
    } cases[] = {
        {Qt::Key_A, {}, 65},          {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, {}, 48},          {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_Return, {}, 13},     {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, {}, 27},     {Qt::Key_Backspace, {}, 8},
        {Qt::Key_Delete, {}, 46},     {Qt::Key_Left, {}, 37},
        {Qt::Key_Up, {}, 38},         {Qt::Key_Right, {}, 39},
        {Qt::Key_Down, {}, 40},       {Qt::Key_F1, {}, 112},
        {Qt::Key_F10, {}, 121},       {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Plus, {}, 187},      {Qt::Key_Minus, {}, 189},
        {Qt::Key_Minus, Qt::KeypadModifier, 109}, {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_Slash, Qt::KeypadModifier, 111}, {Qt::Key_Period, Qt::KeypadModifier, 110},
        {Qt::Key_Period, {}, 190},    {Qt::Key_Comma, {}, 188},
        {Qt::Key_Home, Qt::KeypadModifier, 36}, {Qt::Key_ParenLeft, {}, 57},
        {Qt::Key_Space, {}, 32},      {Qt::Key_Tab, {}, 9},
        {Qt::Key_unknown, {}, -1},    {Qt::Key_VolumeUp, {}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(HostQtKeyToVk(c.key, c.modifiers), c.vk) << c.key;
}

TEST(HelpDocs, NamesByShellLanguageAndOpenedFromTheProgramFolder) {
    // Languages match on the whole number: 7 finds the German files, while 0x0407, whose low bits
    // are also 7, falls back to English, as 3082 does beside 1034.
    struct Case {
        int language;
        const char* guide;
        const char* help;
    } cases[] = {
        {1034, "Users_Guide_ESP.pdf", "Emulator_Help_ESP.pdf"},
        {3082, "Users_Guide_EN.pdf", "Emulator_Help_EN.pdf"},
        {7, "Users_Guide_DEU.pdf", "Emulator_Help_DEU.pdf"},
        {0x0407, "Users_Guide_EN.pdf", "Emulator_Help_EN.pdf"},
        {4, "Users_Guide_CHS.pdf", "Emulator_Help_CHS.pdf"},
        {19, "Users_Guide_NLD.pdf", "Emulator_Help_NLD.pdf"},
        {1033, "Users_Guide_EN.pdf", "Emulator_Help_EN.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostHelpFileName(true, c.language), c.guide);
        EXPECT_EQ(HostHelpFileName(false, c.language), c.help);
    }
    window_test::TempRoot root;
    SkinSetProgramFolder(root.Path());
    std::string opened;
    // The opener records the path, so no viewer is launched and an unwanted call would show up in
    // opened.
    HostSetHelpOpener([&](const std::string& path) {
        opened = path;
        return true;
    });
    EXPECT_FALSE(HostOpenHelp(true, 1033));  // missing: nothing opened
    EXPECT_EQ(opened, "");
    // The temporary stream closes at the end of this statement, so the file exists before the next
    // call looks for it.
    std::ofstream(root.Path() + "Users_Guide_EN.pdf") << "%PDF";
    EXPECT_TRUE(HostOpenHelp(true, 1033));
    EXPECT_EQ(opened, root.Path() + "Users_Guide_EN.pdf");
    // The opener refers to the local variable opened, so it must be removed before the test
    // returns.
    HostSetHelpOpener(nullptr);
    SkinSetProgramFolder("");
}

}  // namespace
