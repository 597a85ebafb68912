// Statistics 1Var from the Home line: results against the independent references of
// tools/gen_stat_fixtures.py, the frequency and count rules, the commands and variables, and
// results that follow every change of the data.
#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_install.h"
#include "apps/stat_common/tests/stat_fixture.h"
#include "graphing/equation_slot.h"

using namespace stat_test;

namespace {

// Drives the app by typing entries on the Home line and comparing the text of the answers. The app
// is registered once for the suite, and the constructor starts it anew for each test. Within a
// test the entries share one instance, so later answers depend on the columns, expressions and
// types set earlier. A few tests also call the state accessors directly, to set the check mask or
// to look at what the Home line does not show.
class Stat1Var : public StatScreen {
protected:
    static void SetUpTestSuite() { Stat1VarInstall(); }
    Stat1Var() {
        SysStartApp(App(), true);
        Pump();
    }
    TAppInstance* App() { return StatScreen::App(u"Statistics 1Var"); }
};

TEST_F(Stat1Var, ResultsMatchTheReferences) {
    const char* const names[] = {"NbItem", "Min", "Q1",    "Med", "Q3", "Max",
                                 "ΣX",     "ΣX2", "MeanX", "sX",  "σX", "serrX"};
    const auto cases = ReadCases("onevar.txt");
    // A lower bound on the cases keeps the test from passing on a missing or cut-off file, where
    // the loop would check little or nothing.
    ASSERT_GE(cases.size(), 8u);
    for (const auto& c : cases) {
        ASSERT_EQ(c.size(), 3u);
        Answer("D1:=" + c[0]);
        if (c[1] == "-") {
            // Resets the frequency explicitly, since a D2 set by the case before would otherwise
            // still apply to H1.
            Answer(std::string("SetFreq(H1,1)"));
        } else {
            Answer("D2:=" + c[1]);
            Answer(std::string("SetFreq(H1,D2)"));
        }
        const auto expected = Fields(c[2]);
        for (const char* name : names) {
            // Stops the test with the name that is missing, before at() would throw on it.
            ASSERT_TRUE(expected.count(name)) << name;
            EXPECT_TRUE(Near(Answer(std::string(name)), expected.at(name))) << c[0] << " " << name;
        }
    }
}

// Data far from zero that differ in their last digits: the spread comes out right to the
// twelfth digit. References: the exact variance as a fraction and its square root (Python's
// fractions and decimal), rounded to 12 digits.
TEST_F(Stat1Var, OffsetDataKeepTwelveDigits) {
    // Squares of the first data set are near 1e22, far beyond twelve digits, so the spread has to
    // survive the cancellation. In the second set the offsets 1, 3, 8 with frequencies 3, 1, 2 sum
    // to 22 and their squares to 140. That leaves 140 - 484/6 = 59.3333; divided by 5 and by 6,
    // the roots are 3.4448 and 3.1447, and 3.4448 over the root of 6 is 1.4063.
    const struct {
        const char* data;
        const char* freq;
        const char* sX;
        const char* sigmaX;
        const char* serrX;
    } cases[] = {
        {"{100000000016,100000000026,100000000018,100000000069,100000000092,100000000004,"
         "100000000099}",
         nullptr, "39.3730630665", "36.4523731766", "14.8816190327"},
        {"{500000000001,500000000003,500000000008}", "{3,1,2}", "3.44480284874", "3.14466037735",
         "1.40633487398"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        Answer(std::string("D1:=") + c.data);
        if (c.freq) {
            Answer(std::string("D2:=") + c.freq);
            Answer(std::string("SetFreq(H1,D2)"));
        } else {
            Answer(std::string("SetFreq(H1,1)"));
        }
        EXPECT_EQ(Answer(std::string("sX")), c.sX);
        EXPECT_EQ(Answer(std::string("σX")), c.sigmaX);
        EXPECT_EQ(Answer(std::string("serrX")), c.serrX);
    }
}

// The Plot variables refuse what the graphing apps refuse: ticks and the bar width not
// positive, zoom factors not above 1, a cursor style above 2; what they take they keep.
TEST_F(Stat1Var, PlotVariablesRefuseValuesOutOfBounds) {
    // The order matters: the refused entries come first, and the reads after them show that the
    // starting values 1, 1, 2 and 0 were not touched. Then valid values are stored and read back.
    // The minus sign is spelled as bytes in a literal of its own, because a hex escape would
    // otherwise take the digit 3 as part of itself.
    const struct {
        const char* entry;
        const char* answer;
    } cases[] = {
        {"Xtick:=0", "ER: Out of bounds"},
        {"Ytick:=-1", "ER: Out of bounds"},
        {"Hwidth:=-1", "ER: Out of bounds"},
        {"Hwidth:=0", "ER: Out of bounds"},
        {"Xzoom:=0.5", "ER: Out of bounds"},
        {"Yzoom:=1", "ER: Out of bounds"},
        {"Cursor:=3", "ER: Out of bounds"},
        {"Xtick", "1"},
        {"Hwidth", "1"},
        {"Xzoom", "2"},
        {"Cursor", "0"},
        {"Xtick:=2.5", "2.5"},
        {"Hwidth:=0.5", ".5"},
        {"Xzoom:=4", "4"},
        {"Cursor:=2", "2"},
        {"Hmin:=-3",
         "\xE2\x88\x92"
         "3"},
        {"Xtick", "2.5"},
        {"Hwidth", ".5"},
        {"Cursor", "2"},
        {"Hmin",
         "\xE2\x88\x92"
         "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(std::string(c.entry)), c.answer) << c.entry;
}

TEST_F(Stat1Var, RulesAndErrors) {
    // One running session, so rows cannot be reordered. Index 0 appends: D1(0):=10 turns {4,8}
    // into {4,8,10}, which makes the last mean 22/3. Writing to index 9 of that column is refused
    // and leaves the mean alone. Type 6 is the highest accepted, with 0 and 7 just outside the
    // range.
    const struct {
        const char* entry;
        const char* answer;
    } cases[] = {
        {"D1:={1,2,3}", "{1,2,3}"},
        {"D2:={1,1.5,2}", "{1,1.5,2}"},
        {"SetFreq(H1,D2)", "1"},
        {"MeanX", "ER: Weight/Frequency is < 0"},  // a fraction of a count
        {"D2:={1,1}", "{1,1}"},
        {"MeanX", "ER: Statistics data size not equal"},
        {"D2:={}", "{}"},
        {"MeanX", "ER: Statistics data size not equal"},  // an empty column is no data
        {"SetFreq(H1,1)", "1"},
        {"D1:={5}", "{5}"},
        {"MeanX", "ER: Insufficient statistics data"},
        {"D1:={}", "{}"},
        {"SetSample(H1,7)", "1"},
        {"SetFreq(H1,D2)", "1"},
        {"NbItem", "ER: Statistics data size not equal"},  // one value beside an empty column
        {"SetSample(H1,D1)", "1"},
        {"SetFreq(H1,1)", "1"},
        {"D1:={4,8}", "{4,8}"},
        {"MeanX", "6"},
        {"H1", "ER: Invalid input"},
        {"H1Type:=7", "ER: Invalid input"},
        {"H1Type:=0", "ER: Invalid input"},
        {"H1Type:=6", "6"},
        {"H1Type", "6"},
        {"Do1VStats(X)", "ER: Invalid input"},
        {"SetFreq(X,1)", "ER: Invalid input"},
        {"D1(3)", "ER: Invalid input"},
        {"D1(2)", "8"},
        {"D1(0):=10", "10"},
        {"D1", "{4,8,10}"},
        {"D1(9):=1", "ER: Invalid input"},
        {"MeanX", "7.33333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(std::string(c.entry)), c.answer) << c.entry;
}

TEST_F(Stat1Var, FrequenciesApplyOnlyToHistogramAndBoxPlots) {
    Answer(std::string("D1:={1,2,3}"));
    Answer(std::string("D2:={1,1,2}"));
    Answer(std::string("SetFreq(H1,D2)"));
    // The frequencies 1, 1, 2 expand the data to 1, 2, 3, 3, which gives four items, the sum 9 and
    // the median 2.5.
    EXPECT_EQ(Answer(std::string("NbItem")), "4");
    EXPECT_EQ(Answer(std::string("ΣX")), "9");
    EXPECT_EQ(Answer(std::string("Med")), "2.5");
    Answer(std::string("H1Type:=4"));  // Line: every frequency 1
    // D3 is not used by H1, but assigning a column runs Stat1VarDataChanged, which clears the
    // valid bit; the next read then counts the three values without D2.
    Answer(std::string("D3:={0}"));    // a column change brings a new computation
    EXPECT_EQ(Answer(std::string("NbItem")), "3");
}

TEST_F(Stat1Var, Do1VStatsMovesTheResultsToTheAnalysisGiven) {
    Answer(std::string("D1:={1,2,3,4}"));
    Answer(std::string("D2:={10,20}"));
    Answer(std::string("SetSample(H2,D2)"));
    // SetSample does not check a row, so H2 is checked here by hand. The mask setter only writes
    // the block, hence the data change call that follows it.
    Stat1VarSetCheckedMask(App(), 0x3);
    Stat1VarDataChanged(App());
    EXPECT_EQ(Answer(std::string("MeanX")), "2.5");
    EXPECT_EQ(Answer(std::string("Do1VStats(H2)")), "1");
    EXPECT_EQ(Answer(std::string("MeanX")), "15");
    // The owner is counted from 0, so 1 is H2.
    EXPECT_EQ(Stat1VarResultsOwner(App()), 1);
    // Without an argument the results go back to the lowest checked analysis, H1, whose mean is
    // 2.5.
    EXPECT_EQ(Answer(std::string("Do1VStats")), "1");
    EXPECT_EQ(Answer(std::string("MeanX")), "2.5");
    Stat1VarSetCheckedMask(App(), 0);
    Stat1VarDataChanged(App());
    EXPECT_EQ(Answer(std::string("MeanX")), "ER: No definition checked in Symbolic view");
}

// Starting from 998 values, one append fits and the next is refused. The size of 999 and the mean
// of 1 to 999, which is 500, show that the refused value left no trace.
TEST_F(Stat1Var, ColumnsRefuseTheThousandthValue) {
    Answer(std::string("D1:=MAKELIST(X,X,1,998)"));
    EXPECT_EQ(Answer(std::string("D1(0):=999")), "999");
    EXPECT_EQ(Answer(std::string("D1(0):=1000")), "ER: Invalid input");
    EXPECT_EQ(Answer(std::string("SIZE(D1)")), "999");
    EXPECT_EQ(Answer(std::string("MeanX")), "500");
}

TEST_F(Stat1Var, TheAppFileKeepsColumnsExpressionsAndTypes) {
    Answer(std::string("D1:={1.5,2,-3}"));
    Answer(std::string("D0:={7}"));
    Answer(std::string("SetSample(H2,{4,5})"));
    Answer(std::string("H2Type:=3"));
    Answer(std::string("H1Type:=2"));
    Answer(std::string("Hwidth:=2.5"));
    EXPECT_EQ(Answer(std::string("MeanX")), ".166666666667");
    // What is read from here on must come from the saved app, as the app is started again after
    // the restart. The types differ from each other and from the first one, so a lost or swapped
    // type would show. The mean is 0.5 / 3 both before and after.
    Restart();
    SysStartApp(App(), true);
    Pump();
    EXPECT_EQ(Answer(std::string("D1")), "{1.5,2,\u22123}");
    EXPECT_EQ(Answer(std::string("D0")), "{7}");
    EXPECT_EQ(Answer(std::string("H2Type")), "3");
    EXPECT_EQ(Answer(std::string("H1Type")), "2");
    EXPECT_EQ(Answer(std::string("Hwidth")), "2.5");
    EXPECT_EQ(Answer(std::string("MeanX")), ".166666666667");
    // H2's data was given as a list and not as a column, so its slot has to bring back the
    // expression text itself. Analysis 1 is H2 and part 0 its data.
    const char16_t* text = Stat1VarSlot(App(), 1, 0)->Text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(home_test::Ascii(text), "{4,5}");
}

}  // namespace
