// The graphing apps' app variables.
#include "apps/graph_apps_common/graph_app_vars.h"

#include <cstring>

#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/graph_apps_common/graph_numeric_view.h"
#include "decimal/dec_intparts.h"
#include "graphing/graph_app_data.h"
#include "graphing/grapher.h"
#include "language/eval_substitute.h"
#include "language/eval_teller.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "system/sys_app_records.h"
#include "system/sys_app_vars.h"

namespace {

// Builds the records of the graphing apps' variables and supplies the getters and setters behind
// them. A record's parameter word carries what its handler needs, such as a slot and equation, an
// option bit, a shift or a word offset; the handler typically finds the owning instance and works
// on its block or slots. An equation variable read without arguments yields its stored expression,
// while a call with one argument substitutes it and runs the result in a second evaluator pass.
// Checked variables depend on checks registered separately under the same names.
std::uint32_t Param(const TCmdRecord* r) { return std::uint32_t(r->m_parameter.m_value); }

// The slot a record names, with the instance's block loaded; null without an instance.
TEquationSlot* SlotOf(const TCmdRecord* r, TAppInstance** owner = nullptr) {
    TAppInstance* app = SysAppRecordOwner(r);
    if (!app || !SysAppGetData(app)) return nullptr;
    if (owner) *owner = app;
    // Only the low byte is the slot; the equation number above it must be masked off, so 0x0103
    // gives slot 3. The owner is filled in before the range test and may be set even when the
    // result is null.
    const std::uint32_t slot = Param(r) & 0xFF;
    if (slot >= static_cast<std::uint32_t>(k_graphMaxSlots)) return nullptr;
    return &GraphAppSide(app).slots[slot];
}

// Without a block the word reads as 0, so the switches show as off.
std::uint32_t OptionWord(TAppInstance* app) {
    const std::uint8_t* data = app ? SysAppGetData(app) : nullptr;
    std::uint32_t w = 0;
    if (data) std::memcpy(&w, data + k_graphOptionOffset, 4);
    return w;
}

// The one-bit switches of the option word: the bit is the parameter.
TQVObj* GetSwitch(const TCmdRecord* r, TQVObj**, int) {
    return GraphOptionFlag(OptionWord(SysAppRecordOwner(r)), Param(r)) ? ObjStaticOne()
                                                                       : ObjStaticZero();
}
TQVObj* SetSwitch(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TDecimal d{};
    if (!ObjIsReal(value) || !ObjGetReal(value, &d)) return ObjErrorObject(k_errBadArgumentType);
    TAppInstance* app = SysAppRecordOwner(r);
    std::uint8_t* data = app ? SysAppGetDataForWrite(app) : nullptr;
    if (!data) return ObjErrorObject(k_errInvalidInput);
    // Any non-zero real turns the switch on, and the other bits of the word are kept. The value is
    // returned as given: storing 5 returns 5, though the switch then reads 1.
    const std::uint32_t w = GraphWithOptionFlag(OptionWord(app), Param(r), !DecIsZero(d));
    std::memcpy(data + k_graphOptionOffset, &w, 4);
    return value;
}

// Cursor (bits 4-5) and Method (bits 6-7): the parameter is the shift.
TQVObj* GetBits(const TCmdRecord* r, TQVObj**, int) { return GraphOptionBitsVar(int(Param(r)), 3); }
TQVObj* SetBits(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    // A null answer means the bits were stored; otherwise it is the error to hand back.
    TQVObj* error = GraphSetOptionBitsVar(int(Param(r)), 3, value);
    return error ? error : value;
}

// A 32-bit word of the block (slot = the parameter's low byte) as an integer real.
TQVObj* GetWord(const TCmdRecord* r, TQVObj**, int) {
    TAppInstance* app = SysAppRecordOwner(r);
    const std::uint8_t* data = app ? SysAppGetData(app) : nullptr;
    // The parameter counts 32-bit words. Bits above the low byte can carry a setter's limit and
    // must not reach the offset.
    const std::uint32_t offset = 4 * (Param(r) & 0xFF);
    // The whole word has to fit: word 100 starts at byte 400 and needs a block of at least 404
    // bytes.
    if (!data || offset + 4 > app->m_dataSize) return ObjErrorObject(k_errInvalidInput);
    std::int32_t w;
    std::memcpy(&w, data + offset, 4);
    return ObjNewRealFromInt(w);
}

// Equation variables expanding at once on one evaluator stack: a definition that calls itself
// (directly or through others) ends here with the evaluator's error for a recursion too deep,
// at once, instead of filling the whole frame area first.
constexpr int k_maxExpansionNesting = 1000;

// Starts below the current frame, so the call being made is not counted. Frames are matched by
// handler rather than by record, so F1 calling F2 calling F1 adds up just like F1 calling itself.
int ExpansionNesting(const EvalTeller& t) {
    int n = 0;
    for (const TEvalFrame* f = t.Frame()->m_prev; f; f = f->m_prev) {
        if (f->m_kind == k_frameCall && f->m_state != 0 && f->m_record &&
            f->m_record->m_evaluate == GraphAppGetExpr)
            ++n;
    }
    return n;
}

bool Positive(TAppInstance*, const TDecimal& d) { return DecIsPositive(d); }
// Strictly greater, so a zoom factor of exactly 1 fails.
bool AboveOne(TAppInstance*, const TDecimal& d) { return DecGreaterThanOne(d); }

}  // namespace

