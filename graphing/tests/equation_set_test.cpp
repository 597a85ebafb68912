// Equation slots and sets: the accepted kinds, stored texts, names, compiling against the
// placeholder, the evaluators, and derivatives, antiderivatives and roots of compiled
// equations (checked against sympy's values from tools/gen_plot_calculus_fixtures.py).

#include "graphing/equation_set.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "graphing/equation_slot.h"
#include "graphing/tests/plot_test_support.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"
#include "system/home_store.h"
#include "system/sys_settings.h"

namespace {

using plot_test::Dec;
using plot_test::ToDouble;

// Converts UTF-8 text, such as an equation from the fixture file, to the UTF-16 that the slots
// take.
std::u16string U16(const std::string& s) {
    std::u16string out;
    WStrFromUtf8(s, out);
    return out;
}

// Common helpers: a set is filled from texts, and its expressions are then evaluated at chosen
// points through the set's own placeholder.
class EquationTest : public plot_test::TSystemFixture {
protected:
    TQVObj* Parse(const char16_t* text) {
        return ParseText(text, nullptr, false, nullptr, nullptr);
    }
    // A set over X with the given equations (checked F1, F2, ...).
    void Fill(TEquationSet& set, std::vector<TEquationSlot>& slots,
              const std::vector<std::u16string>& texts) {
        // Sized before any text is stored, because the slots are later handed over as one array
        // through data().
        slots.resize(texts.size());
        uint32_t mask = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(slots[i].SetText(texts[i].c_str())) << i;
            // Bit i checks slot i, so three texts give the mask 0x7.
            mask |= 1u << i;
        }
        // Reset comes first: it sets the variable the equations are compiled over and the number
        // of items the set can hold, here exactly one per text.
        set.Reset(Parse(u"X"), static_cast<int>(texts.size()));
        set.AddChecked(mask, slots.data(), u'F');
    }
    // Evaluates any expression compiled against this set, including derivatives and differences
    // that are not items of it. The expression must use this set's placeholder, since that is
    // where t goes in; only y is returned.
    double Eval(const TEquationSet& set, const TObjRef& expression, const TDecimal& t) {
        FunctionEvaluator e(set.Placeholder(), expression);
        TDecimal x, y;
        e.Evaluate(t, x, y);
        return ToDouble(y);
    }
    // Runs a Home line for its side effect, such as setting a variable, and drops the result
    // object.
    void Enter(const char16_t* text) { ObjFreeIfUnused(SysHomeEnter(text)); }
};

TEST_F(EquationTest, SlotsKeepOnlyRealsIntegersAndCalls) {
    struct {
        const char16_t* text;
        bool accepted;
    } const table[] = {
        {u"3", true},        {u"X^2-1", true}, {u"SIN(X)", true}, {u"\"abc\"", false},
        {u"[[1,2]]", false}, {u"", false},     {u"3+", false},
    };
    for (const auto& row : table) {
        TEquationSlot slot;
        // A null return means the equation was stored; otherwise the return value is the error
        // object. A refused text leaves this new slot with neither object nor text.
        TQVObj* error = slot.ParseAndStore(row.text);
        EXPECT_EQ(error == nullptr, row.accepted) << WStrToUtf8(row.text);
        if (row.accepted) {
            ASSERT_NE(slot.GetObject(), nullptr);
            EXPECT_NE(slot.Text(), nullptr);
        } else {
            EXPECT_EQ(slot.GetObject(), nullptr) << WStrToUtf8(row.text);
            EXPECT_EQ(slot.Text(), nullptr);
        }
        ObjFreeIfUnused(error);
    }
    // An integer object is kept too.
    TEquationSlot integer;
    // StoreObject takes a ready object with no text to parse, and also reports success as null.
    EXPECT_EQ(integer.StoreObject(ObjNewInt64(31)), nullptr);
    EXPECT_EQ(integer.GetObject()->m_type, k_objInteger);
    // A refused parse is "Invalid input"; a refused object "Bad argument type".
    TEquationSlot slot;
    // The errors can be compared by pointer because these codes give static objects.
    EXPECT_EQ(slot.ParseAndStore(u"[[1,2]]"), ObjErrorObject(k_errInvalidInput));
    TQVObj* text = ObjNewStringFromText(u"X", -1, false);
    EXPECT_EQ(slot.StoreObject(text), ObjErrorObject(k_errBadArgumentType));
    // The refusal by StoreObject left the string alive, so it can be offered again here. SetObject
    // does free it on refusal, so it must not be used after this line.
    EXPECT_FALSE(slot.SetObject(text));  // freed
}

