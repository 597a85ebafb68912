// The system object: construction, the links to the layers below, start-up and save-all.

#include "system/sys_system.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "language/cmd_table.h"
#include "language/eval_host.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_registry.h"
#include "language/obj_support.h"
#include "system/builtin_vars.h"
#include "system/home_store.h"
#include "system/home_view.h"
#include "system/key_handler.h"
#include "system/sys_notes.h"
#include "system/sys_program_list.h"
#include "system/sys_vars.h"
#include "platform/hal_files.h"
#include "platform/hal_keys.h"
#include "platform/hal_language_file.h"
#include "system/key_layers.h"
#include "system/sys_settings_file.h"
#include "system/sys_settings_format.h"
#include "platform/sys_texts.h"
#include "system/view_state_chunks.h"
#include "toolkit/command_line.h"
#include "toolkit/event_queue.h"
#include "toolkit/text_builder.h"
#include "toolkit/toolkit_links.h"

namespace {

CSystem* s_system = nullptr;
std::atomic<TSysCloseRequest> s_closeRequest{nullptr};
std::atomic<bool> s_closeRequested{false};

constexpr int k_resetKey = 20;

// ---- Links to the layers below ----

int AngleMode() { return SysGetAngleMode(SysCurrentAppModes()); }
bool ComplexResults() { return SysGetComplexMode(SysCurrentAppModes()); }
int NumberFormat() { return SysGetNumberFormat(SysCurrentAppModes()); }
int Digits() { return SysGetDigits(SysCurrentAppModes()); }
const char16_t* UiText(uint32_t id) { return SysGetString(TTextId(id)); }
bool BreakKeyDown() { return TkIsKeyDown(46); }
const char16_t* ErrorText(int code) { return SysGetString(TTextId(587 + code)); }
bool UsesDecimalComma() { return SysSettings().m_decimalComma != 0; }

void WalkRoots(TObjRootVisit visit, void* context) {
    CSystem* sys = s_system;
    if (!sys) return;
    visit(sys->m_ans, context);
    for (TQVObj* o : sys->m_realVars) visit(o, context);
    for (TQVObj* o : sys->m_complexVars) visit(o, context);
    for (int i = 0; i < int(SysSettings().m_historyCount); ++i) visit(sys->m_history[i], context);
    for (const TVarSlot& s : sys->m_matrixVars) visit(s.m_object, context);
    for (const TVarSlot& s : sys->m_listVars) visit(s.m_object, context);
}

int SettingsFont() { return int(SysSettings().m_font); }

TKeyStateView KeyState() {
    const TKeyLayerState& s = SysKeyLayerState();
    return TKeyStateView{s.m_shiftPending, s.m_alphaOn, s.m_lowerCase};
}

char16_t* FormatCaptionNumber(const TDecimal& value, char16_t* buffer, int size,
                              uint32_t widthAndFont) {
    return SysFormatNumber(value, buffer, size_t(size), widthAndFont);
}

void InstallToolkitLinks(CSystem* sys) {
    GfxSetNumberFormatter(FormatCaptionNumber);
    TToolkitLinks& links = ToolkitLinks();
    links.settingsFont = SettingsFont;
    links.keyToText = SysKeyToText;
    links.keyState = KeyState;
    links.alphaOff = SysAlphaOff;
    links.beep = SysBeep;
    if (sys->m_menu) links.menu = sys->m_menu;
    if (sys->m_commandLine) links.commandLine = sys->m_commandLine;
    if (sys->m_terminal) links.terminal = sys->m_terminal;
}

void InstallTextHost() {
    TSysTextHost host;
    host.currentLanguage = [] { return int(SysSettings().m_language); };
    host.setLanguage = [](int language) { SysSettings().m_language = uint32_t(language); };
    host.setDeferredAction = SysSetDeferredAction;
    host.clearDeferredAction = [] { SysSetDeferredAction(nullptr, nullptr); };
    host.setFallbackLanguage = [](int language) {
        if (s_system) s_system->m_fallbackLanguage = language;
    };
    // The chooser itself comes with the Home Modes form; until then nothing opens.
    SysSetTextHost(host);
}

// ---- Start-up steps ----

void ClearObjects(TQVObj** slots, int n) {
    for (int i = 0; i < n; ++i) {
        ObjRelease(slots[i]);
        slots[i] = nullptr;
    }
}

void Hold(TQVObj*& slot, TQVObj* obj) {
    ObjAddRef(obj);
    ObjRelease(slot);
    slot = obj;
}

// A real and a complex variable from the settings' packed numbers.
void RebuildScalarVars(CSystem& sys) {
    const TCalcSettings& s = SysSettings();
    for (int i = 0; i < k_sysRealVars; ++i) {
        TDecimal d;
        SysGetSettingsReal(s, i, d);
        Hold(sys.m_realVars[i], ObjNewReal(d, 0));
    }
    for (int i = 0; i < k_sysComplexVars; ++i) {
        Hold(sys.m_complexVars[i], ObjNewComplex(SysGetSettingsComplex(s, i), 0));
    }
}

void PackScalarVars(const CSystem& sys) {
    TCalcSettings& s = SysSettings();
    for (int i = 0; i < k_sysRealVars; ++i) {
        TDecimal d{};
        if (ObjGetReal(sys.m_realVars[i], &d)) SysSetSettingsReal(s, i, d);
    }
    for (int i = 0; i < k_sysComplexVars; ++i) {
        TDecComplex z{};
        if (ObjGetComplex(sys.m_complexVars[i], &z)) SysSetSettingsComplex(s, i, z);
    }
}

// Takes what the settings file carried into the system object.
void AdoptSettingsData(CSystem& sys, TSettingsFileData& data) {
    sys.m_appNames = std::move(data.appNames);
    int count = std::min<int>(int(data.history.size()), k_settingsHistoryMax);
    for (int i = 0; i < count; ++i) Hold(sys.m_history[i], data.history[i]);
    SysSettings().m_historyCount = uint32_t(count);
    sys.m_savedViewState = std::move(data.viewState);
    sys.m_homeEditText = std::move(data.editText);
    for (int i = 0; i < k_sysLastLines; ++i) sys.m_lastLines[i] = std::move(data.lastLines[i]);
    sys.m_clipboard = std::move(data.clipboard);
    if (data.ans) Hold(sys.m_ans, data.ans);
    sys.m_programOrder = std::move(data.programOrder);
    sys.m_noteOrder = std::move(data.noteOrder);
    data.Clear();
}

std::vector<std::u16string> FindFiles(TDataFileType type) {
    std::vector<std::u16string> names;
    HalFindFiles(type, [&](const char16_t* name) {
        names.emplace_back(name);
        return false;  // go on
    });
    return names;
}

// Each name of the order, in turn, brings the first match at or after the next unplaced
// position to that position; names without a match are skipped.
void ApplyOrder(std::vector<std::u16string>& items, const std::vector<std::u16string>& order) {
    size_t next = 0;
    for (const std::u16string& name : order) {
        auto it = std::find(items.begin() + std::ptrdiff_t(next), items.end(), name);
        if (it == items.end()) continue;
        std::iter_swap(items.begin() + std::ptrdiff_t(next), it);
        ++next;
    }
}

// Programs and notes live in lists of their own (system/sys_program_list.cpp and
// system/sys_notes.cpp); these keep them in step with the system object.
void LoadProgramsAndNotes(CSystem& sys) {
    SysLoadProgramList(sys.m_programs);
    SysLoadNoteList(sys.m_notes);
}

void ReleaseProgramsAndNotes() {
    SysReleasePrograms();
    SysReleaseNotes();
}

}  // namespace