TQVObj* GraphAppGetExpr(const TCmdRecord* r, TQVObj** args, int count) {
    if (count <= 0) {
        TEquationSlot* slot = SlotOf(r);
        TQVObj* obj = slot && slot->Text() ? slot->GetObject() : nullptr;
        if (!obj) return ObjErrorObject(k_errNoSymbolicDefinition);
        return obj;
    }
    // F1(3): the definition with the independent variable bound to the argument, evaluated on
    // this frame in a second pass.
    EvalTeller t(args, count);
    // Must precede the other steps: on the second pass the result is ready, and going on would
    // substitute and run the definition again.
    if (t.IsReentry()) return t.TakeSlot();
    if (count > 1) return ObjErrorObject(k_errInvalidInput);
    if (ExpansionNesting(t) >= k_maxExpansionNesting)
        return ObjErrorObject(k_errInsufficientMemory);
    TAppInstance* app = nullptr;
    TEquationSlot* slot = SlotOf(r, &app);
    TQVObj* definition = slot && slot->Text() ? slot->GetObject() : nullptr;
    if (!definition) return ObjErrorObject(k_errNoSymbolicDefinition);
    // The variable's name is parsed into an object so that the substitution can match it. With X+1
    // stored in F1, F1(3) becomes 3+1.
    TQVObj* variable = ParseText(SysAppIndependentVarName(app), nullptr, false, nullptr, nullptr);
    if (ObjIsError(variable)) return variable;
    ObjAddRef(variable);
    TQVObj* bound = EvalSubstitute(definition, variable, args[0]);
    // The new expression is held while the variable is released, since it may share parts with it.
    // The extra hold is then given back before the error test.
    ObjAddRef(bound);
    ObjRelease(variable);
    ObjDropRef(bound);
    if (ObjIsError(bound)) return bound;
    // The expression is put in the frame's slot before it is run, so the frame refers to it during
    // the second pass.
    t.SetSlot(0, bound);
    return t.Run(bound);
}

namespace {

// The definition an equation variable stands for; null for any other record.
TQVObj* AppDefinition(const TCmdRecord* r) {
    // Passing no arguments selects the branch that returns the stored expression without touching
    // an evaluator frame. For an empty slot the answer is an error object, not null.
    return r->m_evaluate == GraphAppGetExpr ? GraphAppGetExpr(r, nullptr, 0) : nullptr;
}

}  // namespace

void GraphRegisterAppFunctions() { EvalSetAppDefinitionLookup(AppDefinition); }

TQVObj* GraphAppSetExpr(const TCmdRecord* r, TQVObj* value, TQVObj**, int) {
    TAppInstance* app = nullptr;
    TEquationSlot* slot = SlotOf(r, &app);
    if (!slot) return ObjErrorObject(k_errInvalidInput);
    // The slots lie outside the block, so the write access is requested only to have the
    // instance's data marked as changed.
    SysAppGetDataForWrite(app);
    if (ObjIsString(value)) {
        const char16_t* text = ObjStringText(value);
        if (!text || !*text) {
            slot->Clear();
            // The check belongs to the equation, not the slot. With parameter 0x0103, emptying
            // slot 3 clears bit 1, so a pair is unchecked when either of its parts is emptied.
            const int equation = int((Param(r) >> 8) & 0xFF);
            GraphAppSetCheckedMask(app, GraphAppCheckedMask(app) & ~(1u << equation));
            return value;
        }
        // On success the caller gets back the string it assigned, not the parsed expression.
        if (TQVObj* error = slot->ParseAndStore(text)) return error;
        return value;
    }
    // Strings have been dealt with above, so this test only decides about other kinds of object.
    if (!GraphIsEquationKind(value)) return ObjErrorObject(k_errBadArgumentType);
    if (TQVObj* error = slot->StoreObject(value)) return error;
    return value;
}

