// The one-variable plots: Stat1VarGrapher (the checks and trace set-up every type shares, the
// analyses as prepared) and one grapher per plot type: histogram, box-and-whisker, normal
// probability, line, bar and Pareto. The trace word holds the traced analysis in bits 0-3 and
// the traced index (bin, statistic, point or bar) from bit 4.
#pragma once

#include <cstdint>
#include <vector>

#include "apps/stat_plots/stat_grapher.h"
#include "apps/stat_plots/stat_plot_geometry.h"
#include "apps/stat_plots/stat_plot_source.h"

enum TStat1VarPlotType : int {
    k_stat1VarHistogram = 0,
    k_stat1VarBoxWhisker = 1,
    k_stat1VarNormalProbability = 2,
    k_stat1VarLine = 3,
    k_stat1VarBar = 4,
    k_stat1VarPareto = 5,
};

class Stat1VarGrapher : public StatGrapher {
public:
    explicit Stat1VarGrapher(int type) : m_type(type) {}
    bool OpenPlot(uint32_t flags) override;
    int GetPlotHelpId() const override { return 16; }
    // Builds the type's plot data from the prepared analyses: 0 or an error code, with the
    // failing analysis in `failing`.
    virtual int RebuildPlotData(int& failing);
    void DrawDefinition(Caption* caption, TTextBuilder* text) override;

    int Type() const { return m_type; }
    int TracedAnalysis() const { return static_cast<int>(TraceWord() & 15u); }
    int TracedIndex() const { return static_cast<int>(TraceWord() >> 4); }
    static void SetTrace(int analysis, int index);
    const TStat1VarPlotAnalysis& Analysis(int n) const { return m_analyses[n]; }

protected:
    // The checked analyses of this type with points, in H1 .. H5 order.
    std::vector<int> Plotted() const;
    // The next plotted analysis after `from` in direction d, cyclically (from when none).
    int NextPlotted(int from, int d) const;
    // "H" + analysis number, then `rest`.
    static std::u16string Label(int analysis, const char16_t* rest);
    // Step by d along analysis values (Line and Bar) and the switch between their analyses.
    bool StepAlongValues(StatSketch* sketch, int d);
    void SwitchAlongValues(StatSketch* sketch, int d);
    // The Line and Bar caption: "H1[3]: " and the value.
    void DrawIndexedValue(Caption* caption, TTextBuilder* text);
    // The Line and Bar autoscale bounds: (0, 0), (0, value) for every value, (count, 0).
    void ValueBounds(TPlotRange& range) const;
    // Computes the traced analysis's results as the app does (its frequency and count
    // checks): 0 or the error code, with the analysis as the failing one.
    int ComputeTraced(int& failing) const;

    int m_type;
    TStat1VarPlotAnalysis m_analyses[5];
};

class Stat1VarHistGrapher : public Stat1VarGrapher {
public:
    Stat1VarHistGrapher() : Stat1VarGrapher(k_stat1VarHistogram) {}
    int CheckPlotSettings(uint32_t flags) override;
    int RebuildPlotData(int& failing) override;
    void AutoscaleBounds(TPlotRange& range) override;
    void PositionCursor(Sketch* sketch) override;
    void PlotData(Sketch* sketch, ABCPlotter& plotter) override;
    bool StepTrace(Sketch* sketch, int d) override;
    void SwitchTrace(Sketch* sketch, int d) override;
    void DrawTrace(Caption* caption, TTextBuilder* text) override;

    const std::vector<TStatBin>& Bins() const { return m_bins; }
    int LastBin() const;

private:
    void AutoscaleHistogramRange();
    std::vector<TStatBin> m_bins;
    TDecimal m_cells[3]{};  // Hwidth, Hmin, Hmax as the bins were built
};

