// Benchmarks of the number-text parser and formatter on typical calculator values.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "decimal/dec_core.h"
#include "decimal/dec_text.h"

namespace {

// Times the conversion of number text to TDecimal and back over six samples: plain, signed,
// integer and E-notation. Parsing is timed together with the normalizing step after it, while the
// formatting benchmark prepares its values first and times DecFormatW alone.
const char16_t* const k_texts[] = {u"3.14159265359",     u"-1234.5", u"6.02214076E23",
                                   u"0.000123456789012", u"42",      u"1.5E-300"};

void BM_DecParse(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        TDecimal x;
        DecParseW(k_texts[i], x, nullptr, true, u'.', 0);
        DecNormalize(0, x);
        benchmark::DoNotOptimize(x);
        i = (i + 1) % std::size(k_texts);
    }
}
BENCHMARK(BM_DecParse);

void BM_DecFormat(benchmark::State& state) {
    TDecimal values[std::size(k_texts)];
    for (std::size_t i = 0; i < std::size(k_texts); ++i) {
        DecParseW(k_texts[i], values[i], nullptr, true, u'.', 0);
        DecNormalize(0, values[i]);
    }
    // The format words are the same for all values, so they are built once, outside the timing.
    const uint32_t chars = DecFormatChars(u'.', 0, u'E');
    const uint32_t layout = DecFormatLayout(12, 12, 0);
    std::size_t i = 0;
    for (auto _ : state) {
        char16_t buffer[64];
        benchmark::DoNotOptimize(DecFormatW(values[i], buffer, chars, layout, 0));
        i = (i + 1) % std::size(values);
    }
}
BENCHMARK(BM_DecFormat);

}  // namespace
