// The Inference app's variables and DoInference. Every write that changes the problem (the
// method, type, alternative, a sample value, α, C or Pooled) clears the results-valid bit, so
// the plot and CALC never show results of an earlier problem.
#include "apps/inference/infer_vars.h"

#include "apps/inference/infer_compute.h"
#include "apps/inference/infer_data.h"
#include "decimal/num_inference.h"
#include "decimal/num_value.h"
#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "system/sys_app_records.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"

namespace {

// Parameter words: a cell number, or one of these.
enum : int { k_pMethod = 100, k_pType = 101, k_pAlt = 102, k_pPooled = 103 };
// What a cell accepts.
enum : int { k_anyReal = 0, k_positive = 1, k_count = 2 };

// Connects the app's variables and its command to the data block. The variable records share
// GetValue and SetValue, and the parameter word in a record says which cell or packed setting it
// stands for. Both reach the block through InferBlock, which gives null for an instance of another
// app. SetValue checks a value completely before it asks for the block for writing, then clears
// the valid bit. InferDoInference runs the computation on the same block, after which the result
// records read its cells.
TQVObj* Error(int code) { return ObjErrorObject(code); }
int Param(const TCmdRecord* r) { return r ? int(r->m_parameter.m_value) : 0; }

// Chooses the rule for a single cell, without regard to the other cells or the test type. Limits
// that depend on the problem are left to InferCompute: an Alpha of 1 is accepted here and refused
// there.
int Accepts(int cell) {
    switch (cell) {
        case k_infAlpha:
        case k_infConf:
        case k_infSigma1:
        case k_infSigma2:
        case k_infS1:
        case k_infS2:
            return k_positive;
        case k_infX1:
        case k_infX2:
        case k_infN1:
        case k_infN2:
            return k_count;
        default:
            return k_anyReal;
    }
}

// The finite check comes first, so infinities and NaN are refused even under k_anyReal.
bool Acceptable(int rule, const TDecimal& d) {
    if (!num::IsFinite(d)) return false;
    switch (rule) {
        case k_positive:
            return !num::IsNeg(d) && !num::IsZero(d);
        case k_count:
            return NumIsCountAbove(d, 0);
        default:
            return true;
    }
}

// The largest value of a Symbolic variable.
int Most(int p) { return p == k_pMethod ? 1 : p == k_pType ? 5 : 2; }

// Parameter words from 100 up read a packed setting; any other word is taken as a cell number.
// Results are returned as they stand in the block, whether or not the valid bit is set.
TQVObj* GetValue(const TCmdRecord* r, TQVObj**, int) {
    const std::uint8_t* block = InferBlock(SysAppRecordOwner(r), false);
    if (!block) return Error(k_errInvalidInput);
    const int p = Param(r);
    switch (p) {
        case k_pMethod:
            return ObjNewRealFromInt(InferIsInterval(block) ? 1 : 0);
        case k_pType:
            return ObjNewRealFromInt(InferType(block));
        case k_pAlt:
            return ObjNewRealFromInt(InferAltHyp(block));
        case k_pPooled:
            return ObjNewRealFromInt(InferPooled(block) ? 1 : 0);
        default:
            return ObjNewReal(InferCellValue(block, p), 0);
    }
}

TQVObj* SetValue(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TDecimal d;
    if (!ObjIsReal(value) || !ObjGetReal(value, &d)) return Error(k_errInvalidInput);
    TAppInstance* app = SysAppRecordOwner(r);
    // This first fetch is for reading, so a value refused below does not mark the app changed.
    if (!InferBlock(app, false)) return Error(k_errInvalidInput);
    const int p = Param(r);
    // Cell numbers must stay below 100 for this split to hold. Settings have an upper limit: 1 for
    // Method, 5 for Type and 2 for AltHyp. Pooled gets its own limit of 1 because Most would
    // answer 2 for it.
    if (p >= k_pMethod) {
        const int most = p == k_pPooled ? 1 : Most(p);
        if (!NumIsCountAbove(d, 0) || num::Gt(d, num::FromInt(most)))
            return Error(k_errInvalidInput);
    } else if (!Acceptable(Accepts(p), d)) {
        return Error(k_errInvalidInput);
    }
    // The value has passed, so the block is now fetched for writing.
    std::uint8_t* block = InferBlock(app, true);
    // Only the packed settings use this integer; a cell stores d itself, so a fraction such as
    // 0.2887 is kept in full.
    const int v = num::IsZero(d) ? 0 : DecToInt32(d);
    switch (p) {
        case k_pMethod:
            InferSetMethod(block, v == 1);
            break;
        case k_pType:
            InferSetType(block, v);
            break;
        case k_pAlt:
            InferSetAltHyp(block, v);
            break;
        case k_pPooled:
            InferSetPooled(block, v == 1);
            break;
        default:
            d.m_flags = 0;
            InferSetCell(block, p, d);
            break;
    }
    // Reached only after a successful write, even one that repeats the old value; a refused value
    // leaves the valid bit as it was.
    InferSetValid(block, false);
    return value;
}

constexpr TCmdRecord Var(const char16_t* name, int parameter) {
    return SysAppCmdRecord(name, GetValue, SetValue, 0, 0, 0, parameter);
}
// With no setter in the record, the variable is read-only; its cell is filled by InferCompute.
constexpr TCmdRecord Result(const char16_t* name, int cell) {
    return SysAppCmdRecord(name, GetValue, nullptr, 0, 0, 0, cell);
}

constexpr TCmdRecord k_symbolic[3] = {Var(u"Method", k_pMethod), Var(u"Type", k_pType),
                                      Var(u"AltHyp", k_pAlt)};
// The array lengths are repeated as plain numbers in the groups below (3, 15, 8 and 1), so adding
// a record means changing both places.
constexpr TCmdRecord k_numeric[15] = {
    Var(u"Alpha", k_infAlpha),    Var(u"Conf", k_infConf),   Var(u"\u03C31", k_infSigma1),
    Var(u"\u03C32", k_infSigma2), Var(u"s1", k_infS1),       Var(u"s2", k_infS2),
    Var(u"x1", k_infX1),          Var(u"x2", k_infX2),       Var(u"n1", k_infN1),
    Var(u"n2", k_infN2),          Var(u"Mean1", k_infMean1), Var(u"Mean2", k_infMean2),
    Var(u"\u00B50", k_infMu0),    Var(u"\u03C00", k_infPi0), Var(u"Pooled", k_pPooled),
};
constexpr TCmdRecord k_results[8] = {
    Result(u"Result", k_infResult),       Result(u"TestScore", k_infTestScore),
    Result(u"TestValue", k_infTestValue), Result(u"CritScore", k_infCritScore),
    Result(u"CritVal1", k_infCritVal1),   Result(u"CritVal2", k_infCritVal2),
    Result(u"Prob", k_infProb),           Result(u"DF", k_infDF),
};
constexpr TCmdRecord k_commands[1] = {
    SysAppCmdRecord(u"DoInference", InferDoInference, nullptr, 0, 0, 0, 0)};

}  // namespace

