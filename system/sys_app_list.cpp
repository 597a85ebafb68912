// The app list: finding instances by name, the app switch, save-as, delete and the list's
// construction at start-up.

#include <algorithm>
#include <cstring>

#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "platform/hal_files.h"
#include "platform/sys_texts.h"
#include "system/sys_apps.h"
#include "system/sys_system.h"

namespace {

// Keeps the system's list of app instances: finds them by name, makes one current, copies, deletes
// and frees them. SysLoadAppList adds the built-in apps, then those from files, and switches to
// the first; SysStartApp does the switching from one instance to another. The current app and its
// modes are pointers into an instance, so code that frees the current one first moves or clears
// them.
const char16_t* (*s_solveVarName)(TAppInstance* app) = nullptr;

const char16_t* SkipAmpersand(const char16_t* name) {
    return name && *name == u'&' ? name + 1 : name;
}

char16_t SpaceOrUnderscore(char16_t c) { return c == u'_' ? u' ' : c; }

// Equal with a space and "_" taken as equal.
bool SameName(const char16_t* a, const char16_t* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b) {
        if (SpaceOrUnderscore(*a) != SpaceOrUnderscore(*b)) return false;
    }
    return *a == *b;
}

// Letters of Basic Latin and Latin-1 in one case: the data folder's file names are
// case-sensitive, the calculator's names are not.
char16_t FoldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
    // Latin-1 capitals lie 32 below their small letters, as 0xC9 and 0xE9; 0xD7 among them is the
    // multiplication sign and has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
    return c;
}

bool SameIgnoringCase(const char16_t* a, const char16_t* b) {
    for (; *a && *b; ++a, ++b) {
        if (FoldCase(*a) != FoldCase(*b)) return false;
    }
    return *a == *b;
}

const char16_t* BuiltInName(std::uint32_t nameId, int language) {
    return SysGetString(SysTextInLanguage(nameId, language));
}

// Whether a name is taken in any letter case, by an instance or by an app file.
bool NameTaken(const char16_t* name) {
    for (TAppInstance* app : SysAppList()) {
        // The first test knows the built-in names in each language and takes "_" as a space, the
        // second ignores case; neither covers the other.
        if (SysAppMatchesName(app, name) || SameIgnoringCase(app->m_name, name)) return true;
    }
    bool found = false;
    HalFindFiles(TDataFileType::App, [&](const char16_t* file) {
        found = SameIgnoringCase(file, name);
        return found;
    });
    return found;
}

void Append(TAppInstance* app) {
    if (!app) return;
    std::vector<TAppInstance*>& list = SysAppList();
    if (list.size() == list.capacity()) list.reserve(list.size() + k_appListStep);
    list.push_back(app);
}

void CopyProgramFile(const char16_t* from, const char16_t* to) {
    THalBytes whole;
    std::int64_t size = HalReadFile(TDataFileType::AppProgram, from, whole);
    if (size >= 0) HalWriteFile(TDataFileType::AppProgram, to, whole.get(), size, nullptr, nullptr);
}

TQVObj* StaticIdentifier(int which) {
    static TQVObj* s_vars[4] = {};
    static const char16_t* const k_names[4] = {u"X", u"T", u"\u03B8", u"N"};
    if (!s_vars[which]) {
        s_vars[which] = ObjNewIdentifier(k_names[which], 1);
        // This reference is never given back, so the shared identifier outlives its uses.
        ObjAddRef(s_vars[which]);
    }
    return s_vars[which];
}

// The slot indexes the name tables in StaticIdentifier and SysAppIndependentVarName, which must
// keep the same order.
int IndependentVarSlot(int appIndex) {
    switch (appIndex) {
        case 5: return 1;  // Parametric: T
        case 6: return 2;  // Polar: theta
        case 7: return 3;  // Sequence: N
        default: return 0;
    }
}

}  // namespace

std::vector<TAppInstance*>& SysAppList() {
    static std::vector<TAppInstance*> s_none;
    CSystem* sys = SysObject();
    return sys ? sys->m_apps : s_none;
}

TAppInstance* SysCurrentApp() {
    CSystem* sys = SysObject();
    return sys ? sys->m_currentApp : nullptr;
}

// For a built-in app the stored name is not compared: its name text in each language is tried, so
// a name given in one language finds the app in another.
bool SysAppMatchesName(const TAppInstance* app, const char16_t* name) {
    if (!app || !name) return false;
    const char16_t* given = SkipAmpersand(name);
    if (std::uint32_t id = SysAppBuiltInNameId(app)) {
        for (int language = 1; language <= k_languageCount; ++language) {
            if (SameName(BuiltInName(id, language), given)) return true;
        }
        return false;
    }
    return SameName(SkipAmpersand(app->m_name), given);
}

std::uint32_t SysAppBuiltInNameId(const TAppInstance* app) {
    const TAppDescriptor* d = app->m_header.m_descriptor;
    return app->m_name[0] == u'&' && d ? d->m_nameId : 0;
}

