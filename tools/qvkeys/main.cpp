// qvkeys: starts the calculator headless (system object, desktop and toolkit, a clock that
// moves only when told) on its calculator thread and event pump, over a temporary data
// folder or over the one given as its argument, and plays the window thread: it reads
// commands from standard input, one a line:
//   key K [K ...]   press and release keys, by code (0-50) or name (--help lists them)
//   type TEXT       post TEXT (UTF-8) as typed text
//   wait MS         move the clock on by MS milliseconds, firing timers
//   sleep MS        let MS milliseconds of real time pass while the calculator runs
//   screen FILE     write the 256 x 127 screen as a four-grey PNG
//   texts           every text drawn by a full repaint: "X Y TEXT" lines, then "."
//   ans             Ans as qveval prints results
// After each command the calculator runs until it waits again (in its pump, or in a key
// wait or modal box of a program). Keys and waits do not wait for a calculator that keeps
// computing while more input is there: as in the window, ON raises the interrupt at once
// and a long program can be stopped, and the clock moves while it runs. Output comes only
// from texts, ans and error lines starting "qvkeys:". With a given folder everything is
// saved at the end. The data streamer's sensor box (also the simulated one that
// QV_STREAMER_SIMULATE puts in its place) answers and streams on the real clock, which wait
// does not move: sleep gives it time.

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cas/cas_bridge.h"
#include "decimal/wstr_utf8.h"
#include "host/host_install.h"
#include "host/host_pump.h"
#include "host/host_thread.h"
#include "language/obj.h"
#include "language/to_text.h"
#include "platform/hal_data_folder.h"
#include "platform/hal_keys.h"
#include "platform/sys_text_host.h"
#include "system/key_handler.h"
#include "system/sys_system.h"
#include "toolkit/font.h"
#include "toolkit/testing/headless_screen.h"
#include "toolkit/toolkit_links.h"
#include "tools/qvkeys/key_names.h"

namespace {

constexpr const char* k_help =
    "usage: qvkeys [DATA-FOLDER-ROOT]\n"
    "Runs the calculator headless and reads commands from standard input, one a line:\n"
    "  key K [K ...]   press and release calculator keys (codes 0-50 or the names below)\n"
    "  type TEXT       post TEXT (UTF-8) as typed text\n"
    "  wait MS         move the clock on by MS milliseconds, firing timers\n"
    "  sleep MS        let MS milliseconds of real time pass while the calculator runs\n"
    "  screen FILE     write the 256x127 screen as a four-grey PNG\n"
    "  texts           print every text drawn by a full repaint as 'X Y TEXT', then '.'\n"
    "  ans             print Ans as qveval prints results\n"
    "Without a folder a temporary one is used and removed at the end; with one, the\n"
    "calculator's state is saved into it when the input ends.\n"
    "The data streamer's sensor box, also the simulated one of QV_STREAMER_SIMULATE=1,\n"
    "answers and streams on the real clock, which wait does not move: give it time with\n"
    "sleep, e.g. STARTAPP(\"RediRudivoda\"), then sleep 500 before looking at the screen.\n"
    "Key names:\n";

struct DrawnText {
    int x, y;
    std::u16string text;
};

void Observe(const char16_t* text, int length, int x, int y, Cbitmap* root, void* user) {
    if (root != g_desktop) return;
    static_cast<std::vector<DrawnText>*>(user)->push_back(
        DrawnText{x, y, std::u16string(text, size_t(length))});
}

// Standard input, read on a thread of its own so that a command can be taken while the
// calculator computes.
class LineReader {
public:
    LineReader() : m_thread([this] { Loop(); }) { m_thread.detach(); }

    // The next line; false at the end of the input.
    bool Next(std::string& line) {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return !m_lines.empty() || m_ended; });
        if (m_lines.empty()) return false;
        line = std::move(m_lines.front());
        m_lines.pop_front();
        return true;
    }
    bool Pending() {
        std::lock_guard lock(m_lock);
        return !m_lines.empty();
    }

