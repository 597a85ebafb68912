/*
 * Brings the apps into the system by running their install routines one after another in a fixed
 * order. The tests and the fuzz entry call it after SysInstall, which is given the system object,
 * and before SysStartUp.
 */
#include "apps/all/apps_install.h"

#include "apps/finance/fin_install.h"
#include "apps/function/function_install.h"
#include "apps/inference/infer_install.h"
#include "apps/linexp/linexp_install.h"
#include "apps/linsolver/linsolver_install.h"
#include "apps/parametric/parametric_install.h"
#include "apps/polar/polar_install.h"
#include "apps/quadexp/quadexp_install.h"
#include "apps/sequence/seq_install.h"
#include "apps/solve/solve_install.h"
#include "apps/stat1var/stat1var_install.h"
#include "apps/stat2var/stat2var_install.h"
#include "apps/stat_plots/stat_plot_install.h"
#include "apps/streamer/stream_install.h"
#include "apps/triangle/tri_install.h"
#include "apps/trigexp/trigexp_install.h"

// No call here returns a result, so an app whose line is left out goes unregistered without any
// error at this point.
void AppsInstall() {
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
    StreamerInstall();
    FinanceInstall();
    Stat1VarInstall();
    Stat2VarInstall();
    // The plots plug into the statistics apps, so they come after them.
    StatPlotsInstall();
    InferenceInstall();
}