TEST_F(EquationTest, StoredTextKeepsEveryDigitWhateverTheDisplayFormat) {
    // With Fixed 2 in force, a text made in the display format could not hold the three decimals
    // of 0.125.
    SysSetNumberFormat(1);  // Fixed
    SysSetDigits(2);
    TEquationSlot slot;
    ASSERT_TRUE(slot.SetText(u"0.125*X+1234567.5"));
    const std::string text = WStrToUtf8(slot.Text());
    // Searched without the leading zero, so the test does not depend on whether the stored text
    // writes one.
    EXPECT_NE(text.find(".125"), std::string::npos) << text;
    EXPECT_NE(text.find("1234567.5"), std::string::npos) << text;
    // The text parses back to the same equation after a reload.
    TEquationSlot reloaded;
    ASSERT_TRUE(reloaded.SetText(slot.Text()));
    TEquationSet set;
    set.Reset(Parse(u"X"), 2);
    ASSERT_EQ(set.AddFromSlot(slot, u'F', u'1'), 1);
    ASSERT_EQ(set.AddFromSlot(reloaded, u'F', u'2'), 1);
    // 0.125 x 2 + 1234567.5 = 1234567.75, which a double holds exactly, so no tolerance is needed.
    EXPECT_EQ(Eval(set, set.Item(0).m_expression, Dec("2")), 1234567.75);
    EXPECT_EQ(Eval(set, set.Item(1).m_expression, Dec("2")), 1234567.75);
}

TEST_F(EquationTest, TextsAreParsedLazilyAndCleared) {
    TEquationSlot slot;
    // The text is put in directly, bypassing SetText, so the slot has a text but no object yet.
    // The first GetObject has to parse it, and later calls return that same object.
    slot.m_text.reset(new char16_t[4]{u'X', u'+', u'1', 0});
    TQVObj* obj = slot.GetObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->m_type, k_objCall);
    EXPECT_EQ(slot.GetObject(), obj);  // kept
    slot.Clear();
    EXPECT_EQ(slot.Text(), nullptr);
    EXPECT_EQ(slot.GetObject(), nullptr);
    // A text of a refused kind gives no object and stays as it is.
    slot.m_text.reset(new char16_t[6]{u'"', u'a', u'"', 0, 0, 0});
    EXPECT_EQ(slot.GetObject(), nullptr);
    EXPECT_NE(slot.Text(), nullptr);
}

// AcceptInput takes the result by reference and replaces it: with the slot's object when it
// returns 1 (stored), with the error when it returns 2 (refused). It returns 0 when the slot was
// cleared.
TEST_F(EquationTest, AcceptInputClearsStoresOrRefuses) {
    TEquationSlot slot;
    TQVObj* result = ObjNewStringFromText(u"X*2", -1, false);
    EXPECT_EQ(slot.AcceptInput(result), 1);
    EXPECT_EQ(result, slot.GetObject());
    result = ObjNewStringFromText(u"\"no\"", -1, false);
    EXPECT_EQ(slot.AcceptInput(result), 2);
    EXPECT_EQ(result, ObjErrorObject(k_errInvalidInput));
    EXPECT_NE(slot.GetObject(), nullptr);  // the old equation stays
    // This is an object and not a string to be parsed, so the refusal is about its type; the
    // refused string above gave "Invalid input" instead.
    result = Parse(u"[[3]]");
    EXPECT_EQ(slot.AcceptInput(result), 2);
    EXPECT_EQ(result, ObjErrorObject(k_errBadArgumentType));
    // An empty string is not a syntax error here: it clears the slot.
    result = ObjNewStringFromText(u"", 0, false);
    EXPECT_EQ(slot.AcceptInput(result), 0);
    EXPECT_EQ(slot.Text(), nullptr);
    EXPECT_EQ(slot.GetObject(), nullptr);
}

