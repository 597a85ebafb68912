// PolarGrapher: the Plot view's controller for curves R(θ) over θmin..θmax by θstep, in the
// app's angle mode.
#pragma once

#include "graphing/grapher.h"

class PolarGrapher : public Grapher {
public:
    const char16_t* GetIndepVarName() const override;
    Sketch* CreateSketch(const TGraphRect& placement) override;
    Cwindow* CreateTable(const TGraphRect& placement) override;
    int CheckPlotSettings(std::uint32_t flags) override;
    int GetPlotHelpId() const override;
    bool AutoscalesXRange() const override;
    void AutoscaleEquation(int n, Autoscaler& autoscaler) override;
    int InitModeList() override;
};
