// The data model of Statistics 2Var that its views, its plots and the Inference app read: the
// layout of the app data block (range cells, options, model words and results live in the
// block; columns, expressions and prepared fits live beside it), the fit records, the model
// table and the routines that prepare, compute and predict.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/stat_common/stat_column.h"
#include "decimal/dec_types.h"

struct TAppInstance;
struct TEquationSlot;

inline constexpr int k_stat2VarAppIndex = 3;
inline constexpr int k_stat2VarFits = 5;
inline constexpr std::uint32_t k_stat2VarDataSize = 736;
inline constexpr std::uint32_t k_stat2VarChunkSize = 624;
inline constexpr std::int32_t k_stat2VarDataVersion = 43;

// Byte offsets in the data block.
enum : std::uint32_t {
    k_s2OptionOffset = 128,
    k_s2MaskOffset = 132,
    k_s2ReservedOffset = 136,
    k_s2SlotsOffset = 140,    // 5 x 24: independent, dependent, formula slots (zero)
    k_s2ColumnsOffset = 264,  // 10 x (count, pointer slot)
    k_s2FitsOffset = 344,     // 5 x 16: TStatFitData images
    k_s2ResultsOffset = 424,  // owner index, then 23 packed results
};

// Option word bits beyond the graphing ones.
inline constexpr std::uint32_t k_stat2ResultsValid = 1u << 16;
inline constexpr std::uint32_t k_stat2OptFit = 1u << 17;
inline constexpr std::uint32_t k_stat2OptConnect = 1u << 18;

// Model types (SnType = type + 1; 12 for a user-defined fit).
enum TStat2VarModel : int {
    k_modelLinear = 0,
    k_modelLogarithmic,
    k_modelExponential,
    k_modelPower,
    k_modelExponent,
    k_modelInverse,
    k_modelLogistic,
    k_modelQuadratic,
    k_modelCubic,
    k_modelQuartic,
    k_modelTrigonometric,
    k_modelUser,
    k_modelCount
};

// Slot parts of a fit.
enum : int { k_fitIndependent = 0, k_fitDependent = 1, k_fitFormula = 2 };

// Result slots (23).
enum TStat2VarResult : int {
    k_r2MeanX = 0,
    k_r2SX,
    k_r2SigmaX,
    k_r2SerrX,
    k_r2SumX,
    k_r2SumX2,
    k_r2MeanY,
    k_r2SY,
    k_r2SigmaY,
    k_r2SerrY,
    k_r2SumY,
    k_r2SumY2,
    k_r2SumXY,
    k_r2SCov,
    k_r2SigmaCov,
    k_r2Corr,
    k_r2CoefDet,
    k_r2NbItem,
    k_r2Coef0,  // 18 … 22: coefficients in the order of the model table
    k_r2Count = 23
};

// Bits of a fit's model word (kept in the block).
enum : std::uint16_t {
    k_fitFormulaValid = 0x1,
    k_fitUserDefined = 0x2,
    k_fitTypeShift = 2,  // 4 bits
    k_fitMarkShift = 6,  // 4 bits
};
// Data flags of a prepared fit.
enum : std::uint16_t {
    k_fitSingleX = 0x1,
    k_fitSingleY = 0x2,
    k_fitOwnsX = 0x8,
    k_fitOwnsY = 0x10,
};

// A prepared fit. Borrowed arrays are a column's own (every change of the column releases this
// record); a single value is a one-value array with its flag set (point i reads element 0).
struct TStatFitData {
    std::uint16_t flags = 0;
    std::uint32_t count = 0;
    const TPackedDecimal* x = nullptr;
    const TPackedDecimal* y = nullptr;
    std::vector<TPackedDecimal> ownX, ownY;

    void Point(std::uint32_t i, TDecimal& xOut, TDecimal& yOut) const;
    void Release();
};

// Whether a result holds the no-value marker (a result the model does not give).
bool Stat2VarIsNoValue(const TDecimal& d);
// The marker as a decimal.
TDecimal Stat2VarNoValue();

// ---- The instance's state ----

TStatColumn* Stat2VarColumns(TAppInstance* app);
// Slot part (independent, dependent, formula) of fit n.
TEquationSlot* Stat2VarSlot(TAppInstance* app, int n, int part);
const TStatFitData* Stat2VarFit(TAppInstance* app, int n);

std::uint32_t Stat2VarOption(TAppInstance* app);
void Stat2VarSetOption(TAppInstance* app, std::uint32_t option);
std::uint32_t Stat2VarCheckedMask(TAppInstance* app);
void Stat2VarSetCheckedMask(TAppInstance* app, std::uint32_t mask);
std::uint16_t Stat2VarModelWord(TAppInstance* app, int n);
void Stat2VarSetModelWord(TAppInstance* app, int n, std::uint16_t word);
// Model type 0 … 11 of fit n (11 also when the user-defined bit is set).
int Stat2VarModelType(TAppInstance* app, int n);
int Stat2VarMark(TAppInstance* app, int n);
bool Stat2VarCell(TAppInstance* app, std::uint32_t offset, TDecimal& out);
void Stat2VarSetCell(TAppInstance* app, std::uint32_t offset, const TDecimal& value);
int Stat2VarResultsOwner(TAppInstance* app);
bool Stat2VarResult(TAppInstance* app, int k, TDecimal& out);

// Every change of a column or an expression: results valid cleared, prepared fits released.
void Stat2VarDataChanged(TAppInstance* app);

// ---- Preparing, computing, predicting ----

// 0 or the error code with *failing = the fit index (-1 when none is to blame).
int Stat2VarPrepareAll(TAppInstance* app, int* failing);
// Summary, coefficients and formula of prepared fit n into results (23 values); the fit's
// formula slot is rewritten. 0 or the error code.
int Stat2VarBuildFit(TAppInstance* app, int n, TDecimal results[k_r2Count]);
// Prepares when needed and builds every checked fit; the first one's results are kept and
// results valid set. `all` (optional) receives each checked fit's results, indexed by fit.
int Stat2VarComputeResults(TAppInstance* app, int* failing,
                           std::vector<std::vector<TDecimal>>* all = nullptr);
int Stat2VarEnsureResults(TAppInstance* app, int* failing);
// The fitted value at x by the model of `type` with the given 23 results (coefficients at
// k_r2Coef0 …); 0 or the error code. A user-defined model has no coefficients: error 24.
int Stat2VarPredictY(TAppInstance* app, int type, const TDecimal* results, const TDecimal& x,
                     TDecimal& out);
// The formula text of a model with the given results: the list separator, no grouping.
std::u16string Stat2VarFormulaText(int type, const TDecimal* results);
// The template shown before a fit ("M*X+B" …) and the model's name text id.
const char16_t* Stat2VarTemplate(int type);
std::uint32_t Stat2VarModelNameId(int type);

// ---- Services for the Inference app ----

std::uint32_t Stat2VarColumnCount(int c);
TDecStatus Stat2VarColumnStats(int c, TDecimal& mean, TDecimal& sampleDev, TDecimal& count);
