// The records both statistics apps register: eight views (the Plot views come from the plot
// folder when it registers), the start on the Numeric view, the five variable groups
// (Results, Symbolic, Plot, Numeric and Modes) and the command group. An app gives what is
// its own in a TStatAppSpec.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "language/cmd_table.h"
#include "system/sys_apps.h"

// The routines of a Symbolic or Numeric view the app implements.
struct TStatOwnView {
    void (*enter)(const TViewRecord*);
    void (*leave)(const TViewRecord*);
    void (*saveState)(const TViewRecord*, std::vector<std::uint8_t>&);
    void (*restoreState)(const TViewRecord*, std::size_t, const std::uint8_t*);
};

struct TStatAppSpec {
    int appIndex;
    TStatOwnView symbolicView, numericView;
    // Help topics of the Symbolic, Plot, Numeric and Plot Setup views.
    std::uint32_t symbolicHelp, plotHelp, numericHelp, plotSetupHelp;
    TAppVarGroup results, symbolicVars, plot, numericVars, commands;
    TAppLoadChunkFn loadChunk;
    TAppSaveChunkFn saveChunk;
    TAppReleaseFn release;
    std::uint32_t dataSize;
    const void* defaults;
};

// Registers the app; its records are made once and live as long as the program.
void StatRegisterApp(const TStatAppSpec& spec);

// ---- Variable records both apps name alike ----

// The ten columns `letter`1 … `letter`9, `letter`0 (parameter: the column index 0 … 9); one
// optional argument (a row).
std::array<TCmdRecord, 10> StatColumnRecords(char16_t letter, TCmdEvaluate get, TCmdStore set);
// `letter`1 … `letter`5 through get/set with `flags` added, then `letter`1Type …
// `letter`5Type through getType/setType (parameter: the record index 0 … 4).
std::array<TCmdRecord, 10> StatRecordVars(char16_t letter, TCmdEvaluate get, TCmdStore set,
                                          std::uint32_t flags, TCmdEvaluate getType,
                                          TCmdStore setType);
// The Plot group: `first`, the range cells Xmin … Ytick and the options Axes … Cursor, then
// `afterCursor`, then Recenter, Xzoom and Yzoom.
std::vector<TCmdRecord> StatPlotRecords(std::initializer_list<TCmdRecord> first,
                                        std::initializer_list<TCmdRecord> afterCursor);
