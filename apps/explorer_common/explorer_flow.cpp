// The explorers' data-block access and the check's verdict on the Plot window.

#include "apps/explorer_common/explorer_flow.h"

#include "system/sys_apps.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"

namespace {

// Guards the running app's data block and turns a judged check into what the user sees. Both block
// getters give a pointer only when the current app has the asked index and its block is large
// enough, so a codec of that size stays inside it. A verdict first sets the open window's flags
// and repaints it, then shows a message or starts the replay.
constexpr std::uint32_t k_textRight = 539, k_textWrong = 540;

}  // namespace

const std::uint8_t* ExpCurrentBlock(int appIndex, std::uint32_t size) {
    TAppInstance* app = ExpCurrentAppOf(appIndex);
    const std::uint8_t* block = app ? SysAppGetData(app) : nullptr;
    return block && app->m_dataSize >= size ? block : nullptr;
}

std::uint8_t* ExpCurrentBlockForWrite(int appIndex, std::uint32_t size) {
    TAppInstance* app = ExpCurrentAppOf(appIndex);
    if (!app) return nullptr;
    std::uint8_t* block = SysAppGetDataForWrite(app);
    return block && app->m_dataSize >= size ? block : nullptr;
}

void ExpShowVerdict(TExpVerdict verdict, bool replay,
                    void (*rightClosed)(Cwindow*, int, uintptr_t)) {
    if (verdict == TExpVerdict::none) return;
    const bool right = verdict == TExpVerdict::right;
    if (CExpWindow* w = ExpPlotWindow()) {
        w->showTries = true;
        // Without a replay the message box reports the wrong answer, so the window shows only the
        // tries.
        w->wrong = replay && !right;
        w->replaying = replay && !right;
        ExpRepaint(w);
    }
    if (right)
        SysShowMessage(k_textRight, nullptr, rightClosed, false);
    else if (replay)
        ExpReplayBriefly();
    else
        SysShowMessage(k_textWrong, nullptr, nullptr, false);
}

void ExpSetTestBar(bool answered, const TSoftKey* first, const TSoftKey* second,
                   const TSoftKey* third, const TSoftKey* check, const TSoftKey* answer,
                   const TSoftKey* end) {
    // Blank keys fill the places of CHECK and ANSW, so END keeps the sixth place in both states.
    ExpSetBar({first, second, third, answered ? &k_blankKey : check,
               answered ? &k_blankKey : answer, end});
}
