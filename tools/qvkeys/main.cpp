// qvkeys: starts the calculator headless (system object, desktop and toolkit, a clock that
// moves only when told) over a temporary data folder, or over the one given as its argument,
// and reads commands from standard input, one a line:
//   key K [K ...]   press and release keys, by code (0-50) or name (--help lists them)
//   type TEXT       post TEXT (UTF-8) as typed text
//   wait MS         move the clock on by MS milliseconds, firing timers
//   screen FILE     write the 256 x 127 screen as a four-grey PNG
//   texts           every text drawn by a full repaint: "X Y TEXT" lines, then "."
//   ans             Ans as qveval prints results
// After each command the calculator runs until idle. Output comes only from texts, ans and
// error lines starting "qvkeys:". With a given folder everything is saved at the end.

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "decimal/wstr_utf8.h"
#include "home/home_view.h"
#include "language/obj.h"
#include "language/to_text.h"
#include "platform/hal_data_folder.h"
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
    "  screen FILE     write the 256x127 screen as a four-grey PNG\n"
    "  texts           print every text drawn by a full repaint as 'X Y TEXT', then '.'\n"
    "  ans             print Ans as qveval prints results\n"
    "Without a folder a temporary one is used and removed at the end; with one, the\n"
    "calculator's state is saved into it when the input ends.\n"
    "Key names:\n";

struct DrawnText {
    int x, y;
    std::u16string text;
};

void Observe(const char16_t* text, int length, int x, int y, Cbitmap* root, void* user) {
    if (root != g_desktop) return;
    static_cast<std::vector<DrawnText>*>(user)->push_back(DrawnText{x, y, std::u16string(text, size_t(length))});
}

class Runner {
public:
    explicit Runner(THeadlessScreen& screen) : m_screen(screen) {}

    // The event pump without waiting: the deferred action, a repaint, due timers, then
    // the queued events with the global key handler behind every window.
    void RunUntilIdle() {
        for (int guard = 0; guard < 1000; ++guard) {
            SysRunDeferredAction();
            m_screen.Desktop().Repaint(false);
            TTimerList& timers = m_screen.Timers();
            while (timers.NextDue() == 0) timers.Fire(-timers.NextDueWord());
            if (m_screen.Queue().IsEmpty()) break;
            // Events draw through the tree again; the busy sign is on while they run.
            CDesktop& desktop = m_screen.Desktop();
            desktop.SetFlags(desktop.Flags() & ~CDesktop::k_directDrawing);
            desktop.SetAnnunciatorBits(k_annBusy);
            m_screen.Queue().Run(SysOnKey);
            desktop.ClearAnnunciatorBits(k_annBusy);
        }
        m_screen.Desktop().Repaint(false);
    }

    void Key(int code) {
        m_screen.SetKeyDown(code, true);
        m_screen.PostKey(code);
        RunUntilIdle();
        m_screen.SetKeyDown(code, false);
    }

    void Type(const std::u16string& text) {
        m_typed = text;  // the event borrows the text until it is delivered
        m_screen.PostText(m_typed.c_str());
        RunUntilIdle();
    }

    void Wait(uint32_t ms) {
        m_screen.Advance(ms);
        RunUntilIdle();
    }

    void Texts() {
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
    THeadlessScreen& m_screen;
    std::u16string m_typed;
};

void Error(const std::string& message) { std::cout << "qvkeys: " << message << '\n'; }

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
        while (keys >> word) {
            any = true;
            int code = QvKeyCode(word);
            if (code < 0) {
                Error("unknown key " + word);
                return;
            }
            runner.Key(code);
        }
        if (!any) Error("key needs at least one key");
    } else if (command == "type") {
        std::u16string text;
        WStrFromUtf8(rest, text);
        runner.Type(text);
    } else if (command == "wait") {
        char* end = nullptr;
        unsigned long ms = std::strtoul(rest.c_str(), &end, 10);
        if (rest.empty() || *end || ms > 86400000ul) {
            Error("wait needs a number of milliseconds");
            return;
        }
        runner.Wait(uint32_t(ms));
    } else if (command == "screen") {
        if (rest.empty() || !screen.WritePng(rest)) Error("cannot write " + rest);
    } else if (command == "texts") {
        runner.Texts();
    } else if (command == "ans") {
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
    // The screen's clock and key-down state stand in for the host's.
    auto* screen = new THeadlessScreen;
    auto* system = new CSystem(&screen->Menu(), &screen->CommandLine(), &screen->Terminal());
    SysInstall(system);
    HomeInstall();
    // The calculator's own texts, clipboard and help, not the screen harness's stand-ins.
    TToolkitLinks& links = ToolkitLinks();
    links.getString = nullptr;
    links.openHelp = nullptr;
    links.copyToClipboard = nullptr;
    SysStartUp();
    SysRestoreSavedView();
    Runner runner(*screen);
    runner.RunUntilIdle();
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Run(runner, *screen, line);
        runner.RunUntilIdle();
        std::cout.flush();
    }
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
