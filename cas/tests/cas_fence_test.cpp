// The fence around giac: calculator input reaches only giac's mathematical and programming
// commands, and a calculator name sent to giac never becomes a giac command. Every name of
// giac's own function table, read from the library at run time, is tried as a CAS command and
// as the name of a program's exported function through the derivative and integral roads, in
// a canary folder that must stay as it was. Each call must also come back within a second: a
// bound that catches giac's sleep and wait commands, not a speed goal.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "cas/tests/cas_fixture.h"
#include "language/parse.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"

namespace {

using cas_test::TCasFixture;
namespace fs = std::filesystem;

// Every entry below the folder with its size and time: what must not change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Snapshot(const fs::path& root) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const uintmax_t size = entry.is_regular_file() ? entry.file_size() : 0;
        out[entry.path().string()] = {size, entry.last_write_time()};
    }
    return out;
}

class CasFence : public TCasFixture {
protected:
    void SetUp() override {
        TCasFixture::SetUp();
        // The canary: the working folder (relative paths land here), a file named X (what
        // rm(X) would name) and a file given by its full path.
        m_canary = fs::path(m_root) / "canary";
        fs::create_directories(m_canary / "inside");
        std::ofstream(m_canary / "X") << "x\n";
        std::ofstream(m_canary / "k") << "k\n";
        std::ofstream(m_canary / "inside" / "kept.txt") << "kept\n";
        m_previous = fs::current_path();
        fs::current_path(m_canary);
        m_before = Snapshot(m_canary);
    }
    void TearDown() override {
        fs::current_path(m_previous);
        TCasFixture::TearDown();
    }
    void ExpectCanaryUntouched(const std::string& what) {
        EXPECT_EQ(fs::current_path(), m_canary) << what;
        EXPECT_TRUE(Snapshot(m_canary) == m_before) << what;
    }
    // Runs the step and checks the one-second bound.
    template <class F>
    void Bounded(const std::string& what, F step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 1.0) << what;
    }

    fs::path m_canary, m_previous;
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> m_before;
};

TEST_F(CasFence, CommandsThatReachOutsideAreNotOnTheList) {
    const char* const refused[] = {
        "rm",     "mkdir",     "cd",           "ls",          "pwd",  "read",   "write",
        "fopen",  "csv2gen",   "save_history", "sleep",       "WAIT", "Pause",  "threads_allowed",
        "halt",   "kill",      "restart",      "rm_all_vars", "Exec", "python", "curl",
        "insmod", "cas_setup", "xcas_mode",    "set_timeout", "time", "srand",  "RandSeed",
        "help",   "cpp",       "maple2xcas",   "execute",
    };
    for (const char* name : refused) EXPECT_FALSE(CasGiacCommandAllowed(name)) << name;
    const char* const allowed[] = {"diff", "integrate", "iquo",     "ichinrem", "proot",
                                   "sin",  "SIN",       "EIGENVAL", "subst"};
    for (const char* name : allowed) EXPECT_TRUE(CasGiacCommandAllowed(name)) << name;
}

TEST_F(CasFence, EveryRefusedCommandOfGiacsTableAnswersAnErrorFromCasText) {
    const std::vector<std::string> names = CasGiacFunctionNames();
    ASSERT_GT(names.size(), 1500u);
    // A short relative name: giac's parser reads freed memory when it reports a syntax error
    // after a long string (its own fault, seen with the French keywords as names).
    const std::string target = "k";
    int refused = 0;
    for (const std::string& name : names) {
        if (CasGiacCommandAllowed(name)) continue;
        ++refused;
        // Typed, and built at run time from a string, a road that no check of the typed text
        // sees: only the command itself answering an error closes it.
        const std::string texts[] = {
            name + "(\"" + target + "\")", name + "(X)", name + "(5)", "expr(\"" + name + "(5)\")",
            "expr(\"" + name + "(X)\")",
        };
        for (const std::string& text : texts) {
            std::string answer;
            Bounded(text, [&] { answer = CasEvaluateText(text); });
            // The command never ran: an error, or the call left as it was written.
            EXPECT_TRUE(answer.find("Error") != std::string::npos ||
                        answer.find("rror") != std::string::npos ||
                        answer.find(name) != std::string::npos)
                << text << " -> " << answer;
        }
    }
    EXPECT_GT(refused, 300);
    ExpectCanaryUntouched("CAS text");
}

