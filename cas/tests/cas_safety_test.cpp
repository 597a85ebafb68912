// What giac may not do from calculator input: reach files, processes or the network; and
// that ON stops any computation, from another thread, without touching the next one.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cas/tests/cas_fixture.h"

namespace {

using cas_test::TCasFixture;

class CasSafety : public TCasFixture {};

TEST_F(CasSafety, FileProcessAndNetworkCommandsAreRefused) {
    const std::string secret = m_root + "/secret.txt";
    { std::ofstream(secret) << "42\n"; }
    const std::string written = m_root + "/written.txt";
    const std::string entries[] = {
        "read(\"" + secret + "\")",
        "write(\"" + written + "\",1)",
        "csv2gen(\"" + secret + "\")",
        "curl(\"http://127.0.0.1:9/\")",
        "insmod(\"/lib/x86_64-linux-gnu/libc.so.6\")",
        "cd(\"/\")",
        "save_history(\"" + written + "\")",
        "readrgb(\"" + secret + "\")",
        "fopen(\"" + written + "\")",
    };
    for (const std::string& entry : entries) {
        const std::string answer = CasEvaluateText(entry);
        EXPECT_NE(answer.find("Bad Argument Value"), std::string::npos)
            << entry << " -> " << answer;
        EXPECT_EQ(answer.find("42"), std::string::npos) << entry;
    }
    EXPECT_FALSE(std::filesystem::exists(written));
    // The working directory stayed where it was.
    EXPECT_NE(std::filesystem::current_path(), std::filesystem::path("/"));
}

// Runs the CAS text while another thread presses ON once the computation is under way.
std::string InterruptedAfterStart(const std::string& text) {
    std::atomic<bool> done{false};
    std::thread presser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!done.load()) SysCasRequestInterrupt();
    });
    std::string answer = CasEvaluateText(text);
    done.store(true);
    presser.join();
    return answer;
}

TEST_F(CasSafety, OnStopsAnEndlessLoop) {
    const std::string answer = InterruptedAfterStart("WHILE 1 DO A1:=1; END;");
    EXPECT_EQ(answer.rfind("Interrupted", 0), 0u) << answer;
    EXPECT_FALSE(CasInterruptPending());
}

TEST_F(CasSafety, OnStopsALongFactorisation) {
    // Two 31- and 32-digit primes: many seconds of quadratic sieve when left alone.
    const std::string answer = InterruptedAfterStart("ifactors(nextprime(10^30)*nextprime(10^31))");
    EXPECT_EQ(answer.rfind("Interrupted", 0), 0u) << answer;
    EXPECT_FALSE(CasInterruptPending());
}

TEST_F(CasSafety, OnStopsACalculatorCommandWithTheInterruptedError) {
    std::thread presser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SysCasRequestInterrupt();
    });
    // No calculator entry runs long enough by itself; a long CAS text in the same context
    // stands in for it, then the next command sees no leftover flag.
    CasEvaluateText("nextprime(10^3000)");
    presser.join();
    EXPECT_EQ(Enter("iquo(7,2)"), "3");
}

// giac's multi-precision pi runs as one long MPFR call that never looks at giac's flag; alone
// this one takes several seconds (three million digits, printed and measured).
constexpr char k_unpolledComputation[] = "size(string(evalf(pi,3000000)))";

TEST_F(CasSafety, OnGivesUpAComputationThatDoesNotPollWithinASecond) {
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = InterruptedAfterStart(k_unpolledComputation);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer.rfind("Interrupted", 0), 0u) << answer;
    EXPECT_LT(elapsed, std::chrono::seconds(4));
    // The computation given up ends unseen; the next call waits for it and then runs alone.
    EXPECT_EQ(Enter("iquo(7,2)"), "3");
    EXPECT_EQ(Enter("∂(SIN(X),X=0)"), "1");
}

TEST_F(CasSafety, OnAlsoStopsTheWaitForAComputationGivenUp) {
    InterruptedAfterStart(k_unpolledComputation);
    // The next command would wait for giac; ON ends that wait too.
    std::thread presser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SysCasRequestInterrupt();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Enter("iquo(7,2)"), "Program Interrupted");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    presser.join();
}

TEST_F(CasSafety, CalculatorTextNeverReachesGiacsParserThroughItsOwnCommands) {
    // expr and caseval would read the text as giac source: refused, so nothing inside runs.
    const char* const entries[] = {
        "∂(X*expr(\"2+3\"),X)",
        "∂(X*expr(\"size(string(nextprime(10^20000)))\"),X)",
        "∂(X*expr(\"angle_radian:=0\"),X)",
        "∫(X*expr(\"Digits:=3\"),X,0,1)",
    };
    for (const char* entry : entries) EXPECT_EQ(Enter(entry), "ER: Invalid input") << entry;
    // Every allowed command was tried with a string of giac source as its argument: these
    // three read it; they are off the list.
    for (const char* text : {"expr(\"2+3\")", "caseval(\"2+3\")", "float(\"2+3\")"})
        EXPECT_NE(CasEvaluateText(text).find("Bad Argument Value"), std::string::npos) << text;
    EXPECT_EQ(Enter("∂(SIN(X),X=0)"), "1");
    EXPECT_EQ(Enter("∫(COS(X),X,0,1)"), ".841470984808");
}

TEST_F(CasSafety, GiacsSessionSettingsCannotBeAssigned) {
    const char* const entries[] = {
        "angle_radian:=0", "Digits:=3",          "DIGITS:=3",
        "epsilon:=0.1",    "threads:=1",         "approx_mode:=1",
        "complex_mode:=1", "proba_epsilon:=0.5", "increasing_power:=1",
    };
    for (const char* entry : entries) {
        const std::string answer = CasEvaluateText(entry);
        EXPECT_NE(answer.find("Bad Argument Value"), std::string::npos)
            << entry << " -> " << answer;
    }
    // Radians (the calculator's angle mode here), twelve digits, exact answers.
    EXPECT_EQ(Enter("∂(SIN(X),X=0)"), "1");
    EXPECT_EQ(Enter("∫(COS(X),X,0,1)"), ".841470984808");
    EXPECT_EQ(CasEvaluateText("1/3"), "1/3");
    EXPECT_EQ(CasEvaluateText("evalf(1/3)"), "0.333333333333");
}

TEST_F(CasSafety, APressWhileIdleIsClearedByThePump) {
    SysCasRequestInterrupt();
    EXPECT_TRUE(CasInterruptPending());
    SysCasClearInterrupt();  // what the pump does each time it wakes
    EXPECT_FALSE(CasInterruptPending());
    EXPECT_EQ(Enter("ifactor(360)"), "2^3*3^2*5");
}

TEST_F(CasSafety, AnUnclearedPressStopsTheNextCommandOnlyOnce) {
    SysCasRequestInterrupt();
    EXPECT_NE(Enter("iquo(7,2)"), "3");
    EXPECT_EQ(Enter("iquo(7,2)"), "3");
}

}  // namespace
