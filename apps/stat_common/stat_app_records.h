// The records both statistics apps register: eight views (the Plot views come from the plot
// folder when it registers), the start on the Numeric view, the five variable groups
// (Results, Symbolic, Plot, Numeric and Modes) and the command group. An app gives what is
// its own in a TStatAppSpec.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "language/cmd_table.h"
#include "system/sys_apps.h"

// The routines of a Symbolic or Numeric view the app implements.
struct TStatOwnView {
    void (*enter)(const TViewRecord*);
    void (*leave)(const TViewRecord*);
    void (*saveState)(const TViewRecord*, std::vector<std::uint8_t>&);
    bool (*restoreState)(const TViewRecord*, std::size_t, const std::uint8_t*);
};

// The records the app names alike: `letter`1 … `letter`5 with their types (Symbolic), and
// the columns `column`1 … `column`0 (Numeric).
struct TStatRecordVars {
    char16_t letter;
    TCmdEvaluate get;
    TCmdStore set;
    std::uint32_t flags;  // added to the records' own flags
    TCmdEvaluate getType;
    TCmdStore setType;
    char16_t column;
    TCmdEvaluate getColumn;
    TCmdStore setColumn;
};

// The app file and data block.
struct TStatAppStorage {
    TAppLoadChunkFn loadChunk;
    TAppSaveChunkFn saveChunk;
    TAppReleaseFn release;
    std::uint32_t dataSize;
    const void* defaults;
};

struct TStatAppSpec {
    int appIndex;
    // Help topics: Symbolic, Plot, Plot Setup and Numeric at helpBase … helpBase + 3.
    std::uint32_t helpBase;
    TStatOwnView symbolicView;
    // The Numeric view is the data editor; its state is the editor's.
    void (*enterNumeric)(const TViewRecord*);
    void (*leaveNumeric)(const TViewRecord*);
    TStatRecordVars vars;
    TAppVarGroup results;
    std::vector<TCmdRecord> plotFirst;  // see StatPlotRecords
    bool plotMethod;                    // the Plot group has Method
    // Plot variables of `plotFirst` that must be positive, as Xtick and Ytick.
    std::vector<const char16_t*> plotPositive;
    TAppVarGroup commands;
    TStatAppStorage storage;
};

// Registers the app; its records are made once and live as long as the program. The Results
// group's text and the other groups come from here.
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
// The Plot group: `first`, then the graphing apps' shared records Xmin … Yzoom, Method
// left out unless `method`.
std::vector<TCmdRecord> StatPlotRecords(const std::vector<TCmdRecord>& first, bool method);
