// The Finance app's commands: the five Calc commands on their arguments, and DoFinance on
// the app's data.
#include "apps/finance/fin_commands.h"

#include <string>

#include "apps/finance/fin_data.h"
#include "apps/finance/fin_solve.h"
#include "decimal/num_value.h"
#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/to_text.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"

namespace {

TQVObj* Error(int code) { return ObjErrorObject(code); }

TQVObj* Result(TDecStatus st, const TDecimal& value) {
    if (!DecStatusOk(st)) return Error(st);
    return ObjNewReal(value, 0);
}

// The name DoFinance was given, as it prints: an identifier, an app variable's call, or the
// product that a run of one-letter names parses to (PMT is P*M*T), read without its signs.
std::u16string ArgumentName(const TQVObj* arg) {
    if (!arg) return u"";
    if (ObjIsIdentifier(arg)) return ObjIdentName(arg);
    if (!ObjIsCall(arg)) return u"";
    char16_t* text = ObjToText(arg);
    std::u16string name;
    for (const char16_t* c = text; c && *c; ++c)
        if (*c != u'*') name += *c;
    ObjFreeText(text);
    return name;
}

int QuantityOf(const std::u16string& name) {
    struct TName {
        const char16_t* name;
        int which;
    };
    static constexpr TName k_names[] = {
        {u"N", k_finSolveN},      {u"NbPmt", k_finSolveN}, {u"I", k_finSolveIYR},
        {u"IPYR", k_finSolveIYR}, {u"PV", k_finSolvePV},   {u"PMT", k_finSolvePMT},
        {u"PMTV", k_finSolvePMT}, {u"FV", k_finSolveFV},
    };
    for (const TName& n : k_names)
        if (name == n.name) return n.which;
    return -1;
}

}  // namespace

TQVObj* FinCalcCommand(const TCmdRecord* record, TQVObj** args, int count) {
    if (count < 4 || count > 7 || !record) return Error(k_errInvalidInput);
    const int which = int(record->m_parameter.m_value);
    if (which < 0 || which >= k_finValueCount) return Error(k_errInvalidInput);
    TDecimal given[7];
    for (int k = 0; k < count; ++k)
        if (!ObjGetReal(args[k], &given[k])) return Error(k_errInvalidInput);
    TDecimal v[k_finValueCount];
    for (int k = 0, a = 0; k < k_finValueCount; ++k) v[k] = k == which ? num::k_zero : given[a++];
    const TDecimal twelve = num::FromInt(12);
    const TDecimal pyr = count > 4 ? given[4] : twelve;
    const TDecimal cyr = count > 5 ? given[5] : pyr;
    // A missing BEG is 0, and the timing flag is set exactly when BEG is zero: the commands
    // take payments at the beginning of each period unless BEG is given non-zero.
    const int timing = count > 6 && !DecIsZero(given[6]) ? 0 : 1;
    TDecStatus st = FinSolve(which, v, pyr, cyr, timing);
    return Result(st, v[which]);
}

TQVObj* FinDoFinance(const TCmdRecord* record, TQVObj** args, int count) {
    if (count != 1) return Error(k_errInvalidInput);
    const int which = QuantityOf(ArgumentName(args[0]));
    if (which < 0) return Error(k_errInvalidInput);
    std::uint8_t* block = FinBlock(SysAppRecordOwner(record), true);
    if (!block) return Error(k_errInvalidInput);
    TDecimal result;
    TDecStatus st = FinSolveBlock(block, which, result);
    return Result(st, result);
}

bool FinPositiveInteger(TAppInstance*, const TDecimal& value) {
    return num::IsFinite(value) && !num::IsNeg(value) && !DecIsZero(value) && DecIsInteger(value);
}
