// The "language" file: its 68-byte layout, the name field, and the first
// start (no file, or a file that cannot be right) asking for the chooser.

#include <string>
#include <vector>

#include "platform/hal_language_file.h"
#include "platform/sys_text_host.h"
#include "platform/sys_texts.h"
#include "platform/tests/temp_data_folder.h"

namespace {

// What the first-start chooser did through the host's calls, in order.
std::vector<std::string> s_calls;
// The action the code last asked to have run later, null when there is none. Nothing runs it by
// itself; a test calls it by hand.
TSysDeferredAction s_deferred = nullptr;

// Installs a text host that records instead of acting. Its callbacks capture nothing and write to
// s_calls and s_deferred, so SetUp empties both before a test can read what an earlier one left
// there.
class LanguageFileTest : public TempDataFolderTest {
protected:
    void SetUp() override {
        TempDataFolderTest::SetUp();
        s_calls.clear();
        s_deferred = nullptr;
        TSysTextHost host;
        host.setLanguage = [](int language) {
            s_calls.push_back("language " + std::to_string(language));
        };
        // The action is stored but not added to s_calls, so a test can look at the request before
        // it runs the action.
        host.setDeferredAction = [](TSysDeferredAction action, void*) { s_deferred = action; };
        host.clearDeferredAction = [] {
            s_deferred = nullptr;
            s_calls.push_back("clear");
        };
        host.setFallbackLanguage = [](int language) {
            s_calls.push_back("fallback " + std::to_string(language));
        };
        host.openLanguageChooser = [](TTextId title, int selected) {
            s_calls.push_back("chooser " + std::to_string(title) + " " + std::to_string(selected));
        };
        SysSetTextHost(host);
    }
    void TearDown() override {
        // Puts a default host back, so that later tests do not call these recorders.
        SysSetTextHost(TSysTextHost{});
        TempDataFolderTest::TearDown();
    }
};

TEST_F(LanguageFileTest, LayoutIsTheLanguageThenA64ByteNameField) {
    ASSERT_TRUE(HalWriteLanguageFile(k_languageGerman, u"Ab\u00E9"));
    // The language takes four bytes, lowest first, and each name unit two: A is at byte 4, b at 6
    // and U+00E9 at 8 with a zero high byte at 9. The unused rest of the field is zero.
    std::vector<std::uint8_t> expected(68, 0);
    expected[0] = 4;
    expected[4] = 'A';
    expected[6] = 'b';
    expected[8] = 0xE9;
    EXPECT_EQ(ReadRaw("language"), expected);

    char16_t name[k_languageNameUnits];
    // Filled with question marks so that the terminator must come from the read and not from what
    // the array held before.
    std::fill(std::begin(name), std::end(name), u'?');
    EXPECT_EQ(HalReadLanguageFile(name), k_languageGerman);
    EXPECT_EQ(std::u16string(name), u"Ab\u00E9");
    EXPECT_EQ(s_deferred, nullptr);
}

TEST_F(LanguageFileTest, NamesAreCutTo31UnitsAndAlwaysTerminated) {
    const std::u16string longName(40, u'n');
    ASSERT_TRUE(HalWriteLanguageFile(k_languageItalian, longName.c_str()));
    const std::vector<std::uint8_t> bytes = ReadRaw("language");
    ASSERT_EQ(bytes.size(), 68u);
    // Unit 30, at byte 64, is the last one of the name. Unit 31, at byte 66, is kept for the
    // terminator.
    EXPECT_EQ(bytes[4 + 2 * 30], 'n');
    EXPECT_EQ(bytes[4 + 2 * 31], 0);

    // A stored field without a terminator still reads as a terminated name.
    std::vector<std::uint8_t> full(68, 'z');
    // Only the language bytes are made valid. All 32 units of the name field stay nonzero, so the
    // reader itself has to end the name after 31.
    full[0] = 3, full[1] = full[2] = full[3] = 0;
    WriteRaw("language", full);
    char16_t name[k_languageNameUnits];
    EXPECT_EQ(HalReadLanguageFile(name), k_languageFrench);
    EXPECT_EQ(std::u16string(name).size(), 31u);
    // A null buffer is allowed when only the language is wanted.
    EXPECT_EQ(HalReadLanguageFile(nullptr), k_languageFrench);
}

TEST_F(LanguageFileTest, FirstStartGivesEnglishAndTheChooser) {
    char16_t name[k_languageNameUnits] = u"kept";
    EXPECT_EQ(HalReadLanguageFile(name), k_languageEnglish);
    // Without a file the name buffer is left alone, so a caller can put a default there first.
    EXPECT_EQ(std::u16string(name), u"kept");
    ASSERT_EQ(s_deferred, SysChooseLanguageAtFirstStart);
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));  // an empty folder on first start

    // The action clears its own request before anything else, then sets English, opens the chooser
    // with language 1 selected and sets English as the fallback.
    s_deferred(nullptr);
    EXPECT_EQ(s_deferred, nullptr);
    EXPECT_EQ(s_calls,
              (std::vector<std::string>{"clear", "language 1", "chooser 1326 1", "fallback 1"}));
}

TEST_F(LanguageFileTest, AFileThatCannotBeRightCountsAsMissing) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"too short", std::vector<std::uint8_t>(67, 0)},
        {"too long", std::vector<std::uint8_t>(69, 0)},
        {"language 0", std::vector<std::uint8_t>(68, 0)},
        {"language 8",
         [] {
             std::vector<std::uint8_t> b(68, 0);
             b[0] = 8;
             return b;
         }()},
        {"language 2^24 + 1",
         [] {
             std::vector<std::uint8_t> b(68, 0);
             // The bytes 1, 0, 0, 1 make 16777217. A reader that looked only at the lowest byte
             // would take this for English, the same value a refused file gives, so only the
             // request for the chooser tells the two apart.
             b[0] = 1, b[3] = 1;
             return b;
         }()},
    };
    for (const auto& c : cases) {
        WriteRaw("language", c.bytes);
        // Reset for each case, or the request of the case before would satisfy the check.
        s_deferred = nullptr;
        EXPECT_EQ(HalReadLanguageFile(nullptr), k_languageEnglish) << c.what;
        EXPECT_EQ(s_deferred, SysChooseLanguageAtFirstStart) << c.what;
    }
}

TEST_F(LanguageFileTest, RewritingReplacesTheWholeFile) {
    ASSERT_TRUE(HalWriteLanguageFile(k_languageDutch, u"a long calculator name"));
    // The second name is shorter on purpose: units of the first would remain from byte 6 on if the
    // field were not padded with zeros.
    ASSERT_TRUE(HalWriteLanguageFile(k_languageSpanish, u"b"));
    std::vector<std::uint8_t> expected(68, 0);
    expected[0] = 5;
    expected[4] = 'b';
    EXPECT_EQ(ReadRaw("language"), expected);  // nothing of the old name is left
}

}  // namespace
