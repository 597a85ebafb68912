// File-name validation and app names: which names may name a file, and which instance a
// name finds.

#include "platform/sys_texts_downloaded.h"
#include "system/sys_apps.h"
#include "system/tests/app_fixture.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

// A name has at most 29 characters. Among ASCII characters the first must lie between "A" (65) and
// "z" (122), which lets "[" (91) in and keeps digits out; a letter such as U+00E9 may also come
// first. Commands are matched with case, so "SIN" is refused and "sin" is not.
TEST(SysFileNames, ValidityTable) {
    struct TCase {
        // May be null, which counts as invalid. The row with the lone surrogate splits its literal
        // because a "b" right after \xD800 would be read as one more hex digit.
        const char16_t* name;
        bool valid;
    } cases[] = {
        {u"abcdefghijklmnopqrstuvwxyzABC", true},    // 29 characters
        {u"abcdefghijklmnopqrstuvwxyzABCD", false},  // 30
        {u"My:Fun", false},
        {u"MyFun?", false},
        {u"1abc", false},
        {u"[abc", true},
        {u"zebra", true},
        {u"{abc", false},  // 123: above "z"
        {u"@abc", false},  // 64: below "A"
        {u"\u00E9t\u00E9", true},
        {u"a\u0001b", false},
        {u"ends ", false},
        {u"a b_c", true},
        {u"a*b", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"a|b", false},
        {u"a<b", false},
        {u"a>b", false},
        {u"a\"b", false},
        // What could not name a file: the name would be lost at save-all.
        {u"a..b", false},
        {u"txt\u202Eexe", false},
        {u"a\u2067b", false},
        {u"a\u0085b", false},
        {u"a\uFFFF", false},
        {u"a\uFDD0", false},
        {u"a\xD800" u"b", false},
        {u"a\u200Db", true},
        {u"SIN", false},  // a built-in command
        {u"sin", true},
        {u"", false},
        {nullptr, false},
    };
    for (const TCase& c : cases) EXPECT_EQ(SysIsValidFileName(c.name), c.valid) << Ascii(c.name);
}

TEST(SysFileNames, BadCharacterScan) {
    // A leading space is bad although a space inside a name is allowed.
    EXPECT_TRUE(SysHasBadFileNameChar(u" abc"));
    EXPECT_TRUE(SysHasBadFileNameChar(nullptr));
    EXPECT_TRUE(SysHasBadFileNameChar(u"abc?"));
    // Only the first 31 characters are scanned.
    EXPECT_FALSE(SysHasBadFileNameChar(u"abcdefghijklmnopqrstuvwxyzabcde?"));
    // Here "?" is the 31st character, the last one scanned; in the line before it is the 32nd and
    // goes unseen. A false result therefore does not make a name valid: the length limit is
    // checked elsewhere.
    EXPECT_TRUE(SysHasBadFileNameChar(u"abcdefghijklmnopqrstuvwxyzabcd?"));
}

// One leading "&" is set aside and the rest must be a valid file name. "&" alone leaves nothing,
// and in "&&Function" the rest starts with "&" (38), below "A".
TEST(SysFileNames, InstanceNamesAllowTheBuiltInMarker) {
    EXPECT_TRUE(SysIsValidInstanceName(u"&Function"));
    EXPECT_TRUE(SysIsValidInstanceName(u"MyFun"));
    EXPECT_FALSE(SysIsValidInstanceName(u"&"));
    EXPECT_FALSE(SysIsValidInstanceName(u"&../x"));
    EXPECT_FALSE(SysIsValidInstanceName(u"&&Function"));
}

// The members are built in this order: the folder and the registered app have to be there before
// m_system starts and reads them.
class AppNames : public ::testing::Test {
protected:
    TTempFolder m_folder;
    app_fixture::TRegistered m_app;
    TStartedSystem m_system;
    // Runs before the members are destroyed, so the received texts go while the system is still
    // up. They are global and would otherwise rename the apps of the next test. Tests that load no
    // table pass through here as well.
    ~AppNames() override { SysFreeDownloadedStrings(); }
};

