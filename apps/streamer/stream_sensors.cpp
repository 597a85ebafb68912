// The sensor tables and the raw-count conversion.

#include "apps/streamer/stream_sensors.h"

#include <algorithm>
#include <cstddef>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"

namespace {

#include "apps/streamer/stream_curves.inc"

// Upper bounds of the identification ranges and the sensor each names (last: none).
struct TIdRange {
    // The bound is inclusive, and a range starts just above the previous row's bound, so the rows
    // must stay in ascending order of it. The sensor numbers follow no such order: 1267 to 1270
    // names sensor 65, between 17 and 66.
    std::int16_t upper;
    std::uint8_t sensor;
};
constexpr TIdRange k_idRanges[] = {
    {133, 0},   {165, 34},  {195, 1},   {263, 2},   {311, 3},   {380, 4},   {437, 5},   {503, 6},
    {556, 7},   {606, 8},   {700, 9},   {761, 10},  {826, 11},  {872, 12},  {939, 13},  {1062, 14},
    {1150, 15}, {1209, 16}, {1266, 17}, {1270, 65}, {1313, 66}, {1412, 20}, {1471, 21}, {1537, 22},
    {1606, 23}, {1669, 24}, {1791, 26}, {1797, 25}, {1854, 27}, {1885, 28}, {1987, 29}, {2146, 18},
    {2364, 35}, {2438, 36}, {2501, 37}, {2530, 38}, {2618, 39}, {2685, 40}, {2752, 41}, {2813, 42},
    {2873, 43}, {2876, 44}, {2943, 45}, {3057, 46}, {3122, 47}, {3162, 48}, {3259, 49}, {3307, 50},
    {3352, 51}, {3435, 52}, {3513, 53}, {3564, 54}, {3610, 55}, {3663, 56}, {3734, 57}, {3817, 58},
    {3820, 31}, {3822, 30}, {3823, 32}, {3826, 33},
};

struct TSensorRow {
    std::uint16_t nameId;
    const char16_t* unit;
    // The numbers of Linear's formula. Row 0 turns a raw 4095 into 2047 * 98 / 80 / 100 =
    // 25.07575, which StreamConvert rounds to 4 places. Rows 16, 17, 18 and 29 hold zeros because
    // Curve converts those sensors.
    std::int16_t offset, multiplier, divisor1, divisor2;
};

// clang-format off
constexpr TSensorRow k_rows[k_streamSensorCount] = {
    {916, u"V", 2048, 98, 80, 100},      {916, u"V", 0, 83, 68, 1000},
    {916, u"V", 2048, 83, 68, 1000},     {916, u"mV", 2048, 39, 16, 100},
    {917, u"klx", 0, 27, 8, 100},        {917, u"lx", 0, 33, 204, 100},
    {918, u"", 2048, 83, 68, 1000},      {919, u"g", 2048, 49, 156, 100},
    {920, u"N", 796, 24, 20, 100},       {921, u"mA", 2048, 83, 68, 10},
    {921, u"A", 2048, 83, 68, 1000},     {921, u"mA", 0, 39, 80, 100},
    {922, u"pH", 2048, 82, 160, 100},    {933, u"\u00B0C", 624, 16, 4, 100},
    {933, u"\u00B0C", 0, 61, 28, 100},   {933, u"\u00B0C", 656, 97, 64, 100},
    {933, u"\u00B0C", 0, 0, 0, 0},       {933, u"\u00B0C", 0, 0, 0, 0},
    {933, u"\u00B0C", 0, 0, 0, 0},       {923, u"", 0, 1, 1, 1},
    {924, u"mbar", 0, 50, 184, 1},       {925, u"V", 0, 83, 68, 1000},
    {926, u"m", 0, 228, 625, 100},       {927, u"%", 0, 33, 84, 10},
    {928, u"V", 0, 83, 68, 1000},        {929, u"%", 0, 49, 80, 10},
    {930, u"V", 0, 83, 17, 1000},        {931, u"mS", 152, 50, 92, 100},
    {932, u"L/m", 2048, 17, 56, 1},      {933, u"\u00B0C", 0, 0, 0, 0},
    {934, u"Bq", 0, 1, 1, 1},            {935, u"mm", 0, 2, 1, 10},
    {936, u"Km/h", 0, 225, 100, 1},      {937, u"\u00B0", 0, 71, 80, 10},
    {938, u"m/s", 0, 997, 1120, 100},    {939, u"%", 0, 50, 164, 10},
    {920, u"N", 2048, 50, 84, 100},      {940, u"mT", 2048, 49, 100, 100},
    {941, u"%", 0, 63, 52, 10},          {924, u"kPa", 208, 50, 28, 10},
    {920, u"N", 2048, 71, 24, 100},      {942, u"mT", 2048, 25, 256, 1000},
    {917, u"lx", 0, 50, 68, 10},         {943, u"mg/L", 0, 25, 80, 100},
    {944, u"%", 0, 100, 132, 100},       {920, u"N", 2048, 49, 12, 100},
    {945, u"\u00B0", 2048, 25, 40, 10},  {924, u"kPa", 124, 1, 4, 100},
    {946, u"V", 2048, 99, 100, 1},       {947, u"dB", 0, 83, 68, 100},
    {948, u"ppm", 0, 166, 68, 10},       {949, u"uC", 2048, 104, 852, 1000},
    {917, u"klx", 0, 10, 273, 1},        {917, u"lx", 0, 400, 273, 1},
    {917, u"lx", 0, 40, 273, 1},         {950, u"NTU", 819, 188, 308, 10},
    {951, u"V", 2048, 89, 588, 1000},    {952, u"cbar", 1966, 166, 164, 10},
    {949, u"uC", 2050, 2, 164, 1000},    {953, u"V", 2048, 61, 40, 10},
    {953, u"V", 0, 29, 36, 1000},        {953, u"V", 0, 83, 68, 1000},
    {953, u"V", 0, 83, 68, 1000},        {953, u"V", 0, 0, 0, 0},
    {954, u"", 2048, 98, 80, 100},       {955, u"Wm", 2048, 98, 80, 100},
    {956, u"m/s", 2048, 98, 80, 100},
};

// Length class of entry s + 1 (entry 0 belongs to no sensor), and class -> milliseconds.
constexpr std::uint8_t k_lengthClass[68] = {
    2, 2, 2, 2, 2, 1, 1, 0, 1, 1, 2, 2, 2, 4, 6, 6, 6, 6, 6, 6, 6, 2, 1, 5, 4, 1, 2, 2, 2, 2,
    6, 7, 7, 7, 4, 2, 4, 1, 1, 6, 2, 1, 1, 1, 2, 2, 1, 2, 2, 1, 1, 2, 7, 1, 1, 1, 4, 4, 7, 2,
    2, 7, 2, 2, 2, 2, 2, 7};
// clang-format on
constexpr std::uint32_t k_classMs[8] = {100, 5000, 10000, 18000, 30000, 45000, 60000, 60000};

// Guards the table lookups by sensor index; k_streamNoSensor (255) fails it, so callers may pass
// that value without checking first.
bool Valid(int sensor) { return sensor >= 0 && sensor < k_streamSensorCount; }

TDecimal Dec(std::int32_t v) {
    TDecimal d;
    DecFromInt32(v, d);
    return d;
}

// (raw - offset) * multiplier / d1 / d2 in the calculator's decimals.
TDecimal Linear(const TSensorRow& row, int raw) {
    // The offset is the raw count that reads as zero, so counts below it give negative values.
    TDecimal v = Dec(raw - row.offset);
    TDecimal m = Dec(row.multiplier);
    DecMulRaw(v, m, v);
    // A row with a zero divisor, such as 63, has no linear conversion and reads as 0. The test has
    // to come before the divisions below.
    if (row.divisor1 == 0 || row.divisor2 == 0) return Dec(0);
    TDecimal d1 = Dec(row.divisor1), d2 = Dec(row.divisor2);
    DecDivRaw(v, d1, v);
    DecDivRaw(v, d2, v);
    return v;
}

// base + (raw - break) * slope / divisor, clamped to [lo, hi].
TDecimal Segment(std::int32_t base, int raw, int breakpoint, int slope, int divisor,
                 std::int32_t lo, std::int32_t hi) {
    // Negative when raw lies below the breakpoint; the segment's line is then extended downwards
    // past its start.
    TDecimal v = Dec(raw - breakpoint);
    TDecimal s = Dec(slope);
    DecMulRaw(v, s, v);
    TDecimal d = Dec(divisor);
    DecDivRaw(v, d, v);
    TDecimal b = Dec(base);
    DecAddSubRaw(b, v, v, false);
    TDecimal low = Dec(lo), high = Dec(hi);
    // The limits are in the same unit as base, before any scaling by the caller.
    if (DecLess(v, low)) v = low;
    if (DecGreater(v, high)) v = high;
    return v;
}

// Finds the last breakpoint that is not above raw, which needs a table in ascending order. A raw
// below the first breakpoint stays in segment 0, and one above the last stays in the last segment,
// so Segment extrapolates at both ends. The result also indexes the matching slope table, which
// needs an entry for every breakpoint.
template <std::size_t N>
int RisingSegment(const std::int16_t (&breaks)[N], int raw) {
    int b = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (breaks[i] <= raw) b = int(i);
    return b;
}

// Passed to Segment to leave one side unclamped: it is far beyond the values these curves reach,
// and its negation still fits in 32 bits.
constexpr std::int32_t k_noLimit = 1 << 30;

TDecimal Curve(int sensor, int raw) {
    switch (sensor) {
        // Segment 0 starts at -200 and the next ones 10 higher each time; neither end is clamped.
        case 16: {
            int b = RisingSegment(k_curveABreaks, raw);
            return Segment(10 * b - 200, raw, k_curveABreaks[b], k_curveASlopes[b], 600, -k_noLimit,
                           k_noLimit);
        }
        // Starts at 0 and is capped at 750, with no lower limit.
        case 17: {
            int b = RisingSegment(k_curveBBreaks, raw);
            return Segment(10 * b, raw, k_curveBBreaks[b], k_curveBSlopes[b], 200, -k_noLimit, 750);
        }
        case 18: {
            int b = RisingSegment(k_curveCBreaks, raw);
            return Segment(10 * b, raw, k_curveCBreaks[b], k_curveCSlopes[b], 200, -k_noLimit,
                           1200);
        }
        // StreamConvert sends just sensor 29 here. Its breakpoints fall as the index rises, so a
        // higher count gives a lower segment number and a lower base.
        default: {
            // Read from the top: segment b runs from its breakpoint up to the one above; counts
            // above the second breakpoint extend segment 1, counts below the last extend 12.
            int b = 12;
            // Stops at the first breakpoint that raw reaches, so the table must be descending.
            // Entry 0 is not searched.
            for (int i = 1; i <= 12; ++i) {
                if (raw >= k_curveDBreaks[i]) {
                    b = i;
                    break;
                }
            }
            // Integer division: 3579 / 4 is 894 and keeps the segment found above, while counts
            // from 3580 on are forced into segment 1.
            if (raw / 4 > 894) b = 1;
            // Works in hundredths so that bases and limits stay whole numbers: segment 1 starts at
            // 0, segment 12 at 11000, and the clamp of -2500 to 11000 becomes -25 to 110 after the
            // division by 100.
            TDecimal v = Segment(1000 * b - 1000, raw, k_curveDBreaks[b], k_curveDSlopes[b], 28,
                                 -2500, 11000);
            TDecimal hundred = Dec(100);
            DecDivRaw(v, hundred, v);
            return v;
        }
    }
}

}  // namespace