TEST_F(EquationTest, ClearEquationUnchecksIt) {
    TEquationSlot slots[4];
    for (auto& s : slots) ASSERT_TRUE(s.SetText(u"1"));
    TSymbolicData data;
    data.m_checked = 0x3;
    data.m_slots = slots;
    // With two parts per equation, equation 1 owns slots 2 and 3, and its part 1 is slot 1 x 2 + 1
    // = 3.
    data.m_partsPerEquation = 2;
    data.ClearEquation(1, 1);
    // Losing one part is enough to uncheck the whole equation, 0x3 to 0x1, although slot 2 keeps
    // its text.
    EXPECT_EQ(data.m_checked, 0x1u);
    EXPECT_EQ(slots[3].Text(), nullptr);
    EXPECT_NE(slots[2].Text(), nullptr);
}

TEST_F(EquationTest, NamesCapacityAndPairs) {
    std::vector<TEquationSlot> slots(10);
    for (auto& s : slots) ASSERT_TRUE(s.SetText(u"X"));
    TEquationSet set;
    set.Reset(Parse(u"X"), 10);
    // 0x3FF checks all ten slots. The digits run 1 to 9 and then 0, so the tenth equation is F0.
    set.AddChecked(0x3FF, slots.data(), u'F');
    ASSERT_EQ(set.Count(), 10);
    EXPECT_EQ(std::u16string(set.Item(0).m_name), u"F1");
    EXPECT_EQ(std::u16string(set.Item(8).m_name), u"F9");
    EXPECT_EQ(std::u16string(set.Item(9).m_name), u"F0");
    EXPECT_EQ(set.Add(slots[0].GetObject(), nullptr, u'F', u'1'), 0);  // full

    // A capacity of zero is valid: Add then refuses at once and the count stays 0.
    TEquationSet none;
    none.Reset(Parse(u"X"), 0);
    EXPECT_EQ(none.Add(slots[0].GetObject(), nullptr, u'F', u'1'), 0);
    EXPECT_EQ(none.Count(), 0);

    // A pair whose Y cannot be compiled leaves no X item either.
    TEquationSlot pairs[4];
    ASSERT_TRUE(pairs[0].SetText(u"COS(T)"));
    ASSERT_TRUE(pairs[1].SetText(u"SIN(T)"));
    ASSERT_TRUE(pairs[2].SetText(u"T"));
    TEquationSet para;
    para.Reset(Parse(u"T"), 4);
    // The two name letters are packed in one value, X in the low 16 bits and Y in the high 16.
    // Mask 0x3 checks two pairs, slots 0 and 1 and slots 2 and 3; slot 3 is empty, so just the
    // first pair gets in.
    para.AddCheckedPairs(0x3, pairs, u'X' | u'Y' << 16);
    ASSERT_EQ(para.Count(), 2);
    EXPECT_EQ(std::u16string(para.Item(0).m_name), u"X1");
    EXPECT_EQ(std::u16string(para.Item(1).m_name), u"Y1");
    para.Truncate(0);
    EXPECT_EQ(para.Count(), 0);
}

