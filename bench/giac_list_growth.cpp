// Lists grown one item at a time, ours against the same loop in giac (side by side as in
// giac_interpreter_compare.cpp): an element store past the end, an append by L(0):= and
// CONCAT onto the list's own variable, each to 100, 300 and 999 items (999 is a list's
// most). Growth in place keeps our time linear in the item count: from 300 to 999 items the
// time should grow about 3.3 times, not the square of it. The second argument 0 runs ours
// with every growth copying (the road before growth in place), for comparison. giac appends
// with append and concat.

#include "bench/giac_side_by_side.h"
#include "language/obj_edit.h"

namespace {

using giaccompare::SideBySide;
using giaccompare::TCase;

struct TGrowth {
    const char16_t* m_ours[3];  // for 100, 300 and 999 items
    const char* m_giacDefine;
    const char* m_giacRun[3];
};

// giac's loop for both of our appends by index.
const char* const k_giacAppend =
    "growappend(n):={ local l,k; l:=[]; for k from 1 to n do l:=append(l,k); od; "
    "return size(l); }";

const TGrowth k_elementStore{{u"LOCAL l:={}, k; FOR k FROM 1 TO 100 DO l(k):=k; END; SIZE(l)",
                              u"LOCAL l:={}, k; FOR k FROM 1 TO 300 DO l(k):=k; END; SIZE(l)",
                              u"LOCAL l:={}, k; FOR k FROM 1 TO 999 DO l(k):=k; END; SIZE(l)"},
                             k_giacAppend,
                             {"growappend(100)", "growappend(300)", "growappend(999)"}};

const TGrowth k_appendZero{{u"LOCAL l:={}, k; FOR k FROM 1 TO 100 DO l(0):=k; END; SIZE(l)",
                            u"LOCAL l:={}, k; FOR k FROM 1 TO 300 DO l(0):=k; END; SIZE(l)",
                            u"LOCAL l:={}, k; FOR k FROM 1 TO 999 DO l(0):=k; END; SIZE(l)"},
                           k_giacAppend,
                           {"growappend(100)", "growappend(300)", "growappend(999)"}};

const TGrowth k_concat{
    {u"LOCAL l:={}, k; FOR k FROM 1 TO 100 DO l:=CONCAT(l,k); END; SIZE(l)",
     u"LOCAL l:={}, k; FOR k FROM 1 TO 300 DO l:=CONCAT(l,k); END; SIZE(l)",
     u"LOCAL l:={}, k; FOR k FROM 1 TO 999 DO l:=CONCAT(l,k); END; SIZE(l)"},
    "growconcat(n):={ local l,k; l:=[]; for k from 1 to n do l:=concat(l,k); od; "
    "return size(l); }",
    {"growconcat(100)", "growconcat(300)", "growconcat(999)"}};

const int k_sizes[3] = {100, 300, 999};
const char* const k_sizeTexts[3] = {"100", "300", "999"};

void Growth(benchmark::State& state, const TGrowth& g) {
    int i = int(state.range(0));
    TCase c{g.m_ours[i], nullptr, nullptr, 0, g.m_giacDefine, g.m_giacRun[i], k_sizeTexts[i]};
    ObjSetInPlaceGrowth(state.range(1) != 0);
    SideBySide(state, c);
    ObjSetInPlaceGrowth(true);
    state.counters["items"] = k_sizes[i];
}

void BM_GrowElementStore(benchmark::State& s) { Growth(s, k_elementStore); }
void BM_GrowAppendZero(benchmark::State& s) { Growth(s, k_appendZero); }
void BM_GrowConcat(benchmark::State& s) { Growth(s, k_concat); }

// The first argument picks the size (0 for 100 items, 1 for 300, 2 for 999), the second
// growth in place (1) or copying (0).
BENCHMARK(BM_GrowElementStore)->ArgsProduct({{0, 1, 2}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowAppendZero)->ArgsProduct({{0, 1, 2}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowConcat)->ArgsProduct({{0, 1, 2}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace
