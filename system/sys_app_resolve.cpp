// The apps' part of the run-time name resolution.

#include "system/sys_app_resolve.h"

#include <string_view>

#include "language/cmd_table.h"
#include "language/obj.h"
#include "system/sys_apps.h"

namespace {

// The record of that name in the groups, searched from the last group and record back.
const TCmdRecord* FindInGroups(const TAppVarGroup* groups, int count, std::u16string_view name,
                               bool flaggedOnly) {
    for (int g = count - 1; groups && g >= 0; --g) {
        for (int i = groups[g].m_count - 1; i >= 0; --i) {
            const TCmdRecord& r = groups[g].m_records[i];
            if (flaggedOnly && !(r.m_flags & k_cmdAllApps)) continue;
            if (r.m_name && name == r.m_name) return &r;
        }
    }
    return nullptr;
}

}  // namespace

const TCmdRecord* EvalFindAppName(TAppInstance* app, const char16_t* name, bool variablesOnly,
                                  bool flaggedOnly) {
    const TAppDescriptor* d = app ? app->m_header.m_descriptor : nullptr;
    if (!d || !name) return nullptr;
    // Variables are searched first, so a variable hides a command of the same name.
    const TCmdRecord* r = FindInGroups(d->m_varGroups, d->m_varGroupCount, name, flaggedOnly);
    if (!r && !variablesOnly) r = FindInGroups(d->m_cmdGroups, d->m_cmdGroupCount, name, flaggedOnly);
    return r ? ObjCopyCmdRecord(app, r) : nullptr;
}

const TCmdRecord* SysResolvePrefixedAppName(const TQVObj* identifier, bool variablesOnly) {
    if (!ObjIsIdentifier(identifier) || ObjIdentPrefixLength(identifier) == 0) return nullptr;
    // When no instance is found, the null passes through EvalFindAppName and comes back as no
    // match.
    TAppInstance* app = SysFindApp(ObjIdentPrefix(identifier));
    return EvalFindAppName(app, ObjIdentName(identifier), variablesOnly);
}

const TCmdRecord* SysResolveCurrentAppName(const TQVObj* identifier, bool variablesOnly) {
    if (!ObjIsIdentifier(identifier)) return nullptr;
    // A prefix on the identifier is not looked at here; just its name part is searched.
    return EvalFindAppName(SysCurrentApp(), ObjIdentName(identifier), variablesOnly);
}

const TCmdRecord* SysResolveSharedAppName(const TQVObj* identifier, bool variablesOnly) {
    if (!ObjIsIdentifier(identifier)) return nullptr;
    // Built-in apps answer with their shared records (flag 0x04) from any app.
    for (TAppInstance* app : SysAppList()) {
        // Named copies are skipped. Among the built-in apps the first in list order with a flagged
        // record wins, and the record handed out is tied to that app, not to the current one.
        if (!SysIsBuiltInApp(app)) continue;
        if (const TCmdRecord* r = EvalFindAppName(app, ObjIdentName(identifier), variablesOnly, true))
            return r;
    }
    return nullptr;
}

bool SysAppReservesName(const char16_t* name, bool commandsOnly) {
    if (!name) return false;
    for (int i = 0; i < k_builtinAppCount; ++i) {
        const TAppDescriptor* d = SysAppTable(i)->m_descriptor;
        if (FindInGroups(d->m_cmdGroups, d->m_cmdGroupCount, name, false)) return true;
        if (commandsOnly) continue;
        for (int g = 0; g < d->m_varGroupCount; ++g) {
            for (int k = 0; k < d->m_varGroups[g].m_count; ++k) {
                const TCmdRecord& r = d->m_varGroups[g].m_records[k];
                // Flagged variables are passed over, so a shared variable does not by itself
                // reserve its name.
                if (!(r.m_flags & k_cmdAllApps) && r.m_name && std::u16string_view(r.m_name) == name)
                    return true;
            }
        }
    }
    return false;
}