const char16_t* SysAppDisplayName(const TAppInstance* app) {
    if (std::uint32_t id = SysAppBuiltInNameId(app)) return SysGetString(id);
    return app->m_name;
}

bool SysIsBuiltInApp(const TAppInstance* app) {
    const TAppDescriptor* d = app->m_header.m_descriptor;
    if (!d || app->m_name[0] == 0) return false;
    const char16_t* english = BuiltInName(d->m_nameId, k_languageEnglish);
    return english && std::u16string_view(app->m_name + 1) == english;
}

// Variables are searched before commands, so a variable hides a command of the same name. Case
// counts; record may be null and stays untouched when nothing is found.
bool SysAppFindName(const TAppDescriptor* d, const char16_t* name, const TCmdRecord** record) {
    if (!d || !name) return false;
    for (int pass = 0; pass < 2; ++pass) {
        int groups = pass == 0 ? d->m_varGroupCount : d->m_cmdGroupCount;
        const TAppVarGroup* group = pass == 0 ? d->m_varGroups : d->m_cmdGroups;
        for (int g = 0; group && g < groups; ++g) {
            for (int i = 0; i < group[g].m_count; ++i) {
                const TCmdRecord& r = group[g].m_records[i];
                if (r.m_name && std::u16string_view(r.m_name) == name) {
                    if (record) *record = &r;
                    return true;
                }
            }
        }
    }
    return false;
}

TQVObj* SysAppIndependentVar(const TAppDescriptor* d) {
    return StaticIdentifier(IndependentVarSlot(d ? d->m_appIndex : 0));
}

const char16_t* SysAppIndependentVarName(TAppInstance* app) {
    static const char16_t* const k_names[4] = {u"X", u"T", u"\u03B8", u"N"};
    int index = app ? app->m_header.m_appIndex : 0;
    if (index == 1 && s_solveVarName) return s_solveVarName(app);
    return k_names[IndependentVarSlot(index)];
}

void SysSetSolveVarNameRoutine(const char16_t* (*routine)(TAppInstance* app)) {
    s_solveVarName = routine;
}

const void* SysAppDefaultObjects(const TAppInstance* app) {
    const TAppHeader* h = SysAppTable(app->m_header.m_appIndex);
    return h ? h->m_defaults : nullptr;
}

// Copies the first four decimals of the app's data block, loading it if needed. App 4, indexes
// outside 0 to 7 and a block too short give false and leave out alone.
bool SysAppPlotRange(TAppInstance* app, TDecimal out[4]) {
    int index = app->m_header.m_appIndex;
    if (index < 0 || index > 7 || index == 4) return false;
    const std::uint8_t* data = SysAppGetData(app);
    if (!data || app->m_dataSize < 4 * sizeof(TDecimal)) return false;
    std::memcpy(out, data, 4 * sizeof(TDecimal));
    return true;
}

TAppInstance* SysFindApp(const char16_t* name) {
    std::vector<TAppInstance*>& list = SysAppList();
    // The unsigned index is tested before it is lowered: three instances are tried as 2, 1, 0, an
    // empty list not at all. Of several matches the last in the list wins.
    for (std::size_t k = list.size(); k-- > 0;) {
        if (SysAppMatchesName(list[k], name)) return list[k];
    }
    return nullptr;
}

// The old app's leave routine runs while that app is still current. The modes pointer then refers
// into the new instance, which must live as long as it is current. With start false, no start
// routine, view or START follows.
void SysStartApp(TAppInstance* app, bool start) {
    CSystem* sys = SysObject();
    if (!sys || !app) return;
    TAppInstance* old = sys->m_currentApp;
    const TAppDescriptor* oldD = old ? old->m_header.m_descriptor : nullptr;
    if (oldD && oldD->m_leave) oldD->m_leave(old);
    sys->m_currentApp = app;
    SysSetCurrentAppModes(&app->m_header.m_modes);
    SysSyncCasSettings();
    if (!start) return;
    const TAppDescriptor* d = app->m_header.m_descriptor;
    // A start routine that returns false keeps view 0 from opening; START is tried either way.
    if (!d || !d->m_start || d->m_start(app)) SysOpenAppView(0, nullptr);
    SysAppHasFunction(app, u"START", true);
}

// The instance itself takes the new name, while a fresh one read from the saved file stands in the
// list for the old name. Only the program file is written under the new name here; the flags leave
// data and note to the next save.
bool SysAppSaveAs(TAppInstance* app, const char16_t* newName) {
    if (!app || !newName) return false;
    std::u16string name(newName, std::min<std::size_t>(std::u16string_view(newName).size(),
                                                       k_appNameUnits - 1));
    if (!SysIsValidFileName(name.c_str()) || NameTaken(name.c_str())) return false;
    // The save must come before the old name's instance is made from the file, and data and note
    // must be in memory before the renaming, as loading goes by m_name.
    SysAppSave(app);
    SysAppGetData(app);
    SysAppNoteText(app);
    std::u16string oldName(app->m_name);
    Append(SysAppFromFile(oldName.c_str()));
    std::copy(name.begin(), name.end(), app->m_name);
    std::fill(app->m_name + name.size(), app->m_name + k_appNameUnits, u'\0');
    app->m_flags |= k_appDataChanged | k_appShownChanged | k_appNoteChanged;
    app->m_cachedSize = -1;
    CopyProgramFile(oldName.c_str(), app->m_name);
    return true;
}