class Stat1VarBoxWhiskGrapher : public Stat1VarGrapher {
public:
    Stat1VarBoxWhiskGrapher() : Stat1VarGrapher(k_stat1VarBoxWhisker) {}
    uint32_t GetPlotOptions() const override;
    int RebuildPlotData(int& failing) override;
    void AutoscaleBounds(TPlotRange& range) override;
    void PositionCursor(Sketch* sketch) override;
    void PlotData(Sketch* sketch, ABCPlotter& plotter) override;
    bool StepTrace(Sketch* sketch, int d) override;
    void SwitchTrace(Sketch* sketch, int d) override;
    void DrawTrace(Caption* caption, TTextBuilder* text) override;

private:
    int RankOf(int analysis) const;
    struct Box {
        int analysis;
        TDecimal five[5];
    };
    std::vector<Box> m_boxes;
};

class Stat1VarNPPGrapher : public Stat1VarGrapher {
public:
    Stat1VarNPPGrapher() : Stat1VarGrapher(k_stat1VarNormalProbability) {}
    int RebuildPlotData(int& failing) override;
    void AutoscaleBounds(TPlotRange& range) override;
    void PositionCursor(Sketch* sketch) override;
    void PlotData(Sketch* sketch, ABCPlotter& plotter) override;
    bool StepTrace(Sketch* sketch, int d) override;
    void SwitchTrace(Sketch* sketch, int d) override;
    void DrawTrace(Caption* caption, TTextBuilder* text) override;

private:
    struct Point {
        TDecimal value, z;
    };
    std::vector<Point> m_points;
};

class Stat1VarLineGrapher : public Stat1VarGrapher {
public:
    Stat1VarLineGrapher() : Stat1VarGrapher(k_stat1VarLine) {}
    void AutoscaleBounds(TPlotRange& range) override { ValueBounds(range); }
    void PositionCursor(Sketch* sketch) override;
    void PlotData(Sketch* sketch, ABCPlotter& plotter) override;
    bool StepTrace(Sketch* sketch, int d) override;
    void SwitchTrace(Sketch* sketch, int d) override;
    void DrawTrace(Caption* caption, TTextBuilder* text) override {
        DrawIndexedValue(caption, text);
    }
};

class Stat1VarBarGrapher : public Stat1VarGrapher {
public:
    Stat1VarBarGrapher() : Stat1VarGrapher(k_stat1VarBar) {}
    int RebuildPlotData(int& failing) override;
    void AutoscaleBounds(TPlotRange& range) override { ValueBounds(range); }
    void PositionCursor(Sketch* sketch) override;
    void PlotData(Sketch* sketch, ABCPlotter& plotter) override;
    bool StepTrace(Sketch* sketch, int d) override;
    void SwitchTrace(Sketch* sketch, int d) override;
    void DrawTrace(Caption* caption, TTextBuilder* text) override {
        DrawIndexedValue(caption, text);
    }

private:
    TStatBarLayout m_layout{};
    TDecimal m_offsets[5]{};
};

// Bars of unit width (bar i from i to i + 1, its value high), the running sums as marks at the
// bars' middles; the cursor, the marks and the autoscale all use this one geometry.
class Stat1VarParetoGrapher : public Stat1VarGrapher {
public:
    Stat1VarParetoGrapher() : Stat1VarGrapher(k_stat1VarPareto) {}
    int RebuildPlotData(int& failing) override;
    void AutoscaleBounds(TPlotRange& range) override;
    void PositionCursor(Sketch* sketch) override;
    void PlotData(Sketch* sketch, ABCPlotter& plotter) override;
    bool StepTrace(Sketch* sketch, int d) override;
    void SwitchTrace(Sketch* sketch, int d) override;
    void DrawTrace(Caption* caption, TTextBuilder* text) override;

    bool cumulative = false;
    const std::vector<TStatParetoItem>& Items() const { return m_items; }

private:
    TDecimal ShownY() const;
    std::vector<TStatParetoItem> m_items;
    TDecimal m_total{};
};

// The grapher of a plot type (a histogram's for an unknown one).
Stat1VarGrapher* StatMake1VarGrapher(int type);
