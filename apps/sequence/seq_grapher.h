// SequenceGrapher: the Plot view of the checked sequences over N = Nmin..Nmax, drawn as a
// staircase (N, U(N)) or as a cobweb over the diagonal y = x, traced index by index.
#pragma once

#include "graphing/caption.h"
#include "graphing/evaluator.h"
#include "graphing/grapher.h"
#include "graphing/sketch.h"

struct TAppInstance;

// (N, U(N)) of one sequence; an index that is no positive whole number, or a term that is no
// real, gives the undefined point.
class StaircaseEvaluator : public Evaluator {
public:
    StaircaseEvaluator(TAppInstance* app, int seq) : m_app(app), m_seq(seq) {}
    void Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) override;

protected:
    TDecimal Term(const TDecimal& t) const;
    TAppInstance* m_app;
    int m_seq;
};

// (U(N), U(N)): the cobweb's corners on the diagonal.
class CobwebEvaluator : public StaircaseEvaluator {
public:
    using StaircaseEvaluator::StaircaseEvaluator;
    void Evaluate(const TDecimal& t, TDecimal& x, TDecimal& y) override;
};

class SequenceGrapher : public Grapher {
public:
    explicit SequenceGrapher(TAppInstance* app);

    // The checked sequences into the equation set, the N range from the block.
    void Fill();
    int SequenceOfItem(int n) const { return n >= 0 && n < m_count ? m_seq[n] : -1; }
    bool Cobweb() const;
    TAppInstance* App() const { return m_app; }

    const char16_t* GetIndepVarName() const override { return u"N"; }
    Sketch* CreateSketch(const TGraphRect& placement) override;
    Cwindow* CreateTable(const TGraphRect& placement) override;
    BaseCaption* CreateCaption(const TGraphRect& placement) override;
    uint32_t GetPlotOptions() const override;
    int InitModeList() override;
    // "U1(N)", and "U1(N)=…" in full: a sequence has three parts, none of them alone its
    // definition.
    void GetEquationLabel(char16_t* text, int size, int n, bool full) const override;
    bool AutoscalesXRange() const override { return false; }
    void AutoscaleEquation(int n, Autoscaler& autoscaler) override;
    bool SetTraceValue(const TDecimal& value) override;
    void SaveCursorAsTrace() override;
    TDecimal EvaluateEquation(int n, const TDecimal& value) override;
    int GetPlotHelpId() const override { return 43; }

private:
    TAppInstance* m_app;
    int m_seq[10] = {};
    int m_count = 0;
};

class SequenceSketch : public Grapher::PopaSketch {
public:
    using PopaSketch::PopaSketch;
    void ResetTrace() override;
    void MoveCursorToColumn() override;
    void PlotAll(Plotter& plotter) override;
    bool StepTrace(int n) override;
    void TraceToXmin() override;
    void TraceToXmax() override;

private:
    SequenceGrapher* Seq() const { return static_cast<SequenceGrapher*>(grapher); }
    void PlotSequence(Plotter& plotter, int item);
    void TraceTo(long long n);
};

// The definition caption: "U1(1,2,N): " and the three parts' texts, separated by ", ".
class SequenceCaption : public Grapher::Caption {
public:
    using Caption::Caption;
    void DrawEquationCaption(TTextBuilder* text) override;
};
