// Apps: the table of the 15 built-in apps (their headers and descriptors, registered by the
// apps above the system core), the app instances the user works with (the built-in ones and
// named copies, each with its app file, app note and app program), the app list and the app
// switch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/hal_chunked_file.h"
#include "system/sys_settings.h"
#include "system/sys_views.h"

struct TCmdRecord;
struct TQVObj;
struct TAppInstance;

inline constexpr int k_builtinAppCount = 15;
inline constexpr int k_appNameUnits = 32;       // 31 units and the terminator
inline constexpr std::uint32_t k_appFileFixedBytes = 24;
inline constexpr int k_appListStep = 16;

// Flags of an instance.
enum : std::uint32_t {
    k_appDataChanged = 0x1,     // write the app file at save-all
    k_appShownChanged = 0x2,    // changed since shown in a catalog (or plotted)
    k_appNoteChanged = 0x4,
};

// Descriptor routines. The start routine answers false to keep view 0 closed. The
// load-chunk routine receives every chunk of the app file (chunk 0 is the data block,
// which the instance already owns: `bytes` is empty then) and answers whether to go on. The
// save-chunk routine gives chunk `index` (k_chunkEnd when there is none).
using TAppStartFn = bool (*)(TAppInstance* app);
using TAppLeaveFn = void (*)(TAppInstance* app);
using TAppLoadChunkFn = bool (*)(int index, THalBytes& bytes, std::uint32_t count,
                                 TAppInstance* app);
using TAppSaveChunkFn = int (*)(int index, TAppInstance* app, THalChunk& chunk);
using TAppReleaseFn = void (*)(TAppInstance* app);

// A group of app variables or app commands, each in the command record's shape.
struct TAppVarGroup {
    std::uint32_t m_textId = 0;  // variables: the Vars menu's category
    int m_count = 0;
    const TCmdRecord* m_records = nullptr;
};

struct TAppDescriptor {
    std::int32_t m_appIndex = 0;
    std::uint32_t m_nameId = 0;
    std::uint32_t m_helpId = 0;
    TAppStartFn m_start = nullptr;
    TAppLeaveFn m_leave = nullptr;
    TAppLoadChunkFn m_loadChunk = nullptr;
    TAppSaveChunkFn m_saveChunk = nullptr;
    int m_viewCount = 0;
    const TViewRecord* m_views = nullptr;
    int m_varGroupCount = 0;
    const TAppVarGroup* m_varGroups = nullptr;
    int m_cmdGroupCount = 0;
    const TAppVarGroup* m_cmdGroups = nullptr;
    TAppReleaseFn m_releaseData = nullptr;
    std::uint32_t m_baselineSize = 0;  // the app's files in their default state
    // The last word: the size of the default image (the header's default-object table)
    // that becomes the data block when the app file gives none; 0: no such image.
    std::uint32_t m_dataSize = 0;
};

// The first six words are also the fixed part of every app file.
struct TAppHeader {
    std::int32_t m_appIndex = 0;
    std::int32_t m_dataVersion = 0;
    TAppModeWords m_modes{};  // 0: the home setting; n: home value n - 1
    const void* m_defaults = nullptr;  // the app's default-object table (read-only)
    const void* m_note = nullptr;      // 0 in the built-in headers
    const TAppDescriptor* m_descriptor = nullptr;
};

// Note record of an app: the text, always terminated.
struct TAppNote {
    std::u16string m_text;
    std::uint8_t m_flag = 0;
};

struct TAppInstance {
    char16_t m_name[k_appNameUnits] = {};  // "&" + built-in name, or the copy's own
    std::uint32_t m_flags = 0;
    std::int64_t m_cachedSize = -1;
    TAppHeader m_header;  // a copy; its descriptor bound from the table
    // The loaded data block (chunk 0 of the app file); null until loaded.
    THalBytes m_data;
    std::uint32_t m_dataSize = 0;
    std::unique_ptr<TAppNote> m_note;  // null until loaded
    void* m_program = nullptr;         // the app program, owned through TAppProgramOps
};

// ---- The app table ----

// What the Part gives of each built-in app; the apps register the rest.
struct TBuiltinAppFacts {
    std::uint32_t m_nameId;
    std::int32_t m_dataVersion;
    TAppModeWords m_modes;
    std::uint32_t m_helpId;
    std::uint32_t m_baselineSize;
};
const TBuiltinAppFacts& SysBuiltinAppFacts(int index);

// An app registers its header (index 0-14) at start-up; until it does, the table holds a
// stand-in with the app's facts, no views and no routines. Registering also binds the
// instances made before it to the app's descriptor. Unregister puts the stand-in back.
void SysRegisterApp(const TAppHeader* header);
void SysUnregisterApp(int index);
// Header of app `index`; null outside 0-14.
const TAppHeader* SysAppTable(int index);

// ---- App programs ----

// The programs piece connects app programs here; until it does, an app program is only its
// file: its size counts, save-as copies it, reset and delete remove it, and no function of it
// is found.
struct TAppProgramOps {
    // True when the app's program defines a function of that name; `run` calls it too (its
    // result released).
    bool (*function)(TAppInstance* app, const char16_t* name, bool run) = nullptr;
    std::uint32_t (*size)(TAppInstance* app) = nullptr;
    void (*loadSource)(TAppInstance* app) = nullptr;
    void (*clearSource)(TAppInstance* app) = nullptr;
    // Writes the loaded source under the instance's present name.
    void (*writeSource)(TAppInstance* app) = nullptr;
    void (*save)(TAppInstance* app) = nullptr;
    void (*releaseCompiled)(TAppInstance* app) = nullptr;
    void (*release)(TAppInstance* app) = nullptr;
};
void SysSetAppProgramOps(const TAppProgramOps& ops);
// Whether the app's program defines that function; with `run` it is called too.
bool SysAppHasFunction(TAppInstance* app, const char16_t* name, bool run);

