// What the window tests share: one offscreen application for the test executable, a
// temporary data folder, settings file and program folder with a small skin of their own,
// and a started calculator thread taken down again after each test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "decimal/wstr_utf8.h"
#include "host/host_exit_save.h"
#include "host/host_pump.h"
#include "host/host_thread.h"
#include "host/window/calculator_build.h"
#include "host/window/main_window.h"
#include "host/window/shell_language.h"
#include "language/obj.h"
#include "language/to_text.h"
#include "platform/hal_data_folder.h"
#include "platform/hal_language_file.h"
#include "system/sys_system.h"

namespace window_test {

// One application for the whole executable, made offscreen before anything shows.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "host_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class TempRoot {
public:
    TempRoot() {
        char pattern[] = "/tmp/qvwin-XXXXXX";
        m_path = mkdtemp(pattern);
        m_path += "/";
    }
    ~TempRoot() { std::filesystem::remove_all(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Keys of the test skin: 1, 2, + and ENTER in a row, and shift and ON below them; PC keys
// '1', '2', the two plus keys and Enter.
inline constexpr const char* k_testSkin =
    "picture=pic.bmp\n"
    "size=400,300\n"
    "screen=20,20,256,127\n"
    "screenfore=000000\n"
    "screenback=FFFFFF\n"
    "MATRIX=256,127,0,0\n"
    "border=0 0 399 0 399 299 0 299\n"
    "MAXIMIZED=0,200,400,100\n"
    "mright=51\n"
    "key=\"1\",42,10,200,49,229 {49 97}\n"
    "key=\"2\",43,50,200,89,229 {50 98}\n"
    "key=\"+\",45,90,200,129,229 {107 187}\n"
    "key=50,130,200,169,229 {13}\n"
    "key=41,10,240,49,269\n"
    "key=46,50,240,89,269\n";

struct TKeyCentre {
    int x, y;
};
inline constexpr TKeyCentre k_key1{30, 215}, k_key2{70, 215}, k_keyPlus{110, 215},
    k_keyEnter{150, 215}, k_keyShift{30, 255}, k_keyOn{70, 255};

inline void WriteSkin(const std::string& folder, const std::string& name, const std::string& text) {
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(40, 50, 60));
    picture.save(QString::fromStdString(folder + "pic.bmp"), "BMP");
    std::ofstream(folder + name + ".skin", std::ios::binary) << text;
}

inline std::string AnsText() {
    std::lock_guard hold(HostGlobalMutex());
    char16_t* text = ObjToText(SysObject()->m_ans);
    std::string s = text ? WStrToUtf8(text) : std::string();
    ObjFreeText(text);
    return s;
}

// A window over a started calculator, in temporary folders.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        m_skins = m_root.Path() + "skins/";
        std::filesystem::create_directories(m_skins);
        SkinSetProgramFolder(m_skins);
        WriteSkin(m_skins, "Test", k_testSkin);
        HalSetUserDataRoot(m_root.Path() + "data");
        // A calculator that has been started before: no first start's language chooser.
        HalWriteLanguageFile(1, u"");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(m_root.Path() + "config"));
        HostClearWakeSignals();
        HostResetExitSave();
        // No language of the machine's: the chain ends at the default, English.
        HostSetLocaleQuery([] { return THostLocaleIds{}; });
    }
    void TearDown() override {
        StopCalculator();
        HalSetUserDataRoot("");
        SkinSetProgramFolder("");
    }
    THostWindowOptions Options() {
        THostWindowOptions o;
        o.startLink = false;
        o.startup.stop = &m_stop;
        o.saveAllAndExit = [this] { m_savedAndExited.store(true); };
        o.exitUnsaved = [this] { m_exitedUnsaved.store(true); };
        o.message = [this](const QString& text) { m_messages.push_back(text.toStdString()); };
        o.exitWait = m_exitWait;
        return o;
    }
    // Makes and starts the window; waits for the calculator to be idle.
    CVornel_cDlg& Start(bool calculator = true) {
        THostWindowOptions o = Options();
        o.startCalculator = calculator;
        m_window = std::make_unique<CVornel_cDlg>(o);
        m_window->OnInitDialog();
        m_started = calculator;
        if (calculator) HostWaitIdle();
        return *m_window;
    }
    void StopCalculator() {
        m_window.reset();
        if (!m_started) return;
        {
            std::lock_guard hold(HostGlobalMutex());
            m_stop = 1;
        }
        HostSignalTextEvent();
        HostJoinCalculatorThread();
        std::lock_guard hold(HostGlobalMutex());
        HostFreeCalculator();
        m_started = false;
        HostResetExitSave();  // the next window's exit saves again
    }

    TempRoot m_root;
    std::string m_skins;
    volatile uint8_t m_stop = 0;
    bool m_started = false;
    std::unique_ptr<CVornel_cDlg> m_window;
    std::atomic<bool> m_savedAndExited{false};
    std::atomic<bool> m_exitedUnsaved{false};
    std::chrono::milliseconds m_exitWait{3000};
    std::vector<std::string> m_messages;
};

}  // namespace window_test
