// The evaluator: values of programs, list mapping, catching routines and their error copy,
// carriers and teller data, the break key, name resolution, and deep recursion that grows the
// frame area instead of the machine stack.

#include <gtest/gtest.h>
#include <pthread.h>

#include "language/eval.h"
#include "language/eval_host.h"
#include "language/eval_program.h"
#include "language/eval_teller.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/parse.h"
#include "language/tests/obj_test_support.h"
#include "language/tests/parse_test_support.h"
#include "language/to_text.h"

namespace {

// A program context that has no functions and no variables.
class TNoProgram : public TEvalProgram {
public:
    TQVObj* FindUserFunction(const char16_t*, int) override { return nullptr; }
    TQVObj** VariableSlot(const char16_t*, int, bool) override { return nullptr; }
    const char16_t* FunctionNameOfBody(const TQVObj*) override { return nullptr; }
};

class EvalTest : public ObjTest {
protected:
    // A test may install a host whose break key reads as permanently down. Dropping the host after
    // each test keeps that hook from interrupting the evaluations of the next one.
    void TearDown() override {
        EvalResetHost();
        ObjTest::TearDown();
    }
};

// The mask tells which arguments are evaluated before the routine sees them, bit 0 standing for
// the first. Catch uses 0x0001 and receives a value, while TryElse uses 0 and receives expressions
// that it runs itself.
TCmdRecord MakeRecord(const char16_t* name, TCmdEvaluate evaluate, int maxArgs, uint16_t mask,
                      uint32_t flags) {
    return TCmdRecord{name,
                      evaluate,
                      nullptr,
                      0,
                      uint8_t(maxArgs),
                      mask,
                      CmdWordValue(0),
                      flags,
                      nullptr,
                      CmdWordValue(0),
                      CmdWordValue(0x060000)};
}

// The value is printed before it is released, and the printed text is copied into the string
// before its buffer is freed, so the result outlives both. Errors come back as text too, for
// example "Error 45".
std::string EvalText(const std::string& text) {
    std::u16string t = U16(text);
    TQVObj* v = ParseAndEvaluate(t.c_str());
    char16_t* printed = ObjToText(v);
    std::string s = U8(printed);
    ObjFreeText(printed);
    ObjFreeIfUnused(v);
    return s;
}

// ---- Recursion through carriers: every level hands its own call back to the evaluator ----

int s_depth = 0;
// The level at which Recurse stops and answers 7. A negative target means that it never stops.
int s_target = 0;

// The first entry of a level asks the evaluator to run the same call node again, and the re-entry
// passes on the value that came back. With a target of 2 the third entry returns 7 and two
// re-entries hand it up. The re-entry test has to come first: on the way back s_depth has already
// reached s_target, so a level would otherwise answer 7 itself instead of forwarding the value
// from below.
TQVObj* Recurse(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller teller(args, count);
    if (teller.IsReentry()) return teller.TakeSlot();
    if (s_target >= 0 && s_depth >= s_target) return ObjIntObject(7);
    ++s_depth;
    return teller.Run(teller.Frame()->m_node);
}

const TCmdRecord k_recurse = MakeRecord(u"rec", Recurse, 0, 0, 0);

// Thread entry point. It reports through the pointer it is given, using -1 for anything that is
// not a real, so that an error cannot be mistaken for the expected 7.
void* RunDeep(void* out) {
    s_depth = 0;
    s_target = 100000;
    Held call(ObjNewCall(&k_recurse, nullptr, 0));
    TQVObj* v = EvalObject(call.get());
    *static_cast<int64_t*>(out) = ObjIsReal(v) ? DecToInt64(*ObjReal(v)) : -1;
    return nullptr;
}

// 512 KB shared among 100000 levels is about 5 bytes a level, too little for even one return
// address each. The test can therefore pass only if a level leaves nothing on the machine stack.
TEST_F(EvalTest, DeepRecursionUsesFramesNotTheMachineStack) {
    // 100000 levels on a thread with a 512 KB machine stack.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 * 1024);
    pthread_t thread;
    int64_t result = 0;
    ASSERT_EQ(pthread_create(&thread, &attr, RunDeep, &result), 0);
    // The thread writes to a local of this function and to s_depth, so both may be read only after
    // the join.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(s_depth, 100000);
}

TEST_F(EvalTest, EndlessRecursionEndsWithInsufficientMemory) {
    s_depth = 0;
    s_target = -1;
    Held call(ObjNewCall(&k_recurse, nullptr, 0));
    TEvalStack stack;
    stack.Init();
    // The cap belongs to this one stack, which is why the test builds its own and calls EvalRun
    // instead of EvalObject. It makes endless recursion fail early instead of using up the memory
    // of the process.
    stack.m_wordLimit = 200000;
    TQVObj* v = EvalRun(call.get(), stack);
    EXPECT_TRUE(ObjIsError(v) && ObjErrorCode(v) == k_errInsufficientMemory);
    // The error must have unwound every frame on its way out. The depth check that follows shows
    // that the recursion really got going before the limit stopped it.
    EXPECT_TRUE(stack.Empty());
    EXPECT_GT(s_depth, 1000);
    stack.Destroy();
}

// ---- Teller data stays where it is while the frame area grows ----

bool s_dataStable = false;

// The first entry stores the address of the teller data in the data itself, then lets 5000 levels
// of recursion run above it. The re-entry builds a new teller and compares the stored address with
// the current one; had the data been moved, the two would differ.
TQVObj* KeepsData(const TCmdRecord*, TQVObj** args, int count) {
    EvalTellerT<uintptr_t> teller(args, count);
    if (!teller.IsReentry()) {
        s_depth = 0;
        s_target = 5000;
        TQVObj* deep = ObjNewCall(&k_recurse, nullptr, 0);
        TQVObj* carrier = teller.Run(deep);
        teller.Data() = reinterpret_cast<uintptr_t>(&teller.Data());
        return carrier;
    }
    s_dataStable = teller.Data() == reinterpret_cast<uintptr_t>(&teller.Data());
    return teller.TakeSlot();
}

TEST_F(EvalTest, TellerDataNeverMovesWhenTheStackGrows) {
    const TCmdRecord keeps = MakeRecord(u"keeps", KeepsData, 0, 0, 0);
    Held call(ObjNewCall(&keeps, nullptr, 0));
    TQVObj* v = EvalObject(call.get());
    // The flag starts out false, so this also fails if the routine is never entered a second time.
    EXPECT_TRUE(s_dataStable);
    EXPECT_TRUE(ObjIsReal(v) && DecToInt64(*ObjReal(v)) == 7);
}

// ---- Catching routines ----

TQVObj* Catch(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller teller(args, count);
    if (teller.IsErrorEntry()) return teller.ErrorCopy();  // let it go on
    return args[0];
}

TQVObj* LoopSignal(const TCmdRecord*, TQVObj**, int) {
    TQVObj* e = ObjErrorObject(k_errProgramInterrupted);
    e->m_flags |= 0x10;  // a loop-control bit
    return e;
}

TEST_F(EvalTest, ErrorCopyPassedOnOutlivesTheStack) {
    const TCmdRecord katch = MakeRecord(u"catch", Catch, 1, 0x0001, k_cmdCatchesErrors);
    std::u16string text = u"1/0";
    Held division(ParseText(text.c_str(), nullptr, false, nullptr, nullptr));
    TQVObj* arg = division.get();
    Held call(ObjNewCall(&katch, &arg, 1));
    TQVObj* v = EvalObject(call.get());
    // Objects are compared by address here, not by error code: a copy with the same code would not
    // do.
    EXPECT_EQ(v, ObjErrorObject(4)) << "the static error object, not the stack's copy";

    const TCmdRecord signal = MakeRecord(u"signal", LoopSignal, 0, 0, 0);
    Held inner(ObjNewCall(&signal, nullptr, 0));
    arg = inner.get();
    Held outer(ObjNewCall(&katch, &arg, 1));
    TQVObj* interrupted = EvalObject(outer.get());
    ASSERT_TRUE(ObjIsError(interrupted));
    EXPECT_EQ(ObjErrorCode(interrupted), k_errProgramInterrupted);
    // This error carries a loop bit that the plain one lacks, so it has to arrive as an object of
    // its own, which the test then frees.
    EXPECT_TRUE(ObjIsHeap(interrupted));
    EXPECT_EQ(interrupted->m_flags & 0x10, 0x10) << "the loop bits go on with the copy";
    ObjFreeIfUnused(interrupted);
}

// ---- Values, mapping, names ----

TEST_F(EvalTest, ProgramsGiveTheValueOfTheirLastStatement) {
    EXPECT_EQ(EvalText("1;2;3"), "3");
    Held empty(ObjNewProgramFrom(nullptr, 0));
    // An empty program has no last statement to supply a value, so the program object itself comes
    // back. A plain number also evaluates to the very same object, and a null node gives an error.
    EXPECT_EQ(EvalObject(empty.get()), empty.get());
    EXPECT_EQ(EvalObject(nullptr), ObjErrorObject(k_errInvalidInput));
    Held five(ObjNewRealFromInt(5));
    EXPECT_EQ(EvalObject(five.get()), five.get());
}

// The result reveals how the routine was called: 100 if it saw the list itself, 1 if it saw a
// single element.
TQVObj* Whole(const TCmdRecord*, TQVObj** args, int) {
    return ObjIntObject(ObjIsList(args[0]) ? 100 : 1);
}

TEST_F(EvalTest, ListMapping) {
    EXPECT_EQ(EvalText("SIN({0,0})"), "{0,0}");
    EXPECT_EQ(EvalText("{1,2}+{1,2,3}"), "Error 45");
    // Mapping goes down into nested lists: 1*2 gives 2, and the inner list {2,3} becomes {4,6}.
    EXPECT_EQ(EvalText("{1,{2,3}}*2"), "{2,{4,6}}");
    EXPECT_EQ(EvalText("{1,2}\xE2\x82\x81\xE2\x82\x80^2"), "{100,200}");
    // One failing element replaces the whole result with its error; no list with an error inside
    // is returned.
    EXPECT_EQ(EvalText("{1,1/0}+1"), "Error 4");
    // The minus sign is not mapped over a list, unlike SIN and the binary operators above.
    EXPECT_EQ(EvalText("-{1,2}"), "Error 47");
    const TCmdRecord whole = MakeRecord(u"whole", Whole, 2, 0x0003, 0x21);
    std::u16string text = u"{1,2}";
    Held list(ParseAndEvaluate(text.c_str()));
    TQVObj* args[2] = {list.get(), list.get()};
    Held one(ObjNewCall(&whole, args, 1));
    Held two(ObjNewCall(&whole, args, 2));
    TQVObj* single = EvalObject(one.get());
    EXPECT_EQ(Shape(single), "#100") << "a single list is handed over whole";
    ObjFreeIfUnused(single);
    TQVObj* mapped = EvalObject(two.get());
    EXPECT_EQ(Shape(mapped), "{1; 1}") << "two lists are mapped";
    ObjFreeIfUnused(mapped);
}

TEST_F(EvalTest, BreakKeyInterrupts) {
    TEvalHost host{};
    host.m_breakKeyDown = [] { return true; };
    EvalSetHost(host);
    EXPECT_EQ(EvalText("1+2"), "Error 65");
}

TEST_F(EvalTest, UnresolvedNamesGiveUnmatchedControlWord) {
    // The parser accepts every name as a call without arguments, so foo gets through parsing and
    // the failure arises only when evaluation looks it up.
    auto resolver = [](const char16_t*, int, void*) { return 0; };
    std::u16string text = u"foo+1";
    Held call(ParseText(text.c_str(), nullptr, false, resolver, nullptr));
    TQVObj* v = EvalObject(call.get());
    EXPECT_EQ(v, ObjErrorObject(51));
}

TEST_F(EvalTest, LocalsAreFoundUpToTheFirstProgramBoundary) {
    Held outer(ObjNewProgramFrom(nullptr, 0));
    Held inner(ObjNewProgramFrom(nullptr, 0));
    Held five(ObjNewRealFromInt(5));
    Held name(ObjNewIdentifier(u"x", 1));
    TEvalStack stack;
    stack.Init();
    ASSERT_TRUE(stack.Push(outer.get(), 0, nullptr));
    TQVObj* value = five.get();
    ASSERT_TRUE(EvalAddLocalBlock(stack, 1, u"x", &value));
    const TCmdRecord* record = nullptr;
    ASSERT_TRUE(EvalResolveName(&stack, name.get(), &record, false));
    // The record's routines are called directly here, with the stack passed in the first slot
    // under a cast and an argument count of 0.
    TQVObj* slots[2] = {reinterpret_cast<TQVObj*>(&stack), ObjStaticZero()};
    EXPECT_EQ(record->m_evaluate(record, slots, 0), five.get());
    Held six(ObjNewRealFromInt(6));
    // Storing through the record must change the local itself, so a fresh lookup of the name then
    // yields six. Each successful lookup is paired with a release of its record.
    record->m_store(record, six.get(), slots, 0);
    CmdReleaseRecord(record);
    ASSERT_TRUE(EvalResolveName(&stack, name.get(), &record, false));
    EXPECT_EQ(record->m_evaluate(record, slots, 0), six.get());
    CmdReleaseRecord(record);
    // A called function's frame (a program frame with a context) hides the caller's locals.
    TNoProgram context;
    ASSERT_TRUE(stack.Push(inner.get(), 0, nullptr));
    // The context knows no x either, so the failed lookup shows that the search stopped at this
    // frame, although x still exists in the frame below.
    stack.m_current->m_context = &context;
    EXPECT_FALSE(EvalResolveName(&stack, name.get(), &record, false));
    stack.Destroy();
}

// A binding is only a hint: it finds what the search by name finds, also when the blocks are
// not the ones its text declared (a block of repeated names, as only a stored form can give,
// a hinted block that is passed, a place beyond the block).
TEST_F(EvalTest, ABoundCallFindsWhatTheSearchByNameFinds) {
    Held program(ObjNewProgramFrom(nullptr, 0));
    Held five(ObjNewRealFromInt(5));
    Held six(ObjNewRealFromInt(6));
    Held name(ObjNewIdentifier(u"x", 1));
    Held call(ObjNewNamedCall(name.get(), nullptr, 0));
    TEvalStack stack;
    stack.Init();
    ASSERT_TRUE(stack.Push(program.get(), 0, nullptr));
    TQVObj* repeated[2] = {five.get(), six.get()};
    // Names are separated by NUL characters, so this declares x twice, with five at index 0 and
    // six at index 1. A search by name takes the first.
    ASSERT_TRUE(EvalAddLocalBlock(stack, 2, u"x\0x", repeated));
    TQVObj* other = six.get();
    ASSERT_TRUE(EvalAddLocalBlock(stack, 1, u"y", &other));
    struct TCase {
        int m_between;
        int m_index;
    };
    // The x block is one block out; the hints name its second x, the y block, or too far.
    const TCase cases[] = {{1, 1}, {0, 0}, {1, 5}, {7, 0}};
    for (const TCase& c : cases) {
        ObjSetCallBinding(call.get(), EvalLocalBinding(c.m_between, c.m_index));
        TQVObj** slot = EvalFindLocalSlot(&stack, call.get());
        ASSERT_NE(slot, nullptr);
        // Five sits only in the first x; the second x and y both hold six. A hint followed blindly
        // to either of them would therefore show up as six.
        EXPECT_EQ(*slot, five.get()) << c.m_between << "." << c.m_index;
    }
    stack.Destroy();
}

// ---- Nested evaluations on the machine stack are bounded ----

TQVObj* Nest(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller teller(args, count);
    return EvalObject(teller.Frame()->m_node);
}

TEST_F(EvalTest, NestedEvaluationsAreBounded) {
    const TCmdRecord nest = MakeRecord(u"nest", Nest, 0, 0, 0);
    Held call(ObjNewCall(&nest, nullptr, 0));
    EXPECT_EQ(EvalObject(call.get()), ObjErrorObject(k_errStack));
}

TEST_F(EvalTest, NegationOfAUnitRunsInTwoPasses) {
    const uint8_t factors[3] = {0, 1, 1};
    Held unit(ObjNewUnit(u"m", 1, factors, 3, ObjNewRealFromInt(5)));
    TQVObj* arg = unit.get();
    Held neg(ObjNewCall(CmdFindByName(u"NEG"), &arg, 1));
    TQVObj* v = EvalObject(neg.get());
    ASSERT_TRUE(ObjIsUnit(v));
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // written as one string, the 5 would become part of the last escape.
    EXPECT_EQ(Shape(ObjUnitValue(v)),
              "\xE2\x88\x92"
              "5");
    EXPECT_EQ(std::u16string(ObjUnitName(v)), u"m");
    arg = v;
    Held abs(ObjNewCall(CmdFindByName(u"ABS"), &arg, 1));
    TQVObj* back = EvalObject(abs.get());
    ASSERT_TRUE(ObjIsUnit(back));
    EXPECT_EQ(Shape(ObjUnitValue(back)), "5");
    ObjFreeIfUnused(back);
}

TEST_F(EvalTest, CollectNames) {
    auto resolver = [](const char16_t* n, int len, void*) {
        return len == 3 && n[0] == u'f' ? 0 : -1;
    };
    std::u16string text = u"A+foo*B+A+SIN(C)";
    Held expr(ParseText(text.c_str(), nullptr, false, resolver, nullptr));
    char16_t* names = nullptr;
    int count = EvalCollectNames(expr.get(), &names);
    EXPECT_EQ(count, 4);
    // Names are listed in order of first appearance, so the second A is dropped, and the built-in
    // SIN is left out. The four names with their terminators take 2+4+2+2 = 10 characters; the
    // eleventh is a further NUL that ends the list.
    EXPECT_EQ(std::u16string(names, 11), std::u16string(u"A\0foo\0B\0C\0", 11));
    delete[] names;
}

}  // namespace

