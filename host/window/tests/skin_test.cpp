// The skin reader (every error code from one malformed line, the number syntax, the key line)
// and its hit tests (shared edges, duplicates, the two-piece maximized layout), over small
// skin files written here.
#include "host/window/skin.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Gives each test its own folder with one 40 by 30 picture in it. The program folder is shared by
// the whole process, so it is set before a test and cleared after it.
class SkinFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
        // The slash added below matters because file names are appended directly.
        char pattern[] = "/tmp/qvskin-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = std::string(pattern) + "/";
        SkinSetProgramFolder(m_folder);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        ASSERT_TRUE(picture.save(QString::fromStdString(m_folder + "pic.bmp"), "BMP"));
    }
    void TearDown() override {
        SkinSetProgramFolder("");
        std::filesystem::remove_all(m_folder);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_folder + name + ".skin", std::ios::binary) << text;
    }
    std::string m_folder;
};

// The leading newline ends whatever line is put in front. The key line itself is valid, so a case
// can fail only through its own line and not for want of a key.
constexpr const char* k_validKey = "\nkey=1,0,0,5,5\n";

struct ErrorCase {
    const char* line;
    int code;
};

// Where a keyword takes several numbers, the code tells how far the reader got: "screen=" gives 6,
// "screen=1," gives 7 and "screen=1,2,3" gives 9. Keywords count case, so "Size=1,2" gets the same
// 33 as the unknown "foo=1", and screen= and SCREEN= have separate codes.
TEST_F(SkinFolder, EachMalformedLineGivesItsErrorCode) {
    const ErrorCase cases[] = {
        {"size=", 2},
        {"size=300", 3},
        {"screen=", 6},
        {"screen=1,", 7},
        {"screen=1,2", 8},
        {"screen=1,2,3", 9},
        {"screenfore=zz", 10},
        {"screenback=", 11},
        {"mright=x", 12},
        {"mmiddle=", 13},
        {"key=\"5\"40,1,2,3,4", 16},
        {"key=\"\",40,1,2,3,4", 16},
        {"key=", 16},
        {"key=40", 17},
        {"key=40,1", 18},
        {"key=40,1,2", 19},
        {"key=40,1,2,3", 20},
        {"key=40,1,2,3,4{x}", 21},
        {"key=40,1,2,3,4{1 2 3 4 5 6 7 8 9 10 11}", 22},
        {"key=40,1,2,3,4{1 2", 22},
        {"key=40,1,2,3,4{1},x", 22},
        {"key=40,1,2,3,4,5", 23},
        {"border=1 2 x", 25},
        {"border=1", 26},
        {"picture=absent.bmp", 27},
        {"picture=", 27},
        {"SCREEN=", 28},
        {"SCREEN=1", 29},
        {"poly=", 30},
        {"poly=-1 1 2", 30},
        {"poly=5 {1 2", 30},
        {"POLY=+3", 31},
        {"MATRIX=256,127,0", 32},
        {"foo=1", 33},
        {"Size=1,2", 33},
        {"indic=1,2,3,4", 34},
        {"MAXIMIZED=1,2,3", 35},
        {"MAXIMIZED1=1,2,3,4,5", 35},
        {"MAXIMIZED2=", 35},
    };
    for (const ErrorCase& c : cases) {
        TSkin skin;
        EXPECT_FALSE(skin.Parse("t", std::string(c.line) + k_validKey, m_folder)) << c.line;
        EXPECT_EQ(skin.Error(), c.code) << c.line;
        // Whatever was read before the error is gone.
        EXPECT_TRUE(skin.Keys().empty()) << c.line;
    }
    // The size line is valid by itself, so the error comes from the end of the text, where no key
    // has been read.
    TSkin skin;
    EXPECT_FALSE(skin.Parse("t", "size=10,10\n", m_folder));
    EXPECT_EQ(skin.Error(), 15);  // no key= line at all
}