// The first range whose bound is not below id wins: 100 gives sensor 0, 900 gives 13 (873 to 939),
// and 3827 or more gives none.
int StreamSensorFromId(int id) {
    // Without this test an id of 0 would fall into the first range and be taken for sensor 0.
    if (id <= 0) return k_streamNoSensor;
    for (const TIdRange& r : k_idRanges)
        if (id <= r.upper) return r.sensor;
    return k_streamNoSensor;
}

// Unlisted values, 255 included, get 1. This list and the one in StreamSpeedClass overlap but
// differ: 19 is special here alone, 26, 31, 57 and 58 there alone.
int StreamConfigNibble(int sensor) {
    switch (sensor) {
        case 19:
            return 7;
        case 22:
            return 4;
        case 34:
            return 2;
        case 30:
        case 32:
        case 60:
        case 66:
            return 3;
        default:
            return 1;
    }
}

int StreamSpeedClass(int sensor) {
    switch (sensor) {
        case 22:
            return 4;
        case 26:
        case 34:
            return 1;
        case 30:
        case 31:
        case 32:
        case 57:
        case 58:
        case 60:
        case 66:
            return 5;
        default:
            return 0;
    }
}

std::uint32_t StreamSensorNameId(int sensor) { return Valid(sensor) ? k_rows[sensor].nameId : 0; }