namespace {

const void* s_calledTarget = nullptr;

// Notes which function the record points to and returns the first argument, so the test can check
// both the target and the arguments handed over.
TQVObj* UserFunctionRoutine(const TCmdRecord* record, TQVObj** args, int count) {
    s_calledTarget = record->m_helpId.m_pointer;
    return count > 0 ? args[0] : ObjStaticZero();
}

TEST_F(EvalTest, UserFunctionsAreCalledThroughTheirRecord) {
    // The first identifier is the function's own name and the parameters follow, so two
    // identifiers go with a parameter count of 1.
    TQVObj* ids[2] = {ObjNewIdentifier(u"f", 1), ObjNewIdentifier(u"x", 1)};
    Held function(ObjNewUserFunction(ids, 1, nullptr, ObjNewProgramFrom(nullptr, 0)));
    Held seven(ObjNewRealFromInt(7));
    TQVObj* arg = seven.get();
    EvalSetUserFunctionRoutine(UserFunctionRoutine);
    EXPECT_EQ(EvalCallUserFunction(function.get(), nullptr, &arg, 1, false), seven.get());
    EXPECT_EQ(s_calledTarget, function.get());
    EXPECT_EQ(EvalCallUserFunction(function.get(), nullptr, &arg, 0, false),
              ObjErrorObject(k_errBadArgumentCount));
    EXPECT_EQ(EvalCallUserFunction(seven.get(), nullptr, &arg, 1, false), ObjErrorObject(0));
    EvalSetUserFunctionRoutine(nullptr);
    // Checked after the failing calls as well as the good one, so neither path may leave a record
    // in the pool.
    EXPECT_EQ(ObjCmdPoolCellsInUse(), 0u) << "the pooled record is released";
}

}  // namespace

