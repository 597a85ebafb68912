#include "host/host_install.h"

#include "apps/linexp/linexp_install.h"
#include "apps/function/function_install.h"
#include "apps/linsolver/linsolver_install.h"
#include "apps/parametric/parametric_install.h"
#include "apps/polar/polar_install.h"
#include "apps/quadexp/quadexp_install.h"
#include "apps/sequence/seq_install.h"
#include "apps/solve/solve_install.h"
#include "apps/triangle/tri_install.h"
#include "apps/trigexp/trigexp_install.h"
#include "editors/editors_install_lists.h"
#include "editors/editors_install_programs.h"
#include "home/home_view.h"
#include "menus/menus_install.h"

void HostInstallLayers() {
    HomeInstall();
    EditorsInstallLists();
    EditorsInstallPrograms();
    MenusInstall();
    FunctionInstall();
    ParametricInstall();
    PolarInstall();
    LinSolverInstall();
    TriangleInstall();
    LinExpInstall();
    QuadExpInstall();
    SequenceInstall();
    SolveInstall();
    TrigExpInstall();
}