private:
    void Loop() {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::lock_guard lock(m_lock);
            m_lines.push_back(line);
            m_changed.notify_all();
        }
        std::lock_guard lock(m_lock);
        m_ended = true;
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::string> m_lines;
    bool m_ended = false;
    std::thread m_thread;
};

// How long a key or a wait waits for the calculator before further input is taken while it
// goes on computing.
constexpr int k_busyGraceMs = 500;
// A script's real-time pause at most (a minute): more is a typing slip, not a wait.
constexpr unsigned long k_sleepMostMs = 60000;
// The calculator's clock moves at most a day at once.
constexpr unsigned long k_waitMostMs = 86400000;

// The window thread's side: keys go to the calculator through the event queue, the key-down
// state and the wake-up events, none of which needs the global mutex, so that they reach a
// computing calculator; everything else touches the calculator's state with the global
// mutex, which the calculator thread gives up only while it waits.
class Runner {
public:
    Runner(THeadlessScreen& screen, LineReader& input) : m_screen(screen), m_input(input) {}

    // `more`: further keys follow on the same line.
    void Key(int code, bool more) {
        m_screen.SetKeyDown(code, true);
        if (code == k_keyOn) {
            // The interrupt first, so that a long computation stops, then the key itself.
            HostNoteKeyDown(code);
            m_screen.PostKey(code);
        } else {
            m_screen.PostKey(code);
            HostNoteKeyDown(code);
        }
        Settle(more);
        m_screen.SetKeyDown(code, false);
        HalSetKeyUp(code);
    }

    void Type(const std::u16string& text) {
        HostWaitIdle();
        {
            std::lock_guard hold(HostGlobalMutex());
            m_typed = text;  // the event borrows the text until it is delivered
            m_screen.PostText(m_typed.c_str());
        }
        HostSignalTextEvent();
        HostWaitIdle();
    }

    void Wait(uint32_t ms) {
        if (!HostWaitIdleFor(k_busyGraceMs)) {
            // Still computing: the clock moves now; timers fire when the calculator next waits.
            m_screen.SetNow(THeadlessScreen::Now() + ms);
            Settle(false);
            return;
        }
        {
            std::lock_guard hold(HostGlobalMutex());
            m_screen.Advance(ms);
        }
        HostWaitIdle();
    }

    // Real time for what does not run on the calculator's clock (the sensor box's thread);
    // the calculator goes on meanwhile, and is then let settle as after a key.
    void Sleep(uint32_t ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        Settle(false);
    }

    void Texts() {
        HostWaitIdle();
        std::lock_guard hold(HostGlobalMutex());
        std::vector<DrawnText> drawn;
        GfxSetTextDrawObserver(Observe, &drawn);
        m_screen.Desktop().Repaint(true);
        GfxSetTextDrawObserver(nullptr, nullptr);
        for (const DrawnText& d : drawn) {
            std::cout << d.x << ' ' << d.y << ' ' << WStrToUtf8(d.text) << '\n';
        }
        std::cout << ".\n";
    }

private:
    static constexpr int k_keyOn = 46;

    // Waits until the calculator waits again; while it keeps computing past the grace time
    // and more input is there, goes on to that input instead.
    void Settle(bool more) {
        if (HostWaitIdleFor(k_busyGraceMs)) return;
        while (!more && !m_input.Pending()) {
            if (HostWaitIdleFor(k_busyGraceMs)) return;
        }
    }

    THeadlessScreen& m_screen;
    LineReader& m_input;
    std::u16string m_typed;
};

void Error(const std::string& message) { std::cout << "qvkeys: " << message << '\n'; }

// A whole number of milliseconds up to `most`.
bool ParseMs(const std::string& text, unsigned long most, unsigned long& ms) {
    char* end = nullptr;
    ms = std::strtoul(text.c_str(), &end, 10);
    return !text.empty() && !*end && ms <= most;
}