TEST_F(AppNames, FirstStartBuildsTheFifteenBuiltIns) {
    const char* names[] = {"&Function",        "&Solve",            "&Statistics 1Var",
                           "&Statistics 2Var", "&Inference",        "&Parametric",
                           "&Polar",           "&Sequence",         "&Finance",
                           "&Linear Solver",   "&Triangle Solver",  "&Linear Explorer",
                           "&Quadratic Explorer", "&Trig Explorer", "&RediRudivoda"};
    // An assert rather than an expect, since the loop below indexes 0 to 14.
    ASSERT_EQ(SysAppList().size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Ascii(SysAppList()[i]->m_name), names[i]);
        // On a first start the place in the list equals the app index. Later tests rely on this
        // when they pick apps by position.
        EXPECT_EQ(SysAppList()[i]->m_header.m_appIndex, i);
        EXPECT_TRUE(SysIsBuiltInApp(SysAppList()[i]));
        // No save is asked for here: the first start itself writes a file for each built-in.
        EXPECT_TRUE(m_folder.Exists(std::string(names[i]) + ".qvapp")) << names[i];
    }
    EXPECT_EQ(SysCurrentApp(), SysAppList()[0]);
    // The Triangle Solver keeps degrees and Finance its format whatever the home settings.
    EXPECT_EQ(SysAppList()[10]->m_header.m_modes.m_angle, 2);
    EXPECT_EQ(SysAppList()[8]->m_header.m_modes.m_format, 1);
    EXPECT_EQ(SysAppList()[8]->m_header.m_modes.m_digits, 2);
}

TEST_F(AppNames, FindByNameInAnyLanguageAndWithUnderscores) {
    TAppInstance* function = SysAppList()[0];
    EXPECT_EQ(SysFindApp(u"Function"), function);
    EXPECT_EQ(SysFindApp(u"&Function"), function);
    EXPECT_EQ(SysFindApp(u"Statistics_1Var"), SysAppList()[2]);
    // Finding is case-sensitive, unlike save-as, which refuses a taken name in any letter case.
    EXPECT_EQ(SysFindApp(u"function"), nullptr);
    ASSERT_TRUE(SysAppSaveAs(function, u"My Fun"));
    // An underscore in the name asked for matches a space in the stored one, so an app whose name
    // has a space can be written as a single identifier.
    EXPECT_EQ(SysFindApp(u"My_Fun"), function);
    EXPECT_EQ(SysFindApp(u"My Fun"), function);

    // Tables received over the link: English and French rows, text 203 in both.
    std::vector<uint8_t> payload;
    // Appends a 32-bit number, low byte first, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) payload.push_back(uint8_t(v >> (8 * k)));
    };
    // Appends a text as 16-bit units, low byte first, closed by a zero unit. An empty text
    // therefore takes 2 bytes.
    auto text = [&](const std::u16string& t) {
        for (char16_t c : t) {
            payload.push_back(uint8_t(c));
            payload.push_back(uint8_t(c >> 8));
        }
        payload.push_back(0);
        payload.push_back(0);
    };
    // The payload starts with the number of rows and the number of texts in each row. Every row
    // then has its own number and its texts.
    u32(3);
    u32(204);
    for (uint32_t row = 0; row < 3; ++row) {
        u32(row);
        // Text 203 is the last of the row and the only one filled. A row takes 4 + 203 * 2 + 18 =
        // 428 bytes, the whole payload 8 + 3 * 428 = 1292.
        for (int i = 0; i < 204; ++i) text(i == 203 ? (row == 2 ? u"Fonction" : u"Function") : u"");
    }
    ASSERT_TRUE(SysLoadDownloadedStrings(payload.data(), payload.size()));
    // The fresh "&Function" appended by the save-as answers to its French name too.
    TAppInstance* fresh = SysAppList().back();
    EXPECT_EQ(SysFindApp(u"Fonction"), fresh);
    EXPECT_EQ(SysFindApp(u"Function"), fresh);
}

