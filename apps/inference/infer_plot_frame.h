// What the Inference plot draws, worked out from the data block before any pixel: the plot
// descriptor of each method and type, the extents in score units, the centre and scale, the
// curve (normal or Student's t), the shading bounds and the pixel mapping.
#pragma once

#include <cstdint>

#include "decimal/dec_types.h"

struct TInferPlotDesc {
    std::uint8_t dfCell;  // 0: none (normal curve)
    std::uint32_t critLabel;
    std::uint32_t statLabel;  // 0 for intervals
    std::uint8_t scoreCell;
    std::uint32_t scoreAxis;
    std::uint32_t valueAxis;
    std::uint8_t centreCell;  // 0: none
    std::uint32_t valueLabel;
    std::uint8_t valueCell;
    bool standardised;
};

const TInferPlotDesc& InferPlotDesc(bool interval, int type);

struct TInferPlotFrame {
    bool interval = false;
    int type = 0;
    int alt = 0;
    TDecimal score;       // S
    TDecimal leftExtent;  // in score units
    TDecimal rightExtent;
    TDecimal centre;  // M
    TDecimal scale;   // R
    bool studentT = false;
    TDecimal df;
    TDecimal shadeO, shadeP;
    TDecimal left, right, step;
    TDecimal pixelScale;  // density per pixel of height
};

enum : int { k_inferFrameOk = 0, k_inferFrameNoScale = 1 };

// The frame of a window `width` x `height` whose text lines are `lineHeight` tall. Refuses
// (k_inferFrameNoScale) a scale that is not a positive finite number: the distribution has
// no spread and nothing can be drawn.
int InferPlotFrame(const std::uint8_t* block, bool adjusting, int width, int height, int lineHeight,
                   TInferPlotFrame& out);

// The curve's density at x.
TDecimal InferDensity(const TInferPlotFrame& frame, const TDecimal& x);
// The pixel column of value x: (x - left) / step, toward zero.
int InferValueToColumn(const TInferPlotFrame& frame, const TDecimal& x);
// Whether column i is shaded.
bool InferColumnShaded(const TInferPlotFrame& frame, int column);
// The value of column i.
TDecimal InferColumnValue(const TInferPlotFrame& frame, int column);
