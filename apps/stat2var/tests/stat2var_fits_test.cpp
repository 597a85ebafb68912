// Statistics 2Var from the Home line: summaries and fits against the least-squares references
// of tools/gen_stat_fixtures.py, the fitted formula text, the logistic and sine fits on data
// drawn from known curves, and the commands' rules and errors.
#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_install.h"
#include "apps/stat_common/tests/stat_fixture.h"
#include "graphing/equation_slot.h"
#include "system/sys_settings.h"

using namespace stat_test;

namespace {

class Stat2Var : public StatScreen {
protected:
    static void SetUpTestSuite() { Stat2VarInstall(); }
    Stat2Var() {
        SysStartApp(App(), true);
        Pump();
    }
    TAppInstance* App() { return StatScreen::App(u"Statistics 2Var"); }
    std::string Formula(int n) {
        const TEquationSlot* slot = Stat2VarSlot(App(), n, k_fitFormula);
        return slot && slot->Text() ? WStrToUtf8(slot->Text()) : std::string();
    }
    void Fit(int type, const std::string& x, const std::string& y) {
        Answer("C1:=" + x);
        Answer("C2:=" + y);
        Answer("S1Type:=" + std::to_string(type + 1));
    }
};

TEST_F(Stat2Var, FitsMatchLeastSquaresReferences) {
    const char* const summaries[] = {"NbItem", "ΣX",  "ΣX2",   "MeanX", "sX", "σX",    "serrX",
                                     "ΣY",     "ΣY2", "MeanY", "sY",    "σY", "serrY", "ΣXY"};
    const auto cases = ReadCases("fits.txt");
    ASSERT_EQ(cases.size(), 9u);
    for (const auto& c : cases) {
        ASSERT_EQ(c.size(), 4u);
        const int type = std::stoi(c[0]);
        Fit(type, c[1], c[2]);
        const auto expected = Fields(c[3]);
        for (const char* name : summaries)
            EXPECT_TRUE(Near(Answer(std::string(name)), expected.at(name))) << type << " " << name;
        EXPECT_TRUE(Near(Answer(std::string("CoefDet")), expected.at("CoefDet"))) << type;
        if (type <= k_modelInverse) {
            for (const char* name : {"Corr", "sCov", "σCov"})
                EXPECT_TRUE(Near(Answer(std::string(name)), expected.at(name)))
                    << type << " " << name;
        }
        // The coefficients through the block's results and through PredY at 0 and 2.
        for (int k = 0; k < 5; ++k) {
            const std::string key = "c" + std::to_string(k);
            if (!expected.count(key)) continue;
            TDecimal d;
            ASSERT_TRUE(Stat2VarResult(App(), k_r2Coef0 + k, d));
            TQVObj* value = ObjNewReal(d, 0);
            char16_t* text = ObjToText(value);
            const std::string answer = WStrToUtf8(text);
            ObjFreeText(text);
            ObjFreeIfUnused(value);
            // The quartic's normal equations lose about three of the twelve digits.
            if (type == k_modelQuartic) {
                double v = 0;
                ASSERT_TRUE(Number(answer, v)) << answer;
                EXPECT_NEAR(v, expected.at(key), 1e-8 * std::max(1.0, std::fabs(expected.at(key))))
                    << key;
            } else {
                EXPECT_TRUE(Near(answer, expected.at(key))) << type << " " << key;
            }
        }
    }
}

TEST_F(Stat2Var, FormulaTextFollowsTheModel) {
    const struct {
        int type;
        const char* x;
        const char* y;
        const char* formula;
    } cases[] = {
        {0, "{1,2,3}", "{2,4,6}", "2*X+0"},
        {0, "{1,2,3}", "{-1,1,3}", "2*X-3"},
        // No digit grouping, whatever the settings: the text parses back to the same curve.
        {0, "{1,2,3}", "{1500,3000,4500}", "1500*X+0"},
        {5, "{1,2,4}", "{4,2,1}", "4/X+0"},
        {7, "{-1,0,1,2}", "{2,1,2,5}", "1*X^2+0*X+1"},
        {2, "{0,1,2}", "{3,6,12}", ""},  // checked below through PredY
    };
    for (const auto& c : cases) {
        Fit(c.type, c.x, c.y);
        EXPECT_EQ(Answer(std::string("Corr")).empty(), false);
        if (*c.formula) EXPECT_EQ(Formula(0), c.formula) << c.x << " " << c.y;
        EXPECT_TRUE(Stat2VarModelWord(App(), 0) & k_fitFormulaValid);
    }
    EXPECT_EQ(Answer(std::string("PredY(3)")), "24");
    EXPECT_EQ(Answer(std::string("PredX(24)")), "3");
}

// Under the decimal comma the formula is built with the settings' mark and no digit grouping,
// so it parses into the slot; the slot keeps it in the stored form ('.' mark) as every
// equation slot does.
TEST_F(Stat2Var, FormulaTextFollowsTheDecimalComma) {
    SysSettings().m_decimalComma = 1;
    Fit(0, "{1;2;3}", "{1234,5;2469;3703,5}");
    EXPECT_EQ(Answer(std::string("MeanY")), "2469");
    TEquationSlot* slot = Stat2VarSlot(App(), 0, k_fitFormula);
    EXPECT_NE(slot->GetObject(), nullptr);
    EXPECT_TRUE(Stat2VarModelWord(App(), 0) & k_fitFormulaValid);
    SysSettings().m_decimalComma = 0;
    EXPECT_EQ(Formula(0), "1234.5*X+0");
    EXPECT_EQ(Answer(std::string("X:=4")), "4");
    EXPECT_EQ(Answer(Formula(0)), "4938");
}

// The logistic fit is the engine's own method: its values are goldens. What must hold is that
// the plotted formula and PredY agree for both signs of the rate.
TEST_F(Stat2Var, LogisticFormulaAgreesWithPredYForBothSigns) {
    const struct {
        const char* y;
        double x;
        const char* golden;
    } cases[] = {
        {"MAKELIST(10/(1+4*e^(-0.8*X)),X,0,9)", 2.5, "6.93267750756"},
        {"MAKELIST(10/(1+0.25*e^(0.6*X)),X,0,9)+1", 1.5, "7.40558162671"},
    };
    for (const auto& c : cases) {
        Fit(6, "{0,1,2,3,4,5,6,7,8,9}", c.y);
        const std::string predicted = Answer("PredY(" + std::to_string(c.x) + ")");
        EXPECT_EQ(predicted, c.golden);
        std::string at = Formula(0);
        ASSERT_FALSE(at.empty());
        for (std::size_t p; (p = at.find('X')) != std::string::npos;)
            at.replace(p, 1, "(" + std::to_string(c.x) + ")");
        double golden = std::strtod(c.golden, nullptr);
        EXPECT_TRUE(Near(Answer(at), golden)) << Formula(0);
        EXPECT_EQ(Answer(std::string("PredX(5)")), "ER: Invalid input");
        EXPECT_EQ(Answer(std::string("Corr")), Answer(std::string("sCov")));  // no value
    }
}

// The sine fit on exact samples of 2 sin(0.5 x + 1) + 3 gives that curve back.
TEST_F(Stat2Var, SineFitRecoversItsCurve) {
    Answer(std::string("AAngle:=1"));
    Fit(10, "MAKELIST(X,X,0,12,0.5)", "MAKELIST(2*SIN(0.5*X+1)+3,X,0,12,0.5)");
    for (double x : {0.7, 3.0, 9.25})
        EXPECT_TRUE(Near(Answer("PredY(" + std::to_string(x) + ")"), 2 * std::sin(0.5 * x + 1) + 3))
            << x;
}

TEST_F(Stat2Var, RulesAndErrors) {
    const struct {
        const char* entry;
        const char* answer;
    } cases[] = {
        {"C1:={1,2,3}", "{1,2,3}"},
        {"C2:={2,4,6,8}", "{2,4,6,8}"},
        {"MeanX", "ER: Statistics data size not equal"},
        {"SetDepend(S1,5)", "1"},  // one value for every point
        {"NbItem", "3"},
        {"MeanY", "5"},
        {"SetDepend(S1,C2)", "1"},
        {"C2:={2,4,6}", "{2,4,6}"},
        {"MeanX", "2"},
        {"ΣX", "6"},
        {"ΣX2", "14"},
        {"ΣXY", "28"},
        {"Corr", "1"},
        {"PredY(4)", "8"},
        {"PredX(8)", "4"},
        {"Resid", "{0,0,0}"},
        {"S1Type:=8", "8"},  // quadratic: three points fit
        {"CoefDet", "1"},
        {"C1(0):=7", "7"},
        {"C1(5):=7", "ER: Invalid input"},
        {"C1", "{1,2,3,7}"},
        {"C2(0):=9", "9"},
        {"C1(4):=4", "4"},
        {"PredY(5)", "12.25"},  // (1,2) (2,4) (3,6) (4,9): 1/4 X² + 21/20 X + 3/4
        {"C1:={1,2}", "{1,2}"},
        {"C2:={2,4}", "{2,4}"},
        {"MeanX", "ER: Insufficient statistics data"},
        {"S1Type:=12", "12"},  // user defined: no formula, no coefficients
        {"S1Type", "12"},
        {"MeanX", "1.5"},
        {"PredY(4)", "ER: Invalid input"},
        {"PredX(4)", "ER: Invalid input"},
        {"Resid", "ER: Invalid input"},
        {"S1Type:=13", "ER: Invalid input"},
        {"S1Type:=1", "1"},
        {"PredY(4)", "8"},
        {"Do2VStats(X)", "ER: Invalid input"},
        {"Resid(S3)", "ER: Invalid input"},
        {"S1", "ER: None"},
        {"PredY(\"a\")", "ER: Bad argument type"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(std::string(c.entry)), c.answer) << c.entry;
}

// PredX inverts the model: by the root search for polynomials, in closed form otherwise
// (exact data, so the answers are worked by hand).
TEST_F(Stat2Var, PredXInvertsTheModel) {
    const struct {
        int type;
        const char* x;
        const char* y;
        const char* entry;
        const char* answer;
    } cases[] = {
        {7, "{1,2,3,4}", "{1,4,9,16}", "PredX(9)", "3"},  // x²
        {7, "{1,2,3,4}", "{1,4,9,16}", "PredY(5)", "25"},
        {8, "{1,2,3,4}", "{2,9,28,65}", "PredX(126)", "5"},  // x³ + 1
        {4, "{1,2,3,4}", "{3,6,12,24}", "PredX(48)", "5"},   // 1.5 · 2^x
        {0, "{1,2,3}", "{5,7,9}", "PredX(15)", "6"},         // 2x + 3
        {5, "{1,2,4}", "{5,3,2}", "PredX(9)", ".5"},         // 4/x + 1
    };
    for (const auto& c : cases) {
        Fit(c.type, c.x, c.y);
        EXPECT_EQ(Answer(std::string(c.entry)), c.answer) << c.type << " " << c.entry;
    }
}

TEST_F(Stat2Var, Do2VStatsMakesPredictionsUseTheFitGiven) {
    Answer(std::string("C1:={1,2,3}"));
    Answer(std::string("C2:={2,4,6}"));
    Answer(std::string("C3:={1,2,3}"));
    Answer(std::string("C4:={10,20,30}"));
    Answer(std::string("SetIndep(S2,C3)"));
    Answer(std::string("SetDepend(S2,C4)"));
    Stat2VarSetCheckedMask(App(), 0x3);
    Stat2VarDataChanged(App());
    EXPECT_EQ(Answer(std::string("PredY(4)")), "8");
    EXPECT_EQ(Answer(std::string("Do2VStats(S2)")), "1");
    EXPECT_EQ(Answer(std::string("PredY(4)")), "40");
    EXPECT_EQ(Answer(std::string("Resid(S1)")), "{0,0,0}");
    EXPECT_EQ(Answer(std::string("PredY(4)")), "8");
    EXPECT_EQ(Formula(1), "10*X+0");
}

TEST_F(Stat2Var, TheAppFileKeepsColumnsSlotsAndModels) {
    Answer(std::string("C1:={1,2,3}"));
    Answer(std::string("C2:={1,4,9.5}"));
    Answer(std::string("S1Type:=8"));
    Answer(std::string("C0:={5}"));
    const std::string before = Answer(std::string("PredY(4)"));
    Restart();
    SysStartApp(App(), true);
    Pump();
    EXPECT_EQ(Answer(std::string("C2")), "{1,4,9.5}");
    EXPECT_EQ(Answer(std::string("C0")), "{5}");
    EXPECT_EQ(Answer(std::string("S1Type")), "8");
    EXPECT_EQ(Answer(std::string("PredY(4)")), before);
}

// Chunk 0 is the documented layout with zeros in every pointer slot.
TEST_F(Stat2Var, ChunkZeroHasTheDocumentedLayout) {
    Answer(std::string("C1:={1,2,3}"));
    Answer(std::string("C2:={2,4,6}"));
    Answer(std::string("MeanX"));
    THalChunk chunk;
    const TAppDescriptor* d = App()->m_header.m_descriptor;
    ASSERT_NE(d->m_saveChunk(0, App(), chunk), k_chunkEnd);
    ASSERT_EQ(chunk.length, 624u);
    const std::uint8_t* b = chunk.owned.get();
    auto word = [&](std::uint32_t at) {
        return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                             std::uint32_t(b[at + 3]) << 24);
    };
    EXPECT_EQ(word(132), 1u);  // S1 checked
    EXPECT_EQ(word(264), 3u);  // C1 count
    EXPECT_EQ(word(268), 0u);  // its pointer slot
    EXPECT_EQ(word(272), 3u);  // C2 count
    for (std::uint32_t at = 140; at < 260; at += 4) EXPECT_EQ(word(at), 0u) << at;
    EXPECT_EQ(word(344 + 4), 3u);  // S1's point count
    EXPECT_EQ(word(344 + 8), 0u);  // its data pointers
    EXPECT_EQ(word(344 + 12), 0u);
    EXPECT_EQ(word(424), 0u);              // the results' fit
    EXPECT_EQ((word(128) >> 16) & 1, 1u);  // results valid
}

// The Plot variables refuse what the graphing apps refuse; data far from zero keep their
// spread to the twelfth digit (the exact fraction in Python: 39.3730630665).
TEST_F(Stat2Var, PlotVariablesRefuseValuesOutOfBounds) {
    const struct {
        const char* entry;
        const char* answer;
    } cases[] = {
        {"Xtick:=0", "ER: Out of bounds"},
        {"Ytick:=0", "ER: Out of bounds"},
        {"Xzoom:=0.5", "ER: Out of bounds"},
        {"Cursor:=3", "ER: Out of bounds"},
        {"Method:=3", "ER: Out of bounds"},
        {"Method", "1"},
        {"Method:=2", "2"},
        {"Ytick:=3", "3"},
        {"Method", "2"},
        {"Ytick", "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(std::string(c.entry)), c.answer) << c.entry;
}

TEST_F(Stat2Var, OffsetDataKeepTwelveDigits) {
    Answer(
        std::string("C1:={100000000016,100000000026,100000000018,100000000069,"
                    "100000000092,100000000004,100000000099}"));
    Answer(std::string("C2:={1,2,3,4,5,6,7}"));
    EXPECT_EQ(Answer(std::string("sX")), "39.3730630665");
}

}  // namespace
