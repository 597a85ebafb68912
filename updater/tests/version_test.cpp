// Installer names: the version part after the base name, the four fields compared in order,
// and the plain name a server-supplied file is saved under.

#include <gtest/gtest.h>

#include "updater/upd_version.h"

namespace {

const TUpdRemotePath k_remote =
    UpdSplitRemotePath("/pub/calculators/Tavrin/QV_Tavrin_Virtual_Calculator.exe");

TEST(UpdateVersion, RemotePathSplitsIntoFolderBaseAndExtension) {
    EXPECT_EQ(k_remote.folder, "/pub/calculators/Tavrin/");
    EXPECT_EQ(k_remote.base, "QV_Tavrin_Virtual_Calculator");
    EXPECT_EQ(k_remote.extension, ".exe");
    // Everything before the first digit is dropped; without a digit nothing is left.
    EXPECT_EQ(UpdOwnVersion("_2013_11_10"), "2013_11_10");
    EXPECT_EQ(UpdOwnVersion("no digits"), "");
}

TEST(UpdateVersion, ListedNamesNewerThanTheOwnVersion) {
    // The own version reads as 2013, 11, 10, 0. So 2013_11_9 is older because 9 is below 10 as a
    // number, though not as text; 2013_11_10_1 is newer through its fourth field, and 2013_11_10_0
    // is equal. The long run of nines does not fit in 64 bits, yet must still count as newer and
    // not wrap to a small number.
    struct {
        const char* name;
        bool newer;
    } cases[] = {
        {"QV_Tavrin_Virtual_Calculator_2013_11_10.exe", false},
        {"QV_Tavrin_Virtual_Calculator_2013_12_1.exe", true},
        {"QV_Tavrin_Virtual_Calculator_2014_1_1.exe", true},
        {"QV_Tavrin_Virtual_Calculator_2013_11_9.exe", false},
        {"QV_Tavrin_Virtual_Calculator_2013_11_10_1.exe", true},
        {"QV_Tavrin_Virtual_Calculator_2013_11_10_0.exe", false},
        {"QV_Tavrin_Virtual_Calculator.exe", false},       // no version part
        {"QV_Tavrin_Virtual_Calculator_.exe", false},      // an empty one
        {"QV.exe", false},                                 // shorter than the base name
        {"QV_Tavrin_Virtual_Calculator_2099.zip", false},  // another extension
        {"Other_2099.exe", false},
        {"QV_Tavrin_Virtual_Calculator_99999999999999999999999.exe", true},
    };
    for (const auto& c : cases) {
        auto found = UpdFirstNewer({c.name}, k_remote, "2013_11_10");
        EXPECT_EQ(found.has_value(), c.newer) << c.name;
    }
}

TEST(UpdateVersion, TheFirstNewerNameEndsTheSearchAfterSkippingOthers) {
    std::vector<std::string> listing = {"QV_Tavrin_Virtual_Calculator.exe",
                                        "QV_Tavrin_Virtual_Calculator_2012_1_1.exe"};
    EXPECT_FALSE(UpdFirstNewer(listing, k_remote, "2013_11_10"));
    listing.push_back("QV_Tavrin_Virtual_Calculator_2014_2_2.exe");
    listing.push_back("QV_Tavrin_Virtual_Calculator_2015_1_1.exe");
    // The first newer name in listing order wins, not the highest version: 2014_2_2 is returned
    // although 2015_1_1 follows it.
    EXPECT_EQ(UpdFirstNewer(listing, k_remote, "2013_11_10").value(),
              "QV_Tavrin_Virtual_Calculator_2014_2_2.exe");
}

TEST(UpdateVersion, VersionFieldsAreLeadingDigitRuns) {
    // Missing fields are 0 and a fifth one is ignored. In "a1" the letter takes up the first field
    // as 0, so the 1 lands in the second.
    EXPECT_EQ(UpdSplitVersion("2013_11_10"), (TUpdVersion{2013, 11, 10, 0}));
    EXPECT_EQ(UpdSplitVersion("1.2.3.4.5"), (TUpdVersion{1, 2, 3, 4}));
    EXPECT_EQ(UpdSplitVersion("a1"), (TUpdVersion{0, 1, 0, 0}));
    EXPECT_EQ(UpdSplitVersion(""), (TUpdVersion{0, 0, 0, 0}));
}

TEST(UpdateVersion, ServerNamesBecomePlainFileNames) {
    // An empty result means there is no name to save under. Both kinds of slash end a folder part,
    // and a line feed refuses the whole name rather than being cut out of it.
    struct {
        const char* given;
        const char* saved;
    } cases[] = {
        {"QV_2014.exe", "QV_2014.exe"},
        {"../../etc/QV_2014.exe", "QV_2014.exe"},
        {"..\\..\\QV_2014.exe", "QV_2014.exe"},
        {"/abs/path/QV.exe", "QV.exe"},
        {"..", ""},
        {".", ""},
        {"dir/", ""},
        {"bad\nname.exe", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdPlainFileName(c.given), c.saved) << c.given;
}

TEST(UpdateVersion, VersionCodeIsFramedByItsChecksumDigits) {
    // "0081" + "2013_11_10" substituted through "QzR4mXe7TaK": each character summed by hand.
    std::string code = UpdVersionCode(0x51, "2013_11_10");
    // 0x51 is 81, padded to four digits; the underscores pass through unchanged.
    EXPECT_EQ(code.substr(1, code.size() - 2), "QQTzRQz4_zz_zQ");
    int sum = 0;
    for (char c : std::string("QQTzRQz4_zz_zQ")) sum += c;
    // The characters add up to 1342, so the code starts with 4, the tens digit, and ends with 2,
    // the units digit.
    EXPECT_EQ(code.front() - '0', sum / 10 % 10);
    EXPECT_EQ(code.back() - '0', sum % 10);
}

}  // namespace
