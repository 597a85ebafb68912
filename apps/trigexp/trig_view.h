// The Trig Explorer's Plot view: its one window (the sinusoid over two turns with the
// equation above), its soft-key bars and the check flow.
#pragma once

#include "apps/explorer_common/explorer_window.h"
#include "apps/trigexp/trig_model.h"
#include "system/sys_views.h"

namespace trigex {

class CTrigExp : public CExpWindow {
public:
    explicit CTrigExp(Cbitmap* parent) : CExpWindow(parent, 66, k_paramA) {}

    void Paint() override;
    bool OnKey(const TEvent& event) override;
};

CTrigExp* TrigWindow();
TTrigData TrigLoad();
void TrigSave(const TTrigData& d);

void TrigOpenPlot(const TViewRecord* view);
void TrigLeavePlot(const TViewRecord* next);
void TrigSetBar();

}  // namespace trigex
