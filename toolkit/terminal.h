// CTerminal: the full-screen output window of PRINT. It keeps the last 255
// characters (whole wrapped lines are dropped from the top), wraps them to the
// screen and scrolls with a scroll bar; any other key closes it.
#pragma once

#include "toolkit/window.h"

class CTerminal : public Cwindow {
public:
    static constexpr int k_capacity = 256;  // units, terminator included

    CTerminal(Cbitmap* parent, int x, int y, int w, int h);
    void Print(const char16_t* text, bool newline, bool repaint);
    void PutChar(char16_t c);
    void Clear();
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    const char16_t* Text() const { return m_text; }
    int Scroll() const { return m_scroll; }
    bool AtEnd() const { return m_atEnd; }
    // One line up (toward the top) or down, then repaints; false at the top or at the end,
    // where nothing moves.
    bool ScrollLine(bool down);

private:
    int TextLength() const;
    // Drops whole wrapped lines from the top until `room` more units fit.
    void MakeRoom(int room);
    int LineCount();
    static uint32_t StepScroll(Cwindow* w, uintptr_t direction, uintptr_t key);

    char16_t m_text[k_capacity] = {};
    int m_scroll = 0;
    bool m_atEnd = true;
};
