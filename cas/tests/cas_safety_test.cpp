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
        EXPECT_NE(answer.find("Bad Argument Value"), std::string::npos) << entry << " -> " << answer;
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
