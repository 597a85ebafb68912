// The automatic check's settings and dates: defaults, limits, product groups, and whole days
// that stay whole across daylight-saving changes.

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "updater/tests/update_fixture.h"
#include "updater/upd_exports.h"
#include "updater/upd_module_version.h"
#include "updater/upd_state.h"

namespace {

using update_test::LocalTime;
using update_test::UpdateTest;

// A server with an empty folder.
class EmptyServer : public TUpdTransport {
public:
    // Ok with the list left untouched: the server answers but offers no installer, so a search
    // ends without a download.
    TUpdNet List(const std::string&, std::vector<std::string>*) override { return TUpdNet::Ok; }
    TUpdNet Size(const std::string&, uint64_t*) override { return TUpdNet::NotFound; }
    TUpdNet Fetch(const std::string&, int, uint64_t, const std::function<void(uint64_t)>&,
                  const std::function<bool()>&) override {
        return TUpdNet::NotFound;
    }
};

TEST(UpdateDates, DosDatesAndDayNumbersMatchPythonsCalendar) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/dos_dates.txt");
    ASSERT_TRUE(in) << "missing fixture";
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        int y, m, d;
        unsigned dos;
        long long dayNumber;
        f >> y >> m >> d >> dos >> dayNumber;
        // A DOS date packs the years since 1980, the month and the day into 16 bits: 10 November
        // 2013 is 33 * 512 + 11 * 32 + 10 = 17258.
        EXPECT_EQ(UpdDosDate(y, m, d), dos) << line;
        EXPECT_EQ(UpdDosDateToDayNumber(uint16_t(dos)), dayNumber) << line;
        // Days 1 to 28 exist in every month, so only for these must the day number lead back to
        // the same DOS date; a 30 February has no day of its own to come back from.
        if (m >= 1 && m <= 12 && d >= 1 && d <= 28) {
            EXPECT_EQ(UpdDayNumberToDosDate(dayNumber), dos) << line;
        }
        ++cases;
    }
    // Without this a fixture that lost its lines would pass, as the loop would compare nothing.
    EXPECT_GT(cases, 200);
}

TEST_F(UpdateTest, FreshSettingsGiveTheirDefaults) {
    EXPECT_EQ(QVGetUpdateFrequency(0x51), 30u);
    EXPECT_EQ(QVGetAutoUpdateCheck(0x51), 1);
    EXPECT_EQ(QVGetNextUpdateDays(0x51), 0u);  // due today
}

// 65541 is 65536 + 5: cut to 16 bits before the limit is applied it would read as 5, so it must
// come back as 120. Zero is kept as it is, and a limited value still counts as a successful write.
TEST_F(UpdateTest, FrequencyIsLimitedTo120DaysWithoutCuttingTo16Bits) {
    struct {
        uint32_t written, read;
    } cases[] = {{14, 14}, {120, 120}, {365, 120}, {65541, 120}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(QVSetUpdateFrequency(0x51, c.written));
        EXPECT_EQ(QVGetUpdateFrequency(0x51), c.read) << c.written;
    }
}

// The window sets its interval at every start: the same value again must not rewrite the
// file (a rewrite replaces it), while a new value does.
TEST_F(UpdateTest, SettingTheStoredFrequencyAgainLeavesTheFileAlone) {
    const std::string file = m_root + "/settings.ini";
    // A file that is replaced gets another inode, while one left alone keeps its own. Zero stands
    // for a missing file, which is why the first value is asserted to be nonzero before the
    // comparisons.
    auto inode = [&] {
        struct stat s {};
        return stat(file.c_str(), &s) == 0 ? s.st_ino : ino_t(0);
    };
    ASSERT_TRUE(QVSetUpdateFrequency(0x51, 14));
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    EXPECT_TRUE(QVSetUpdateFrequency(0x51, 14));
    EXPECT_EQ(inode(), first);
    EXPECT_TRUE(QVSetUpdateFrequency(0x51, 15));
    EXPECT_NE(inode(), first);
    EXPECT_EQ(QVGetUpdateFrequency(0x51), 15u);
}

TEST_F(UpdateTest, ProductIdsSelectTheirOwnGroupsAndAreSixteenBits) {
    // Both groups are written before either is read, so a shared group would show as 60 in the
    // first read.
    QVSetUpdateFrequency(0x51, 14);
    QVSetUpdateFrequency(0x1051, 60);
    EXPECT_EQ(QVGetUpdateFrequency(0x51), 14u);
    EXPECT_EQ(UpdCurrentGroup(), "UpdateCheck/51");
    EXPECT_EQ(QVGetUpdateFrequency(0x1051), 60u);
    EXPECT_EQ(UpdCurrentGroup(), "UpdateCheck/1051");
    // 0x10051 without its bit 16 is 0x51, so it reads the 14 stored above and selects that group
    // again.
    EXPECT_EQ(QVGetUpdateFrequency(0x10051), 14u);
    EXPECT_EQ(UpdCurrentGroup(), "UpdateCheck/51");
}

TEST_F(UpdateTest, ValuesOfAnotherKindReadAsTheirDefaults) {
    // The backslash in an INI key separates groups, so these keys lie in UpdateCheck/51. One value
    // is no number and the other is a negative one; both must give the default, not 0 or a wrapped
    // value.
    WriteSetting("[UpdateCheck]\n51\\UpdateCheckFrequency=often\n51\\AutoUpdateCheck=-3\n");
    EXPECT_EQ(QVGetUpdateFrequency(0x51), 30u);
    EXPECT_EQ(QVGetAutoUpdateCheck(0x51), 1);
}