TEST_F(CasFence, AProgramsFunctionNamedLikeAGiacCommandStaysTheCalculators) {
    const std::vector<std::string> names = CasGiacFunctionNames();
    TProgram* program = new TProgram(u"FENCE", true);
    SysAddProgram(program);
    int exported = 0;
    for (const std::string& name : names) {
        std::u16string n;
        WStrFromUtf8(name, n);
        const std::u16string source = u"EXPORT " + n + u"(x)\nBEGIN\n RETURN x^2;\nEND;";
        if (!program->SetSource(source.c_str(), true).m_ok) continue;
        // Only names the calculator's parser takes as a call of the program's function.
        TQVObj* call = ParseText((n + u"(X)").c_str(), nullptr, false, nullptr, nullptr);
        ObjAddRef(call);
        if (ObjIsError(call)) {
            ObjRelease(call);
            continue;
        }
        ++exported;
        TQVObj* x = ParseText(u"X", nullptr, false, nullptr, nullptr);
        ObjAddRef(x);
        Bounded(name + " derivative row", [&] { Enter("\xe2\x88\x82(" + name + "(X),X=2)"); });
        Bounded(name + " integral row", [&] { Enter("\xe2\x88\xab(" + name + "(X),X,0,1)"); });
        Bounded(name + " derivative text", [&] { ObjFreeIfUnused(CasDerivativeText(call, x)); });
        Bounded(name + " antiderivative text", [&] { ObjFreeIfUnused(CasIntegralText(call, x)); });
        ObjRelease(x);
        ObjRelease(call);
    }
    EXPECT_GT(exported, 1000);
    ExpectCanaryUntouched("exported functions");
}

TEST_F(CasFence, AProgramsFunctionIsNeverTakenForGiacsOwn) {
    // giac's diff, int and sin would answer a number here; the program's functions are names
    // giac knows nothing of, so the rows cannot compute them symbolically.
    TProgram* program = new TProgram(u"SHADOW", true);
    SysAddProgram(program);
    ASSERT_TRUE(
        program
            ->SetSource(
                u"EXPORT sin(x)\nBEGIN\n RETURN 7;\nEND;\nEXPORT rm(x)\nBEGIN\n RETURN x;\nEND;",
                true)
            .m_ok);
    EXPECT_EQ(Enter("rm(3)"), "3");
    EXPECT_EQ(Enter("\xe2\x88\x82(rm(X),X=2)"), "ER: Invalid input");
    EXPECT_EQ(Enter("\xe2\x88\xab(rm(X),X,0,1)"), "ER: Invalid input");
    EXPECT_TRUE(fs::exists(m_canary / "X"));
    ExpectCanaryUntouched("rm");
}

TEST_F(CasFence, RefusedCommandsDoNotWaitOrTouchFiles) {
    const std::string made = (m_canary / "made").string();
    const std::string kept = (m_canary / "inside" / "kept.txt").string();
    const std::string entries[] = {
        "sleep(5)",
        "WAIT(5)",
        "Pause(5)",
        "threads_allowed(0)",
        "halt()",
        "mkdir(\"" + made + "\")",
        "rm(\"" + kept + "\")",
        "expr(\"sleep(5)\")",
        "apply(rm,[\"" + kept + "\"])",
        "set_timeout(1)",
        // A CAS program's body is parsed at run time: its commands meet the same fence.
        "testfunc(\"f(x):=BEGIN RETURN sleep(x); END;\")",
        "nap(x):=sleep(x);nap(5)",
    };
    for (const std::string& entry : entries) {
        std::string answer;
        Bounded(entry, [&] { answer = CasEvaluateText(entry); });
        EXPECT_NE(answer.find("Bad Argument Value"), std::string::npos)
            << entry << " -> " << answer;
    }
    EXPECT_FALSE(fs::exists(made));
    ExpectCanaryUntouched("refused commands");
}

}  // namespace
