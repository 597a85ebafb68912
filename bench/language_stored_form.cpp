// The stored form: writing and reading back a list of a thousand reals (a list variable) and
// a deep chain of calls (the explicit stacks of the writer, the measure and the reader).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "language/cmd_table.h"
#include "language/obj_new.h"
#include "language/obj_serialize.h"

namespace {

TQVObj* WideList() {
    std::vector<TQVObj*> items;
    for (int i = 0; i < 999; ++i) items.push_back(ObjNewRealFromInt(i * 7 - 3000));
    TQVObj* list = ObjNewListFrom(items.data(), int(items.size()));
    for (TQVObj* item : items) ObjFreeIfUnused(item);
    return list;
}

TQVObj* DeepChain(int depth) {
    const TCmdRecord* square = CmdFindByName(u"\u00B2");
    TQVObj* o = ObjNewRealFromInt(1);
    for (int i = 0; i < depth; ++i) o = ObjNewCall(square, &o, 1);
    return o;
}

void WriteAndRead(benchmark::State& state, TQVObj* tree) {
    ObjAddRef(tree);
    for (auto _ : state) {
        size_t size = 0;
        uint8_t* form = ObjSerializeToBuffer(tree, &size);
        const uint8_t* cursor = form;
        TQVObj* back = ObjReadFromStream(&size, &cursor);
        benchmark::DoNotOptimize(back);
        ObjFreeIfUnused(back);
        std::free(form);
    }
    ObjRelease(tree);
}

void BM_StoredFormWideList(benchmark::State& state) { WriteAndRead(state, WideList()); }
BENCHMARK(BM_StoredFormWideList);

void BM_StoredFormDeepChain(benchmark::State& state) {
    WriteAndRead(state, DeepChain(k_objReadMaxDepth - 1));
}
BENCHMARK(BM_StoredFormDeepChain);

}  // namespace
