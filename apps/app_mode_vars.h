// The app variables every app shares after its own: the "Modes" group (AAngle, AComplex,
// ADigits, AFormat), the current instance's mode overrides.
#pragma once

#include "language/cmd_table.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"

inline const TAppVarGroup& AppModesVarGroup() {
    // The parameter word names the override: 0 angle, 1 format, 2 digits, 3 complex.
    static const TCmdRecord k_records[4] = {
        {u"AAngle", SysAppVarGetMode, SysAppVarSetMode, 0, 0, 0, CmdWordValue(0), 0, nullptr,
         CmdWordValue(0), CmdWordValue(0)},
        {u"AComplex", SysAppVarGetMode, SysAppVarSetMode, 0, 0, 0, CmdWordValue(3), 0, nullptr,
         CmdWordValue(0), CmdWordValue(0)},
        {u"ADigits", SysAppVarGetMode, SysAppVarSetMode, 0, 0, 0, CmdWordValue(2), 0, nullptr,
         CmdWordValue(0), CmdWordValue(0)},
        {u"AFormat", SysAppVarGetMode, SysAppVarSetMode, 0, 0, 0, CmdWordValue(1), 0, nullptr,
         CmdWordValue(0), CmdWordValue(0)},
    };
    static const TAppVarGroup k_group{1057, 4, k_records};
    return k_group;
}
