// Grapher::Autoscaler: the window that samples the chosen equations to find the range of their
// values while showing which one it samples; CANCL or ON stops it after the current sample.
#pragma once

#include <cstdint>
#include <memory>

#include "graphing/caption.h"
#include "graphing/grapher.h"
#include "graphing/plot_range.h"
#include "toolkit/window.h"

class Evaluator;

class Grapher::Autoscaler : public Cwindow {
public:
    static constexpr int k_maxSamples = 300;

    // Runs the whole sampling; afterwards the caller reads Interrupted() and destroys it.
    Autoscaler(Grapher* grapher, uint32_t mask, TPlotRange* range);
    ~Autoscaler() override;

    void Paint() override;
    bool Interrupted() const { return m_interrupted; }
    // Polls the stop keys; true once one went down.
    bool PollInterrupt();
    // Where the sampled points go.
    TPlotRange& Range() { return *m_range; }
    // The sampled item's index (tests and tools read which name is highlighted).
    int CurrentItem() const { return m_item; }

    Grapher* grapher;

private:
    void HighlightNames(int b, uint32_t recolour);
    void NamePosition(int item, int& x, int& y) const;

    std::unique_ptr<CaptionSwap> m_swap;
    TEquationNumbering m_numbering;
    int m_item = 0;
    uint32_t m_mask;
    uint8_t m_interruptState = 0;
    bool m_interrupted = false;
    TPlotRange* m_range;
    Cwindow* m_previousFocus = nullptr;
};

// Samples an evaluator over t0..t1 every 5 steps (both ends included, at most 300 points) into
// the autoscaler's range; infinite values are skipped.
void GraphAutoscaleSample(Grapher::Autoscaler& autoscaler, const TDecimal& t0, const TDecimal& t1,
                          Evaluator& evaluator, const TDecimal& step);
