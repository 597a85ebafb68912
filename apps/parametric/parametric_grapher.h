// ParametricGrapher: the Plot view's controller for pairs X(T), Y(T) over Tmin..Tmax by Tstep;
// items 2k and 2k + 1 of its set are pair k's parts.
#pragma once

#include "graphing/grapher.h"

class ParametricGrapher : public Grapher {
public:
    const char16_t* GetIndepVarName() const override;
    Sketch* CreateSketch(const TGraphRect& placement) override;
    Cwindow* CreateTable(const TGraphRect& placement) override;
    BaseCaption* CreateCaption(const TGraphRect& placement) override;
    int CheckPlotSettings(std::uint32_t flags) override;
    int GetPlotHelpId() const override;
    bool AutoscalesXRange() const override;
    TEquationNumbering GetEquationNumbering() const override;
    int EquationIndexFromName(int item, int& part, int& number) const override;
    void GetEquationLabel(char16_t* text, int size, int n, bool full) const override;
    void AutoscaleEquation(int n, Autoscaler& autoscaler) override;
};
