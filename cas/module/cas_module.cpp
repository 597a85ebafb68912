// The computer-algebra bridge built as a module (libqvcas.so): the desktop program loads it
// at the first CAS use (cas/entry/cas_entry.h), so that giac and the libraries behind it stay
// out of the process until then. The module holds the bridge alone; the layers below it are
// the program's own, which exports them.

#include "cas/cas_bridge.h"
#include "cas/entry/cas_entry.h"

extern "C" __attribute__((visibility("default"))) void QvCasModuleInstall() { CasInstall(); }
