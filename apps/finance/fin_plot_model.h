// The amortization graph's content: the schedule walked in groups of payments, each group a
// bar of the plot height split into rows of three greys, and the checks that refuse a graph.
#pragma once

#include <cstdint>
#include <vector>

#include "decimal/dec_types.h"

// One bar: its payments, the value its caption shows first (the balance after the group
// when the graph shows growth, else the group's principal) and its interest total. Rows
// 0..top-1 of the bar are empty, top..split-1 grey 4 and split..height-1 grey 7.
struct TFinBar {
    TDecimal first, last, value, interest;
    int top = 0, split = 0;
};

struct TFinPlotModel {
    std::vector<TFinBar> bars;
    int barWidth = 0;
    TDecimal groupSize{};
    int plotHeight = -1;  // -1 after a failure
    // The message of a refusal or failure (0: none) and whether the Numeric view reopens.
    std::uint32_t message = 0;
    bool reopenNumeric = false;
};

// Builds the graph of the data block for a window `width` pixels wide with bars `plotHeight`
// rows high, the schedule rounded to `places` decimals. Returns the model's message.
std::uint32_t FinBuildPlot(const std::uint8_t* block, int width, int plotHeight, int places,
                           TFinPlotModel& model);

// The places the amortization rounds to: 12 when the app shows numbers in the standard
// format, else the app's digits.
int FinAmortPlaces(int numberFormat, int digits);
