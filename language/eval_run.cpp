// EvalRun: the one loop of the evaluator. It keeps a current object and moves between three
// steps (dispatch an object, hand a value or error to the current frame, work on the current
// frame) until the stack is empty; nothing recurses on the machine stack.

#include <new>

#include "language/eval.h"
#include "language/eval_fast.h"
#include "language/eval_host.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_support.h"

namespace {

enum class TStep { Dispatch, Hand, Work };

// The loop's current object. `held` says the loop owns one reference to it (a value taken out
// of a frame before the pop that would otherwise free it).
struct TCurrent {
    TQVObj* m_obj = nullptr;
    bool m_held = false;

    void Set(TQVObj* obj, bool held) {
        m_obj = obj;
        m_held = held;
    }
    // Takes a reference, so that popping the frame that holds the object cannot free it.
    void Hold(TQVObj* obj) {
        ObjAddRef(obj);
        Set(obj, true);
    }
    // The holder that just referenced the object replaces the loop's own reference.
    void Delivered() {
        if (m_held) ObjDropRef(m_obj);
        m_held = false;
    }
    // The object as the run's result: the loop's reference goes, the object survives.
    TQVObj* Surrender() {
        Delivered();
        return m_obj;
    }
    // Frees the object when nothing else holds it (an error taken by a catching routine).
    void Discard() {
        if (m_held)
            ObjRelease(m_obj);
        else
            ObjFreeIfUnused(m_obj);
        m_held = false;
        m_obj = nullptr;
    }
};

// The error a catching routine returned through the stack's error copy, as an object that
// outlives the stack: a static error object, or a new heap one for code 65 with its bits.
TQVObj* ErrorFromCopy(const TEvalStack& stack) {
    uint8_t code = stack.m_errorCopy.m_extra;
    TQVObj* error = ObjErrorObject(code);
    if (code == k_errProgramInterrupted && ObjIsHeap(error)) {
        error->m_flags = uint8_t(stack.m_errorCopy.m_flags | k_objFlagHeap);
    }
    return error;
}

bool IsLoopControl(const TQVObj* error) {
    return ObjErrorCode(error) == k_errProgramInterrupted && (error->m_flags & ~k_objFlagHeap) != 0;
}

TQVObj* CallRoutine(TEvalStack& stack, TEvalFrame* frame, int count) {
    const TCmdRecord* record = frame->m_record;
    TQVObj** slots = frame->Slots();
    slots[frame->m_slotCount] = reinterpret_cast<TQVObj*>(&stack);
    TQVObj* call = ObjIsCall(frame->m_node) ? frame->m_node : nullptr;
    if (call && (call->m_flags & k_objFlagStoreCall) && ObjCallHasStoreWord(call)) {
        if (!record->m_store) return ObjErrorObject(k_errBadArgumentType);
        return record->m_store(record, ObjCallStoreValue(call), slots, count);
    }
    if (!record->m_evaluate) return ObjErrorObject(k_errInvalidObject);
    return record->m_evaluate(record, slots, count);
}

class TRunner {
public:
    explicit TRunner(TEvalStack& stack) : m_stack(stack) {}
    TQVObj* Run(TQVObj* obj, TStep first);

private:
    TStep Dispatch();
    TStep Hand();
    TStep HandError();
    TStep Work();
    TStep WorkCall(TEvalFrame* frame);
    TStep WorkListMap(TEvalFrame* frame);
    TStep WorkUnit(TEvalFrame* frame);
    TStep WorkProgram(TEvalFrame* frame);
    TStep RoutineResult(TQVObj* result);
    // Only a node that someone holds may skip its frame: the frame's pop is what frees a
    // node made for this one evaluation (a routine's carried call).
    static bool Held(const TQVObj* node) { return !ObjIsHeap(node) || ObjRefCount(node) > 0; }
    TStep Fail(int code) {
        m_p.Set(ObjErrorObject(code), false);
        return TStep::Hand;
    }

    TEvalStack& m_stack;
    TCurrent m_p;
    bool m_stopped = false;
};

TQVObj* TRunner::Run(TQVObj* obj, TStep first) {
    m_p.Set(obj, false);
    TStep step = first;
    while (!m_stopped) {
        if (step == TStep::Dispatch)
            step = Dispatch();
        else if (step == TStep::Hand) {
            if (m_stack.Empty()) break;
            step = ObjIsError(m_p.m_obj) ? HandError() : Hand();
        } else {
            step = Work();
        }
    }
    // The debugger may stop with frames left: the result is held while they go.
    if (!m_stack.Empty()) {
        if (!m_p.m_held) m_p.Hold(m_p.m_obj);
        while (!m_stack.Empty()) m_stack.Pop();
    }
    return m_p.Surrender();
}

TStep TRunner::Dispatch() {
    TQVObj* p = m_p.m_obj;
    if (!p) return Fail(k_errInvalidInput);
    switch (p->m_type) {
        case k_objCall: {
            if (EvalBreakKey(m_stack)) {
                m_p.Set(ObjStaticInterrupted(), false);
                return TStep::Hand;
            }
            int n = ObjCallArgCount(p);
            const TCmdRecord* record = ObjCallRecord(p);
            if (!record) {
                // A local variable read by name is its value: no frame, no record.
                if (n == 0 && !(p->m_flags & k_objFlagStoreCall)) {
                    if (TQVObj** slot = EvalFindLocalSlot(&m_stack, p)) {
                        m_p.Set(*slot, false);
                        return TStep::Hand;
                    }
                }
            } else if (Held(p)) {
                if (TQVObj* value = EvalFastCall(m_stack, p)) {
                    m_p.Set(value, false);
                    return TStep::Hand;
                }
            }
            if (!m_stack.Push(p, n, ObjCallArgs(p))) return Fail(k_errInsufficientMemory);
            TEvalFrame* frame = m_stack.m_current;
            if (record) {
                frame->m_record = CmdRecordForFrame(record);
            } else if (!EvalResolveCallName(&m_stack, p, &frame->m_record, false)) {
                m_stack.Pop();
                return Fail(k_errUnmatchedName);
            }
            return TStep::Work;
        }
        case k_objUnit:
            if (!m_stack.Push(p, 1, &ObjUnitValue(p))) return Fail(k_errInsufficientMemory);
            return TStep::Work;
        case k_objProgram: {
            // A block of one statement (a loop's body, an IF's branch) needs no frame of
            // its own unless it declares locals or the debugger steps through it.
            TQVObj* statement = Held(p) ? EvalFastSingleStatement(m_stack, p) : nullptr;
            if (statement) {
                m_p.Set(statement, false);
                return TStep::Dispatch;
            }
            if (!m_stack.Push(p, 0, nullptr)) return Fail(k_errInsufficientMemory);
            return TStep::Work;
        }
        default:
            return TStep::Hand;
    }
}

TStep TRunner::Hand() {
    TEvalFrame* frame = m_stack.m_current;
    TQVObj* value = m_p.m_obj;
    if (ObjIsType(frame->m_node, k_objListMap)) {
        auto* map = reinterpret_cast<TEvalListMap*>(frame->m_node);
        ObjSetItemRelease(map->m_result, map->m_next, value);
        ++map->m_next;
    } else if (frame->m_kind == k_frameProgram) {
        m_stack.SetResult(value);
    } else {
        TQVObj** slot = frame->Slots() + frame->m_next;
        ObjAddRef(value);
        ObjRelease(*slot);
        *slot = value;
        ++frame->m_next;
    }
    m_p.Delivered();
    return TStep::Work;
}

TStep TRunner::HandError() {
    TEvalFrame* frame = m_stack.m_current;
    TQVObj* error = m_p.m_obj;
    if (ObjIsType(frame->m_node, k_objListMap)) {
        auto* map = reinterpret_cast<TEvalListMap*>(frame->m_node);
        frame->m_node = map->m_call;
        ObjRelease(map->m_result);
        delete map;
    }
    if (frame->m_kind == k_frameCall && frame->m_record &&
        (frame->m_record->m_flags & k_cmdCatchesErrors)) {
        m_stack.m_errorCopy = *error;
        m_stack.m_errorCopy.m_flags &= uint8_t(~k_objFlagHeap);
        m_stack.m_errorCopy.m_refCount = 0;
        m_p.Discard();
        return RoutineResult(CallRoutine(m_stack, frame, -frame->m_slotCount));
    }
    if (frame->m_kind == k_frameProgram && frame->m_context && IsLoopControl(error)) {
        m_p.Discard();
        m_p.Set(ObjErrorObject(k_errInvalidInput), false);
    }
    m_stack.Pop();
    return TStep::Hand;
}

TStep TRunner::RoutineResult(TQVObj* result) {
    if (result == &m_stack.m_carrier.m_header) {
        m_p.Set(m_stack.m_carrier.m_data, false);
        return TStep::Dispatch;
    }
    if (result == &m_stack.m_errorCopy) result = ErrorFromCopy(m_stack);
    m_p.Hold(result);
    m_stack.Pop();
    return TStep::Hand;
}

TStep TRunner::Work() {
    TEvalFrame* frame = m_stack.m_current;
    if (ObjIsType(frame->m_node, k_objListMap)) return WorkListMap(frame);
    switch (frame->m_kind) {
        case k_frameCall:
            return WorkCall(frame);
        case k_frameUnit:
            return WorkUnit(frame);
        case k_frameProgram:
            return WorkProgram(frame);
        default:
            m_p.Set(ObjStaticInterrupted(), false);
            return TStep::Hand;
    }
}

TStep TRunner::WorkCall(TEvalFrame* frame) {
    const TCmdRecord* record = frame->m_record;
    int n = frame->m_slotCount;
    while (frame->m_next < n) {
        int i = frame->m_next;
        if (i < 16 && (record->m_evaluated & (1u << i))) {
            m_p.Set(frame->Slots()[i], false);
            return TStep::Dispatch;
        }
        ++frame->m_next;
    }
    TQVObj** args = frame->Slots();
    bool store = ObjIsCall(frame->m_node) && (frame->m_node->m_flags & k_objFlagStoreCall);
    if (!store && (record->m_flags & k_cmdMapsLists) && frame->m_state == 0 && frame->m_next == n &&
        !((record->m_flags & k_cmdSingleListWhole) && n == 1)) {
        int size = ObjCommonListSize(n, args);
        if (size == -2) {
            m_stack.Pop();
            return Fail(k_errBadArgumentCount);
        }
        if (size >= 0) {
            TQVObj* list = ObjNewList(size);
            if (ObjIsError(list)) {
                m_stack.Pop();
                return Fail(ObjErrorCode(list));
            }
            auto* map = new (std::nothrow)
                TEvalListMap{TQVObj{k_objListMap, 0, 0, 0}, frame->m_node, 0, uint16_t(size), list};
            if (!map) {
                ObjFreeIfUnused(list);
                m_stack.Pop();
                return Fail(k_errInsufficientMemory);
            }
            ObjAddRef(list);
            frame->m_node = &map->m_header;
            return WorkListMap(frame);
        }
    }
    return RoutineResult(CallRoutine(m_stack, frame, n));
}

TStep TRunner::WorkListMap(TEvalFrame* frame) {
    auto* map = reinterpret_cast<TEvalListMap*>(frame->m_node);
    if (map->m_next >= map->m_count) {
        TQVObj* list = map->m_result;
        m_p.Hold(list);
        m_stack.Pop();  // puts the call back and frees the record
        return TStep::Hand;
    }
    int n = frame->m_slotCount;
    TQVObj* elements[k_objCallMaxArgs];
    TQVObj** args = frame->Slots();
    for (int i = 0; i < n; ++i) {
        elements[i] = ObjIsList(args[i]) ? ObjItems(args[i])[map->m_next] : args[i];
    }
    const TCmdRecord* record = frame->m_record;
    if (!m_stack.Push(map->m_call, n, elements)) return Fail(k_errInsufficientMemory);
    m_stack.m_current->m_record = CmdRecordForFrame(record);
    return TStep::Work;
}

TStep TRunner::WorkUnit(TEvalFrame* frame) {
    if (frame->m_next == 0) {
        m_p.Set(frame->Slots()[0], false);
        return TStep::Dispatch;
    }
    TQVObj* unit = frame->m_node;
    TQVObj* value = frame->Slots()[0];
    TQVObj* result = unit;
    if (value != ObjUnitValue(unit)) {
        result = ObjNewUnit(ObjUnitName(unit), ObjUnitNameLength(unit), ObjUnitFactors(unit),
                            ObjUnitFactorBytes(unit), value);
    }
    m_p.Hold(result);
    m_stack.Pop();
    return TStep::Hand;
}

TStep TRunner::WorkProgram(TEvalFrame* frame) {
    if (frame->m_localCount & k_frameStepNext) {
        m_stack.m_stepFlag = 1;
        frame->m_localCount &= uint16_t(~k_frameStepNext);
    }
    TQVObj* program = frame->m_node;
    int count = ObjItemCount(program);
    if (frame->m_next < count) {
        TQVObj** slot = ObjItems(program) + frame->m_next;
        if (slot == m_stack.m_breakpoint) m_stack.m_stepFlag = 1;
        ++frame->m_next;
        if (m_stack.m_stepFlag && EvalDebugStep(&m_stack, *slot)) {
            m_p.Hold(*slot);
            m_stopped = true;
            return TStep::Hand;
        }
        m_p.Set(*slot, false);
        return TStep::Dispatch;
    }
    m_p.Hold(count == 0 ? program : m_stack.m_result);
    m_stack.Pop();
    return TStep::Hand;
}

int s_nesting = 0;

// The innermost EvalStopScope's test, or none.
TEvalStopTest s_stopTest = nullptr;
void* s_stopContext = nullptr;

}  // namespace

