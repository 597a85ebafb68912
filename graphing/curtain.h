// The windows in front of a Plot view: a pattern window, the curtain that covers the view when
// the plot cannot start (with its message box and its continuation), and the divider patterns.
#pragma once

#include <cstdint>
#include <memory>

#include "graphing/grapher.h"
#include "toolkit/window.h"

class CMessageBox;

// A window that tiles itself with a 6 x 6 pattern given as six rows of six characters
// (o grey 0, . grey 2, + grey 4, # grey 7).
class PatWindow : public Cwindow {
public:
    PatWindow(Cbitmap* parent, const TGraphRect& placement, const char* const rows[6]);
    void Paint() override;
    Cbitmap* Pattern() const { return m_pattern.get(); }

private:
    std::unique_ptr<Cbitmap> m_pattern;
};

class Grapher::Curtain : public PatWindow {
public:
    // The full-desktop curtain with a second pattern window inside at `inner`, raised above it.
    Curtain(Grapher* grapher, const TGraphRect& inner);
    ~Curtain() override;

    Grapher* grapher;
    PatWindow* innerWindow;
};

class Grapher::MsgCurtain : public Grapher::Curtain {
public:
    MsgCurtain(Grapher* grapher, uint32_t message, uint32_t detail);
    ~MsgCurtain() override;
    // Closes the message box with the answer 1 and accepts (true).
    virtual bool OnDismiss();
    virtual void OnContinue() = 0;

    CMessageBox* box = nullptr;

private:
    static void BoxClosed(Cwindow* previousFocus, int answer, uintptr_t user);
};

// Continues with StartPlot and the kept flags.
class Grapher::MsgCurtain_StartPlot : public Grapher::MsgCurtain {
public:
    MsgCurtain_StartPlot(Grapher* grapher, uint32_t message, uint32_t detail, uint32_t flags);
    void OnContinue() override;
    uint32_t flags;
};

// Continues with the app's Plot Setup view.
class Grapher::MsgCurtain_PlotSetup : public Grapher::MsgCurtain {
public:
    MsgCurtain_PlotSetup(Grapher* grapher, uint32_t message);
    void OnContinue() override;
};