void SysAppDelete(TAppInstance* app) {
    if (!app) return;
    if (SysIsBuiltInApp(app)) {
        SysAppReset(app);
        return;
    }
    std::vector<TAppInstance*>& list = SysAppList();
    if (app == SysCurrentApp()) {
        // The first instance takes over, or the second when the first is being deleted: deleting A
        // from A, B switches to B. This comes before the freeing, as the leave routine still gets
        // the old instance.
        TAppInstance* next = list.empty() ? nullptr : list[0] != app ? list[0]
                             : list.size() > 1                       ? list[1]
                                                                     : nullptr;
        if (next) {
            SysStartApp(next, false);
        } else {
            SysObject()->m_currentApp = nullptr;
            SysSetCurrentAppModes(nullptr);
        }
    }
    HalDeleteFile(TDataFileType::App, app->m_name);
    HalDeleteFile(TDataFileType::AppNote, app->m_name);
    HalDeleteFile(TDataFileType::AppProgram, app->m_name);
    list.erase(std::remove(list.begin(), list.end(), app), list.end());
    app->m_flags = 0;
    // SysAppFree would save the app and could bring deleted files back; SysAppDiscard does not
    // save.
    SysAppDiscard(app);
}

void SysEnsureBuiltInApp(const TAppHeader* header) {
    std::uint32_t id = header->m_descriptor->m_nameId;
    std::vector<TAppInstance*>& list = SysAppList();
    for (std::size_t k = list.size(); k-- > 0;) {
        if (SysAppBuiltInNameId(list[k]) == id) return;
    }
    Append(SysAppFromBuiltIn(header));
}

// Returns false on both paths, so a file search with this as its callback is not told to stop. An
// instance already loaded under exactly this name is not added twice.
bool SysAddAppFile(const char16_t* baseName) {
    for (TAppInstance* app : SysAppList()) {
        if (std::u16string_view(app->m_name) == baseName) return false;
    }
    Append(SysAppFromFile(baseName));
    return false;
}

void SysAddNamedApps(const std::vector<std::u16string>& names) {
    for (const std::u16string& name : names) {
        // A name whose file is gone would come back as an instance of app 0.
        if (HalGetFileSize(TDataFileType::App, name.c_str()) < k_appFileFixedBytes) continue;
        SysAddAppFile(name.c_str());
    }
}

// Null entries go first, as the steps below read through each pointer. With resetHeld the folder
// is not searched, though a built-in app may still read its own file.
void SysLoadAppList(bool resetHeld) {
    std::vector<TAppInstance*>& list = SysAppList();
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (int i = 0; i < k_builtinAppCount; ++i) SysEnsureBuiltInApp(SysAppTable(i));
    if (!resetHeld) HalFindFiles(TDataFileType::App, SysAddAppFile);
    if (!list.empty()) SysStartApp(list[0], false);
}

void SysStartAppByIndex(std::uint32_t appIndex) {
    std::vector<TAppInstance*>& list = SysAppList();
    for (std::size_t k = list.size(); k-- > 0;) {
        if (std::uint32_t(list[k]->m_header.m_appIndex) != appIndex) continue;
        // Taken before the rotation, which can put another instance at place k: with k = 2, A B C
        // D becomes C A B D.
        TAppInstance* app = list[k];
        std::rotate(list.begin(), list.begin() + std::ptrdiff_t(k), list.begin() + std::ptrdiff_t(k) + 1);
        SysStartApp(app, false);
        return;
    }
}

void SysSaveAllApps() {
    for (TAppInstance* app : SysAppList()) SysAppSave(app);
}

// The current app and modes are cleared before their instance is freed. Nothing is saved here, so
// unsaved changes are lost unless SysSaveAllApps ran before.
void SysFreeAppList() {
    CSystem* sys = SysObject();
    if (!sys) return;
    sys->m_currentApp = nullptr;
    SysSetCurrentAppModes(nullptr);
    for (TAppInstance* app : sys->m_apps) SysAppDiscard(app);
    sys->m_apps.clear();
}

std::uint8_t* SysCurrentAppDataForWrite(std::uint32_t* size) {
    TAppInstance* app = SysCurrentApp();
    std::uint8_t* data = SysAppGetDataForWrite(app);
    // Read after the call above, which may load the block and set its size.
    if (size) *size = app ? app->m_dataSize : 0;
    return data;
}

const void* SysCurrentAppDefaults() {
    TAppInstance* app = SysCurrentApp();
    return app ? SysAppDefaultObjects(app) : nullptr;
}

// Mode words changed in place reach the app file only with the data flag set; SysAppSave skips
// that file otherwise.
void SysMarkCurrentAppChanged() {
    if (TAppInstance* app = SysCurrentApp()) app->m_flags |= k_appDataChanged | k_appShownChanged;
}