// Callers must handle null: it covers a missing instance, another app's instance, absent data and
// data whose size is not exactly k_inferBlockBytes. The size check keeps the cell and flag
// accessors within the block.
std::uint8_t* InferBlock(TAppInstance* app, bool write) {
    if (!app || app->m_header.m_appIndex != k_inferAppIndex) return nullptr;
    std::uint8_t* block = write ? SysAppGetDataForWrite(app) : SysAppGetData(app);
    return block && app->m_dataSize == k_inferBlockBytes ? block : nullptr;
}

// The group is a function-local static, so every call returns the same pointer and it stays valid
// after the return.
const TAppVarGroup* InferSymbolicGroup() {
    static const TAppVarGroup group{697, 3, k_symbolic};
    return &group;
}
const TAppVarGroup* InferNumericGroup() {
    static const TAppVarGroup group{698, 15, k_numeric};
    return &group;
}
const TAppVarGroup* InferResultsGroup() {
    static const TAppVarGroup group{699, 8, k_results};
    return &group;
}
const TAppVarGroup* InferCommandGroup() {
    static const TAppVarGroup group{79, 1, k_commands};
    return &group;
}

// The block is fetched for writing because InferCompute stores its results in it, so the app is
// marked changed even when the inputs are refused. A failing status is passed on as the error
// code. The 1 returned on success says only that the computation ran; the verdict is in Result.
TQVObj* InferDoInference(const TCmdRecord* record, TQVObj**, int) {
    std::uint8_t* block = InferBlock(SysAppRecordOwner(record), true);
    if (!block) return Error(k_errInvalidInput);
    const TDecStatus st = InferCompute(block);
    if (!DecStatusOk(st)) return Error(st);
    return ObjNewRealFromInt(1);
}
