// The Quadratic Explorer's Plot view: its one window (the parabola on the left, the equations,
// key hints, discriminant and roots on the right), its soft-key bars and the check flow.
#pragma once

#include "apps/quadexp/quad_model.h"
#include "system/sys_views.h"
#include "toolkit/window.h"

namespace quadexapp {

class CQuadExp : public Cwindow {
public:
    explicit CQuadExp(Cbitmap* parent);
    ~CQuadExp() override;

    int GetHelpId() override { return m_help; }
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    void SetHelp(int topic) { m_help = topic; }
    int Selected() const { return m_selected; }
    int& SelectedRef() { return m_selected; }

    // The check's outcome shown until the next key: the tries, and "Incorrect" after a wrong
    // one; while `replaying` the user's own parabola is drawn in place of the target's.
    bool showTries = false;
    bool wrong = false;
    bool replaying = false;

private:
    int m_help = 61;
    int m_selected = k_paramA;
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