TEST_F(EquationTest, EvaluatorsThroughThePlaceholder) {
    // With A = 3, item 0 is 3X + 1, which gives 7 at 2 and -0.5 at -0.5.
    Enter(u"A:=3");
    TEquationSet set;
    std::vector<TEquationSlot> slots;
    Fill(set, slots, {u"A*X+1", u"√X", u"1/X", u"SIN(X)"});
    ASSERT_EQ(set.Count(), 4);
    struct {
        int item;
        const char* t;
        double y;  // NaN: undefined
    } const table[] = {
        {0, "2", 7},   {0, "-0.5", -0.5}, {1, "6.25", 2.5}, {1, "-1", NAN},
        {2, "0", NAN}, {2, "4", 0.25},    {3, "0", 0},      {3, "1.5", 0.997494986604054},
    };
    for (const auto& row : table) {
        FunctionEvaluator e = set.MakeFunctionEvaluator(row.item);
        TDecimal x, y;
        e.Evaluate(Dec(row.t), x, y);
        // x comes back equal to t even where the function has no value; only y shows that it is
        // undefined.
        EXPECT_TRUE(DecEqual(x, Dec(row.t)));
        // Undefined points are checked by kind, since a comparison with NaN within a tolerance can
        // never pass.
        if (std::isnan(row.y)) {
            EXPECT_EQ(y.m_kind, k_decKindNaN) << row.item << " at " << row.t;
        } else {
            EXPECT_NEAR(ToDouble(y), row.y, 1e-11) << row.item << " at " << row.t;
        }
    }
}

TEST_F(EquationTest, AValueAnEquationStoresAwayOutlivesTheSet) {
    // X put into a list variable while plotting: the list must not point into a set that is
    // gone once the plot ends.
    {
        // The inner block destroys the set and its slots before L1 is read back, which is the
        // point of the test.
        TEquationSet set;
        std::vector<TEquationSlot> slots;
        // The list is stored as a side effect while its size is taken. The size is 2 whatever X
        // is, so y does not show which X was stored; the text of L1 does.
        Fill(set, slots, {u"SIZE({X,2}\u25BAL1)"});
        ASSERT_EQ(set.Count(), 1);
        FunctionEvaluator e = set.MakeFunctionEvaluator(0);
        TDecimal x, y;
        e.Evaluate(Dec("7"), x, y);
        EXPECT_TRUE(DecEqual(y, Dec("2")));
    }
    // A list still tied to the placeholder would not give 7 here, as the placeholder went with the
    // set.
    TQVObj* list = SysHomeEnter(u"L1");
    char16_t* text = ObjToText(list);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(WStrToUtf8(text), "{7,2}");
    ObjFreeText(text);
    ObjRelease(list);
}

TEST_F(EquationTest, PolarInDegreesAndParametric) {
    SysSetAngleMode(1);  // degrees
    TEquationSet set;
    std::vector<TEquationSlot> slots;
    // For the polar evaluator item 0 is the radius, a constant 1, so the points lie on the unit
    // circle: 90 degrees is (0, 1) and 180 degrees has x = -1. In radians 90 would not give x = 0.
    Fill(set, slots, {u"1", u"2*X"});
    PolarEvaluator polar = set.MakePolarEvaluator(0);
    TDecimal x, y;
    polar.Evaluate(Dec("90"), x, y);
    EXPECT_TRUE(DecIsZero(x)) << ToDouble(x);
    EXPECT_TRUE(DecEqual(y, Dec("1")));
    polar.Evaluate(Dec("180"), x, y);
    EXPECT_TRUE(DecEqual(x, Dec("-1")));
    // The parametric evaluator takes item 0 as x and the item after it as y, so t = 5 gives (1, 2
    // x 5).
    ParametricEvaluator para = set.MakeParametricEvaluator(0);
    para.Evaluate(Dec("5"), x, y);
    EXPECT_TRUE(DecEqual(x, Dec("1")));
    EXPECT_TRUE(DecEqual(y, Dec("10")));
}

// One fixture line. slopes[i] belongs to points[i], and integral holds the lower limit, the upper
// limit and the expected area. The numbers stay text so that points and limits reach the decimals
// without passing through a double.
struct TCalculusCase {
    std::string text;
    std::vector<std::string> points, slopes, integral;
};

