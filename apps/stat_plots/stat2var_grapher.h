// The two-variable plot: every prepared fit's points with its mark, joined while CONNECT is on,
// the checked fits' curves while FIT is on, and a trace along a fit's points or its curve. The
// trace word holds bit 0 = tracing the curve, bits 1-3 the traced fit, bits 4 and up the traced
// point.
#pragma once

#include "apps/stat_plots/stat_grapher.h"
#include "apps/stat_plots/stat_plot_source.h"

class Stat2VarGrapher : public StatGrapher {
public:
    bool OpenPlot(uint32_t flags) override;
    int GetPlotHelpId() const override { return 21; }
    void AutoscaleBounds(TPlotRange& range) override;
    TDecimal EvaluateEquation(int n, const TDecimal& value) override;

    void PositionCursor(Sketch* sketch) override;
    void PlotData(Sketch* sketch, ABCPlotter& plotter) override;
    bool StepTrace(Sketch* sketch, int d) override;
    void SwitchTrace(Sketch* sketch, int d) override;
    void TraceToFirst(Sketch* sketch) override;
    void TraceToLast(Sketch* sketch) override;
    void DrawTrace(Caption* caption, TTextBuilder* text) override;
    void DrawDefinition(Caption* caption, TTextBuilder* text) override;

    // The traced fit (0 .. 4), whether the curve is traced, and the traced point.
    int TracedFit() const { return static_cast<int>((TraceWord() >> 1) & 7u); }
    bool TracingCurve() const { return (TraceWord() & 1u) != 0; }
    int TracedPoint() const { return static_cast<int>(TraceWord() >> 4); }
    static void SetTrace(int fit, bool curve, int point);
    const TStat2VarPlotFit& Fit(int n) const { return m_fits[n]; }

private:
    bool HasPoints(int n) const { return !m_fits[n].xs.empty(); }
    void PositionOnPoints(StatSketch* sketch);
    void PositionOnCurve(StatSketch* sketch);

    TStat2VarPlotFit m_fits[5];
    int m_equationOfFit[5] = {-1, -1, -1, -1, -1};  // the fit's curve in the equation set
};
