// Loading the bridge as a module at the first CAS use. Only a program that installs the
// bridge on demand links this file; it also holds that program's CasDerivativeText and
// CasIntegralText, which load the module and go through the entry table. They are weak: in a
// program that links the bridge as well (tests), the bridge's own direct ones take their place.

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "cas/cas_bridge.h"
#include "cas/entry/cas_entry.h"
#include "language/cmd_registry.h"
#include "language/cmd_routines.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "system/sys_settings.h"

namespace {

std::string s_modulePath;
void (*s_install)() = nullptr;  // the module's entry point, once it is loaded
bool s_loadFailed = false;      // tried once: a missing module is not looked for on every call

bool Open() {
    if (s_install) return true;
    if (s_loadFailed || s_modulePath.empty()) return false;
    // Never closed: giac keeps its state until the process ends. Local: only the entry point
    // is looked up; giac's calls of the bridge's debugger hook find the module's definition
    // before giac's own, as in a program that links the bridge.
    void* module = dlopen(s_modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    s_install = module ? reinterpret_cast<void (*)()>(dlsym(module, k_casModuleEntry)) : nullptr;
    if (!s_install) {
        std::fprintf(stderr, "The computer-algebra module could not be loaded: %s\n", dlerror());
        s_loadFailed = true;
    }
    return s_install != nullptr;
}

bool Install() {
    if (!Open()) return false;
    s_install();
    // The modes in force reach giac as they would have at start-up.
    SysSyncCasSettings();
    return true;
}

// A CAS row while the module's install has not run for this system object: install (which
// replaces this routine on every row), then run the row's own routine.
TQVObj* LoadThenEvaluate(const TCmdRecord* record, TQVObj** args, int count) {
    if (!Install()) return CmdUndefinedNative(record, args, count);
    return CmdRegisteredEvaluate(record, args, count);
}

}  // namespace

void CasInstallOnDemand(const char* modulePath) {
    s_modulePath = modulePath ? modulePath : "";
    for (int i = 0; i < k_casRowCount; ++i)
        CmdRegisterRoutine(k_casRows[i].m_row, LoadThenEvaluate, nullptr);
}

bool CasLoadModule() { return CasBridgeInstalled() || Install(); }

__attribute__((weak)) TQVObj* CasDerivativeText(const TQVObj* expression, const TQVObj* variable) {
    if (!CasLoadModule() || !CasEntries().derivativeText)
        return ObjErrorObject(k_errUndefinedNativeCall);
    return CasEntries().derivativeText(expression, variable);
}

__attribute__((weak)) TQVObj* CasIntegralText(const TQVObj* expression, const TQVObj* variable) {
    if (!CasLoadModule() || !CasEntries().integralText)
        return ObjErrorObject(k_errUndefinedNativeCall);
    return CasEntries().integralText(expression, variable);
}
