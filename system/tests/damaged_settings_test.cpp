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

}  // namespace
