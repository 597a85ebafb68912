// CEqw2: the full-screen textbook viewer. It shows one box tree, centred when it fits and
// scrolled by the arrow keys when it does not, with an OK soft key; OK, ENTER and CANCEL
// close it and give the focus back.
#pragma once

#include <cstdint>

#include "home/eqw_box.h"
#include "toolkit/window.h"

class CEqw2 : public Cwindow {
public:
    // Shows the text's tree (built and laid out for this window) and owns it.
    CEqw2(Cbitmap* parent, int x, int y, int w, int h, bool pushMenu, const char16_t* text);
    // Shows a tree the caller built and laid out; it must outlive the window.
    CEqw2(Cbitmap* parent, int x, int y, int w, int h, bool pushMenu, TEqBox* box);
    ~CEqw2() override;

    void Paint() override;
    bool OnKey(const TEvent& event) override;

    const TEqBox* Box() const { return m_box; }
    int32_t OffsetX() const { return m_offsetX; }
    int32_t OffsetY() const { return m_offsetY; }
    void SetActive(bool on) { m_active = on ? 1 : 0; }

    // One pixel of scrolling in a direction (0 right, 1 left, 2 down, 3 up): the next repeat
    // delay, 30 ms after a step, 0 when no step was possible.
    static uint32_t ScrollStep(Cwindow* window, uintptr_t direction, uintptr_t);

private:
    void Start(Cbitmap* parent, bool pushMenu);
    // Gives the focus back and destroys the window.
    void Close();

    uint8_t m_active = 1;
    uint8_t m_borrowed = 0;
    TEqBox* m_box = nullptr;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    bool m_pushedMenu = false;
};

// The viewer on the text's tree over the desktop above the menu bar, with its OK key: the
// clipboard's SHOW of an entry that is not an editor text.
Cwindow* EqwShowText(const char16_t* text);

// The auto-repeat step of the viewer's arrow keys.
uint32_t EqwScrollStep(Cwindow* window, uintptr_t direction, uintptr_t unused);

// The OK action: closes the focused window, or the window the command line edits for when
// the focus is on the line. Also the leave routine of some editor views.
bool HomeCloseFocusedWindow();
