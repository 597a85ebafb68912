// CSystem: the calculator operating system's one system object (settings, variables, home
// history, current view, the menu bar, command line and terminal, the deferred action), its
// start-up from the data folder and its save-all.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decimal/dec_types.h"
#include "platform/sys_text_host.h"
#include "system/sys_settings.h"
#include "system/sys_views.h"

class Cmenu;
class CCommandLine;
class Grapher;
class CTerminal;
struct TQVObj;
struct TQueuedEvent;
struct TAppInstance;

inline constexpr int k_sysRealVars = 27;  // A-Z and theta
inline constexpr int k_sysComplexVars = 10;
inline constexpr int k_sysVarSlots = 10;  // M0-M9, L0-L9
inline constexpr int k_sysLastLines = 4;

// A list or matrix variable slot: the object once loaded; until the first use the variable
// is only its file (the stub), which save-all leaves untouched.
struct TVarSlot {
    TQVObj* m_object = nullptr;  // one reference; null while a stub
    bool m_stub = false;
    std::uint32_t m_fileSize = 0;  // a stub's file size
    // The default held for a refused file that could not be kept aside: save-all leaves the
    // file alone until the variable is given another value.
    bool m_leftInPlace = false;
};

// The plot state that outlives a Plot view's controller (the graphing floor reads and writes
// it): whose data it belongs to, the traced equation and value, the autoscale request, the
// saved cursor pixel and the Undo Zoom range (absent while its first kind byte is 0).
struct TSysPlotState {
    const void* m_appIdentity = nullptr;
    std::int32_t m_tracedIndex = -1;
    std::uint8_t m_traceActive = 0;
    std::uint8_t m_autoscaleRequested = 0;
    std::uint8_t m_cursorColumn = 0;
    std::uint8_t m_cursorRow = 255;  // 255: none
    TDecimal m_traceValue{};
    TDecimal m_undoZoom[4]{};
};

class CSystem {
public:
    // The windows are those already on the desktop (null when running without one, as the
    // command-line tools do).
    CSystem(Cmenu* menu, CCommandLine* commandLine, CTerminal* terminal);
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;
    // Releases every object it holds (tests and tools; the calculator itself never
    // destroys the system object).
    ~CSystem();

    void* m_casContext = nullptr;  // created by the computer-algebra bridge when it lands
    std::uint8_t m_linkEcho = 0;
    // Before posting key 220 the index of the app to start (the link protocol). The
    // first-start fallback language has a field of its own (m_fallbackLanguage), so that a
    // link request during the chooser cannot be taken for a language.
    std::uint32_t m_scratchWord = 0;
    std::int32_t m_fallbackLanguage = 0;
    const TViewRecord* m_currentView = nullptr;
    std::vector<std::uint8_t> m_savedViewState;
    // The app whose views and modes are in force, and the app list (both owned here).
    TAppInstance* m_currentApp = nullptr;
    std::vector<TAppInstance*> m_apps;
    TQVObj* m_ans = nullptr;
    Cmenu* m_menu;
    CCommandLine* m_commandLine;
    CTerminal* m_terminal;
    std::uint32_t m_appSlots[16] = {};
    TQVObj* m_realVars[k_sysRealVars] = {};
    TQVObj* m_complexVars[k_sysComplexVars] = {};
    TQVObj* m_history[k_settingsHistoryMax] = {};  // newest first; count in the settings
    std::vector<std::uint8_t> m_clipboard;
    std::optional<std::u16string> m_homeEditText;
    std::array<std::optional<std::u16string>, k_sysLastLines> m_lastLines;
    // Program and note names in catalog order (their contents come with the editors).
    std::vector<std::u16string> m_programs;
    std::vector<std::u16string> m_notes;
    TVarSlot m_matrixVars[k_sysVarSlots];
    TVarSlot m_listVars[k_sysVarSlots];
    TSysDeferredAction m_deferredAction = nullptr;
    void* m_deferredArgument = nullptr;
    std::vector<std::u16string> m_programOrder;
    std::vector<std::u16string> m_noteOrder;
    // Whether the reset key (20) was down when start-up began; sampled once.
    bool m_resetHeld = false;
    // The controller of the open Plot view (owned by that view) and the plot state.
    Grapher* m_currentGrapher = nullptr;
    TSysPlotState m_plot;
};

// The one system object; null before it is built.
CSystem* SysObject();
// Makes `system` the one system object and connects the layers below to it (toolkit
// links, texts, evaluator settings, variables, error texts); null disconnects.
void SysInstall(CSystem* system);

// Rebuilds the state from the data folder. Never fails: whatever cannot be read is
// replaced by its default.
void SysStartUp();
// The computer-algebra bridge's start-up step (its context, held in m_casContext), which
// SysStartUp runs once the settings are read, before it synchronises the CAS settings.
using TSysCasStartUp = void* (*)();
void SysSetCasStartUp(TSysCasStartUp startUp);
// Stopping a running CAS computation: the bridge installs the routine that raises giac's
// interruption flags (the window thread calls it when ON goes down; it only stores flags) and
// the one that lowers them (the pump, each time it wakes). Without the bridge both do nothing.
using TSysCasInterrupt = void (*)();
void SysSetCasInterrupt(TSysCasInterrupt request, TSysCasInterrupt clear);
void SysCasRequestInterrupt();
void SysCasClearInterrupt();
// Writes everything back (settings file, loaded variables); true when every file was
// written. A file that could not be written keeps its previous contents.
bool SysSaveAll();
// Fills the settings file's data (app names, the first `historyCount` history entries, the
// edit line, last lines, clipboard, Ans, program and note orders) from the calculator's
// state; the view state is left to the caller.
struct TSettingsFileData;
void SysFillSettingsData(TSettingsFileData& data, std::uint32_t historyCount);
// SysSaveAll, then ends the process with exit code 0 without running destructors (other
// threads and libraries are still alive). Runs on the calculator thread.
[[noreturn]] void SysSaveAllAndExit();
// Releases the lists and history; then SysExit ends the process.
void SysFreeAll();
[[noreturn]] void SysExit();

// The deferred action run by the event pump before each repaint while stored.
void SysSetDeferredAction(TSysDeferredAction action, void* argument);
// Runs it once when one is stored (the routine clears the field itself).
void SysRunDeferredAction();

// Asking the host to close the program (shifted ON). The host installs a routine that only
// posts the request to its own thread and returns, which then calls SysSaveAllAndExit on
// the calculator thread: nothing waits on the window thread while holding the system.
using TSysCloseRequest = void (*)();
void SysSetCloseRequest(TSysCloseRequest request);
void SysRequestClose();
bool SysCloseRequested();

// Makes the view named by the saved view state current (the calculator thread's step after
// start-up), hands it the state and drops it. A state the view's restore refuses leaves the
// view as entered; its bytes are kept aside under this name (SysReportDamagedFile) and the
// user is told which view it was.
inline constexpr const char16_t* k_sysViewStateFileName = u"calc.settings.viewstate";
void SysRestoreSavedView();

// FNROOT's three progress lines (the step count, then each bracket end and its value), drawn
// over the top of the current window in the small font.
void SysShowFnRootProgress(const char16_t* const lines[3]);