// Pairs such as screen= and SCREEN=, or poly= and POLY=, stand together to show that neither
// disturbs the other. The spaces, signs, mixed separators and trailing numbers are all accepted
// forms.
TEST_F(SkinFolder, AFullSkinReadsEveryKeyword) {
    const std::string text =
        "# a comment line, key=junk ignored\n"
        "picture=pic.bmp\n"
        "size=-300,+200\n"
        "screen=10, 20 ,256,127\n"
        "SCREEN=1,2\n"
        "border=0 0 39 0 39 29\n"
        "border=1 1, 38 1 , 38 28 1 28\n"
        "screenfore=0000FF\n"
        "screenback=c0FFee\n"
        "mright=51\n"
        "mmiddle=7\n"
        "poly=-2 1 2 3 4 5 6\n"
        "POLY=4 {1 2 3 4} {5 6}\n"
        "MATRIX=256,127,0,20\n"
        "indic=4,30,0,8,6\n"
        "indic=40,1,1,1,1\n"
        "MAXIMIZED=0,40,300,100\n"
        "key=\"5\",40,300,300,330,320\n"
        "key=1,30,20,10,5 {13 27 -5},9,9\n";
    TSkin skin;
    ASSERT_TRUE(skin.Parse("full", text, m_folder)) << skin.Error();
    EXPECT_EQ(skin.Name(), "full");
    EXPECT_EQ(skin.Picture().size(), QSize(40, 30));
    EXPECT_EQ(skin.Width(), -300);  // either sign negates
    EXPECT_EQ(skin.Height(), -200);
    // The SCREEN=1,2 line follows screen= and leaves its numbers alone, so x is still 10 and not
    // 1.
    EXPECT_EQ(skin.Screen().x, 10);
    EXPECT_EQ(skin.Screen().y, 20);
    EXPECT_EQ(skin.Screen().width, 256);
    ASSERT_EQ(skin.Border().size(), 4u);  // the later line replaces the points
    EXPECT_EQ(skin.Border()[1].x, 38);
    EXPECT_EQ(skin.Border()[3].y, 28);
    EXPECT_EQ(skin.ScreenFore(), 0x0000FFu);
    EXPECT_EQ(skin.ScreenBack(), 0xC0FFEEu);
    EXPECT_EQ(skin.RightButtonKey(), 51);
    EXPECT_EQ(skin.MiddleButtonKey(), 7);
    ASSERT_EQ(skin.Polygons().size(), 2u);
    EXPECT_EQ(skin.Polygons()[0].index, -2);
    EXPECT_EQ(skin.Polygons()[0].numbers.size(), 6u);
    // The braces only group the numbers: {1 2 3 4} and {5 6} are stored as one run of six.
    EXPECT_EQ(skin.Polygons()[1].numbers.size(), 6u);
    EXPECT_EQ(skin.StripHeight(), 20);
    EXPECT_EQ(skin.CaptureWidth(), 256);
    EXPECT_EQ(skin.Indicator(4).x, 30);
    EXPECT_EQ(skin.Indicator(4).height, 6);
    // An indicator that no line gives stays empty, so callers can ask for any of these without a
    // check of their own.
    EXPECT_TRUE(skin.Indicator(3).Empty());
    EXPECT_EQ(skin.Maximized().y, 40);
    EXPECT_FALSE(skin.TwoPiece());
    ASSERT_EQ(skin.Keys().size(), 2u);
    const TSkinKey& five = skin.Keys()[0];
    EXPECT_EQ(five.code, 40);
    EXPECT_EQ(five.label, u'5');
    EXPECT_EQ(five.left, 300);
    EXPECT_EQ(five.top, 300);
    EXPECT_EQ(five.right, 330);
    EXPECT_EQ(five.bottom, 320);
    // -1 marks an unused place in the PC key list. This key has no braces, so the very first place
    // holds it.
    EXPECT_EQ(five.pcKeys[0], -1);
    // The corners may come in either order: 30,20,10,5 is sorted to left 10, top 5, right 30,
    // bottom 20. The three PC keys fill places 0 to 2, the negative one included, and place 3
    // stays -1.
    const TSkinKey& swapped = skin.Keys()[1];
    EXPECT_EQ(swapped.left, 10);
    EXPECT_EQ(swapped.right, 30);
    EXPECT_EQ(swapped.top, 5);
    EXPECT_EQ(swapped.bottom, 20);
    EXPECT_EQ(swapped.pcKeys[0], 13);
    EXPECT_EQ(swapped.pcKeys[2], -5);
    EXPECT_EQ(swapped.pcKeys[3], -1);
    EXPECT_EQ(swapped.label, 0);
}

// A name that is missing or empty loads the first skin found. With no skin in the folder, Load
// reports 33 but leaves the loaded one usable, whereas a failed Parse empties the keys.
TEST_F(SkinFolder, LoadFallsBackToTheFirstSkinAndKeepsTheOldOneWhenNoneExists) {
    TSkin skin;
    EXPECT_FALSE(skin.Load("Tavrin"));
    EXPECT_EQ(skin.Error(), 33);
    Write("Only", "picture=pic.bmp\nkey=3,0,0,4,4\n");
    ASSERT_TRUE(skin.Load("Missing"));
    EXPECT_EQ(skin.Name(), "Only");
    ASSERT_TRUE(skin.Load(""));
    EXPECT_EQ(skin.Name(), "Only");
    std::filesystem::remove(m_folder + "Only.skin");
    EXPECT_FALSE(skin.Load("Only"));
    EXPECT_EQ(skin.Error(), 33);
    EXPECT_EQ(skin.Name(), "Only");  // the previous skin stays
    EXPECT_EQ(skin.Keys().size(), 1u);
}

