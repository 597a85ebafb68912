#include "host/host_install.h"

#include "apps/inference/infer_import.h"
#include "apps/inference/infer_install.h"
#include "apps/linexp/linexp_install.h"
#include "apps/linsolver/linsolver_install.h"
#include "apps/quadexp/quadexp_install.h"
#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_install.h"
#include "apps/stat2var/stat2var_data.h"
#include "apps/stat2var/stat2var_install.h"
#include "apps/triangle/tri_install.h"
#include "apps/trigexp/trigexp_install.h"
#include "editors/editors_install_lists.h"
#include "editors/editors_install_programs.h"
#include "home/home_view.h"
#include "menus/menus_install.h"

namespace {

// The Inference app imports sample statistics through the statistics apps' column services.
void InferUseStatisticsColumns() {
    InferSetColumnServices(true, {[](int c) { return int(Stat1VarColumnCount(c)); },
                                  Stat1VarColumnStats});
    InferSetColumnServices(false, {[](int c) { return int(Stat2VarColumnCount(c)); },
                                   Stat2VarColumnStats});
}

}  // namespace

void HostInstallLayers() {
    HomeInstall();
    EditorsInstallLists();
    EditorsInstallPrograms();
    MenusInstall();
    LinSolverInstall();
    TriangleInstall();
    LinExpInstall();
    QuadExpInstall();
    TrigExpInstall();
    Stat1VarInstall();
    Stat2VarInstall();
    InferenceInstall();
    InferUseStatisticsColumns();
}
