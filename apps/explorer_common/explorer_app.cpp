/*
 * Builds the app records of an explorer from the few facts that differ between explorers, and
 * registers them. The records point at one another: the header at the descriptor, and the spec
 * behind both at the view array, so they are made in that order and kept in static storage.
 */
#include "apps/explorer_common/explorer_app.h"

#include "apps/explorer_common/explorer_common.h"
#include "home/home_modes.h"
#include "system/sys_app_records.h"
#include "system/sys_views.h"

namespace {

// Every explorer opens on its Plot view.
bool StartOnPlot(TAppInstance* app) {
    const TAppDescriptor* d = app ? app->m_header.m_descriptor : nullptr;
    // Index 1 is the Plot record in the order ExpViewRecords gives; reordering that array would
    // change the opening view.
    if (d && d->m_views) SysSetView(&d->m_views[1]);
    return false;
}

}  // namespace

std::array<TViewRecord, 4> ExpViewRecords(int appIndex, void (*openPlot)(const TViewRecord*),
                                          void (*leavePlot)(const TViewRecord*),
                                          std::uint32_t plotHelp) {
    return {
        SysAppViewRecord(appIndex, 0, nullptr, nullptr, 1277, k_helpInherit),
        SysAppViewRecord(appIndex, 1, openPlot, leavePlot, 1278, plotHelp),
        SysAppViewRecord(appIndex, 2, nullptr, nullptr, 1279, k_helpInherit),
        SysAppViewRecord(appIndex, 3, HomeOpenModeOverrides, ExpLeaveModesForm, 1280,
                         k_helpInherit),
    };
}

void ExpRegisterApp(const TExpAppFacts& facts, const TExpAppBlock& block) {
    // The records of each app index, made at its first registration.
    struct TRecords {
        bool made = false;
        std::array<TViewRecord, 4> views;
        TAppDescriptor descriptor;
        TAppHeader header;
    };
    static TRecords s_records[k_builtinAppCount];
    // The index selects a slot below, so one out of range registers nothing.
    if (facts.appIndex < 0 || facts.appIndex >= k_builtinAppCount) return;
    TRecords& out = s_records[facts.appIndex];
    // A repeated call for the same index registers the first records again and ignores its new
    // facts and block.
    if (!out.made) {
        out.views = ExpViewRecords(facts.appIndex, facts.openPlot, facts.leavePlot, facts.plotHelp);
        TAppRecordSpec r;
        r.appIndex = facts.appIndex;
        r.start = StartOnPlot;
        r.loadChunk = block.loadChunk;
        r.saveChunk = block.saveChunk;
        r.viewCount = 4;
        // Points into the static slot, not at a local copy that would end with this call.
        r.views = out.views.data();
        r.varGroupCount = 1;
        r.varGroups = ExpModesGroup();
        r.cmdGroupCount = facts.commands ? 1 : 0;
        r.cmdGroups = facts.commands;
        r.dataSize = block.size;
        r.defaults = block.defaults;
        out.descriptor = SysMakeAppDescriptor(r);
        out.header = SysMakeAppHeader(r, &out.descriptor);
        out.made = true;
    }
    SysRegisterApp(&out.header);
}