CSystem::CSystem(Cmenu* menu, CCommandLine* commandLine, CTerminal* terminal)
    : m_menu(menu), m_commandLine(commandLine), m_terminal(terminal) {
    SysKeyLayerState() = TKeyLayerState{};
}

CSystem::~CSystem() {
    ReleaseProgramsAndNotes();
    if (s_system == this) SysInstall(nullptr);
    ClearObjects(m_realVars, k_sysRealVars);
    ClearObjects(m_complexVars, k_sysComplexVars);
    ClearObjects(m_history, k_settingsHistoryMax);
    ObjRelease(m_ans);
    m_ans = nullptr;
    for (TVarSlot* slots : {m_matrixVars, m_listVars}) {
        for (int i = 0; i < k_sysVarSlots; ++i) {
            ObjRelease(slots[i].m_object);
            slots[i] = TVarSlot{};
        }
    }
}

CSystem* SysObject() { return s_system; }

void SysInstall(CSystem* system) {
    s_system = system;
    if (!system) {
        SysUnregisterBuiltinVariables();
        EvalResetHost();
        ObjSetRootWalker(nullptr);
        ObjSetErrorTextHook(nullptr);
        CmdSetDecimalCommaQuery(nullptr);
        SysSetTextHost(TSysTextHost{});
        if (g_eventQueue && g_eventQueue->PreHandler() == SysPreprocessKey)
            g_eventQueue->SetPreHandler(nullptr);
        return;
    }
    TEvalHost host{};
    host.m_angleMode = AngleMode;
    host.m_complexResults = ComplexResults;
    host.m_numberFormat = NumberFormat;
    host.m_digits = Digits;
    host.m_uiText = UiText;
    host.m_breakKeyDown = BreakKeyDown;
    host.m_resolveName = SysResolveProgramName;
    EvalSetHost(host);
    SysRegisterBuiltinVariables();
    ObjSetRootWalker(WalkRoots);
    ObjSetErrorTextHook(ErrorText);
    CmdSetDecimalCommaQuery(UsesDecimalComma);
    InstallTextHost();
    InstallToolkitLinks(system);
}

