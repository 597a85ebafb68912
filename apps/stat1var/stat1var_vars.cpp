// The app variables and commands of Statistics 1Var: results, H1 … H5 and their plot types,
// the plot cells and options, the columns D1 … D0, Do1VStats, SetFreq and SetSample.
#include "apps/stat1var/stat1var_vars.h"

#include "apps/stat1var/stat1var_data.h"
#include "apps/stat1var/stat1var_state.h"
#include "apps/stat_common/stat_block.h"
#include "apps/stat_common/stat_column_vars.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "system/sys_apps.h"

namespace {

// Connects the app's variables and commands to the state and the results. A handler finds the
// instance through its record's owner and takes the result slot, analysis or column number from
// the record's parameter. Reading a result first makes sure the results are computed, and writers
// call Stat1VarDataChanged before they alter a column or a slot. Failures come back as error
// objects.
TAppInstance* Owner(const TCmdRecord* r) { return StatRecordOwner(r, k_stat1VarAppIndex); }
int Param(const TCmdRecord* r) { return int(r->m_parameter.m_value); }

TQVObj* Error(int code) { return ObjErrorObject(code); }

}  // namespace

TQVObj* Stat1VarGetResult(const TCmdRecord* r, TQVObj**, int) {
    TAppInstance* app = Owner(r);
    int failing = -1;
    // Computes only when needed; its error code becomes the answer, so a slot is not read after a
    // failed computation.
    if (int status = Stat1VarEnsureResults(app, &failing)) return Error(status);
    TDecimal d;
    if (!Stat1VarResult(app, Param(r), d)) return Error(k_errInvalidInput);
    return ObjNewReal(d, 0);
}

TQVObj* Stat1VarGetAnalysis(const TCmdRecord*, TQVObj**, int) { return Error(k_errInvalidInput); }

TQVObj* Stat1VarGetType(const TCmdRecord* r, TQVObj**, int) {
    // The user counts plot types from 1 and the block from 0, so stored type 3 reads as 4.
    return ObjNewRealFromInt(Stat1VarPlotType(Owner(r), Param(r)) + 1);
}

TQVObj* Stat1VarSetType(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TDecimal d;
    // The integer test comes before the conversion, so a fractional type is refused and not cut
    // down to a valid one.
    if (!ObjGetReal(value, &d) || !DecIsInteger(d)) return Error(k_errInvalidInput);
    std::int64_t v = DecToInt64(d);
    if (v < 1 || v > k_plotTypeCount) return Error(k_errInvalidInput);
    Stat1VarSetPlotType(Owner(r), Param(r), int(v - 1));
    return value;
}

TQVObj* Stat1VarGetColumn(const TCmdRecord* r, TQVObj** args, int count) {
    TStatColumn* columns = Stat1VarColumns(Owner(r));
    if (!columns) return Error(k_errInvalidInput);
    return StatColumnGet(columns[Param(r)], args, count);
}

TQVObj* Stat1VarSetColumn(const TCmdRecord* r, TQVObj* value, TQVObj** args, int count) {
    TAppInstance* app = Owner(r);
    TStatColumn* columns = Stat1VarColumns(app);
    if (!columns) return Error(k_errInvalidInput);
    bool changed = false;
    // The prepared records may borrow the column's array: released before it changes.
    Stat1VarDataChanged(app);
    TQVObj* result = StatColumnSet(columns[Param(r)], value, args, count, &changed);
    // The block is asked for writing only if the column really changed, though the results were
    // already invalidated for a refused value too.
    if (changed) SysAppGetDataForWrite(app);
    return result;
}

TQVObj* Stat1VarDo1VStats(const TCmdRecord* r, TQVObj** args, int count) {
    TAppInstance* app = Owner(r);
    // A value of -1 means that no analysis was named; a name that cannot be resolved returns at
    // once and never reaches the default below.
    int n = -1;
    if (count >= 1) {
        n = StatNamedIndex(args[0], u'H');
        if (n < 0) return Error(k_errInvalidInput);
    }
    int failing = -1;
    if (int status = Stat1VarEnsureResults(app, &failing)) return Error(status);
    if (n < 0) {
        std::uint32_t mask = Stat1VarCheckedMask(app);
        if (!mask) return Error(61);
        // Picks the lowest checked analysis: mask 0x6 gives n = 1, which is H2. The loop ends only
        // because a zero mask has already returned.
        for (n = 0; !((mask >> n) & 1); ++n) {
        }
    }
    if (int status = Stat1VarTakeResults(app, n)) return Error(status);
    return ObjStaticOne();
}

namespace {

TQVObj* SetSide(const TCmdRecord* r, TQVObj** args, int count, int part) {
    TAppInstance* app = Owner(r);
    if (count != 2) return Error(k_errInvalidInput);
    int n = StatNamedIndex(args[0], u'H');
    TEquationSlot* slot = Stat1VarSlot(app, n, part);
    // The slot was looked up before n was tested, which works because Stat1VarSlot gives null for
    // a negative n.
    if (n < 0 || !slot || !args[1] || ObjIsError(args[1])) return Error(k_errInvalidInput);
    // The text is built and tested before anything is invalidated, so a refused argument leaves
    // the analyses and the slot as they were.
    std::u16string text = StatArgumentText(args[1]);
    if (text.empty()) return Error(k_errInvalidInput);
    Stat1VarDataChanged(app);
    StatSlotSetRawText(*slot, text.c_str());
    SysAppGetDataForWrite(app);
    return ObjStaticOne();
}

}  // namespace

TQVObj* Stat1VarSetFreq(const TCmdRecord* r, TQVObj** args, int count) {
    return SetSide(r, args, count, 1);
}

TQVObj* Stat1VarSetSample(const TCmdRecord* r, TQVObj** args, int count) {
    return SetSide(r, args, count, 0);
}
