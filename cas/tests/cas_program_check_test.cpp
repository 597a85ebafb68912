// testfunc: the names of a CAS program sorted into declared, undeclared, exported and
// erroneous ones, the report in the data folder, and the name classification behind it.

#include <fstream>
#include <sstream>

#include "cas/cas_program_check.h"
#include "cas/tests/cas_fixture.h"
#include "platform/hal_data_folder.h"
#include "system/tests/app_fixture.h"

namespace {

using cas_test::TCasFixture;

// Bridges CasEvaluateText, which returns UTF-8, to cas_test::Plain, which is handed UTF-16 in this
// suite.
std::u16string Utf16(const std::string& s) {
    std::u16string out;
    WStrFromUtf8(s, out);
    return out;
}

// Check runs testfunc and the ReportLine calls after it read the file that run left behind, so a
// test must call Check before it asks for any line.
class CasProgramCheck : public TCasFixture {
protected:
    app_fixture::TRegistered m_app;  // app 0 (Function) with its Xmin variable
    // testfunc on a program text (double quotes inside are escaped here).
    std::string Check(const std::string& program) {
        std::string quoted;
        // Only double quotes gain a backslash, so "Go" reaches the parser as \"Go\"; a backslash
        // already in the program passes through unchanged.
        for (char c : program) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
        return CasEvaluateText("testfunc(\"" + quoted + "\")");
    }
    // The report's line that starts with the title, without the title; "" when absent.
    std::string ReportLine(const std::string& title) {
        // A missing report makes the first getline fail, so it gives "" just like a missing title.
        std::ifstream in(ReportPath());
        std::string line;
        while (std::getline(in, line))
            if (line.compare(0, title.size(), title) == 0) return line.substr(title.size());
        return "";
    }
    bool ReportExists() { return std::filesystem::exists(ReportPath()); }
    std::string ReportPath() { return *HalMakePath(TDataFileType::Plain, k_casCheckReportName); }
};

TEST_F(CasProgramCheck, NamesTheCalculatorsVariables) {
    struct Case {
        const char* name;
        int kind;
    };
    // Kind 3 takes one capital, theta, or L, M or Z with a single digit; L10 has two digits and N1
    // the wrong letter, so both give 0.
    const Case cases[] = {
        {"A", 3}, {"Z", 3}, {"\xCE\xB8", 3}, {"L0", 3}, {"M9", 3}, {"Z5", 3},
        {"a", 0}, {"AB", 0}, {"L10", 0}, {"N1", 0}, {"zz", 0}, {"", 0},
        {"Xmin", 1}, {"Function", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(CasCalcVarKind(c.name), c.kind) << c.name;
    // Without an app name A is found as kind 3; with "Function" given, only that app's names count
    // and A drops to 0.
    EXPECT_EQ(CasCalcNameKind(nullptr, "A"), 3);
    EXPECT_EQ(CasCalcNameKind("Function", "Xmin"), 1);
    EXPECT_EQ(CasCalcNameKind("Function", "A"), 0);
}

TEST_F(CasProgramCheck, UndeclaredCalculatorNamesAreAllowedOthersAreErrors) {
    // y is local and x a parameter, so neither is listed; zz is no calculator name and becomes the
    // error.
    const std::string result = Check("f(x):=BEGIN LOCAL y; y:=A+L1+M1+Xmin+zz+x; RETURN y; END;");
    EXPECT_NE(result.find("Xmin"), std::string::npos) << result;
    EXPECT_EQ(ReportLine("undecl vars:"), "[A,L1,M1,Xmin]");
    EXPECT_EQ(ReportLine("errors:"), "[zz]");
    EXPECT_EQ(ReportLine("decl func.:"), "[f]");
    // No EXPORT: every function is private to the program and qualified with its name.
    EXPECT_EQ(ReportLine("unexported:"), "[f]");
    EXPECT_NE(ReportLine("parsed:").find("abc::f"), std::string::npos) << ReportLine("parsed:");
    EXPECT_EQ(ReportLine("prog:"), "abc");
}

TEST_F(CasProgramCheck, ExportsAreSortedIntoFunctionsVariablesAndUnknowns) {
    // The definition decides the list: f has a parameter list, k is a plain assignment, and h is
    // missing from EXPORT.
    Check("EXPORT f,k; k:=5; f(x):=BEGIN RETURN x+k; END; h(t):=BEGIN RETURN t; END;");
    EXPECT_EQ(ReportLine("exported func:"), "[f]");
    EXPECT_EQ(ReportLine("exported vars:"), "[k]");
    EXPECT_EQ(ReportLine("unknown exported:"), "[]");
    EXPECT_EQ(ReportLine("unexported:"), "[h]");
    EXPECT_EQ(ReportLine("errors:"), "[]");
    // ReportLine returns the first match, so these expectations also need the second report to
    // replace the first.
    Check("EXPORT f,never; f(x):=BEGIN RETURN x; END;");
    EXPECT_EQ(ReportLine("unknown exported:"), "[never]") << "a name the program never mentions";
    EXPECT_EQ(ReportLine("exported vars:"), "[never]");
}

TEST_F(CasProgramCheck, ExportingACalculatorVariableIsAnError) {
    // Using A undeclared is allowed, but exporting it is not.
    Check("EXPORT A; f(x):=BEGIN RETURN x; END;");
    EXPECT_EQ(ReportLine("errors:"), "[A]");
}

TEST_F(CasProgramCheck, ViewsArePairs) {
    // The source gives the title first and the function second; the report prints them the other
    // way round.
    Check("VIEWS \"Go\",f; f(x):=BEGIN RETURN x; END;");
    EXPECT_EQ(ReportLine("views:"), "[f,\"Go\"]");
}

TEST_F(CasProgramCheck, RefusedInputWritesNoReport) {
    struct Case {
        const char* entry;
        const char* result;
    };
    // In order: an argument that is no string, a VIEWS list with an odd number of items, and
    // EXPORT inside a function body.
    const Case cases[] = {
        {"testfunc(5)", "undef"},
        {"testfunc(\"VIEWS \\\"Go\\\",f,g; f(x):=BEGIN RETURN x; END;\")", "-1"},
        {"testfunc(\"f(x):=BEGIN EXPORT k; RETURN x; END;\")", "-2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cas_test::Plain(Utf16(CasEvaluateText(c.entry))), c.result) << c.entry;
        EXPECT_FALSE(ReportExists()) << c.entry;
    }
}

TEST_F(CasProgramCheck, DefinesTheProgramsFunctions) {
    // The check also leaves f defined in the session, so the next evaluation can call it: 2*21 is
    // 42.
    const std::string result = Check("EXPORT f; f(x):=BEGIN RETURN 2*x; END;");
    EXPECT_EQ(CasEvaluateText("f(21)"), "42") << result;
}

}  // namespace