void SysStartUp() {
    CSystem& sys = *s_system;
    // The reset key counts for the whole start-up as it was at this moment.
    sys.m_resetHeld = HalIsKeyDown(k_resetKey) || TkIsKeyDown(k_resetKey);
    // The computer-algebra context belongs to the bridge, which is not built yet.
    ClearObjects(sys.m_history, k_settingsHistoryMax);
    sys.m_clipboard.clear();
    if (sys.m_commandLine)
        sys.m_commandLine->SetFlags(sys.m_commandLine->Flags() | CCommandLine::k_rule);
    if (g_eventQueue) g_eventQueue->SetPreHandler(SysPreprocessKey);
    SysSettings() = SysDefaultSettings();
    sys.m_currentView = nullptr;
    sys.m_savedViewState.clear();
    sys.m_appNames.clear();
    sys.m_programs.clear();
    sys.m_notes.clear();
    // The reader gives the defaults for a missing file, another version or a malformed
    // layout.
    if (!sys.m_resetHeld) {
        TSettingsFileData data;
        if (SysReadSettingsFile(SysSettings(), data) == TSettingsReadResult::k_read) {
            AdoptSettingsData(sys, data);
        } else {
            SysSettings() = SysDefaultSettings();
        }
    }
    // The app list comes with the app table.
    if (!sys.m_ans) Hold(sys.m_ans, ObjStaticZero());
    RebuildScalarVars(sys);
    // A missing "language" file requests the first-start chooser itself.
    char16_t name[k_languageNameUnits] = {};
    std::copy(std::begin(SysSettings().m_name), std::end(SysSettings().m_name), name);
    SysSettings().m_language = uint32_t(HalReadLanguageFile(name));
    std::copy(std::begin(name), std::begin(name) + k_settingsNameUnits - 1, SysSettings().m_name);
    SysSettings().m_name[k_settingsNameUnits - 1] = 0;
    // Notes, variables and programs: hidden, not deleted, while the reset key was held.
    if (!sys.m_resetHeld) sys.m_notes = FindFiles(TDataFileType::Note);
    SysInitVarSlots(sys.m_resetHeld);
    if (!sys.m_resetHeld) sys.m_programs = FindFiles(TDataFileType::Program);
    ApplyOrder(sys.m_programs, sys.m_programOrder);
    ApplyOrder(sys.m_notes, sys.m_noteOrder);
    sys.m_programOrder.clear();
    sys.m_noteOrder.clear();
    LoadProgramsAndNotes(sys);
    if (sys.m_commandLine) sys.m_commandLine->Relayout();
    SysShowHomeView();
}

void SysRestoreSavedView() {
    CSystem& sys = *s_system;
    TViewIdentity id;
    if (SysViewStateIdentity(sys.m_savedViewState.size(), sys.m_savedViewState.data(), id) &&
        id.m_appIndex == -1) {
        if (const TViewRecord* view = SysSystemView(id.m_viewNumber)) SysSetView(view);
    }
    sys.m_savedViewState.clear();
}

bool SysSaveAll() {
    CSystem& sys = *s_system;
    PackScalarVars(sys);
    // Writing the view state leaves the current view.
    TSettingsFileData data;
    const TViewRecord* view = sys.m_currentView;
    if (view) {
        SysSaveViewIdentity(TViewIdentity{view->m_appIndex, view->m_viewNumber}, data.viewState);
        SysSetView(nullptr);
    }
    data.appNames = sys.m_appNames;
    int count = std::min<int>(int(SysSettings().m_historyCount), k_settingsHistoryMax);
    for (int i = 0; i < count; ++i) data.AddHistory(sys.m_history[i]);
    data.editText = sys.m_homeEditText;
    for (int i = 0; i < k_sysLastLines; ++i) data.lastLines[i] = sys.m_lastLines[i];
    data.clipboard = sys.m_clipboard;
    data.SetAns(sys.m_ans);
    data.programOrder = sys.m_programs;
    data.noteOrder = sys.m_notes;
    bool ok = SysWriteSettingsFile(SysSettings(), data);
    // App instances come with the app table; then the loaded variables.
    ok = SysSaveMatrixVars(-1) && ok;
    ok = SysSaveListVars(-1) && ok;
    // The changed notes now; the programs when they are freed (SysFreeAll).
    ok = SysSaveNotes() && ok;
    return ok;
}

void SysFreeAll() {
    CSystem& sys = *s_system;
    SysSaveAndFreePrograms();
    SysReleaseNotes();
    sys.m_programs.clear();
    sys.m_notes.clear();
    SysClearHistory();
    sys.m_appNames.clear();
}

void SysExit() {
    SysFreeAll();
    _exit(0);
}

void SysSaveAllAndExit() {
    SysSaveAll();
    SysExit();
}

void SysSetDeferredAction(TSysDeferredAction action, void* argument) {
    if (!s_system) return;
    s_system->m_deferredAction = action;
    s_system->m_deferredArgument = argument;
}

void SysRunDeferredAction() {
    if (s_system && s_system->m_deferredAction)
        s_system->m_deferredAction(s_system->m_deferredArgument);
}

void SysSetCloseRequest(TSysCloseRequest request) { s_closeRequest.store(request); }

void SysRequestClose() {
    s_closeRequested.store(true);
    if (TSysCloseRequest request = s_closeRequest.load()) request();
}

bool SysCloseRequested() { return s_closeRequested.load(); }
