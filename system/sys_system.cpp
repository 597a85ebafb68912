// The system object: construction, the links to the layers below, start-up and save-all.

#include "system/sys_system.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "language/cmd_poly.h"
#include "language/cmd_table.h"
#include "language/eval_host.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_registry.h"
#include "language/obj_support.h"
#include "platform/hal_clock.h"
#include "platform/hal_files.h"
#include "platform/hal_keys.h"
#include "platform/hal_language_file.h"
#include "platform/hal_save_set.h"
#include "platform/sys_texts.h"
#include "system/builtin_vars.h"
#include "system/cmd_graphics.h"
#include "system/form_app_data.h"
#include "system/home_store.h"
#include "system/home_view.h"
#include "system/key_handler.h"
#include "system/key_layers.h"
#include "system/sys_app_program.h"
#include "system/sys_app_resolve.h"
#include "system/sys_apps.h"
#include "system/sys_damaged_files.h"
#include "system/sys_name_resolve.h"
#include "system/sys_notes.h"
#include "system/sys_program_list.h"
#include "system/sys_settings_file.h"
#include "system/sys_settings_format.h"
#include "system/sys_vars.h"
#include "system/view_state_chunks.h"
#include "system/widget_links.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"
#include "toolkit/font.h"
#include "toolkit/text_builder.h"
#include "toolkit/toolkit_links.h"

namespace {

CSystem* s_system = nullptr;
TSysCasStartUp s_casStartUp = nullptr;
std::atomic<TSysCasInterrupt> s_casInterruptRequest{nullptr};
std::atomic<TSysCasInterrupt> s_casInterruptClear{nullptr};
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

// Numbers are fitted into their boxes with the real fonts.
int MeasureText(const char16_t* text, int font) {
    int advance = 0;
    GfxMeasureText(text, &advance, nullptr, font ? font : int(SysSettings().m_font), 1 << 30, 127);
    return advance;
}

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
    SysInstallWidgetLinks();
}

// The input forms bind their fields to the current app's data block.
void InstallFormAppData() {
    TFormAppData links;
    links.dataBlock = [](std::size_t* bytes) {
        std::uint32_t size = 0;
        std::uint8_t* data = SysCurrentAppDataForWrite(&size);
        if (bytes) *bytes = data ? size : 0;
        return data;
    };
    // The default-object table is laid out like the data block.
    links.defaults = [](std::size_t* bytes) {
        std::uint32_t size = 0;
        const auto* defaults = static_cast<const std::uint8_t*>(SysCurrentAppDefaults());
        if (defaults && !SysCurrentAppDataForWrite(&size)) defaults = nullptr;
        if (bytes) *bytes = defaults ? size : 0;
        return defaults;
    };
    links.markChanged = [](std::uint32_t) { SysMarkCurrentAppChanged(); };
    SysSetFormAppData(links);
}

}  // namespace

void SysShowFnRootProgress(const char16_t* const lines[3]) {
    if (!g_desktop) return;
    Cbitmap* target = g_desktop->Focus() ? static_cast<Cbitmap*>(g_desktop->Focus()) : g_desktop;
    const int lh = GfxGetFont(1).lineHeight;
    target->DrawRect(0, 0, target->Width(), 3 * lh, 0, 0);
    const uint32_t format = FmtFont(1) | uint32_t(std::clamp(target->Width(), 0, 0x1FE)) |
                            FmtTextLevel(3) | FmtMost(127);
    for (int i = 0; i < 3; ++i) target->DrawText(TDrawText{lines[i], 0, i * lh, format, nullptr});
    g_desktop->PublishFrame();
}

