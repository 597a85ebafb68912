// The Function app's commands from the Home line while the app is current: the analysis
// commands against an independent reference, the stored definitions they read, CHECK and
// UNCHECK, and the app variables' checks.

#include <fstream>
#include <sstream>

#include "apps/function/function_install.h"
#include "apps/graph_apps_common/tests/graph_app_fixture.h"

using namespace graph_app_test;

namespace {

// Types commands on the Home line with the Function app current and compares the answers.
// Reference cases come from a tab-separated file in the test data directory, the others from
// tables in the code. Later tests go past the answers to stored definitions, result variables, the
// checked mask in the data block and variable bounds. Several tables run as a sequence, where a
// row depends on what earlier entries stored, so their order matters.
const std::string k_dataDir = QV_TEST_DATA_DIR;

class FunctionCommands : public GraphAppScreen {
protected:
    // Runs once, ahead of the first fixture's constructor, so the app is registered before
    // StartApp asks for it by name.
    static void SetUpTestSuite() { FunctionInstall(); }
    FunctionCommands() { StartApp(u"Function"); }
};

struct TOracle {
    std::string entry, answer;
};

// A file that cannot be opened yields an empty list, not an error; the caller has to check the
// size.
std::vector<TOracle> Oracles() {
    std::vector<TOracle> cases;
    std::ifstream in(k_dataDir + "/function_oracles.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first tab, so an entry cannot contain one, while the answer keeps the rest
        // of the line.
        const std::size_t tab = line.find('\t');
        cases.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return cases;
}

TEST_F(FunctionCommands, AnalysisCommandsAgreeWithTheReference) {
    const std::vector<TOracle> cases = Oracles();
    // Stops a missing or badly shortened file from passing as a loop over nothing.
    ASSERT_GT(cases.size(), 30u);
    for (const TOracle& c : cases) {
        const std::string got = Answer(c.entry);
        // Expected errors are compared as whole text, since they have no number to measure.
        if (c.answer.rfind("ER:", 0) == 0) {
            EXPECT_EQ(got, c.answer) << c.entry;
            continue;
        }
        const double want = std::strtod(c.answer.c_str(), nullptr), value = Number(got);
        // The tolerance is relative: a reference of 250 allows 2.5e-7. For a reference of 0 that
        // would allow nothing, so a fixed 1e-9 takes over.
        const double tolerance = want == 0 ? 1e-9 : 1e-9 * std::fabs(want);
        EXPECT_NEAR(value, want, tolerance) << c.entry << " answered " << got;
    }
}

// To the last of the twelve digits shown (mpmath's values, rounded): answers giac writes with a
// leading -e^, steps integrated piece by piece, an end where the integrand has no value, and
// integrals that diverge at an end, which are errors like AREA(1/X,-1,1).
TEST_F(FunctionCommands, AreaAndSlopeShowEveryDigitRight) {
    // Answers are compared as displayed text: no zero before the point, and the display's own
    // minus sign, not the hyphen typed in the entries. The FLOOR row up to 3.5 is 0 + 1 + 2 + 3 *
    // 0.5 = 4.5.
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"AREA(e^(-X),0,1)", ".632120558829"},
        {u"AREA(e^(-2*X),0,1)", ".432332358382"},
        {u"SLOPE(e^(-X),0)", "−1"},
        {u"SLOPE(e^(-X),0.5)", "−.606530659713"},
        {u"AREA(FLOOR(X),0,3.5)", "4.5"},
        {u"AREA(FLOOR(X),-1.5,2.25)", "−.5"},
        {u"AREA(IFTE(X<0,-1,1),-1,2)", "1"},
        {u"AREA(LN(X),0,1)", "−1"},
        {u"AREA(X*LN(X),0,2)", ".38629436112"},
        {u"AREA(1/(X-1),0,1)", "ER: Undefined result"},
        {u"AREA(1/(X^2-1),0,1)", "ER: Undefined result"},
        {u"AREA(1/X,-1,1)", "ER: Undefined result"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
}

TEST_F(FunctionCommands, CommandsReadTheStoredDefinitions) {
    EXPECT_EQ(Answer(u"F1:=\"X^2-4\""), "\"X^2-4\"");
    EXPECT_EQ(Answer(u"F2:=\"X\""), "\"X\"");
    // These rows need the F1 and F2 stored above. X^2-4 = X has the roots (1 ± √17)/2, and the
    // start value 3 leads to the positive one. The area between F1 and F2 integrates X^2-4-X from
    // 0 to 1, giving 1/3 - 4 - 1/2.
    const struct {
        const char16_t* entry;
        double answer;  // worked by hand
    } cases[] = {
        {u"ROOT(F1,1)", 2},
        {u"ROOT(F1,-5)", -2},
        {u"EXTREMUM(F1,1)", 0},
        {u"ISECT(F1,F2,3)", (1 + std::sqrt(17.0)) / 2},
        {u"AREA(F1,0,2)", 8.0 / 3 - 8},
        {u"AREA(F1,F2,0,1)", 1.0 / 3 - 4 - 0.5},
        {u"SLOPE(F1,3)", 6},
        {u"F1(3)", 5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Number(Answer(c.entry)), c.answer, 1e-9) << Ascii(c.entry);
    // An empty definition is refused by name.
    EXPECT_EQ(Answer(u"ROOT(F3,1)"), "ER: No definition in Symbolic view");
}

// Commands typed at Home only answer; the result variables are filled by the Plot view's tools.
// Assigning to one directly still works.
TEST_F(FunctionCommands, CommandsLeaveTheResultVariablesAlone) {
    EXPECT_EQ(Answer(u"ROOT(X^2-4,1)"), "2");
    EXPECT_EQ(Answer(u"AREA(X,0,2)"), "2");
    for (const char16_t* name : {u"Root", u"Extremum", u"Isect", u"SignedArea", u"Slope"})
        EXPECT_EQ(Answer(name), "0") << Ascii(name);
    EXPECT_EQ(Answer(u"Root:=5"), "5");
    EXPECT_EQ(Answer(u"Root"), "5");
}

TEST_F(FunctionCommands, CheckAndUncheckNameTheEquationsOneToNineAndZero) {
    EXPECT_EQ(Answer(u"F1:=\"X\""), "\"X\"");
    EXPECT_EQ(Answer(u"F0:=\"X+1\""), "\"X+1\"");
    // The refused rows must leave the mask untouched, which the read below confirms. CHECK(2)
    // fails because F2 is empty, yet UNCHECK(2) succeeds: clearing a bit needs no definition.
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"CHECK(1)", "1"},
        {u"CHECK(0)", "1"},
        {u"CHECK(2)", "ER: No definition in Symbolic view"},
        {u"CHECK(11)", "ER: Out of bounds"},
        {u"CHECK(-1)", "ER: Out of bounds"},
        {u"CHECK(1.5)", "ER: Out of bounds"},
        {u"CHECK(\"a\")", "ER: Out of bounds"},
        {u"UNCHECK(2)", "1"},
        {u"UNCHECK(10)", "ER: Out of bounds"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
    TAppInstance* app = SysCurrentApp();
    std::uint32_t mask;
    // The checked mask is four bytes at offset 132 of the block, copied out so that no alignment
    // is assumed.
    std::memcpy(&mask, SysAppGetData(app) + 132, 4);
    // CHECK(1) sets bit 0 and CHECK(0) sets bit 9, because F0 is the tenth slot: 1 + 512 = 513.
    EXPECT_EQ(mask, (1u << 0) | (1u << 9));
    EXPECT_EQ(Answer(u"UNCHECK(1)"), "1");
    std::memcpy(&mask, SysAppGetData(app) + 132, 4);
    EXPECT_EQ(mask, 1u << 9);
    // Emptying a definition unchecks it.
    EXPECT_EQ(Answer(u"F0:=\"\""), "\"\"");
    std::memcpy(&mask, SysAppGetData(app) + 132, 4);
    EXPECT_EQ(mask, 0u);
}

TEST_F(FunctionCommands, RangedVariablesRefuseValuesOutsideTheirBounds) {
    // Rows run in order, so reads such as Xmin, Labels and NumIndep show what the row before them
    // stored. Three refusals are told apart: a number out of range, a wrong type, and a NumType
    // that is not one of its choices.
    const struct {
        const char16_t* entry;
        const char* answer;
    } cases[] = {
        {u"Xtick:=0", "ER: Out of bounds"},
        {u"Ytick:=-1", "ER: Out of bounds"},
        {u"NumStep:=0", "ER: Out of bounds"},
        {u"Xzoom:=1", "ER: Out of bounds"},
        {u"Yzoom:=0.5", "ER: Out of bounds"},
        {u"NumZoom:=1", "ER: Out of bounds"},
        {u"Xtick:=\"a\"", "ER: Bad argument type"},
        {u"Xtick:=2", "2"},
        {u"Xzoom:=4", "4"},
        {u"Xmin:=-3", "−3"},
        {u"Xmin", "−3"},
        {u"NumType:=1", "1"},
        {u"NumType:=2", "ER: Invalid input"},
        {u"Automatic", "0"},
        {u"BuildYourOwn", "1"},
        {u"Axes", "1"},
        {u"Labels", "0"},
        {u"Labels:=1", "1"},
        {u"Labels", "1"},
        {u"NumIndep:={1,2.5}", "{1,2.5}"},
        {u"NumIndep", "{1,2.5}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(c.entry), c.answer) << Ascii(c.entry);
}

}  // namespace
