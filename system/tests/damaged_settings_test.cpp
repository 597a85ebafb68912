// Start-up over a damaged calc.settings: the defaults are used, the file's bytes are kept in
// the damaged folder before save-all writes over them, and the user is told once.

#include <filesystem>
#include <string>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "system/sys_damaged_files.h"
#include "system/tests/sysobj_fixture.h"

using namespace sysobj_test;

namespace {

std::vector<std::u16string> s_messages;
void Collect(const std::u16string& message) { s_messages.push_back(message); }

TEST(DamagedSettingsFile, StartUpKeepsItAsideAndUsesTheDefaults) {
    TTempFolder folder;
    {
        TStartedSystem sys;
        Enter(u"7\u25B6A");
        ASSERT_TRUE(SysSaveAll());
    }
    std::vector<uint8_t> damaged = folder.Read("calc.settings");
    ASSERT_GT(damaged.size(), 100u);
    damaged.resize(damaged.size() - 3);  // cut inside its last chunk
    folder.Write("calc.settings", damaged);
    s_messages.clear();
    SysSetDamagedFileHook(Collect);
    {
        TStartedSystem sys;
        EXPECT_EQ(Enter(u"A"), "0");  // the defaults, not half the file
        ASSERT_EQ(s_messages.size(), 1u);
        EXPECT_EQ(s_messages[0].rfind(u"Settings: ", 0), 0u);
        std::vector<std::filesystem::path> kept;
        for (const auto& e : std::filesystem::directory_iterator(folder.Folder() / "damaged"))
            kept.push_back(e.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].filename().string().rfind("calc.settings.", 0), 0u);
        EXPECT_NE(WStrToUtf8(s_messages[0]).find(kept[0].string()), std::string::npos);
        EXPECT_EQ(folder.Read("damaged/" + kept[0].filename().string()), damaged);
    }
    SysSetDamagedFileHook(nullptr);
}

std::vector<std::u16string> s_parts;
void CollectParts(const std::u16string& what, const std::string&) { s_parts.push_back(what); }

// The window words the message itself from the parts; the English line still reaches standard
// error for whoever reads it there, unless a message hook takes the message instead.
TEST(DamagedFileMessage, GoesToStandardErrorUnlessAMessageHookTakesIt) {
    TTempFolder folder;
    const std::uint8_t bytes[] = {1, 2, 3};
    struct TCase {
        bool parts, message, toStandardError;
    } cases[] = {
        {false, false, true},
        {true, false, true},
        {false, true, false},
        {true, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "parts " << c.parts << ", message " << c.message);
        s_parts.clear();
        s_messages.clear();
        SysSetDamagedFilePartsHook(c.parts ? CollectParts : nullptr);
        SysSetDamagedFileHook(c.message ? Collect : nullptr);
        testing::internal::CaptureStderr();
        SysReportDamagedFile(u"Settings", TDataFileType::Plain, u"calc.settings", bytes,
                             sizeof bytes);
        const std::string err = testing::internal::GetCapturedStderr();
        SysSetDamagedFilePartsHook(nullptr);
        SysSetDamagedFileHook(nullptr);
        if (c.toStandardError)
            EXPECT_EQ(err.find("Settings: damaged file, reset to defaults. The file was kept as "),
                      0u)
                << err;
        else
            EXPECT_EQ(err, "");
        EXPECT_EQ(s_parts.size(), c.parts ? 1u : 0u);
        EXPECT_EQ(s_messages.size(), c.message ? 1u : 0u);
    }
}

}  // namespace
