// The data model of Statistics 1Var that its views, its plots and the Inference app read: the
// layout of the app data block (the range cells, options, plot types, histogram cells and
// results live in the block; columns, expressions and prepared analyses live beside it), the
// analysis records, and the routines that prepare and compute them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "apps/stat_common/stat_column.h"
#include "decimal/dec_types.h"

struct TAppInstance;
struct TEquationSlot;

inline constexpr int k_stat1VarAppIndex = 2;
inline constexpr int k_stat1VarAnalyses = 5;
inline constexpr std::uint32_t k_stat1VarDataSize = 622;
inline constexpr std::uint32_t k_stat1VarChunkSize = 536;
inline constexpr std::int32_t k_stat1VarDataVersion = 41;

// Byte offsets in the data block.
enum : std::uint32_t {
    k_s1OptionOffset = 128,
    k_s1MaskOffset = 132,
    k_s1ReservedOffset = 136,
    k_s1SlotsOffset = 140,     // 5 x 16: data and frequency slots (pointer slots, zero)
    k_s1AnalysesOffset = 224,  // 5 x 16: TStatAnalysisData images
    k_s1HwidthOffset = 304,
    k_s1HminOffset = 320,
    k_s1HmaxOffset = 336,
    k_s1ResultsOffset = 352,  // owner index, then 12 packed results
    k_s1ColumnsOffset = 456,  // 10 x (count, pointer slot)
};

// Option word bits beyond the graphing ones.
inline constexpr std::uint32_t k_statResultsValid = 1u << 16;

// Plot types (HnType = type + 1).
enum TStat1VarPlotType : int {
    k_plotHistogram = 0,
    k_plotBoxWhisker = 1,
    k_plotNormalProbability = 2,
    k_plotLine = 3,
    k_plotBar = 4,
    k_plotPareto = 5,
    k_plotTypeCount = 6
};
// Whether a plot type uses a frequency expression.
inline bool Stat1VarTypeTakesFrequency(int type) {
    return type == k_plotHistogram || type == k_plotBoxWhisker;
}

// Result slots of the results block.
enum TStat1VarResult : int {
    k_r1MeanX = 0,
    k_r1SX,
    k_r1SigmaX,
    k_r1SerrX,
    k_r1SumX,
    k_r1SumX2,
    k_r1Min,
    k_r1Q1,
    k_r1Med,
    k_r1Q3,
    k_r1Max,
    k_r1NbItem,
    k_r1Count
};

// Flags of an analysis record.
enum : std::uint16_t {
    k_anSingleData = 0x1,
    k_anSingleFreq = 0x2,
    k_anOwnsData = 0x4,
    k_anOwnsFreq = 0x8,
};

// A prepared analysis. The arrays are a column's own (borrowed: valid until the next change
// of that column, and every such change releases this record) or the record's own. A single
// value is held as a one-value array with its flag set: point i then reads element 0.
struct TStatAnalysisData {
    std::uint16_t flags = 0;
    std::uint32_t count = 0;
    const TPackedDecimal* data = nullptr;
    const TPackedDecimal* freq = nullptr;  // null: every frequency is 1
    std::vector<TPackedDecimal> ownData, ownFreq;
    bool hasFrequencyExpr = false;  // a frequency expression was given (integers checked)

    // Value and frequency of point i.
    void Point(std::uint32_t i, TDecimal& value, TDecimal& frequency) const;
    void Release();
};

// ---- The instance's state ----

// The columns D1 … D9, D0 (index 9 = D0) of the app instance (null without data).
TStatColumn* Stat1VarColumns(TAppInstance* app);
// The data (part 0) or frequency (part 1) expression slot of analysis n.
TEquationSlot* Stat1VarSlot(TAppInstance* app, int n, int part);
// The prepared record of analysis n (empty before preparation).
const TStatAnalysisData* Stat1VarAnalysis(TAppInstance* app, int n);

std::uint32_t Stat1VarOption(TAppInstance* app);
void Stat1VarSetOption(TAppInstance* app, std::uint32_t option);
std::uint32_t Stat1VarCheckedMask(TAppInstance* app);
void Stat1VarSetCheckedMask(TAppInstance* app, std::uint32_t mask);
int Stat1VarPlotType(TAppInstance* app, int n);
void Stat1VarSetPlotType(TAppInstance* app, int n, int type);
// A 16-byte cell of the block at a byte offset (range cells at 16 k, Hwidth, Hmin, Hmax).
bool Stat1VarCell(TAppInstance* app, std::uint32_t offset, TDecimal& out);
void Stat1VarSetCell(TAppInstance* app, std::uint32_t offset, const TDecimal& value);
// The kept results: the owning analysis and slot k.
int Stat1VarResultsOwner(TAppInstance* app);
bool Stat1VarResult(TAppInstance* app, int k, TDecimal& out);

// Every change of a column or an expression: results valid cleared and the prepared records
// released (so no record keeps a column array that is about to change).
void Stat1VarDataChanged(TAppInstance* app);

// ---- Preparing and computing ----

// Prepares the five analyses; 0 on success, else the error code with *failing = the
// analysis index (-1 when none is to blame).
int Stat1VarPrepareAll(TAppInstance* app, int* failing);
// The twelve results of prepared analysis n; sorted (optional) receives the point indexes
// in ascending order of value. 0 or the error code.
int Stat1VarComputeAnalysis(TAppInstance* app, int n, TDecimal results[k_r1Count],
                            std::vector<std::int32_t>* sorted);
// Prepares when results are not valid, then computes every checked analysis; the first one's
// results are kept and results valid set. `all` (optional) receives each checked analysis's
// results, indexed by analysis. 0 or the error code (with *failing).
int Stat1VarComputeResults(TAppInstance* app, int* failing,
                           std::vector<std::vector<TDecimal>>* all = nullptr);
// Results valid, computing when needed; 0 or the error code.
int Stat1VarEnsureResults(TAppInstance* app, int* failing);

// ---- Services for the Inference app ----

// The count of column c (0 … 9) of the current Statistics 1Var instance; 0 without one.
std::uint32_t Stat1VarColumnCount(int c);
// Mean, sample standard deviation and count of column c; the status of the statistics pass.
TDecStatus Stat1VarColumnStats(int c, TDecimal& mean, TDecimal& sampleDev, TDecimal& count);