EvalStopScope::EvalStopScope(TEvalStopTest test, void* context)
    : m_outerTest(s_stopTest), m_outerContext(s_stopContext) {
    s_stopTest = test;
    s_stopContext = context;
}

EvalStopScope::~EvalStopScope() {
    s_stopTest = m_outerTest;
    s_stopContext = m_outerContext;
}

bool EvalBreakKey(TEvalStack& stack) {
    const bool down = s_stopTest ? s_stopTest(s_stopContext) : EvalHost().m_breakKeyDown();
    if (!down) return false;
    stack.m_flags |= k_evalFlagBreakKey;
    return true;
}

TQVObj* EvalRun(TQVObj* obj, TEvalStack& stack) { return TRunner(stack).Run(obj, TStep::Dispatch); }

TQVObj* EvalObject(TQVObj* obj) {
    if (!obj) return ObjErrorObject(k_errInvalidInput);
    if (obj->m_type < k_objCall || obj->m_type > k_objProgram) return obj;
    if (s_nesting >= k_evalMaxNesting) return ObjErrorObject(k_errStack);
    ++s_nesting;
    // The input stays its caller's: held here so that popping its frame cannot free it.
    ObjAddRef(obj);
    TEvalStack stack;
    stack.Init();
    TQVObj* result = EvalRun(obj, stack);
    // The result may be the stack's last statement value: keep it alive through Destroy.
    ObjAddRef(result);
    stack.Destroy();
    ObjDropRef(result);
    ObjDropRef(obj);
    --s_nesting;
    return result;
}

void EvalRunProgramBody(TEvalProgram* context, TQVObj* program) {
    if (!ObjIsProgram(program)) return;
    TEvalStack stack;
    stack.Init();
    if (stack.Push(program, 0, nullptr)) {
        stack.m_current->m_context = context;
        TQVObj* result = TRunner(stack).Run(nullptr, TStep::Work);
        ObjFreeIfUnused(result);
    }
    stack.Destroy();
}