// ---- Instances ----

// A new instance read from its app file (the 24-byte header only); an index above 14 gives
// app 0's built-in header. Null for a name that is no valid instance name.
TAppInstance* SysAppFromFile(const char16_t* name);
// A new built-in instance: "&" + the built-in name in the current language, reset.
TAppInstance* SysAppFromBuiltIn(const TAppHeader* header);
// Unloads the instance (saving what changed) and frees it.
void SysAppFree(TAppInstance* app);
// Frees the instance without writing anything.
void SysAppDiscard(TAppInstance* app);

void SysAppLoadData(TAppInstance* app);
bool SysAppLoadChunk(std::uint32_t count, THalBytes bytes, int index, TAppInstance* app);
// The data block, loaded first when needed; ForWrite also sets flags bits 0 and 1.
std::uint8_t* SysAppGetData(TAppInstance* app);
std::uint8_t* SysAppGetDataForWrite(TAppInstance* app);
// Writes a changed app file, then the note and the app program.
void SysAppSave(TAppInstance* app);
void SysAppLoadNote(TAppInstance* app);
void SysAppSaveNote(TAppInstance* app);
const char16_t* SysAppNoteText(TAppInstance* app);
std::uint32_t SysAppNoteSize(TAppInstance* app);
// The built-in header of `index` into the instance, saved as the defaults.
void SysAppResetHeader(TAppInstance* app, int index);
// Only for a built-in instance: back to the defaults.
void SysAppReset(TAppInstance* app);
void SysAppUnload(TAppInstance* app);

// ---- Names ----

bool SysAppMatchesName(const TAppInstance* app, const char16_t* name);
std::uint32_t SysAppBuiltInNameId(const TAppInstance* app);
const char16_t* SysAppDisplayName(const TAppInstance* app);
bool SysIsBuiltInApp(const TAppInstance* app);
bool SysAppFindName(const TAppDescriptor* descriptor, const char16_t* name,
                    const TCmdRecord** record);
// T, θ, N or X as the static variable object (borrowed).
TQVObj* SysAppIndependentVar(const TAppDescriptor* descriptor);
// Its name; the Solve app answers through its own routine when one is registered.
const char16_t* SysAppIndependentVarName(TAppInstance* app);
void SysSetSolveVarNameRoutine(const char16_t* (*routine)(TAppInstance* app));
const void* SysAppDefaultObjects(const TAppInstance* app);
// Xmin, Xmax, Ymin, Ymax for apps 0-3 and 5-7; false for the others.
bool SysAppPlotRange(TAppInstance* app, TDecimal out[4]);

// ---- The list ----

// The system object's list, in order.
std::vector<TAppInstance*>& SysAppList();
TAppInstance* SysCurrentApp();
TAppInstance* SysFindApp(const char16_t* name);
void SysStartApp(TAppInstance* app, bool start);
// False when the name is taken (by an instance, or by an app file of that name in any letter
// case) or is no valid file name.
bool SysAppSaveAs(TAppInstance* app, const char16_t* newName);
void SysAppDelete(TAppInstance* app);
void SysEnsureBuiltInApp(const TAppHeader* header);
bool SysAddAppFile(const char16_t* baseName);
// Builds the list: the built-in apps that are missing, the app files (unless the reset key
// is held), then starts the first instance without the start flag.
void SysLoadAppList(bool resetHeld);
// Adds the instances named in calc.settings (before SysLoadAppList).
void SysAddNamedApps(const std::vector<std::u16string>& names);
// Key 220: the instance of that app index (searched from the end) moves to the front and
// starts without the start flag.
void SysStartAppByIndex(std::uint32_t appIndex);
// Saves every instance, in list order.
void SysSaveAllApps();
// Frees every instance and empties the list.
void SysFreeAppList();

std::int64_t SysAppSize(TAppInstance* app);
// 262,144 bytes less the matrix and list variables, the history results, the notes, the
// programs and the apps; never below 0.
std::int64_t SysFreeMemory();
// What each kind of object takes, in bytes; SysFreeMemory is the budget less their sum.
struct TMemoryUsage {
    std::int64_t m_apps = 0, m_programs = 0, m_notes = 0, m_matrices = 0, m_lists = 0,
                 m_history = 0;
};
TMemoryUsage SysMemoryUsage();

// ---- File names ----

// Whether a name may name a program, note or app copy (and so a file).
bool SysIsValidFileName(const char16_t* name);
bool SysHasBadFileNameChar(const char16_t* name);
// An instance's stored name: a valid file name, or "&" and one (a built-in instance).
bool SysIsValidInstanceName(const char16_t* name);

// ---- What the input forms bind to (Cdialog::BindAppData) ----

// The current app's data block for writing (flags bits 0 and 1 set), null without an app.
std::uint8_t* SysCurrentAppDataForWrite(std::uint32_t* size);
// The current app's default-object table, null without an app.
const void* SysCurrentAppDefaults();
// Marks the current app's data changed (flags bits 0 and 1).
void SysMarkCurrentAppChanged();
