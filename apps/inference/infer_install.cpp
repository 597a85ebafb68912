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
#include "system/form_view.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"
#include "system/sys_stored_check.h"
#include "system/sys_views.h"

namespace {

bool Start(TAppInstance*) { return true; }
// The inputs finite, the results valid decimals (a test can give NaN or an infinity), and
// the type and the alternative hypothesis among the app's choices.
bool LoadChunk(int index, THalBytes&, std::uint32_t count, TAppInstance* app) {
    if (index != 0 || count != k_inferBlockBytes || !app || !app->m_data) return false;
    const std::uint8_t* block = app->m_data.get();
    for (int k = 0; k < k_inferCells; ++k) {
        const std::uint8_t* cell = block + 16 * k;
        if (k < k_infTestScore ? !SysStoredRealOk(cell) : !SysStoredValueOk(cell)) return false;
    }
    return (block[k_inferFlagsAt] & 0x80) == 0 && InferType(block) < k_inferTypes &&
           block[k_inferAltAt] < k_inferAltCount;
}

// Cell by cell through the stored form, so the chunk never carries stray bytes.
void EncodeChunk(const std::uint8_t* data, std::uint8_t* out) {
    std::memset(out, 0, k_inferBlockBytes);
    for (int k = 0; k < k_inferCells; ++k) InferSetCell(out, k, InferCellValue(data, k));
    out[k_inferFlagsAt] = data[k_inferFlagsAt] & 0x7F;
    out[k_inferAltAt] = data[k_inferAltAt] & 3;
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    return SysSaveBlockChunk(index, app, chunk, k_inferBlockBytes, InferDefaults(), EncodeChunk);
}

// A form view whose state is saved with the app and restored when the view comes back.
TViewRecord FormView(int number, void (*enter)(const TViewRecord*), std::uint32_t title, int help,
                     decltype(TViewRecord::m_saveState) save,
                     decltype(TViewRecord::m_restoreState) restore) {
    TViewRecord r = SysAppViewRecord(k_inferAppIndex, number, enter, InferLeaveForm, title, help);
    r.m_saveState = save;
    r.m_restoreState = restore;
    return r;
}

const TViewRecord k_views[6] = {
    FormView(0, InferEnterSymbolic, 1277, 25, InferSaveSymbolicState, InferRestoreSymbolicState),
    SysAppViewRecord(k_inferAppIndex, 1, InferEnterPlot, InferLeavePlot, 1278, 26),
    FormView(2, InferEnterNumeric, 1279, 27, InferSaveNumericState, InferRestoreNumericState),
    SysAppViewRecord(k_inferAppIndex, 3, HomeOpenModeOverrides, SysLeaveFormView, 1280, 76),
    SysAppViewRecord(k_inferAppIndex, 4, nullptr, nullptr, 1281, 604),
    SysAppViewRecord(k_inferAppIndex, 5, nullptr, nullptr, 1282, 604),
};

const TAppVarGroup* VarGroups() {
    static const TAppVarGroup groups[4] = {AppModesVarGroup(), *InferSymbolicGroup(),
                                           *InferNumericGroup(), *InferResultsGroup()};
    return groups;
}

const TAppHeader* Header() {
    static const TAppHeader* header = SysMakeBlockAppRecords(
        k_inferAppIndex, Start, LoadChunk, SaveChunk, k_views, {VarGroups(), 4},
        {InferCommandGroup(), 1}, k_inferBlockBytes, InferDefaults());
    return header;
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
