// The Quadratic Explorer's Plot view: its one window (the parabola on the left, the equations,
// key hints, discriminant and roots on the right), its soft-key bars and the check flow.
#pragma once

#include "apps/explorer_common/explorer_window.h"
#include "apps/quadexp/quad_model.h"
#include "system/sys_views.h"

namespace quadexapp {

class CQuadExp : public CExpWindow {
public:
    explicit CQuadExp(Cbitmap* parent) : CExpWindow(parent, 61, k_paramA) {}

    void Paint() override;
    bool OnKey(const TEvent& event) override;
};

// The open window, null while the Plot view is closed.
CQuadExp* QuadWindow();
// The data of the current Quadratic Explorer instance (the defaults without one), and the
// write back.
TQuadData QuadLoad();
void QuadSave(const TQuadData& d);

void QuadOpenPlot(const TViewRecord* view);
void QuadLeavePlot(const TViewRecord* next);
// The bar for the test state: exploring, testing or answered.
void QuadSetBar();

}  // namespace quadexapp