TEST_F(AppNames, IndependentVariablesAndPlotRanges) {
    struct TCase {
        int index;
        const char16_t* name;
    } cases[] = {{0, u"X"}, {1, u"X"}, {2, u"X"}, {5, u"T"}, {6, u"\u03B8"}, {7, u"N"}, {14, u"X"}};
    for (const TCase& c : cases) {
        TAppInstance* app = SysAppList()[c.index];
        EXPECT_EQ(std::u16string(SysAppIndependentVarName(app)), c.name) << c.index;
        // This call takes the descriptor, not the instance, and must give an identifier object
        // with the same name as the text lookup above.
        TQVObj* var = SysAppIndependentVar(app->m_header.m_descriptor);
        ASSERT_TRUE(ObjIsIdentifier(var));
        EXPECT_EQ(std::u16string(ObjIdentName(var)), c.name) << c.index;
    }
    // The routine replaces the default "X" that the table above expects for Solve. The lambda
    // captures nothing, so it converts to a plain function pointer.
    SysSetSolveVarNameRoutine([](TAppInstance*) { return u"V"; });
    EXPECT_EQ(std::u16string(SysAppIndependentVarName(SysAppList()[1])), u"V");
    // The routine is not held by the fixture, so it is taken out again before other tests ask for
    // the name.
    SysSetSolveVarNameRoutine(nullptr);

    TDecimal range[4];
    ASSERT_TRUE(SysAppPlotRange(SysAppList()[0], range));
    // The first pair is the default Xmin and Xmax of the fixture app's data block.
    const int want[4] = {-10, 10, -5, 5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(DecToInt32(range[i]), want[i]);
    // Inference has no plot range; the stand-ins of the others have no data block yet.
    EXPECT_FALSE(SysAppPlotRange(SysAppList()[4], range));
    EXPECT_FALSE(SysAppPlotRange(SysAppList()[8], range));
}

TEST_F(AppNames, ABuiltInNameThatCannotNameAFileFallsBackToEnglish) {
    // Received tables whose Function name is a path; English is row 0.
    std::vector<uint8_t> payload;
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) payload.push_back(uint8_t(v >> (8 * k)));
    };
    auto text = [&](const std::u16string& t) {
        for (char16_t c : t) {
            payload.push_back(uint8_t(c));
            payload.push_back(uint8_t(c >> 8));
        }
        payload.push_back(0);
        payload.push_back(0);
    };
    // The same layout as in the test above with a single row: 1 row, 204 texts, row number 0.
    u32(1);
    u32(204);
    u32(0);
    for (int i = 0; i < 204; ++i) text(i == 203 ? u"../../etc/x:y" : u"");
    ASSERT_TRUE(SysLoadDownloadedStrings(payload.data(), payload.size()));
    // The name is chosen while the instance is built, so the tables must be loaded by now.
    // "../../etc/x:y" contains "/" and ":", both refused in file names.
    TAppInstance* app = SysAppFromBuiltIn(SysAppTable(0));
    // The tables are freed before the name is compared, so the name has to hold without them.
    SysFreeDownloadedStrings();
    EXPECT_EQ(Ascii(app->m_name), "&Function");
    // This instance was made directly rather than taken from the list, so the test has to give it
    // up itself.
    SysAppDiscard(app);
}

// A table that lacks every text (one row of one empty text) leaves the apps their built-in
// English names: never a null name that the App Library would build a string from.
TEST_F(AppNames, ATableWithoutTextsKeepsTheBuiltInNames) {
    // Copies of the texts, not pointers, because loading a table may change what the display name
    // points to.
    std::vector<std::u16string> before;
    for (TAppInstance* app : SysAppList()) before.emplace_back(SysAppDisplayName(app));
    // Row count 1, text count 1, row number 0 and one zero unit: 4 + 4 + 4 + 2 = 14 bytes. The
    // table is well formed, so loading succeeds, but an app name such as text 203 lies beyond its
    // end.
    const std::uint8_t oneEmptyRow[] = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(SysLoadDownloadedStrings(oneEmptyRow, sizeof oneEmptyRow));
    ASSERT_EQ(SysAppList().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const char16_t* name = SysAppDisplayName(SysAppList()[i]);
        ASSERT_NE(name, nullptr) << i;
        EXPECT_EQ(std::u16string(name), before[i]) << i;
    }
    EXPECT_EQ(SysFindApp(u"Function"), SysAppList()[0]);
}

}  // namespace
