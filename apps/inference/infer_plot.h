// CInferPlot: the Inference app's Plot view. It draws the normal or Student's t curve of the
// test or interval, shades the P region, rejection region or interval, marks the statistic or
// the critical values and writes the captions; in its adjust mode up and down change α (tests)
// or C (intervals) by 0.01 and recompute at once.
#pragma once

#include <cstdint>
#include <string>

#include "decimal/dec_types.h"
#include "toolkit/window.h"

struct TViewRecord;

class CInferPlot : public Cwindow {
public:
    static constexpr int k_cacheColumns = 256;

    explicit CInferPlot(const TRectSpec& placement);
    ~CInferPlot() override;

    int GetHelpId() override { return m_helpId; }
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    bool Adjusting() const;
    void ToggleAdjust();
    // The soft key 1 label: the prefix and the level while adjusting, else empty.
    std::u16string LevelLabel() const;
    // The captions of the last paint, for the tests: top line, statistic, value and bottom.
    const std::u16string& Caption(int which) const { return m_captions[which]; }

private:
    void PaintFrame(const struct TInferPlotFrame& frame);
    // `mirrorColumn` is an interval's second bound line, -1 for a test.
    void PaintCaptions(const struct TInferPlotFrame& frame, int statColumn, int mirrorColumn,
                       int y0, int fh);
    void DrawCentred(const std::u16string& text, int x, int y);
    void DrawRight(const std::u16string& text, int right, int y);
    void DrawLeft(const std::u16string& text, int x, int y);

    bool m_adjustTest = false;
    bool m_adjustInterval = false;
    std::u16string m_prefix;
    int m_helpId = 26;
    bool m_cacheValid = false;
    TDecimal m_cacheLeft{}, m_cacheRight{}, m_cacheDF{};
    bool m_cacheT = false;
    std::uint8_t m_cache[k_cacheColumns] = {};
    std::u16string m_captions[4];
};

// The repeat step of the adjust keys: α or C up (any key but 15) or down (key 15) by 0.01,
// kept inside [0.01, 0.99], then the results are recomputed. Answers 0 to stop repeating
// (an error), else the next delay in milliseconds.
std::uint32_t InferAdjustLevel(Cwindow* window, std::uintptr_t step, std::uintptr_t key);

// Two-value mode: value 1, " ⇦", text, "⇨ ", value 2, each number fitted to half of what the
// text leaves of `width`; one-value mode: the text and one number fitted to what it leaves
// (the text first when `textFirst`).
std::u16string InferComposeCaption(bool twoValues, int width, const std::u16string& text,
                                   bool textFirst, const TDecimal& value1, const TDecimal& value2);

// Where an axis name `width` pixels wide ends (exclusive) on a plot `W` wide that has vertical
// lines at columns `line` and `mirror` (-1: none): clear of the screen's edge and of both lines.
int InferAxisNameRight(int width, int W, int line, int mirror);

void InferEnterPlot(const TViewRecord* view);
void InferLeavePlot(const TViewRecord* next);
CInferPlot* InferPlotWindow();