TEST_F(SkinFolder, EnumerationFindsOnlySkinFiles) {
    Write("A", k_validKey);
    Write("B", k_validKey);
    std::ofstream(m_folder + "C.SKIN") << k_validKey;  // the match counts case
    std::ofstream(m_folder + "notes.txt") << "x";
    // A folder with the right ending must be passed over too, so the name alone does not decide.
    std::filesystem::create_directory(m_folder + "D.skin");
    std::vector<std::string> names = SkinListNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

// The folder does not exist, so the text must not name a picture. A failed parse is reported and
// the skin is returned all the same.
TSkin ParsedOrDie(const std::string& text) {
    TSkin skin;
    EXPECT_TRUE(skin.Parse("t", text, "/nonexistent/")) << skin.Error();
    return skin;
}

// A key includes all four of its edges, so neighbours share a line of pixels. At x 10 both 42 and
// 43 match and the one earlier in the file wins, while x 21 is past the last edge of 43.
TEST(SkinHitTest, SharedEdgesAndDuplicatePcKeysGoToTheFirstKey) {
    TSkin skin = ParsedOrDie(
        "key=\"1\",42,0,0,10,10 {49 97}\n"
        "key=\"2\",43,10,0,20,10 {49 98}\n"
        "key=\"1\",44,30,0,40,10\n");
    struct Case {
        int x, y, code;
    } cases[] = {{10, 5, 42}, {0, 0, 42}, {11, 10, 43}, {20, 10, 43}, {21, 5, -1}, {5, 11, -1}};
    for (const Case& c : cases) {
        TSkinHit hit = skin.HitTest(c.x, c.y);
        EXPECT_EQ(hit.code, c.code) << c.x << "," << c.y;
        EXPECT_EQ(hit.region.valid, c.code >= 0);
    }
    EXPECT_EQ(skin.FindByPcKey(49, false).code, 42);
    EXPECT_EQ(skin.FindByPcKey(98, false).code, 43);
    // 50 is the character code of the label "2", but no key lists it in braces: this search looks
    // at the PC key lists and never at the labels.
    EXPECT_EQ(skin.FindByPcKey(50, false).code, -1);
    EXPECT_EQ(skin.FindByPcKey(49, true).code, -1);  // the modifier looks for 1049
    // Keys 42 and 44 both carry the label "1", and again the first in the file is taken.
    EXPECT_EQ(skin.FindByChar(u'1').code, 42);
    EXPECT_EQ(skin.FindByChar(u'3').code, -1);
    TSkinHit hit = skin.FindByChar(u'2');
    EXPECT_EQ(hit.region.left, 10);
    EXPECT_EQ(hit.region.right, 20);
}

TEST(SkinHitTest, TheMaximizedLayoutMovesTheKeys) {
    // One piece: the keypad crop starts at (50, 100).
    TSkin one = ParsedOrDie("MAXIMIZED=50,100,200,300\nkey=7,60,120,70,130 {1049}\n");
    one.SetMaximizedActive(true);
    // The crop's corner is added on the way in: (15, 25) becomes (65, 125), inside key 7. It is
    // subtracted on the way out, so left is 60 - 50 = 10 and top is 120 - 100 = 20.
    TSkinHit hit = one.HitTest(15, 25);
    EXPECT_EQ(hit.code, 7);
    EXPECT_EQ(hit.region.left, 10);
    EXPECT_EQ(hit.region.top, 20);
    EXPECT_EQ(one.HitTest(15, -1).code, -1);
    // With the modifier the search is for 49 + 1000 = 1049. The region it returns is moved as
    // well: 130 - 100 = 30.
    EXPECT_EQ(one.FindByPcKey(49, true).region.bottom, 30);

    // Two pieces: rows 0-49 of the keypad come from y 100, rows 50-109 from y 300.
    TSkin two = ParsedOrDie(
        "MAXIMIZED=0,0,100,110\n"
        "MAXIMIZED1=10,100,100,50,10,100\n"
        "MAXIMIZED2=10,300,100,60,10,300\n"
        "key=5,20,110,30,120\n"
        "key=6,20,310,30,320\n");
    ASSERT_TRUE(two.TwoPiece());
    two.SetMaximizedActive(true);
    // Row 15 lies in the first piece, so the point becomes (25, 115) in the picture, inside key 5.
    hit = two.HitTest(15, 15);
    EXPECT_EQ(hit.code, 5);
    EXPECT_EQ(hit.region.left, 10);
    EXPECT_EQ(hit.region.top, 10);
    // Row 65 is row 15 of the second piece, so y becomes 300 + 15 = 315. Going back, the 50 rows
    // of the first piece are added: 310 - 300 + 50 = 60.
    hit = two.HitTest(15, 65);
    EXPECT_EQ(hit.code, 6);
    EXPECT_EQ(hit.region.top, 60);
    EXPECT_EQ(hit.region.bottom, 70);
    EXPECT_EQ(two.HitTest(15, 45).code, -1);  // the first piece's row 45 is y 145
    // KeyRegion starts from the key, not from a point, so it has to find the piece that the key
    // lies in. Its answer must agree with the region from HitTest.
    TSkinHit second = two.KeyRegion(two.Keys()[1]);
    EXPECT_EQ(second.region.top, 60);
    EXPECT_EQ(second.region.left, 10);
    TSkinHit first = two.KeyRegion(two.Keys()[0]);
    EXPECT_EQ(first.region.top, 10);
    // The keys themselves were never moved: with the layout off, the same skin answers in picture
    // coordinates again.
    two.SetMaximizedActive(false);
    EXPECT_EQ(two.HitTest(25, 315).code, 6);
    EXPECT_EQ(two.KeyRegion(two.Keys()[1]).region.top, 310);
}

}  // namespace
