// The Linear Explorer's Plot view: its one window (the line on the left, the equation, key
// hints and intercepts on the right), its soft-key bars and the check flow.
#pragma once

#include "apps/explorer_common/explorer_window.h"
#include "apps/linexp/lin_model.h"
#include "system/sys_views.h"

namespace linexapp {

class CLinExp : public CExpWindow {
public:
    explicit CLinExp(Cbitmap* parent) : CExpWindow(parent, 57, k_paramSlope) {}

    void Paint() override;
    bool OnKey(const TEvent& event) override;
};

CLinExp* LinWindow();
TLinData LinLoad();
void LinSave(const TLinData& d);

void LinOpenPlot(const TViewRecord* view);
void LinLeavePlot(const TViewRecord* next);
void LinSetBar();

}  // namespace linexapp
