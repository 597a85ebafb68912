// The explorers' one Plot window: the help topic, the selected parameter and the check's
// outcome shown until the next key, kept in one slot while the Plot view is open. Each app's
// own class paints it and takes its keys.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "toolkit/window.h"

struct TSoftKey;

inline constexpr int k_expWindowWidth = 256, k_expWindowHeight = 111;

class CExpWindow : public Cwindow {
public:
    CExpWindow(Cbitmap* parent, int help, int selected);
    ~CExpWindow() override;

    int GetHelpId() override { return m_help; }

    void SetHelp(int topic) { m_help = topic; }
    int Selected() const { return m_selected; }
    int& SelectedRef() { return m_selected; }

    // The check's outcome shown until the next key: the tries, and "Incorrect" after a wrong
    // one; while `replaying` the user's own curve is drawn in place of the target's.
    bool showTries = false;
    bool wrong = false;
    bool replaying = false;

protected:
    // The tries of the test-state word at (x, y).
    void DrawTries(std::uint32_t test, int x, int y);
    // The tries and, after a wrong check, "Incorrect" below them, low on the right half.
    void DrawCheckOutcome(std::uint32_t test);

private:
    int m_help;
    int m_selected;
};

// The open Plot window, null while no explorer's Plot view is open.
CExpWindow* ExpPlotWindow();
// Opens the window `make` builds over the desktop (none without a screen), replacing an open
// one, shows it and sets the soft keys through `setBar`.
void ExpOpenPlotWindow(CExpWindow* (*make)(Cbitmap* parent), void (*setBar)());
// Closes the open window.
void ExpClosePlotWindow();
// Repaints the open window.
void ExpRepaintPlot();

// A text from the message table ("" without one).
const char16_t* ExpText(std::uint32_t id);
// The soft-key bar made of these six keys.
void ExpSetBar(const TSoftKey* const (&keys)[6]);
// The current bar with the keys at these places blanked.
void ExpBlankKeys(std::initializer_list<int> places);
// A wrong check's replay of the user's curve ends after half a second.
void ExpReplayBriefly();