// The record stores the offset in 32-bit words, so it must be a multiple of 4: byte 96 becomes 24.
TCmdRecord GraphRealVar(const char16_t* name, std::uint32_t offset, bool checked) {
    return SysAppCmdRecord(name, SysAppVarGetReal, checked ? SysAppVarSetChecked : SysAppVarSetReal,
                           0, 0, 0, offset / 4);
}

std::vector<TCmdRecord> GraphPlotVarRecords(const std::vector<TCmdRecord>& leading) {
    std::vector<TCmdRecord> v = leading;
    // The byte offsets are those of the head's 16-byte cells and must stay in step with the
    // block's layout, as a wrong one would read another cell.
    v.push_back(GraphRealVar(u"Xmin", 0));
    v.push_back(GraphRealVar(u"Xmax", 16));
    v.push_back(GraphRealVar(u"Ymin", 32));
    v.push_back(GraphRealVar(u"Ymax", 48));
    // The checked setter relies on a check registered under this exact name by
    // GraphRegisterVarChecks.
    v.push_back(GraphRealVar(u"Xtick", 96, true));
    v.push_back(GraphRealVar(u"Ytick", 112, true));
    v.push_back(SysAppCmdRecord(u"Axes", GetSwitch, SetSwitch, 0, 0, 0, k_optAxes));
    v.push_back(SysAppCmdRecord(u"Labels", GetSwitch, SetSwitch, 0, 0, 0, k_optLabels));
    v.push_back(SysAppCmdRecord(u"GridDots", GetSwitch, SetSwitch, 0, 0, 0, k_optGridDots));
    v.push_back(SysAppCmdRecord(u"GridLines", GetSwitch, SetSwitch, 0, 0, 0, k_optGridLines));
    // The parameter here is a shift into the option word, not a flag bit as for the switches
    // around it.
    v.push_back(SysAppCmdRecord(u"Cursor", GetBits, SetBits, 0, 0, 0, k_optCursorShift));
    v.push_back(SysAppCmdRecord(u"Method", GetBits, SetBits, 0, 0, 0, k_optMethodShift));
    v.push_back(SysAppCmdRecord(u"Recenter", GetSwitch, SetSwitch, 0, 0, 0, k_optRecenter));
    v.push_back(GraphRealVar(u"Xzoom", 64, true));
    v.push_back(GraphRealVar(u"Yzoom", 80, true));
    return v;
}

std::vector<TCmdRecord> GraphNumericVarRecords(const TGraphVarOffsets& o) {
    std::vector<TCmdRecord> v;
    v.push_back(GraphRealVar(u"NumStart", o.numOffset));
    // NumStart, NumStep and NumZoom are consecutive 16-byte decimals at the start of the settings
    // record, hence the steps of 16 and 32.
    v.push_back(GraphRealVar(u"NumStep", o.numOffset + 16, true));
    // NumType: an integer 0..1 (the byte above the slot is the largest value).
    v.push_back(SysAppCmdRecord(u"NumType", GetWord, SysAppVarSetInt, 0, 0, 0,
                                o.numTypeOffset / 4 | 1 << 8));
    // These two constants carry 0 and 1, the two values that NumType accepts.
    v.push_back(SysAppCmdRecord(u"Automatic", SysAppVarGetConst, SysAppVarSetConst, 0, 0, 0, 0));
    v.push_back(SysAppCmdRecord(u"BuildYourOwn", SysAppVarGetConst, SysAppVarSetConst, 0, 0, 0, 1));
    v.push_back(SysAppCmdRecord(u"NumIndep", GraphGetNumIndep, GraphSetNumIndep, 0, 0, 0, 0));
    v.push_back(GraphRealVar(u"NumZoom", o.numOffset + 32, true));
    return v;
}

// The names must match those of the records built above, and the checks apply to one app index, so
// each app has to register its own.
void GraphRegisterVarChecks(int appIndex, const std::vector<const char16_t*>& positiveSteps) {
    for (const char16_t* name : {u"Xtick", u"Ytick", u"NumStep"})
        SysRegisterAppVarCheck(appIndex, name, Positive);
    for (const char16_t* name : {u"Xzoom", u"Yzoom", u"NumZoom"})
        SysRegisterAppVarCheck(appIndex, name, AboveOne);
    for (const char16_t* name : positiveSteps) SysRegisterAppVarCheck(appIndex, name, Positive);
}
