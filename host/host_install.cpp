#include "host/host_install.h"

#include "editors/editors_install_lists.h"
#include "home/home_view.h"
#include "menus/menus_install.h"

void HostInstallLayers() {
    HomeInstall();
    EditorsInstallLists();
    MenusInstall();
}