// The result points to a string literal, so the caller must not free it; it is never null.
const char16_t* StreamSensorUnit(int sensor) { return Valid(sensor) ? k_rows[sensor].unit : u""; }

std::uint32_t StreamSensorWindowMs(int sensor) {
    // The class table is shifted by one to give "no sensor" its own entry 0, which is class 2, or
    // 10000 ms. Sensor 6 reads entry 7, class 0, and gets 100 ms.
    int entry = Valid(sensor) ? sensor + 1 : 0;
    return k_classMs[k_lengthClass[entry]];
}

void StreamSensorRawRange(int sensor, int& lo, int& hi) {
    // For sensor 7 these counts convert to about -1.39 and 1.41 in its unit, a narrow band around
    // its offset of 2048. Both outputs are set for any sensor number, valid or not.
    lo = sensor == 7 ? 1605 : 0;
    hi = sensor == 7 ? 2497 : k_streamRawMax;
}

bool StreamSensorInverted(int sensor) {
    // The same four sensors that StreamConvert passes to Curve, listed separately in both places.
    return sensor == 16 || sensor == 17 || sensor == 18 || sensor == 29;
}

TDecimal StreamConvert(int sensor, int raw) {
    // Keeps the row index in bounds, also for 255. Sensors 64 to 66 lose nothing by it, since
    // their rows hold the same four numbers as row 0.
    if (sensor < 0 || sensor > 63) sensor = 0;
    TDecimal v = (sensor == 16 || sensor == 17 || sensor == 18 || sensor == 29)
                     ? Curve(sensor, raw)
                     : Linear(k_rows[sensor], raw);
    TDecimal out;
    DecRoundTo(v, 4, out, 0);
    TDecimal tiny;
    DecFromInt32(1, tiny);
    TDecimal tenThousand = Dec(10000);
    DecDivRaw(tiny, tenThousand, tiny);
    // Replaces what is left below 0.0001 with a plain integer zero. Comparing magnitudes keeps
    // larger negative results intact. Sensor 1 at raw 1 gives 83 / 68 / 1000, rounded to 0.0012,
    // and passes unchanged.
    if (DecMagnitudeLess(out, tiny)) DecFromInt32(0, out);
    return out;
}
