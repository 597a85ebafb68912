// The Trig Explorer's Plot view: its one window (the sinusoid over two turns with the
// equation above), its soft-key bars and the check flow.
#pragma once

#include "apps/trigexp/trig_model.h"
#include "system/sys_views.h"
#include "toolkit/window.h"

namespace trigex {

class CTrigExp : public Cwindow {
public:
    explicit CTrigExp(Cbitmap* parent);
    ~CTrigExp() override;

    int GetHelpId() override { return m_help; }
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    void SetHelp(int topic) { m_help = topic; }
    int Selected() const { return m_selected; }
    int& SelectedRef() { return m_selected; }

    // The tries shown after a check until the next key.
    bool showTries = false;

private:
    int m_selected = k_paramA;
    int m_help = 66;
};

CTrigExp* TrigWindow();
TTrigData TrigLoad();
void TrigSave(const TTrigData& d);

void TrigOpenPlot(const TViewRecord* view);
void TrigLeavePlot(const TViewRecord* next);
void TrigSetBar();

}  // namespace trigex