namespace {

// tryelse(a, b): the value of a, or of b when a fails; a second failure goes on.
TQVObj* TryElse(const TCmdRecord*, TQVObj** args, int count) {
    // For 1/0 and 2+3, the first entry runs a, whose failure arrives as an error entry in state 1.
    // The routine sets state 2 and runs b, and the re-entry returns 5. If b fails too, the error
    // entry finds state 2 and passes the error on; without that mark b would be run again.
    EvalTeller teller(args, count);
    if (teller.IsErrorEntry()) {
        if (teller.State() != 1) return teller.ErrorCopy();
        teller.State() = 2;
        return teller.Run(args[1]);
    }
    if (!teller.IsReentry()) return teller.Run(args[0]);
    return teller.TakeSlot();
}

TEST_F(EvalTest, CatchingRoutinesResumeThroughCarriers) {
    // The mask is 0 because the routine must get a and b unevaluated: b may run only after a has
    // failed.
    const TCmdRecord tryElse = MakeRecord(u"tryelse", TryElse, 2, 0, k_cmdCatchesErrors);
    auto run = [&](const char16_t* a, const char16_t* b) {
        TQVObj* args[2] = {ParseText(a, nullptr, false, nullptr, nullptr),
                           ParseText(b, nullptr, false, nullptr, nullptr)};
        Held call(ObjNewCall(&tryElse, args, 2));
        TQVObj* v = EvalObject(call.get());
        std::string s = Shape(v);
        ObjFreeIfUnused(v);
        return s;
    };
    EXPECT_EQ(run(u"1/0", u"2+3"), "5");
    // The failing b does no harm here, since it is never evaluated once a has given a value.
    EXPECT_EQ(run(u"2*3", u"1/0"), "6");
    EXPECT_EQ(run(u"1/0", u"SIN(\"a\")"), "Err47");
    // The error arises inside a list element, yet it makes a fail as a whole, and the value of b
    // takes its place.
    EXPECT_EQ(run(u"{1,1/0}", u"{7}"), "{7}");
}

}  // namespace
