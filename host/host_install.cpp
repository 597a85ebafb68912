#include "host/host_install.h"

#include "apps/all/apps_install.h"
#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_loop.h"
#include "editors/editors_install_lists.h"
#include "editors/editors_install_programs.h"
#include "home/home_view.h"
#include "host/host_pump.h"
#include "menus/menus_install.h"
#include "system/key_handler.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// The data streamer's sampling loop turns the pump's wheel itself while its plot has the
// focus: the same timers, link polling, waits and queue runs, and the same global mutex.
int StreamBytesAvailable(int units) {
    THostLinkHooks link = HostLinkHooks();
    return link.bytesAvailable ? link.bytesAvailable(units) : 0;
}
void StreamProcessPacket() {
    THostLinkHooks link = HostLinkHooks();
    if (link.processPacket) link.processPacket();
}
void StreamRunQueue() {
    if (!g_eventQueue || g_eventQueue->IsEmpty()) return;
    HostBeginDispatch();
    g_eventQueue->Run(SysOnKey);
}
void StreamRepaintDesktop() {
    if (!g_desktop) return;
    g_desktop->Repaint(false);
    g_desktop->PublishFrame();
}
// The pump's idle step: the frame as drawn, without the busy sign, then the wait.
int StreamWait(std::int64_t timeoutMs) {
    if (g_desktop) {
        g_desktop->Repaint(false);
        g_desktop->ClearAnnunciatorBits(k_annBusy);
        g_desktop->PublishFrame();
    }
    return HostWaitReleased(timeoutMs);
}
void StreamRepaintSoftKeys() {
    if (Cmenu* menu = ToolkitLinks().menu) menu->Repaint(true);
}

void HostInstallStreamerHooks() {
    StreamSetGlobalMutex(HostGlobalMutex);
    TStreamLoopHooks hooks;
    hooks.fireTimers = HostFireDueTimers;
    hooks.bytesAvailable = StreamBytesAvailable;
    hooks.processPacket = StreamProcessPacket;
    hooks.waitReleased = StreamWait;
    hooks.runQueue = StreamRunQueue;
    hooks.repaintDesktop = StreamRepaintDesktop;
    hooks.repaintSoftKeys = StreamRepaintSoftKeys;
    StreamSetLoopHooks(hooks);
}

}  // namespace

void HostInstallLayers() {
    HomeInstall();
    EditorsInstallLists();
    EditorsInstallPrograms();
    MenusInstall();
    AppsInstall();
    HostInstallStreamerHooks();
}
