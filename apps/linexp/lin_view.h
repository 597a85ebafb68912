// The Linear Explorer's Plot view: its one window (the line on the left, the equation, key
// hints and intercepts on the right), its soft-key bars and the check flow.
#pragma once

#include "apps/linexp/lin_model.h"
#include "system/sys_views.h"
#include "toolkit/window.h"

namespace linexapp {

class CLinExp : public Cwindow {
public:
    explicit CLinExp(Cbitmap* parent);
    ~CLinExp() override;

    int GetHelpId() override { return m_help; }
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    void SetHelp(int topic) { m_help = topic; }
    int Selected() const { return m_selected; }
    int& SelectedRef() { return m_selected; }

    // The check's outcome shown until the next key; while `replaying` the user's own line is
    // drawn in place of the target's.
    bool showTries = false;
    bool wrong = false;
    bool replaying = false;

private:
    int m_help = 57;
    int m_selected = k_paramSlope;
};

CLinExp* LinWindow();
TLinData LinLoad();
void LinSave(const TLinData& d);

void LinOpenPlot(const TViewRecord* view);
void LinLeavePlot(const TViewRecord* next);
void LinSetBar();

}  // namespace linexapp
