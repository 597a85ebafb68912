// The apps' and the programs' steps of the name resolution, interleaved in their order.
#include "system/sys_name_resolve.h"

#include "system/sys_app_program.h"
#include "system/sys_app_resolve.h"
#include "system/sys_program_list.h"

// Offers an identifier to a fixed series of resolvers and returns the first record found; an
// object that is not an identifier gives null.
const TCmdRecord* SysResolveName(const TQVObj* identifier, bool variablesOnly, TEvalProgram*) {
    if (!ObjIsIdentifier(identifier)) return nullptr;
    using TStep = const TCmdRecord* (*)(const TQVObj*, bool);
    // The order decides which name wins: one found in the current app hides an equal shared name.
    static constexpr TStep k_steps[] = {
        SysResolvePrefixedAppName,  SysResolvePrefixedProgramName,   SysResolveCurrentAppName,
        SysResolveCurrentAppProgramName, SysResolveEveryProgramName, SysResolveSharedAppName,
    };
    for (TStep step : k_steps) {
        if (const TCmdRecord* r = step(identifier, variablesOnly)) return r;
    }
    return nullptr;
}
