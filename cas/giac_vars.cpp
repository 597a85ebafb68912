// The calculator's variables inside giac: the mode-38 store and recall hooks.

#include "cas/giac_internal.h"

namespace casg {

void InstallVariableHooks() {}

}  // namespace casg
