// The data streamer's export into a Statistics app's columns: the export range cut into N
// samples (time and channel values), the column variables named by identifier objects (never
// by parsed text), and events appended one row at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "decimal/dec_types.h"

class TStreamExperiment;

// One column entry of the app data: column number 0-9 (C1..C9, C0) and whether it is left out.
struct TStreamColumnEntry {
    int column = 0;
    bool omitted = false;
};
// Entry 0 is the time (or event entry), 1-4 the channels.
using TStreamColumns = std::array<TStreamColumnEntry, 5>;

// The column variable of a Statistics app: "<name with blanks as _>.C<digit>" ("D" for a
// 1Var app). Empty when the app name holds anything but name characters.
std::u16string StreamColumnName(const char16_t* appName, bool oneVar, int column);

struct TStreamExportPlan {
    int count = 0;
    std::vector<TDecimal> times;                  // seconds
    std::array<std::vector<TDecimal>, 4> values;  // per channel record
};
// N = count limited to 999 and to the range's width, at least 10; part i covers
// [start + i(end-start)/N, start + (i+1)(end-start)/N); its time is that of its centre.
TStreamExportPlan StreamPlanExport(const TStreamExperiment& e, std::int64_t start, std::int64_t end,
                                   int count);

// The export: 0 when written, else the text id of the message (1612 duplicate columns, 586 a
// store failed: nothing is left changed). Starts nothing.
std::uint32_t StreamExportColumns(const TStreamExperiment& e, const char16_t* appName,
                                  const TStreamColumns& columns, const TStreamExportPlan& plan);

// One event row: appends entry (when the entry column is ticked) and the readouts of the
// mapped channels. Same answers as the export.
std::uint32_t StreamAddEvent(const TStreamExperiment& e, const char16_t* appName,
                             const TStreamColumns& columns, const TDecimal& entry);
// Whether two of the five entries name the same column.
bool StreamDuplicateColumns(const TStreamColumns& columns);
// The columns of the entries that events write: the entry column when ticked, and the ticked
// channels that have a sensor mapped.
std::vector<int> StreamEventColumns(const TStreamExperiment& e, const TStreamColumns& columns);
// Stores an empty list into each column; 586 when one refused (the others put back), else 0.
std::uint32_t StreamClearColumns(const char16_t* appName, const std::vector<int>& columns);
// The names of the Statistics apps of the app list, in its order.
std::vector<std::u16string> StreamStatApps();
// The number of values in a column (-1 when it cannot be read).
int StreamColumnSize(const char16_t* appName, int column);
// Whether the app of that name is a Statistics app, and whether a 1Var one.
bool StreamIsStatApp(const char16_t* appName, bool* oneVar);