TEST_F(UpdateTest, NextCheckDaysStayWholeAcrossDaylightSavingChanges) {
    // Half past eleven at night, two days before the clocks go forward (and, for the long
    // interval, across the autumn change as well).
    struct {
        uint32_t days, read;
    } cases[] = {{7, 7}, {1, 1}, {120, 120}, {500, 120}};
    for (const auto& c : cases) {
        EXPECT_TRUE(QVSetNextUpdateDays(0x51, c.days));
        EXPECT_EQ(QVGetNextUpdateDays(0x51), c.read) << c.days;
    }
    // Set again because the loop left the date 120 days ahead. Counted from 27 March, 7 days lead
    // to 3 April.
    QVSetNextUpdateDays(0x51, 7);
    SetNow(LocalTime(2026, 4, 2, 0, 30));  // six days later, just after midnight
    // Only 120 hours have passed, since the clock change took one, which as elapsed time would
    // leave two days. Counted by calendar dates, one is left.
    EXPECT_EQ(QVGetNextUpdateDays(0x51), 1u);
    SetNow(LocalTime(2026, 4, 3, 0, 5));
    EXPECT_EQ(QVGetNextUpdateDays(0x51), 0u);
    SetNow(LocalTime(2026, 5, 1));
    // A date long past reads as 0, not as a negative number wrapped into the unsigned result.
    EXPECT_EQ(QVGetNextUpdateDays(0x51), 0u);
}

TEST_F(UpdateTest, AnAutomaticRequestThatIsNotDueStartsNothing) {
    int searches = 0;
    UpdSetTransportFactory([&](const TUpdServer&) -> std::unique_ptr<TUpdTransport> {
        ++searches;
        return std::make_unique<EmptyServer>();
    });
    // With a host configured, a count of zero can only come from the switch or the date, not from
    // a missing server.
    WriteSetting("[UpdateServer]\nHost=127.0.0.1\n");
    QVSetAutoUpdateCheck(0x51, 0);
    QVCheckForUpdateW(0x51, u"/pub/QV.exe", u"_2013_11_10", 9, 1033);
    // Waiting first gives a search started by mistake the time to show in the count.
    EXPECT_TRUE(UpdWaitForWorkers(5000));
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(QVGetNextUpdateDays(0x51), 0u);  // the date was not moved

    // Automatic checks on but the date not reached: nothing either.
    QVSetAutoUpdateCheck(0x51, 1);
    // The frequency is not used here: the date is put 3 days ahead directly, and must still be 3
    // after the refused request.
    QVSetNextUpdateDays(0x51, 3);
    QVCheckForUpdateW(0x51, u"/pub/QV.exe", u"_2013_11_10", 9, 1033);
    EXPECT_TRUE(UpdWaitForWorkers(5000));
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(QVGetNextUpdateDays(0x51), 3u);
}

TEST_F(UpdateTest, ADueAutomaticRequestSearchesOnceAndMovesTheDate) {
    int searches = 0;
    UpdSetTransportFactory([&](const TUpdServer&) -> std::unique_ptr<TUpdTransport> {
        ++searches;
        return std::make_unique<EmptyServer>();
    });
    WriteSetting("[UpdateServer]\nHost=127.0.0.1\n");
    QVSetUpdateFrequency(0x51, 14);
    // No date is stored yet, so the request is due. 9 is 8 + 1 and lacks the bit of value 2 that
    // the second request below uses to search regardless of the date.
    QVCheckForUpdateW(0x51, u"/pub/QV.exe", u"_2013_11_10", 9, 1033);
    EXPECT_TRUE(UpdWaitForWorkers(5000));
    EXPECT_EQ(searches, 1);
    // The date moves on by the frequency although the server had nothing to offer.
    EXPECT_EQ(QVGetNextUpdateDays(0x51), 14u);
    // Bit 1 checks now, whatever the date says.
    QVCheckForUpdateW(0x51, u"/pub/QV.exe", u"_2013_11_10", 2, 1033);
    EXPECT_TRUE(UpdWaitForWorkers(5000));
    EXPECT_EQ(searches, 2);
}

TEST(UpdateModuleVersion, TextsFitTheCallersBuffers) {
    // The x characters show that a terminator is really written: without one after "1.2" the text
    // would run on into them.
    char16_t wide[8] = {u'x', u'x', u'x', u'x', u'x'};
    EXPECT_EQ(UpdModuleVersionW({1, 2, 3, 4}, wide, 4), 7);
    EXPECT_EQ(std::u16string(wide), u"1.2");
    EXPECT_EQ(UpdModuleVersionW({1, 2, 3, 4}, nullptr, 0), 7);
    char narrow[16] = {};
    EXPECT_EQ(UpdModuleVersionA({1, 2, 3, 4}, nullptr, 0), 10);  // 8 bytes with terminator + 2
    // Unlike the wide form, the narrow one does not cut the text to fit but returns 0. With enough
    // room it returns 8, the terminator included.
    EXPECT_EQ(UpdModuleVersionA({1, 2, 3, 4}, narrow, 4), 0);
    EXPECT_EQ(UpdModuleVersionA({1, 2, 3, 4}, narrow, 16), 8);
    EXPECT_STREQ(narrow, "1.2.3.4");
}

}  // namespace
