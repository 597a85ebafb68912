// The rewriting walk: calls of app functions replaced by their definitions with the argument
// in place of the app's variable, through other functions and nested in themselves; a
// definition that reaches itself again gives error 38; the predicate, the depth and the
// variables option. The apps are stood in for by a name table registered as the host.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "language/eval.h"
#include "language/eval_host.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/to_text.h"

namespace {

TQVObj* Unused(const TCmdRecord*, TQVObj**, int) { return ObjStaticZero(); }

// The parser knows the calls by name of the tests (a letter and digits) with 0 to 2 arguments.
int KnownName(const char16_t* name, int length, void*) {
    return length >= 2 && name[0] >= u'A' && name[0] <= u'Z' && name[1] >= u'0' && name[1] <= u'9'
               ? 0 | 2 << 8
               : -1;
}

TQVObj* Parse(const std::string& text) {
    return ParseText(U16(text).c_str(), nullptr, false, KnownName, nullptr);
}

// The app functions of the tests: their records (one argument at most) and definitions.
struct TAppFunctions {
    std::map<std::u16string, TCmdRecord> records;
    std::map<const TCmdRecord*, TQVObj*> definitions;
};
TAppFunctions* s_apps = nullptr;

const TCmdRecord* Resolve(const TQVObj* identifier, bool, TEvalProgram*) {
    const std::u16string name(ObjIdentName(identifier), size_t(ObjIdentNameLength(identifier)));
    auto found = s_apps->records.find(name);
    return found == s_apps->records.end() ? nullptr : &found->second;
}

TQVObj* Definition(const TCmdRecord* record) {
    auto found = s_apps->definitions.find(record);
    return found == s_apps->definitions.end() ? nullptr : found->second;
}

class EvalRewrite : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        s_apps = &m_apps;
        // F8 is a name of the right shape that no app function holds.
        const char* definitions[][2] = {
            {"F1", "X^2"},     {"F2", "SIN(X)"},  {"F3", "F1(X)+F2(X)"}, {"F4", "F4(X)+1"},
            {"F5", "2*F6(X)"}, {"F6", "F5(X)-1"}, {"F7", "F8(X)"},       {"R1", "2*\xCE\xB8"},
            {"E1", "F1(X)=4"}, {"X1", "T+1"},     {"E2", "E2+1"},        {"U1", "N*F1(N)"},
        };
        for (const auto& d : definitions) {
            const std::u16string name = U16(d[0]);
            TCmdRecord& record = m_apps.records[name];
            record = TCmdRecord{m_apps.records.find(name)->first.c_str(),
                                Unused,
                                nullptr,
                                0,
                                1,
                                0x1,
                                CmdWordValue(0),
                                0,
                                nullptr,
                                CmdWordValue(0),
                                CmdWordValue(0)};
            TQVObj* parsed = Parse(d[1]);
            ASSERT_FALSE(ObjIsError(parsed)) << d[1];
            ObjAddRef(parsed);
            m_apps.definitions[&record] = parsed;
        }
        TEvalHost host{};
        host.m_resolveName = Resolve;
        EvalSetHost(host);
        EvalSetAppDefinitionLookup(Definition);
    }
    void TearDown() override {
        EvalSetAppDefinitionLookup(nullptr);
        EvalResetHost();
        for (auto& [record, definition] : m_apps.definitions) ObjRelease(definition);
        m_apps.definitions.clear();
        s_apps = nullptr;
        ObjTest::TearDown();
    }

    // The text rewritten and printed; "error N" for an error object.
    static std::string Rewritten(const std::string& text, int depth = 40, int options = 0,
                                 TEvalRewritePredicate predicate = nullptr,
                                 void* context = nullptr) {
        Held parsed(Parse(text));
        EXPECT_FALSE(ObjIsError(parsed.get())) << text;
        TQVObj* result = EvalWithOptions(parsed.get(), depth, predicate, options, context);
        if (ObjIsError(result)) {
            const std::string s = "error " + std::to_string(ObjErrorCode(result));
            ObjFreeIfUnused(result);
            return s;
        }
        ObjAddRef(result);
        char16_t* printed = ObjToText(result);
        const std::string s = U8(printed);
        ObjFreeText(printed);
        ObjRelease(result);
        return s;
    }

    TAppFunctions m_apps;
};

TEST_F(EvalRewrite, AppFunctionsBecomeTheirDefinitions) {
    const struct {
        const char* text;
        const char* rewritten;
    } cases[] = {
        {"F1(A+1)", "(A+1)^2"},
        {"F3(B)", "B^2+SIN(B)"},
        {"F2(F2(X))", "SIN(SIN(X))"},  // the same function in its own argument
        {"F1(F1(F1(2)))", "((2^2)^2)^2"},
        {"R1(A)", "2*A"},
        {"X1(3)", "3+1"},
        {"U1(K)", "K*K^2"},
        {"E1", "X^2=4"},
        {"{F1(A),5*F2(B)}", "{A^2,5*SIN(B)}"},
        {"F7(A)", "F8(A)"},      // F8 is no app function: it stays a call
        {"F1", "F1"},            // without its argument the name is left alone
        {"F1(A,B)", "F1(A,B)"},  // so it is with two
        {"E1(2)", "E1(2)"},      // and E with one
        {"G1(A)", "G1(A)"},      // G is no app letter
        {"F10(A)", "F10(A)"},
        {"E1:=E1", "E1:=X^2=4"},  // a store into E1 keeps its target
    };
    for (const auto& c : cases) EXPECT_EQ(Rewritten(c.text), c.rewritten) << c.text;
}

TEST_F(EvalRewrite, ADefinitionThatReachesItselfGivesError38) {
    for (const char* text : {"F4(2)", "F5(A)", "F6(1)+3", "{1,F4(X)}", "E2", "SIN(F5(X))"})
        EXPECT_EQ(Rewritten(text), "error 38") << text;
}

// With 0x01 the built-in variables become their values, but a definition's own variable is the
// argument, never the variable's value.
TEST_F(EvalRewrite, TheVariablesOptionLeavesTheDefinitionsVariableToTheArgument) {
    EXPECT_EQ(Rewritten("F1(2)", 40, k_evalRewriteVariables), "2^2");
    EXPECT_EQ(Rewritten("R1(3)", 40, k_evalRewriteVariables), "2*3");
}

TEST_F(EvalRewrite, DepthAndPredicateBoundTheExpansion) {
    // At depth 2 one level is expanded, the functions it calls are not.
    EXPECT_EQ(Rewritten("F3(A)", 2), "F1(A)+F2(A)");
    EXPECT_EQ(Rewritten("F3(A)", 1), "F3(A)");
    // A predicate that refuses the calls of F1 (the Symbolic view's own row) keeps them.
    auto notF1 = [](const TQVObj* obj, void*) {
        const TQVObj* name = ObjIsCall(obj) ? ObjCallAux(obj) : nullptr;
        return !(name && ObjIsIdentifier(name) && ObjIdentNameLength(name) == 2 &&
                 ObjIdentName(name)[0] == u'F' && ObjIdentName(name)[1] == u'1');
    };
    EXPECT_EQ(Rewritten("F3(A)", 40, 0, notF1), "F1(A)+SIN(A)");
    // Nothing is expanded until the apps register their definitions.
    EvalSetAppDefinitionLookup(nullptr);
    EXPECT_EQ(Rewritten("F3(A)"), "F3(A)");
}

}  // namespace