namespace {

// FNROOT watches ON (cancel) and ENTER (progress lines) while it searches.
void InstallFnRootHost() {
    TFnRootHost host{};
    host.m_keyDown = HalIsKeyDown;
    host.m_clearKey = [](int code) { HalSetKeyUp(code); };
    host.m_showProgress = SysShowFnRootProgress;
    CmdSetFnRootHost(host);
}

std::uint32_t* RandomSeed() { return SysSettings().m_randomSeed; }
std::uint32_t Ticks() { return static_cast<std::uint32_t>(HalGetTicks()); }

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
// calc.settings refused by its reader: its bytes go to the damaged folder and the user is
// told; the file itself stays until save-all replaces it.
void KeepSettingsFile() {
    THalBytes whole;
    const std::int64_t size = HalReadFile(TDataFileType::Plain, u"calc.settings", whole);
    if (size >= 0)
        SysReportDamagedFile(u"Settings", TDataFileType::Plain, u"calc.settings", whole.get(),
                             std::uint64_t(size));
}

void AdoptSettingsData(CSystem& sys, TSettingsFileData& data) {
    if (!sys.m_resetHeld) SysAddNamedApps(data.appNames);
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
    if (s_system == this) {
        SysSetCurrentAppModes(nullptr);
        SysInstall(nullptr);
    }
    for (TAppInstance* app : m_apps) SysAppDiscard(app);
    m_apps.clear();
    m_currentApp = nullptr;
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
        SysSetTextWidthMeasure(nullptr);
        SysSetFormAppData(TFormAppData{});
        CmdSetFnRootHost(TFnRootHost{});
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
    // The apps' and the programs' steps of the name resolution, in their order.
    host.m_resolveName = SysResolveName;
    host.m_appReservesName = SysAppReservesName;
    host.m_randomSeed = RandomSeed;
    host.m_ticks = Ticks;
    EvalSetHost(host);
    SysRegisterBuiltinVariables();
    SysRegisterGraphicsCommands();
    SysInstallAppPrograms();
    ObjSetRootWalker(WalkRoots);
    ObjSetErrorTextHook(ErrorText);
    CmdSetDecimalCommaQuery(UsesDecimalComma);
    SysSetTextWidthMeasure(MeasureText);
    InstallFormAppData();
    InstallFnRootHost();
    InstallTextHost();
    InstallToolkitLinks(system);
}

void SysStartUp() {
    CSystem& sys = *s_system;
    // A save-all cut short by a kill is finished or rolled back before anything is read.
    HalRecoverDataFolder();
    // The reset key counts for the whole start-up as it was at this moment.
    sys.m_resetHeld = HalIsKeyDown(k_resetKey) || TkIsKeyDown(k_resetKey);
    ClearObjects(sys.m_history, k_settingsHistoryMax);
    sys.m_clipboard.clear();
    if (sys.m_commandLine)
        sys.m_commandLine->SetFlags(sys.m_commandLine->Flags() | CCommandLine::k_rule);
    if (g_eventQueue) g_eventQueue->SetPreHandler(SysPreprocessKey);
    SysSettings() = SysDefaultSettings();
    sys.m_currentView = nullptr;
    sys.m_savedViewState.clear();
    SysFreeAppList();
    sys.m_programs.clear();
    sys.m_notes.clear();
    // The reader gives the defaults for a missing file and for one it refuses (another
    // version, a damaged value, a cut or a malformed layout); a refused file is kept aside
    // before the next save-all writes over it.
    if (!sys.m_resetHeld) {
        TSettingsFileData data;
        const TSettingsReadResult read = SysReadSettingsFile(SysSettings(), data);
        if (read == TSettingsReadResult::k_read) {
            AdoptSettingsData(sys, data);
        } else {
            SysSettings() = SysDefaultSettings();
            if (read == TSettingsReadResult::k_discarded) KeepSettingsFile();
        }
    }
    // The instances named in the settings came first; then the built-in apps and app files.
    if (!sys.m_resetHeld) SysLoadAppList(false);
    if (!sys.m_ans) Hold(sys.m_ans, ObjStaticZero());
    RebuildScalarVars(sys);
    // A missing "language" file requests the first-start chooser itself.
    char16_t name[k_languageNameUnits] = {};
    std::copy(std::begin(SysSettings().m_name), std::end(SysSettings().m_name), name);
    SysSettings().m_language = uint32_t(HalReadLanguageFile(name));
    std::copy(std::begin(name), std::begin(name) + k_settingsNameUnits - 1, SysSettings().m_name);
    SysSettings().m_name[k_settingsNameUnits - 1] = 0;
    // Builds the list when the reset key is held; otherwise finds every app present.
    SysLoadAppList(sys.m_resetHeld);
    // Notes, variables and programs: hidden, not deleted, while the reset key was held.
    if (!sys.m_resetHeld) sys.m_notes = FindFiles(TDataFileType::Note);
    SysInitVarSlots(sys.m_resetHeld);
    if (!sys.m_resetHeld) sys.m_programs = FindFiles(TDataFileType::Program);
    ApplyOrder(sys.m_programs, sys.m_programOrder);
    ApplyOrder(sys.m_notes, sys.m_noteOrder);
    sys.m_programOrder.clear();
    sys.m_noteOrder.clear();
    LoadProgramsAndNotes(sys);
    if (s_casStartUp) sys.m_casContext = s_casStartUp();
    SysSyncCasSettings();
    if (sys.m_commandLine) sys.m_commandLine->Relayout();
    SysShowHomeView();
}

void SysSetCasStartUp(TSysCasStartUp startUp) { s_casStartUp = startUp; }

void SysSetCasInterrupt(TSysCasInterrupt request, TSysCasInterrupt clear) {
    s_casInterruptRequest.store(request);
    s_casInterruptClear.store(clear);
}

void SysCasRequestInterrupt() {
    if (TSysCasInterrupt request = s_casInterruptRequest.load()) request();
}

void SysCasClearInterrupt() {
    if (TSysCasInterrupt clear = s_casInterruptClear.load()) clear();
}

// The app a saved view belongs to, made current. Start-up makes the first app of the list
// current; when the view saved was another app's, that app is started again (without its
// start routine), so the user comes back to the view they left rather than to Home.
namespace {

TAppInstance* AppOfSavedView(CSystem& sys, int32_t appIndex) {
    if (sys.m_currentApp && sys.m_currentApp->m_header.m_appIndex == appIndex)
        return sys.m_currentApp;
    for (TAppInstance* app : sys.m_apps) {
        if (app->m_header.m_appIndex != appIndex) continue;
        SysStartApp(app, false);
        return sys.m_currentApp == app ? app : nullptr;
    }
    return nullptr;
}

// The name the user knows the refused view by: its app's, or a system view's title.
std::u16string SavedViewName(const TViewRecord& view) {
    if (view.m_appIndex != -1) {
        const TAppInstance* app = SysCurrentApp();
        if (const char16_t* name = app ? SysAppDisplayName(app) : nullptr; name && *name)
            return name;
    } else if (view.m_titleId != 0) {
        if (const char16_t* title = SysExpandAppTitle(view.m_titleId); title && *title)
            return title;
    }
    static const char16_t* const k_names[k_systemViewCount] = {
        u"Home",           u"Home Modes",    u"Memory Manager", u"App Library", u"Note",
        u"Matrix Catalog", u"Matrix Editor", u"List Catalog",   u"List Editor", u"Program Catalog",
        u"Program Editor", u"Note Catalog",  u"Note Editor"};
    const int n = view.m_viewNumber;
    return view.m_appIndex == -1 && n >= 0 && n < k_systemViewCount ? k_names[n] : u"View";
}

void ReportRefusedViewState(const TViewRecord& view, const std::vector<uint8_t>& state) {
    const std::u16string what = SavedViewName(view);
    SysReportDamagedFile(what.c_str(), TDataFileType::Plain, k_sysViewStateFileName, state.data(),
                         state.size());
}

}  // namespace

void SysRestoreSavedView() {
    CSystem& sys = *s_system;
    TViewIdentity id;
    const std::vector<uint8_t>& state = sys.m_savedViewState;
    if (SysViewStateIdentity(state.size(), state.data(), id)) {
        const TViewRecord* view = nullptr;
        if (id.m_appIndex == -1) {
            view = SysSystemView(id.m_viewNumber);
        } else if (TAppInstance* app = AppOfSavedView(sys, id.m_appIndex)) {
            const TAppDescriptor* d = app->m_header.m_descriptor;
            if (d && d->m_views && id.m_viewNumber >= 0 && id.m_viewNumber < d->m_viewCount)
                view = &d->m_views[id.m_viewNumber];
        }
        if (view && view->m_enter) {
            SysSetView(view);
            // A restore takes the chunk whole or leaves the view as entered; what it refused
            // is kept aside and the user is told, as for a damaged app file.
            if (view->m_restoreState && !view->m_restoreState(view, state.size(), state.data()))
                ReportRefusedViewState(*view, state);
        }
    }
    sys.m_savedViewState.clear();
}

void SysFillSettingsData(TSettingsFileData& data, std::uint32_t historyCount) {
    const CSystem& sys = *s_system;
    for (TAppInstance* app : sys.m_apps) data.appNames.emplace_back(app->m_name);
    const int count = std::min<int>(int(historyCount), k_settingsHistoryMax);
    for (int i = 0; i < count; ++i) data.AddHistory(sys.m_history[i]);
    data.editText = sys.m_homeEditText;
    for (int i = 0; i < k_sysLastLines; ++i) data.lastLines[i] = sys.m_lastLines[i];
    data.clipboard = sys.m_clipboard;
    data.SetAns(sys.m_ans);
    data.programOrder = sys.m_programs;
    data.noteOrder = sys.m_notes;
}

bool SysSaveAll() {
    CSystem& sys = *s_system;
    PackScalarVars(sys);
    // Every file of one save-all takes effect together (see HalRecoverDataFolder).
    HalBeginSaveSet();
    // Writing the view state leaves the current view.
    TSettingsFileData data;
    SysSaveCurrentViewState(data.viewState);
    SysLeaveCurrentView();
    SysFillSettingsData(data, SysSettings().m_historyCount);
    bool ok = SysWriteSettingsFile(SysSettings(), data);
    // Only changed apps are written; then the loaded variables.
    SysSaveAllApps();
    ok = SysSaveMatrixVars(-1) && ok;
    ok = SysSaveListVars(-1) && ok;
    // The changed notes now; the programs when they are freed (SysFreeAll).
    ok = SysSaveNotes() && ok;
    return HalCommitSaveSet() && ok;
}

void SysFreeAll() {
    CSystem& sys = *s_system;
    SysSaveAndFreePrograms();
    SysReleaseNotes();
    sys.m_programs.clear();
    sys.m_notes.clear();
    SysClearHistory();
    // Save-all has written every changed app by now.
    SysFreeAppList();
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
