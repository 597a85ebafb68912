// FunctionGrapher: the Plot view's controller for functions of X (the Function app's, and the
// base of the Solve app's): the function sketch over Xmin..Xmax, the trace at the cursor's X.
#pragma once

#include "graphing/grapher.h"

class FunctionGrapher : public Grapher {
public:
    const char16_t* GetIndepVarName() const override;
    Sketch* CreateSketch(const TGraphRect& placement) override;
    Cwindow* CreateTable(const TGraphRect& placement) override;
    int GetPlotHelpId() const override;
    bool AutoscalesXRange() const override;
    void SaveCursorAsTrace() override;
    void AutoscaleEquation(int n, Autoscaler& autoscaler) override;

    // Copies Xmin and Xmax into the independent range (step 0) and fills the set with the
    // checked slots under the letter.
    void LoadEquations(std::uint32_t mask, TEquationSlot* slots, char16_t letter);
};