void Run(Runner& runner, THeadlessScreen& screen, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (command.empty()) return;
    if (command == "key") {
        std::istringstream keys(rest);
        std::string word;
        bool any = false;
        std::vector<int> codes;
        while (keys >> word) {
            any = true;
            int code = QvKeyCode(word);
            if (code < 0) {
                Error("unknown key " + word);
                break;
            }
            codes.push_back(code);
        }
        // The keys before an unknown one are pressed, as they were read.
        for (size_t i = 0; i < codes.size(); ++i) runner.Key(codes[i], i + 1 < codes.size());
        if (!any) Error("key needs at least one key");
    } else if (command == "type") {
        std::u16string text;
        WStrFromUtf8(rest, text);
        runner.Type(text);
    } else if (command == "wait") {
        unsigned long ms = 0;
        if (!ParseMs(rest, k_waitMostMs, ms)) {
            Error("wait needs a number of milliseconds");
            return;
        }
        runner.Wait(uint32_t(ms));
    } else if (command == "sleep") {
        unsigned long ms = 0;
        if (!ParseMs(rest, k_sleepMostMs, ms)) {
            Error("sleep needs a number of milliseconds up to " + std::to_string(k_sleepMostMs));
            return;
        }
        runner.Sleep(uint32_t(ms));
    } else if (command == "screen") {
        HostWaitIdle();
        std::lock_guard hold(HostGlobalMutex());
        if (rest.empty() || !screen.WritePng(rest)) Error("cannot write " + rest);
    } else if (command == "texts") {
        runner.Texts();
    } else if (command == "ans") {
        HostWaitIdle();
        std::lock_guard hold(HostGlobalMutex());
        char16_t* text = ObjToText(SysObject()->m_ans);
        std::cout << (text ? WStrToUtf8(text) : std::string("ER: Insufficient memory")) << '\n';
        ObjFreeText(text);
    } else {
        Error("unknown command " + command);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << k_help << QvKeyNameList();
        return 0;
    }
    std::string root;
    bool temporary = argc < 2;
    if (temporary) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvkeys-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            Error("cannot make a temporary folder");
            return 1;
        }
        root = pattern;
    } else {
        root = argv[1];
    }
    HalSetUserDataRoot(root);
    // The calculator's objects are made on its own thread, with the global mutex held.
    static THeadlessScreen* screen = nullptr;
    THostStartup startup;
    startup.build = [](void*) {
        // The screen's clock and key-down state stand in for the host's; the calculator's own
        // texts, clipboard and help replace the harness's stand-ins.
        screen = new THeadlessScreen;
        TToolkitLinks& links = ToolkitLinks();
        links.getString = nullptr;
        links.openHelp = nullptr;
        links.copyToClipboard = nullptr;
        SysInstall(new CSystem(&screen->Menu(), &screen->CommandLine(), &screen->Terminal()));
        CasInstall();
        HostInstallLayers();
        // A scripted run starts on the Home screen, also on a fresh folder: the first start's
        // language chooser is the desktop program's.
        SysSetLanguageChooserOpener(nullptr);
    };
    if (!HostStartCalculatorThread(startup)) {
        Error("cannot start the calculator thread");
        return 1;
    }
    HostWaitIdle();
    static LineReader* input = new LineReader;  // its thread reads until the process ends
    Runner runner(*screen, *input);
    std::string line;
    while (input->Next(line)) {
        Run(runner, *screen, line);
        std::cout.flush();
    }
    HostWaitIdle();
    // The calculator waits; it keeps waiting while the state is saved and the process ends.
    HostGlobalMutex().lock();
    if (temporary) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    } else {
        SysSaveAll();
    }
    // Like the calculator, the tool ends without taking the system object down.
    std::cout.flush();
    _exit(0);
}