// Reads lines of four fields split by '|': equation, points, slopes, integral. Blank lines and
// lines starting with '#' are skipped. A file that cannot be opened gives an empty list, not an
// error.
std::vector<TCalculusCase> CalculusCases() {
    std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/plot_calculus.txt");
    std::vector<TCalculusCase> cases;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> parts;
        std::stringstream ss(line);
        std::string part;
        while (std::getline(ss, part, '|')) parts.push_back(part);
        auto words = [](const std::string& s) {
            std::istringstream in(s);
            std::vector<std::string> out;
            std::string w;
            while (in >> w) out.push_back(w);
            return out;
        };
        TCalculusCase c;
        // Taking the first word strips the blanks around the field, so an equation in the file
        // must be written without spaces. The four fields are indexed unchecked and must all be
        // there.
        c.text = words(parts[0])[0];
        c.points = words(parts[1]);
        c.slopes = words(parts[2]);
        c.integral = words(parts[3]);
        cases.push_back(c);
    }
    return cases;
}

TEST_F(EquationTest, DerivativesAndAntiderivativesAgreeWithSympy) {
    auto cases = CalculusCases();
    // Without this a missing or nearly empty fixture file would let the loop pass with nothing
    // tested.
    ASSERT_GE(cases.size(), 10u);
    for (const TCalculusCase& c : cases) {
        TEquationSet set;
        std::vector<TEquationSlot> slots;
        Fill(set, slots, {U16(c.text)});
        ASSERT_EQ(set.Count(), 1) << c.text;
        TObjRef derivative = set.DerivativeOf(set.Item(0).m_expression);
        ASSERT_FALSE(ObjIsError(derivative.Get())) << c.text;
        for (size_t i = 0; i < c.points.size(); ++i) {
            double want = std::stod(c.slopes[i]);
            // The tolerance is absolute near zero and relative for large values: a slope of 1000
            // may be off by about 1e-6.
            EXPECT_NEAR(Eval(set, derivative, Dec(c.points[i])), want, 1e-9 * (1 + std::fabs(want)))
                << c.text << " at " << c.points[i];
        }
        TObjRef integral = set.AntiderivativeOf(set.Item(0).m_expression);
        ASSERT_FALSE(ObjIsError(integral.Get())) << c.text;
        // The difference between the limits is compared, not the antiderivative itself, because
        // its constant of integration is arbitrary and cancels here.
        double area =
            Eval(set, integral, Dec(c.integral[1])) - Eval(set, integral, Dec(c.integral[0]));
        double want = std::stod(c.integral[2]);
        EXPECT_NEAR(area, want, 1e-9 * (1 + std::fabs(want))) << c.text;
    }
}

TEST_F(EquationTest, ToVariableFormGivesTheEquationBack) {
    TEquationSet set;
    std::vector<TEquationSlot> slots;
    Fill(set, slots, {u"X^2+3*X"});
    // Puts the variable back in place of the placeholder, so the stored text must match the slot's
    // own character for character.
    TObjRef back = set.ToVariableForm(set.Item(0).m_expression);
    char16_t* text = ObjToStoredText(back.Get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), std::u16string(slots[0].Text()));
    ObjFreeText(text);
}

TEST_F(EquationTest, RootAndExtremumClasses) {
    TEquationSet set;
    std::vector<TEquationSlot> slots;
    // Each equation leads to a different outcome: X^2 - 2 has a root and an extremum, 5 is
    // constant, 2X + 1 is linear and has no extremum, and X^2 + 1 has no real root.
    Fill(set, slots, {u"X^2-2", u"5", u"2*X+1", u"X^2+1"});
    struct {
        int item;
        bool extremum;
        const char* guess;
        int rootClass;
        double value;  // NaN: not checked
    } const table[] = {
        {0, false, "1", k_rootFound, 1.41421356237}, {0, true, "1", k_rootExtremum, 0},
        {1, false, "1", k_rootConstantNoRoot, NAN},  {2, true, "1", k_rootLinearNoExtremum, NAN},
        {3, false, "1", k_rootExtremum, 0},
    };
    for (const auto& row : table) {
        TGraphRootResult r;
        // A failed root search can still end in a point: asked for a root of X^2 + 1, it answers
        // with the extremum class and the minimum at 0. Callers must therefore look at rootClass
        // before using the value.
        set.SolveForRoot(r, row.extremum, set.Item(row.item).m_expression, Dec(row.guess));
        EXPECT_EQ(r.rootClass, row.rootClass) << row.item << (row.extremum ? " extremum" : " root");
        if (!std::isnan(row.value)) {
            EXPECT_NEAR(ToDouble(r.value), row.value, 1e-9);
        }
    }
}

