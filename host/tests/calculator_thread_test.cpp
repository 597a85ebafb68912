// The calculator thread started for real over a headless screen and system object, with
// this test's thread as the window thread: it types a program line, presses keys and reads
// Ans while the calculator waits, without ever calling calculator code itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/host_pump.h"
#include "host/host_thread.h"
#include "system/sys_system.h"
#include "system/tests/sysobj_fixture.h"
#include "toolkit/message_box.h"
#include "toolkit/testing/headless_screen.h"

using namespace sysobj_test;

namespace {

struct Calculator {
    std::unique_ptr<THeadlessScreen> screen;
    std::unique_ptr<CSystem> system;
};

void Build(void* user) {
    auto* c = static_cast<Calculator*>(user);
    c->screen = std::make_unique<THeadlessScreen>();
    c->system = std::make_unique<CSystem>(&c->screen->Menu(), &c->screen->CommandLine(),
                                          &c->screen->Terminal());
    SysInstall(c->system.get());
}

class CalculatorThread : public ::testing::Test {
protected:
    void SetUp() override {
        HostClearWakeSignals();
        m_startup = {Build, &m_calc, &m_stop};
        ASSERT_TRUE(HostStartCalculatorThread(m_startup));
        HostWaitIdle();
    }
    void TearDown() override {
        {
            std::lock_guard hold(HostGlobalMutex());
            m_stop = 1;
        }
        HostSignalTextEvent();
        HostJoinCalculatorThread();
        std::lock_guard hold(HostGlobalMutex());
        SysInstall(nullptr);
        m_calc.system.reset();
        m_calc.screen.reset();
    }
    // The window thread's key press: queued, then its bit and the wake-up.
    void Press(int code) {
        TEvent e;
        e.kind = k_eventKey;
        e.data = uintptr_t(code);
        g_eventQueue->Post(nullptr, e);
        HostNoteKeyDown(code);
        HostWaitIdle();
    }
    void Type(const char16_t* text) {
        TEvent e;
        e.kind = k_eventText;
        e.data = reinterpret_cast<uintptr_t>(text);
        g_eventQueue->Post(nullptr, e);
        HostSignalTextEvent();
        HostWaitIdle();
    }
    std::string Ans() {
        std::lock_guard hold(HostGlobalMutex());
        return Text(SysObject()->m_ans);
    }

    TTempFolder m_folder;
    Calculator m_calc;
    volatile uint8_t m_stop = 0;
    THostStartup m_startup;
};

TEST_F(CalculatorThread, HomeLineRunsOnTheCalculatorThread) {
    Type(u"6*7");
    Press(50);
    EXPECT_EQ(Ans(), "42");
}

TEST_F(CalculatorThread, WaitTakesAKeyPressedFromTheWindowThread) {
    Type(u"WAIT");
    Press(50);  // the program now waits for a key, idle
    Press(30);
    EXPECT_EQ(Ans(), "30");
}

TEST_F(CalculatorThread, MessageBoxRunsThePumpUntilAnswered) {
    Type(u"MSGBOX(\"hi\",1)+5");
    Press(50);
    {
        std::lock_guard hold(HostGlobalMutex());
        EXPECT_NE(dynamic_cast<CMessageBox*>(g_desktop->Focus()), nullptr);
    }
    Press(46);  // Cancel
    EXPECT_EQ(Ans(), "5");
}

TEST_F(CalculatorThread, TheThreadHasItsLargeStack) {
    static std::size_t s_size;
    {
        std::lock_guard hold(HostGlobalMutex());
        g_desktop->Repaint(false);
    }
    // Read from the thread itself through a deferred action.
    {
        std::lock_guard hold(HostGlobalMutex());
        SysObject()->m_deferredArgument = nullptr;
        SysObject()->m_deferredAction = [](void*) {
            pthread_attr_t attr;
            pthread_getattr_np(pthread_self(), &attr);
            pthread_attr_getstacksize(&attr, &s_size);
            pthread_attr_destroy(&attr);
            SysObject()->m_deferredAction = nullptr;
        };
    }
    HostWaitIdle();
    EXPECT_GE(s_size, k_calculatorStackBytes);
}

}  // namespace
