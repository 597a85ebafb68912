// EDITLIST (Ln) and EDITMAT (Mn): the argument is the variable's reference, not its value;
// the editor runs modally and the command answers the variable's value once it closes.

#include "editors/edit_commands.h"

#include "editors/list_catalog.h"
#include "editors/matrix_catalog.h"
#include "language/cmd_registry.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "system/cmd_interactive.h"
#include "system/sys_system.h"
#include "system/sys_vars.h"
#include "toolkit/terminal.h"

namespace {

constexpr std::uint8_t k_errNoInput = 54;

// The variable number of a reference to a row named letter + digit, or -1.
int VariableNumber(TQVObj* arg, char16_t letter) {
    if (!ObjIsCall(arg) || ObjCallArgCount(arg) != 0 || !ObjCallRecord(arg)) return -1;
    const char16_t* name = ObjCallRecord(arg)->m_name;
    if (!name || name[0] != letter || name[1] < u'0' || name[1] > u'9' || name[2]) return -1;
    return name[1] - u'0';
}

TQVObj* RunEditor(TQVObj** args, int count, char16_t letter, bool (*open)(int),
                  TQVObj* (*value)(int)) {
    const int n = count == 1 ? VariableNumber(args[0], letter) : -1;
    if (n < 0) return ObjErrorObject(k_errInvalidInput);
    if (CmdNoInteraction()) return ObjErrorObject(k_errNoInput);
    if (CSystem* sys = SysObject(); sys && sys->m_terminal) sys->m_terminal->Dismiss();
    if (!open(n)) return ObjErrorObject(k_errUndefinedNativeCall);
    return value(n);
}

}  // namespace

TQVObj* CmdEditList(const TCmdRecord*, TQVObj** args, int count) {
    return RunEditor(args, count, u'L', EditOpenList, SysGetListVar);
}

TQVObj* CmdEditMat(const TCmdRecord*, TQVObj** args, int count) {
    return RunEditor(args, count, u'M', EditOpenMatrix, SysGetMatrixVar);
}

void EditRegisterCommands() {
    CmdRegisterRoutine(u"EDITLIST", CmdEditList, nullptr);
    CmdRegisterRoutine(u"EDITMAT", CmdEditMat, nullptr);
}