TEST_F(EquationTest, HandlesReadTextsErrorsAndDifferences) {
    TObjRef empty;
    EXPECT_TRUE(empty.IsEmpty());
    // An empty handle reads as an undefined number, yet it is not an error.
    EXPECT_EQ(empty.GetReal().m_kind, k_decKindNaN);
    EXPECT_EQ(empty.GetError(), nullptr);

    TObjRef three;
    EXPECT_TRUE(three.SetFromText(u"3"));
    EXPECT_TRUE(DecEqual(three.GetReal(), Dec("3")));
    EXPECT_FALSE(three.SetFromText(u"3+"));  // a syntax error leaves the handle as it was
    EXPECT_TRUE(DecEqual(three.GetReal(), Dec("3")));
    // Releasing the old object before taking the new one would free it here, as both are the same.
    three.Assign(three);  // self-assignment keeps the object alive
    EXPECT_TRUE(DecEqual(three.GetReal(), Dec("3")));

    // A static error is itself; a heap-owned one answers "Invalid object".
    TObjRef error(ObjErrorObject(k_errBadArgumentType));
    EXPECT_EQ(error.GetError(), ObjErrorObject(k_errBadArgumentType));
    TObjRef interrupted(ObjErrorObject(65));
    ASSERT_TRUE(ObjIsHeap(interrupted.Get()));  // code 65 is always a fresh object
    EXPECT_EQ(interrupted.GetError(), ObjErrorObject(k_errInvalidObject));

    // Minus builds the difference without evaluating; an error on either side is the result.
    TEquationSet set;
    std::vector<TEquationSlot> slots;
    Fill(set, slots, {u"X^2", u"2*X"});
    TObjRef difference = set.Item(0).m_expression.Minus(set.Item(1).m_expression);
    ASSERT_EQ(difference.Get()->m_type, k_objCall);
    // 5^2 - 2 x 5 = 15. The difference shares the set's placeholder, so it evaluates like an item
    // of the set.
    EXPECT_EQ(Eval(set, difference, Dec("5")), 15);
    EXPECT_EQ(difference.Minus(error).Get(), ObjErrorObject(k_errBadArgumentType));
    EXPECT_EQ(error.Minus(difference).Get(), ObjErrorObject(k_errBadArgumentType));
    TObjRef left = set.Item(0).m_expression;
    // The in-place form, with a plain number on the right: 4^2 - 3 = 13.
    left.MinusAssign(three);
    EXPECT_EQ(Eval(set, left, Dec("4")), 13);
}

TEST(EquationMasks, LowestBitAndCountAgreeWithTheStandardLibrary) {
    // Covers each nonzero 16-bit mask. Zero is left out because __builtin_ctz(0) is undefined, and
    // its bit count is checked after the loop. The counter must be wider than 16 bits, or it would
    // wrap before reaching 0x10000 and never stop.
    for (unsigned mask = 1; mask < 0x10000; ++mask) {
        ASSERT_EQ(GraphLowestBitIndex(static_cast<uint16_t>(mask)), __builtin_ctz(mask)) << mask;
        ASSERT_EQ(GraphCountBits(static_cast<uint16_t>(mask)), __builtin_popcount(mask)) << mask;
    }
    EXPECT_EQ(GraphCountBits(0), 0);
}

}  // namespace
