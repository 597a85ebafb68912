// The data folder: its name per instance, its creation, where it lives by
// default, and the names that may become file names in it.

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/hal_data_folder.h"
#include "platform/tests/temp_data_folder.h"

namespace {

using DataFolderTest = TempDataFolderTest;

// Instance 0 has no suffix; later ones append the decimal number, so 12 gives "_12".
TEST(DataFolderName, LaterInstancesCarryTheirNumber) {
    EXPECT_EQ(HalDataFolderName(0), "QVTavrin");
    EXPECT_EQ(HalDataFolderName(1), "QVTavrin_1");
    EXPECT_EQ(HalDataFolderName(2), "QVTavrin_2");
    EXPECT_EQ(HalDataFolderName(12), "QVTavrin_12");
}

TEST_F(DataFolderTest, TheFirstPathCreatesTheInstanceFolder) {
    // The fixture does not make the folder, so its appearance below is the work of HalMakePath.
    EXPECT_FALSE(std::filesystem::exists(Folder()));
    // A null name asks for the folder itself. The result ends in a separator, which is why the
    // tests can append a file name to Folder() directly.
    EXPECT_EQ(HalMakePath(TDataFileType::Plain, nullptr), Folder());
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    // Takes effect with the next path: the new instance's folder is created then, beside the first
    // one.
    HalSetInstanceNumber(2);
    EXPECT_EQ(HalMakePath(TDataFileType::App, u"Trig"), m_root + "/QVTavrin_2/Trig.qvapp");
    EXPECT_TRUE(std::filesystem::is_directory(m_root + "/QVTavrin_2"));
}

TEST_F(DataFolderTest, MissingParentsAreCreated) {
    // Neither "fresh" nor "share" exists, so two levels have to be made before the data folder
    // itself.
    HalSetUserDataRoot(m_root + "/fresh/share");
    EXPECT_EQ(HalMakePath(TDataFileType::Plain, u"language"),
              m_root + "/fresh/share/QVTavrin/language");
    EXPECT_TRUE(std::filesystem::is_directory(m_root + "/fresh/share/QVTavrin"));
}

TEST_F(DataFolderTest, AFileInPlaceOfTheFolderGivesNoPath) {
    // The name is relative to the data folder, so this puts a regular file in m_root exactly where
    // the folder of instance 1 would go.
    WriteRaw("../QVTavrin_1", {1});
    HalSetInstanceNumber(1);
    EXPECT_EQ(HalMakePath(TDataFileType::Plain, nullptr), std::nullopt);
}

TEST_F(DataFolderTest, DefaultRootFollowsTheXdgDataHome) {
    // Gives up the root set by the fixture, so the paths below come from the environment.
    HalSetUserDataRoot("");
    const char* savedXdg = getenv("XDG_DATA_HOME");
    const char* savedHome = getenv("HOME");
    // The values are copied because later setenv and unsetenv calls may invalidate what getenv
    // returned. The two pointers serve afterwards just to tell whether a variable was set.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

    setenv("XDG_DATA_HOME", (m_root + "/xdg").c_str(), 1);
    EXPECT_EQ(HalMakePath(TDataFileType::Note, u"n"), m_root + "/xdg/QVTavrin/n.qvnote");
    // The XDG rules ask for an absolute path. A relative one is passed over, and the root becomes
    // .local/share under HOME, as if the variable were not set.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", (m_root + "/home").c_str(), 1);
    EXPECT_EQ(HalMakePath(TDataFileType::Note, u"n"),
              m_root + "/home/.local/share/QVTavrin/n.qvnote");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(HalMakePath(TDataFileType::Note, u"n"),
              m_root + "/home/.local/share/QVTavrin/n.qvnote");
    unsetenv("HOME");
    // With neither variable there is no place for the folder, and the call gives no path instead
    // of falling back to the current directory.
    EXPECT_EQ(HalMakePath(TDataFileType::Note, u"n"), std::nullopt);

    // Both variables are unset at this point, so one that had no value before needs no restoring.
    if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

// The stem contains a dot of its own: an extension is appended to the full name and does not
// replace ".settings".
TEST_F(DataFolderTest, EachTypeHasItsExtension) {
    const struct {
        TDataFileType type;
        const char* fileName;
    } cases[] = {
        {TDataFileType::Plain, "calc.settings"},
        {TDataFileType::Graph, "calc.settings.qvgraph"},
        {TDataFileType::App, "calc.settings.qvapp"},
        {TDataFileType::List, "calc.settings.qvlist"},
        {TDataFileType::Matrix, "calc.settings.qvmat"},
        {TDataFileType::Note, "calc.settings.qvnote"},
        {TDataFileType::Program, "calc.settings.qvprgm"},
        {TDataFileType::AppNote, "calc.settings.qvappnote"},
        {TDataFileType::AppProgram, "calc.settings.qvappprgm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HalMakePath(c.type, u"calc.settings"), Folder() + c.fileName);
    }
    // Values outside the enumeration can arrive through a cast. They give no path, even with the
    // null name that otherwise yields the folder.
    EXPECT_EQ(HalMakePath(static_cast<TDataFileType>(9), u"x"), std::nullopt);
    EXPECT_EQ(HalMakePath(static_cast<TDataFileType>(-1), nullptr), std::nullopt);
}

// Names reach the file system from users, programs and link peers: only
// plain names inside the data folder are accepted.
TEST_F(DataFolderTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // The longest accepted name has 31 UTF-16 units; one more is refused. A surrogate pair such as
    // U+1D11E turns into the four bytes F0 9D 84 9E, while half a pair has no UTF-8 form and is
    // refused.
    const struct {
        const char16_t* name;
        const char* fileName;  // null: refused
    } cases[] = {
        {u"L1", "L1.qvlist"},
        {u"a.b", "a.b.qvlist"},
        {u"My list 2", "My list 2.qvlist"},
        {u"\u00DCbung",
         "\xC3\x9C"
         "bung.qvlist"},
        {u"\U0001D11E", "\xF0\x9D\x84\x9E.qvlist"},
        {u"1234567890123456789012345678901", "1234567890123456789012345678901.qvlist"},
        {u"12345678901234567890123456789012", nullptr},  // 32 units
        {u"../L1", nullptr},
        {u"..", nullptr},
        {u"a..b", nullptr},
        {u"sub/L1", nullptr},
        {u"/etc/passwd", nullptr},
        {u"a\\b", nullptr},
        {u".hidden", nullptr},
        {u"", nullptr},
        {u"tab\there", nullptr},
        {u"del\x7F", nullptr},
        {u"line\nbreak", nullptr},
        {u"lone\xD800", nullptr},
        {u"\xDC00lone", nullptr},
        // Controls that reorder how a name shows, C1 controls, separators and
        // noncharacters, in the middle and at the ends.
        {u"txt\u202Eexe.prg", nullptr},
        {u"\u202Aa", nullptr},
        {u"a\u202D", nullptr},
        {u"a\u2066b\u2069", nullptr},
        {u"a\u200Fb", nullptr},
        {u"a\u200Eb", nullptr},
        {u"a\u061Cb", nullptr},
        {u"a\u0085b", nullptr},
        {u"a\u009Bb", nullptr},
        {u"a\u2028b", nullptr},
        {u"a\uFFFF", nullptr},
        {u"a\uFFFEb", nullptr},
        {u"\uFDD0a", nullptr},
        {u"a\uFDEF", nullptr},
        {u"a\U0001FFFF", nullptr},
        {u"a\U0010FFFE", nullptr},
        // Their neighbours stay allowed: no-break space, zero-width joiner,
        // U+FDCF, U+FDF0 and U+FFFD.
        {u"a\u00A0b",
         "a\xC2\xA0"
         "b.qvlist"},
        {u"a\u200Db",
         "a\xE2\x80\x8D"
         "b.qvlist"},
        {u"\uFDCF", "\xEF\xB7\x8F.qvlist"},
        {u"\uFDF0", "\xEF\xB7\xB0.qvlist"},
        {u"\uFFFD", "\xEF\xBF\xBD.qvlist"},
        {u"\U0001FFFD", "\xF0\x9F\xBF\xBD.qvlist"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> path = HalMakePath(TDataFileType::List, c.name);
        if (c.fileName) {
            EXPECT_EQ(path, Folder() + c.fileName) << c.fileName;
        } else {
            EXPECT_EQ(path, std::nullopt) << (path ? *path : "");
        }
    }
    // Building a path creates the folder but no file, for accepted names as well as refused ones.
    EXPECT_EQ(FolderContents(), std::vector<std::string>{});
}

// The opposite direction, from a name on disk to UTF-16. It has to refuse what HalMakePath would
// not produce, or a listed name could not be opened again.
TEST(FileNameFromUtf8, RefusesWhatCouldNotBeWrittenBack) {
    EXPECT_EQ(HalFileNameFromUtf8("Trig"), u"Trig");
    // The bits join as 0x4000 + 0xE00 + 0x2D = 0x4E2D.
    EXPECT_EQ(HalFileNameFromUtf8("\xE4\xB8\xAD"), u"\u4E2D");
    EXPECT_EQ(HalFileNameFromUtf8("\xF0\x9D\x84\x9E"), u"\U0001D11E");
    // Decoded by arithmetic alone, C0 AF would give 0x2F and bring a path separator into the name.
    EXPECT_EQ(HalFileNameFromUtf8("\xC0\xAF"), std::nullopt);          // overlong '/'
    // These bytes would decode to 0xD800, half of a surrogate pair.
    EXPECT_EQ(HalFileNameFromUtf8("\xED\xA0\x80"), std::nullopt);      // a surrogate
    EXPECT_EQ(HalFileNameFromUtf8("\x80x"), std::nullopt);             // stray continuation
    EXPECT_EQ(HalFileNameFromUtf8("ab\xE4\xB8"), std::nullopt);        // cut sequence
    EXPECT_EQ(HalFileNameFromUtf8("\xF4\x90\x80\x80"), std::nullopt);  // above U+10FFFF
    EXPECT_EQ(HalFileNameFromUtf8(".qvtmp-abc"), std::nullopt);
    // The literal is split because b is a hex digit and would otherwise join the escape before it.
    EXPECT_EQ(HalFileNameFromUtf8("a\xE2\x80\xAE"
                                  "b"),
              std::nullopt);                                        // U+202E
    EXPECT_EQ(HalFileNameFromUtf8("a\xEF\xBF\xBF"), std::nullopt);  // U+FFFF
}

// The folder holds the names of the user's programs and notes: other users may
// not list it, whatever the creation mask allows.
TEST_F(DataFolderTest, ANewFolderIsPrivateToItsUser) {
    // Under mask 022 a folder requested with 0777 gets 0755. The 0700 expected below therefore
    // cannot come from the mask; it has to be asked for when the folder is made.
    const mode_t mask = ::umask(022);
    HalSetUserDataRoot(m_root + "/fresh/share");
    ASSERT_TRUE(HalMakePath(TDataFileType::Plain, nullptr));
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat((m_root + "/fresh/share/QVTavrin").c_str(), &info), 0);
    // Masking with 0777 drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The parents are the user's own folders, made as any program makes them.
    ASSERT_EQ(::stat((m_root + "/fresh/share").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

// An existing folder is used as it is: its mode is the user's choice.
TEST_F(DataFolderTest, AnExistingFolderKeepsItsMode) {
    std::filesystem::create_directories(Folder());
    // 0750 differs from the 0700 of a newly made folder, so a mode reset by HalMakePath would
    // show. chmod is not subject to the creation mask.
    ASSERT_EQ(::chmod(Folder().c_str(), 0750), 0);
    ASSERT_TRUE(HalMakePath(TDataFileType::Plain, nullptr));
    struct stat info {};
    ASSERT_EQ(::stat(Folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
}

}  // namespace
