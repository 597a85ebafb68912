// The twelve result descriptors and the compute routine behind CALC, the plot and DoInference.
#include "apps/inference/infer_compute.h"

#include "apps/inference/infer_data.h"
#include "decimal/dec_core.h"
#include "decimal/num_inference.h"

namespace {

// Label texts of the rows.
enum : std::uint32_t {
    k_tReject = 126,
    k_tTestZ = 290,
    k_tTestT = 284,
    k_tP = 128,
    k_tDF = 568,
    k_tCritZ = 130,
    k_tCritT = 263,
    // Labels item 0 of all six interval tables, the row that shows the k_infConf input.
    k_tMu = 311,
    k_tTestMean = 287,
    k_tTestDMean = 279,
    k_tTestProp = 281,
    k_tTestDProp = 276,
    k_tCritMean = 132,
    k_tCritDMean = 138,
    // This and k_tUpperDMeanTest serve only the Z test of two means; the T test and both two-mean
    // intervals use k_tCritDMean and k_tUpperDMean.
    k_tCritDMeanTest = 315,
    k_tCritProp = 321,
    k_tCritDProp = 328,
    k_tUpperMean = 136,
    k_tUpperDMean = 142,
    k_tUpperDMeanTest = 319,
    k_tUpperProp = 325,
    k_tUpperDProp = 332,
};

// Decodes cell k into a decimal of its own, so the routines never hold pointers into the block.
TDecimal C(const std::uint8_t* b, int k) { return InferCellValue(b, k); }

// ---- The wrappers: the cells each routine reads, in its argument order ----

TDecStatus TestOneMean(const std::uint8_t* b, TDecimal* r) {
    // The order is mean, n, mu0, sigma, while the one-mean T test takes mean, s, n, mu0. All are
    // TDecimal, so the compiler would not notice a swap.
    return NumZTestOneMean(C(b, k_infMean1), C(b, k_infN1), C(b, k_infMu0), C(b, k_infSigma1),
                           C(b, k_infAlpha), InferAltHyp(b), r);
}
TDecStatus TestTwoMeans(const std::uint8_t* b, TDecimal* r) {
    return NumZTestTwoMeans(C(b, k_infMean1), C(b, k_infMean2), C(b, k_infN1), C(b, k_infN2),
                            C(b, k_infSigma1), C(b, k_infSigma2), C(b, k_infAlpha), InferAltHyp(b),
                            r);
}
TDecStatus TestOneProp(const std::uint8_t* b, TDecimal* r) {
    // Proportion routines take the count cells X and N, not a mean, and no deviation.
    return NumZTestOneProp(C(b, k_infX1), C(b, k_infN1), C(b, k_infPi0), C(b, k_infAlpha),
                           InferAltHyp(b), r);
}
TDecStatus TestTwoProps(const std::uint8_t* b, TDecimal* r) {
    return NumZTestTwoProps(C(b, k_infX1), C(b, k_infX2), C(b, k_infN1), C(b, k_infN2),
                            C(b, k_infAlpha), InferAltHyp(b), r);
}
TDecStatus TTestOneMean(const std::uint8_t* b, TDecimal* r) {
    // The T routines read the S cells where the Z routines read the Sigma cells; both sets live in
    // the block side by side, so changing type loses neither.
    return NumTTestOneMean(C(b, k_infMean1), C(b, k_infS1), C(b, k_infN1), C(b, k_infMu0),
                           C(b, k_infAlpha), InferAltHyp(b), r);
}
TDecStatus TTestTwoMeans(const std::uint8_t* b, TDecimal* r) {
    // The pooled flag comes before the alternative hypothesis here, but after the confidence
    // level, as the last input, in the interval version.
    return NumTTestTwoMeans(C(b, k_infMean1), C(b, k_infMean2), C(b, k_infS1), C(b, k_infS2),
                            C(b, k_infN1), C(b, k_infN2), C(b, k_infAlpha), InferPooled(b),
                            InferAltHyp(b), r);
}
TDecStatus IntOneMean(const std::uint8_t* b, TDecimal* r) {
    // Intervals take the confidence level where tests take alpha, and have no alternative
    // hypothesis.
    return NumZIntOneMean(C(b, k_infMean1), C(b, k_infN1), C(b, k_infSigma1), C(b, k_infConf), r);
}
TDecStatus IntTwoMeans(const std::uint8_t* b, TDecimal* r) {
    return NumZIntTwoMeans(C(b, k_infMean1), C(b, k_infMean2), C(b, k_infN1), C(b, k_infN2),
                           C(b, k_infSigma1), C(b, k_infSigma2), C(b, k_infConf), r);
}
TDecStatus IntOneProp(const std::uint8_t* b, TDecimal* r) {
    return NumZIntOneProp(C(b, k_infX1), C(b, k_infN1), C(b, k_infConf), r);
}
TDecStatus IntTwoProps(const std::uint8_t* b, TDecimal* r) {
    return NumZIntTwoProps(C(b, k_infX1), C(b, k_infX2), C(b, k_infN1), C(b, k_infN2),
                           C(b, k_infConf), r);
}
TDecStatus TIntOneMean(const std::uint8_t* b, TDecimal* r) {
    return NumTIntOneMean(C(b, k_infMean1), C(b, k_infS1), C(b, k_infN1), C(b, k_infConf), r);
}
TDecStatus TIntTwoMeans(const std::uint8_t* b, TDecimal* r) {
    return NumTIntTwoMeans(C(b, k_infMean1), C(b, k_infMean2), C(b, k_infS1), C(b, k_infS2),
                           C(b, k_infN1), C(b, k_infN2), C(b, k_infConf), InferPooled(b), r);
}

// Short aliases that keep the table rows narrow. The non-plain kinds are separate bits (1, 2, 4),
// so a mask can pick out several at once.
constexpr std::uint8_t k_p = k_infRowPlain, k_c = k_infRowCritScore, k_l = k_infRowLower,
                       k_u = k_infRowUpper;

// ---- Tests: item 0 is the verdict (Result); items 1.. take outputs 1.. ----

constexpr TInferResultItem k_test0[] = {
    {k_tReject, k_infResult, k_p},      {k_tTestZ, k_infTestScore, k_p},
    {k_tTestMean, k_infTestValue, k_p}, {k_tP, k_infProb, k_p},
    {k_tCritZ, k_infCritScore, k_c},    {k_tCritMean, k_infCritVal1, k_l},
    {k_tUpperMean, k_infCritVal2, k_u}, {0, k_infScale, k_p}};
// Item order is the routine's output order, because InferCompute pairs them by index: here
// result[5] goes to k_infCritVal1. Moving a row without changing the routine would send values to
// the wrong cells.
constexpr TInferResultItem k_test1[] = {
    {k_tReject, k_infResult, k_p},           {k_tTestZ, k_infTestScore, k_p},
    {k_tTestDMean, k_infTestValue, k_p},     {k_tP, k_infProb, k_p},
    {k_tCritZ, k_infCritScore, k_c},         {k_tCritDMeanTest, k_infCritVal1, k_l},
    {k_tUpperDMeanTest, k_infCritVal2, k_u}, {0, k_infScale, k_p}};
constexpr TInferResultItem k_test2[] = {
    {k_tReject, k_infResult, k_p},      {k_tTestZ, k_infTestScore, k_p},
    {k_tTestProp, k_infTestValue, k_p}, {k_tP, k_infProb, k_p},
    {k_tCritZ, k_infCritScore, k_c},    {k_tCritProp, k_infCritVal1, k_l},
    {k_tUpperProp, k_infCritVal2, k_u}, {0, k_infScale, k_p}};
constexpr TInferResultItem k_test3[] = {
    {k_tReject, k_infResult, k_p},       {k_tTestZ, k_infTestScore, k_p},
    {k_tTestDProp, k_infTestValue, k_p}, {k_tP, k_infProb, k_p},
    {k_tCritZ, k_infCritScore, k_c},     {k_tCritDProp, k_infCritVal1, k_l},
    {k_tUpperDProp, k_infCritVal2, k_u}, {0, k_infScale, k_p}};
// Nine items instead of eight: the T routine puts the degrees of freedom at output 4, which moves
// the critical score to 5 and the scale to 8.
constexpr TInferResultItem k_test4[] = {{k_tReject, k_infResult, k_p},
                                        {k_tTestT, k_infTestScore, k_p},
                                        {k_tTestMean, k_infTestValue, k_p},
                                        {k_tP, k_infProb, k_p},
                                        {k_tDF, k_infDF, k_p},
                                        {k_tCritT, k_infCritScore, k_c},
                                        {k_tCritMean, k_infCritVal1, k_l},
                                        {k_tUpperMean, k_infCritVal2, k_u},
                                        {0, k_infScale, k_p}};
constexpr TInferResultItem k_test5[] = {{k_tReject, k_infResult, k_p},
                                        {k_tTestT, k_infTestScore, k_p},
                                        {k_tTestDMean, k_infTestValue, k_p},
                                        {k_tP, k_infProb, k_p},
                                        {k_tDF, k_infDF, k_p},
                                        {k_tCritT, k_infCritScore, k_c},
                                        {k_tCritDMean, k_infCritVal1, k_l},
                                        {k_tUpperDMean, k_infCritVal2, k_u},
                                        {0, k_infScale, k_p}};

// ---- Intervals: item 0 is C (an input); items 1.. take outputs 0.. ----

constexpr TInferResultItem k_int0[] = {{k_tMu, k_infConf, k_p},
                                       {k_tCritZ, k_infCritScore, k_c},
                                       {k_tCritMean, k_infCritVal1, k_l},
                                       {k_tUpperMean, k_infCritVal2, k_u},
                                       {0, k_infScale, k_p}};
// Outputs 0 to 4 are the critical score, lower bound, upper bound, test score and scale. The last
// two have label 0: they are stored but not shown in the table.
constexpr TInferResultItem k_int1[] = {{k_tMu, k_infConf, k_p},
                                       {k_tCritZ, k_infCritScore, k_c},
                                       {k_tCritDMean, k_infCritVal1, k_l},
                                       {k_tUpperDMean, k_infCritVal2, k_u},
                                       {0, k_infTestScore, k_p},
                                       {0, k_infScale, k_p}};
// Same shape as the two-mean table, but output 3 goes to k_infTestValue, not k_infTestScore;
// k_int3 does likewise.
constexpr TInferResultItem k_int2[] = {
    {k_tMu, k_infConf, k_p},           {k_tCritZ, k_infCritScore, k_c},
    {k_tCritProp, k_infCritVal1, k_l}, {k_tUpperProp, k_infCritVal2, k_u},
    {0, k_infTestValue, k_p},          {0, k_infScale, k_p}};
constexpr TInferResultItem k_int3[] = {{k_tMu, k_infConf, k_p},
                                       {k_tCritZ, k_infCritScore, k_c},
                                       {k_tCritDProp, k_infCritVal1, k_l},
                                       {k_tUpperDProp, k_infCritVal2, k_u},
                                       {0, k_infTestValue, k_p},
                                       {0, k_infScale, k_p}};
// The degrees of freedom come first among the T interval outputs, whereas the T tests place them
// after the probability.
constexpr TInferResultItem k_int4[] = {{k_tMu, k_infConf, k_p},
                                       {k_tDF, k_infDF, k_p},
                                       {k_tCritT, k_infCritScore, k_c},
                                       {k_tCritMean, k_infCritVal1, k_l},
                                       {k_tUpperMean, k_infCritVal2, k_u},
                                       {0, k_infScale, k_p}};
// The longest interval table: seven items, six outputs, with the degrees of freedom at output 0
// and the scale at output 5.
constexpr TInferResultItem k_int5[] = {{k_tMu, k_infConf, k_p},
                                       {k_tDF, k_infDF, k_p},
                                       {k_tCritT, k_infCritScore, k_c},
                                       {k_tCritDMean, k_infCritVal1, k_l},
                                       {k_tUpperDMean, k_infCritVal2, k_u},
                                       {0, k_infTestScore, k_p},
                                       {0, k_infScale, k_p}};

// The count is deduced from the array, so it cannot disagree with the table when a row is added.
// The descriptor keeps only a pointer, so the array must have static storage, as the tables above
// do.
template <std::size_t N>
constexpr TInferResultDesc Desc(const TInferResultItem (&items)[N],
                                TDecStatus (*compute)(const std::uint8_t*, TDecimal*)) {
    return TInferResultDesc{static_cast<std::uint8_t>(N), items, compute};
}

// Indexed by the type number stored in the block: 0 to 3 are the Z procedures, 4 and 5 the T ones.
// Saved blocks hold that number, so the order must not change, and k_intervals must match it.
const TInferResultDesc k_tests[k_inferTypes] = {
    Desc(k_test0, TestOneMean),  Desc(k_test1, TestTwoMeans), Desc(k_test2, TestOneProp),
    Desc(k_test3, TestTwoProps), Desc(k_test4, TTestOneMean), Desc(k_test5, TTestTwoMeans)};
const TInferResultDesc k_intervals[k_inferTypes] = {
    Desc(k_int0, IntOneMean),  Desc(k_int1, IntTwoMeans), Desc(k_int2, IntOneProp),
    Desc(k_int3, IntTwoProps), Desc(k_int4, TIntOneMean), Desc(k_int5, TIntTwoMeans)};

}  // namespace

