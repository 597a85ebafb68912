// The Inference app's variables from the Home line: reading, the refused writes (error 24 and
// nothing changed), and every write that changes the problem clearing the results-valid bit.

#include "apps/inference/tests/infer_fixture.h"

using namespace infer_test;

namespace {

// googletest builds a new fixture object for every test, so the constructor starts the app before
// each body runs.
class InferVars : public InferScreen {
protected:
    InferVars() { StartApp(); }
};

// DoInference has to come first, since the names read after it are results it computes. By hand:
// the standard error is σ/√n = .0408283, the score (.461368 - .5) / .0408283 = -.9462, and
// CritVal1 = .5 - 1.644854 * .0408283 = .43284.
TEST_F(InferVars, DefaultZTestFromTheHomeLine) {
    EXPECT_EQ(Answer(u"DoInference"), "1");
    EXPECT_EQ(Answer(u"TestScore"), "\u2212.946205374811");
    EXPECT_EQ(Answer(u"Prob"), ".172021922639");
    EXPECT_EQ(Answer(u"CritScore"), "\u22121.64485362695");
    EXPECT_EQ(Answer(u"CritVal1"), ".432843347747");
    EXPECT_EQ(Answer(u"Result"), "1");
    // DoInference leaves the results-valid bit alone.
    EXPECT_FALSE(InferValid(Block()));
}

// Each row gives a refused entry, the name to read back and the default it must still hold.
// Type:=0.5 needs the error text as well: truncated to 0 it would read back like the untouched
// default.
TEST_F(InferVars, OutOfRangeWritesAreRefusedAndChangeNothing) {
    const struct {
        const char16_t* entry;
        const char16_t* read;
        const char* kept;
    } cases[] = {
        {u"Type:=6", u"Type", "0"},
        {u"Type:=-1", u"Type", "0"},
        {u"Type:=2.5", u"Type", "0"},
        {u"Type:=0.5", u"Type", "0"},
        {u"Method:=2", u"Method", "0"},
        {u"AltHyp:=3", u"AltHyp", "0"},
        {u"n1:=2.5", u"n1", "50"},
        {u"x2:=-1", u"x2", "26"},
        {u"\u03C31:=0", u"\u03C31", ".2887"},
        {u"s2:=-0.5", u"s2", ".2943"},
        {u"Alpha:=0", u"Alpha", ".05"},
        {u"Pooled:=2", u"Pooled", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Answer(c.entry), "ER: Invalid input") << Utf8(c.entry);
        EXPECT_EQ(Answer(c.read), c.kept) << Utf8(c.entry);
    }
    // The results are read only.
    EXPECT_EQ(Answer(u"TestScore:=3").substr(0, 3), "ER:");
    // Still 0 because this test never runs DoInference.
    EXPECT_EQ(Answer(u"TestScore"), "0");
}

TEST_F(InferVars, WritesThatChangeTheProblemClearTheValidBit) {
    const char16_t* writes[] = {u"Method:=1",    u"Type:=4",   u"AltHyp:=2", u"n1:=10",
                                u"Alpha:=0.1",   u"Conf:=0.9", u"Pooled:=1", u"Mean1:=0.4",
                                u"\u00B50:=0.3", u"x1:=3",     u"s1:=0.5",   u"\u03C32:=1"};
    for (const char16_t* w : writes) {
        // Both marks are set up again for every entry, otherwise the effect of an earlier write
        // would let a later one pass.
        InferSetValid(Block(), true);
        App()->m_flags = 0;
        EXPECT_NE(Answer(w), "ER: Invalid input") << Utf8(w);
        EXPECT_FALSE(InferValid(Block())) << Utf8(w);
        EXPECT_TRUE(App()->m_flags & k_appDataChanged) << Utf8(w);
    }
}

TEST_F(InferVars, SymbolicValuesSelectTheComputation) {
    EXPECT_EQ(Answer(u"Method:=1"), "1");
    EXPECT_EQ(Answer(u"Type:=5"), "5");
    EXPECT_TRUE(InferIsInterval(Block()));
    EXPECT_EQ(InferType(Block()), 5);  // T-Int: µ1-µ2
    EXPECT_EQ(Answer(u"DoInference"), "1");
    // Welch degrees of freedom of the default samples, unrounded.
    EXPECT_EQ(Answer(u"DF"), "97.6674459455");
    // Pooling replaces the Welch value by n1 + n2 - 2 = 50 + 50 - 2 = 98, once DoInference has run
    // again.
    EXPECT_EQ(Answer(u"Pooled:=1"), "1");
    EXPECT_EQ(Answer(u"DoInference"), "1");
    EXPECT_EQ(Answer(u"DF"), "98");
}

}  // namespace
