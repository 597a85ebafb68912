// The Inference app's header and descriptor: one data block of 376 bytes (chunk 0), the
// Symbolic, Plot and Numeric views, the app Modes form, its variables and DoInference.
#include "apps/inference/infer_install.h"

#include <cstring>

#include "apps/app_mode_vars.h"
#include "apps/inference/infer_data.h"
#include "apps/inference/infer_forms.h"
#include "apps/inference/infer_import.h"
#include "apps/inference/infer_plot.h"
#include "apps/inference/infer_vars.h"
#include "apps/stat1var/stat1var_data.h"
#include "apps/stat2var/stat2var_data.h"
#include "home/home_modes.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace {

bool Start(TAppInstance*) { return true; }
void Leave(TAppInstance*) {}

bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance*) {
    return index == 0 && count == k_inferBlockBytes;
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index != 0) return k_chunkEnd;
    chunk.owned = THalBytes(new std::uint8_t[k_inferBlockBytes]);
    const std::uint8_t* data =
        app->m_data && app->m_dataSize == k_inferBlockBytes ? app->m_data.get() : InferDefaults();
    // Cell by cell through the stored form, so the chunk never carries stray bytes.
    std::uint8_t* out = chunk.owned.get();
    std::memset(out, 0, k_inferBlockBytes);
    for (int k = 0; k < k_inferCells; ++k) InferSetCell(out, k, InferCellValue(data, k));
    out[k_inferFlagsAt] = data[k_inferFlagsAt] & 0x7F;
    out[k_inferAltAt] = data[k_inferAltAt] & 3;
    chunk.length = k_inferBlockBytes;
    return k_chunkWriteAndFree;
}

TViewRecord SymbolicView() {
    TViewRecord r =
        SysAppViewRecord(k_inferAppIndex, 0, InferEnterSymbolic, InferLeaveForm, 1277, 25);
    r.m_saveState = InferSaveSymbolicState;
    r.m_restoreState = InferRestoreSymbolicState;
    return r;
}

TViewRecord NumericView() {
    TViewRecord r =
        SysAppViewRecord(k_inferAppIndex, 2, InferEnterNumeric, InferLeaveForm, 1279, 27);
    r.m_saveState = InferSaveNumericState;
    r.m_restoreState = InferRestoreNumericState;
    return r;
}

const TViewRecord k_views[6] = {
    SymbolicView(),
    SysAppViewRecord(k_inferAppIndex, 1, InferEnterPlot, InferLeavePlot, 1278, 26),
    NumericView(),
    SysAppViewRecord(k_inferAppIndex, 3, HomeOpenModeOverrides, nullptr, 1280, 76),
    SysAppViewRecord(k_inferAppIndex, 4, nullptr, nullptr, 1281, 604),
    SysAppViewRecord(k_inferAppIndex, 5, nullptr, nullptr, 1282, 604),
};

const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[4] = {AppModesVarGroup(), *InferSymbolicGroup(),
                                           *InferNumericGroup(), *InferResultsGroup()};
    return groups;
}

const TAppHeader* Header() {
    static const TAppRecordSpec spec = [] {
        TAppRecordSpec r;
        r.appIndex = k_inferAppIndex;
        r.start = Start;
        r.leave = Leave;
        r.loadChunk = LoadChunk;
        r.saveChunk = SaveChunk;
        r.viewCount = 6;
        r.views = k_views;
        r.varGroupCount = 4;
        r.varGroups = VarGroups();
        r.cmdGroupCount = 1;
        r.cmdGroups = InferCommandGroup();
        r.dataSize = k_inferBlockBytes;
        r.defaults = InferDefaults();
        return r;
    }();
    static const TAppDescriptor descriptor = SysMakeAppDescriptor(spec);
    static const TAppHeader header = SysMakeAppHeader(spec, &descriptor);
    return &header;
}

}  // namespace

void InferenceInstall() {
    SysRegisterApp(Header());
    // The import reads sample statistics through the statistics apps' column services.
    InferSetColumnServices(
        true, {[](int c) { return int(Stat1VarColumnCount(c)); }, Stat1VarColumnStats});
    InferSetColumnServices(
        false, {[](int c) { return int(Stat2VarColumnCount(c)); }, Stat2VarColumnStats});
}
