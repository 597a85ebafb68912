// The Sequence app's variables and commands.
#include "apps/sequence/seq_vars.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "apps/app_mode_vars.h"
#include "apps/graph_apps_common/graph_app_commands.h"
#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/graph_apps_common/graph_app_vars.h"
#include "apps/sequence/seq_analysis.h"
#include "apps/sequence/seq_block.h"
#include "apps/sequence/seq_model.h"
#include "apps/sequence/seq_terms.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/graph_app_data.h"
#include "graphing/grapher.h"
#include "graphing/obj_ref.h"
#include "language/cmd_table.h"
#include "language/eval.h"
#include "language/eval_substitute.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "system/sys_app_records.h"
#include "system/sys_app_vars.h"

namespace {

TQVObj* Error(int code) { return ObjErrorObject(code); }

int SeqOf(const TCmdRecord* record) { return int(record->m_parameter.m_value); }

// ---- U1..U0 ----

TQVObj* GetU(const TCmdRecord* record, TQVObj** args, int count) {
    TAppInstance* app = SysAppRecordOwner(record);
    TSeqModel* model = SeqModelOf(app);
    if (!model) return Error(k_errInvalidInput);
    const int seq = SeqOf(record);
    if (count == 0) {
        TQVObj* general = model->Slot(seq, k_seqPartGeneral).GetObject();
        return general ? general : Error(k_errNoSymbolicDefinition);
    }
    if (count != 1) return Error(k_errInvalidInput);
    // The argument comes unevaluated (a store needs it as written: N-1 names U(1)); a read
    // evaluates it here, with the caller's locals bound.
    TQVObj* arg = args[0];
    TObjRef value(arg);
    if (!ObjIsReal(arg) && !ObjIsInteger(arg)) {
        auto* stack = reinterpret_cast<TEvalStack*>(args[count]);
        TObjRef bound(EvalBindLocals(arg, stack, nullptr));
        if (ObjIsError(bound.Get())) return bound.Get();
        value = TObjRef(EvalObject(bound.Get()));
        if (ObjIsError(value.Get())) return value.Get();
    }
    std::int64_t n = 0;
    if (!ObjGetInt64(value.Get(), &n, false)) return Error(k_errInvalidInput);
    return SeqTerm(app, seq, n);
}

// Which part one index argument names: N the general term, N-1 U(1), N-2 U(2); -1 else.
int PartOfArgument(const TQVObj* arg) {
    TSeqReferences refs;
    // The argument read as a sequence index: U1(arg) analysed as a general term would be.
    TQVObj* name = ObjNewIdentifier(u"U1", 2);
    if (ObjIsError(name)) return -1;
    ObjAddRef(name);
    TQVObj* probe = ObjNewNamedCall(name, const_cast<TQVObj* const*>(&arg), 1);
    int part = -1;
    if (!ObjIsError(probe)) {
        ObjAddRef(probe);
        if (SeqReferenceAnalysis(probe, refs) && (refs.bytes[0] & 1)) {
            const int back = (refs.bytes[0] >> 1) & 3;
            part = back == 0 ? k_seqPartGeneral : back == 1 ? k_seqPartFirst : k_seqPartSecond;
        }
        ObjRelease(probe);
    }
    ObjRelease(name);
    return part;
}

// One incoming part: a string is parsed (empty: the part is cleared). The general term must
// be an expression or a real, an initial term a real. Error, or null with `out` set (empty
// for a cleared part).
TQVObj* TakePart(TQVObj* item, int part, TObjRef& out, bool& clear) {
    clear = false;
    TObjRef value(item);
    if (ObjIsString(item)) {
        if (ObjStringLength(item) == 0) {
            clear = true;
            return nullptr;
        }
        std::u16string text(ObjStringText(item), ObjStringLength(item));
        TQVObj* parsed = ParseText(text.c_str(), nullptr, false, nullptr, nullptr);
        if (!parsed) return Error(k_errInvalidInput);
        if (ObjIsError(parsed)) return parsed;
        value = TObjRef(parsed);
    }
    TQVObj* v = value.Get();
    const bool real = ObjIsReal(v) || ObjIsInteger(v);
    if (part == k_seqPartGeneral ? !(real || ObjIsCall(v)) : !real) return Error(k_errInvalidInput);
    out = value;
    return nullptr;
}

TQVObj* SetU(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count) {
    TAppInstance* app = SysAppRecordOwner(record);
    TSeqModel* model = SeqModelOf(app);
    if (!model || !value) return Error(k_errInvalidInput);
    const int seq = SeqOf(record);
    if (count > 1) return value;
    // The parts the value gives, in the order general term, U(1), U(2).
    TQVObj* items[3] = {};
    int parts[3] = {k_seqPartGeneral, k_seqPartFirst, k_seqPartSecond};
    int n = 0;
    if (ObjIsList(value)) {
        n = ObjItemCount(value);
        if (n < 1 || n > 3) return Error(k_errInvalidInput);
        for (int k = 0; k < n; ++k) items[k] = ObjItems(value)[k];
        if (count == 1) return Error(k_errInvalidInput);
    } else {
        n = 1;
        items[0] = value;
        if (count == 1) {
            parts[0] = PartOfArgument(args[0]);
            if (parts[0] < 0) return Error(k_errInvalidInput);
        }
    }
    TObjRef taken[3];
    bool clear[3] = {};
    for (int k = 0; k < n; ++k) {
        if (TQVObj* error = TakePart(items[k], parts[k], taken[k], clear[k])) return error;
    }
    for (int k = 0; k < n; ++k) {
        TEquationSlot& slot = model->Slot(seq, parts[k]);
        if (clear[k]) {
            slot.Clear();
        } else if (TQVObj* error = slot.StoreObject(taken[k].Get())) {
            SeqDefinitionsChanged(app, *model);
            return error;
        }
    }
    SeqDefinitionsChanged(app, *model);
    return value;
}

// ---- CHECK, UNCHECK ----

// The sequence an argument names: 1..9 for U1..U9, 0 for U0; -1 else.
int SequenceArgument(TQVObj** args, int count) {
    std::int32_t n = 0;
    if (count != 1 || !ObjGetInt32(args[0], &n, false) || n < 0 || n > 9) return -1;
    return n == 0 ? 9 : n - 1;
}

TQVObj* Check(const TCmdRecord* record, TQVObj** args, int count) {
    const int seq = SequenceArgument(args, count);
    if (seq < 0) return Error(k_errOutOfBounds);
    TAppInstance* app = SysAppRecordOwner(record);
    if (!SeqModelOf(app)) return Error(k_errInvalidInput);
    if (!(SeqState(app, seq) & k_seqUsable)) return Error(k_errNoSymbolicDefinition);
    std::uint8_t* block = SeqBlock(app, true);
    SeqBlockSetChecked(block, SeqBlockChecked(block) | 1u << seq);
    return ObjStaticOne();
}

// ---- Records ----

constexpr std::uint16_t k_argEvaluated = 0x1;
constexpr std::uint16_t k_argRaw = 0x0;

#define QV_SEQ_U(name, seq) SysAppCmdRecord(name, GetU, SetU, 0, 1, k_argRaw, seq)
const TCmdRecord k_symbolic[10] = {
    QV_SEQ_U(u"U1", 0), QV_SEQ_U(u"U2", 1), QV_SEQ_U(u"U3", 2), QV_SEQ_U(u"U4", 3),
    QV_SEQ_U(u"U5", 4), QV_SEQ_U(u"U6", 5), QV_SEQ_U(u"U7", 6), QV_SEQ_U(u"U8", 7),
    QV_SEQ_U(u"U9", 8), QV_SEQ_U(u"U0", 9),
};
#undef QV_SEQ_U

// The Plot group: Nmin and Nmax, then the graphing apps' window variables without Method
// (a sequence is drawn point by point).
const std::vector<TCmdRecord>& PlotRecords() {
    static const std::vector<TCmdRecord> v = [] {
        std::vector<TCmdRecord> r = GraphPlotVarRecords(
            {GraphRealVar(u"Nmin", k_seqNminAt), GraphRealVar(u"Nmax", k_seqNmaxAt)});
        r.erase(std::remove_if(
                    r.begin(), r.end(),
                    [](const TCmdRecord& c) { return std::u16string_view(c.m_name) == u"Method"; }),
                r.end());
        return r;
    }();
    return v;
}

// The Numeric group over the block's settings record; NumStart is checked too, since a table
// of terms starts at a positive index.
const std::vector<TCmdRecord>& NumericRecords() {
    static const std::vector<TCmdRecord> v = [] {
        std::vector<TCmdRecord> r = GraphNumericVarRecords({k_seqNumSettingsAt, k_seqNumTypeAt});
        r[0] = GraphRealVar(u"NumStart", k_seqNumSettingsAt, true);
        return r;
    }();
    return v;
}

bool PositiveInteger(TAppInstance*, const TDecimal& d) { return DecIsPositiveInteger(d); }
bool IntegerAboveOne(TAppInstance*, const TDecimal& d) { return DecIsIntegerAboveOne(d); }

const TCmdRecord k_commands[2] = {
    SysAppCmdRecord(u"CHECK", Check, nullptr, 1, 1, k_argEvaluated),
    // The graphing apps' own UNCHECK: it only clears the bit.
    SysAppCmdRecord(u"UNCHECK", GraphCmdUncheck, nullptr, 1, 1, k_argEvaluated, 1),
};

}  // namespace

const TAppVarGroup* SeqVarGroups(int& count) {
    static const TAppVarGroup groups[4] = {
        {697, 10, k_symbolic},
        {696, int(PlotRecords().size()), PlotRecords().data()},
        {698, int(NumericRecords().size()), NumericRecords().data()},
        AppModesVarGroup()};
    count = 4;
    return groups;
}

void SeqRegisterVarChecks() {
    GraphRegisterVarChecks(k_seqAppIndex, {});
    SysRegisterAppVarCheck(k_seqAppIndex, u"NumStart", PositiveInteger);
    SysRegisterAppVarCheck(k_seqAppIndex, u"NumStep", PositiveInteger);
    SysRegisterAppVarCheck(k_seqAppIndex, u"NumZoom", IntegerAboveOne);
}

const TAppVarGroup* SeqCommandGroups(int& count) {
    static const TAppVarGroup groups[1] = {{966, 2, k_commands}};
    count = 1;
    return groups;
}