const TInferResultDesc& InferResultDesc(bool interval, int type) {
    // The block's type field is four bits wide and can hold 6 to 15; those values fall back to
    // type 0 instead of reading past the table.
    if (type < 0 || type >= k_inferTypes) type = 0;
    return interval ? k_intervals[type] : k_tests[type];
}

const TInferResultDesc& InferCurrentDesc(const std::uint8_t* block) {
    return InferResultDesc(InferIsInterval(block), InferType(block));
}

// Runs the routine on a local array and copies to the block only after success. Cells that the
// chosen table does not name keep their old contents: a Z test leaves k_infDF alone, and an
// interval leaves k_infProb and k_infResult.
TDecStatus InferCompute(std::uint8_t* block) {
    const bool interval = InferIsInterval(block);
    const TInferResultDesc& desc = InferCurrentDesc(block);
    // One slot per block cell, 23, well above the nine outputs of the longest table.
    TDecimal result[k_inferCells] = {};
    const TDecStatus st = desc.compute(block, result);
    // Must come before the first InferSetCell, so that a failed run leaves the earlier results in
    // place.
    if (!DecStatusOk(st)) return st;
    // Tests fill one output per item; intervals one fewer (item 0, C, is an input).
    const int outputs = interval ? desc.count - 1 : desc.count;
    // Normalizes only the outputs the table accounts for; the status tells the routine how the
    // computation ended.
    DecNormalizeArray(st, result, static_cast<std::size_t>(outputs));
    // Item 0 is handled apart from the loop: for a test it is the verdict, for an interval it is
    // the confidence level, an input that must not be overwritten.
    if (!interval) InferSetCell(block, k_infResult, result[0]);
    // For an interval the output index lags by one: in k_int5, item 1 (k_infDF) takes result[0]
    // and item 6 (k_infScale) takes result[5]. For a test the two agree: in k_test4, item 4
    // (k_infDF) takes result[4].
    for (int k = 1; k < desc.count; ++k)
        InferSetCell(block, desc.items[k].cell, result[interval ? k - 1 : k]);
    return st;
}
