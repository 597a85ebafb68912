// CGridEditor: what the list and matrix editors share as windows: the view's place on the
// desktop, the focus taken on creation, the help id, the big-font flag, typed text starting
// an in-place edit, and the modal run of EDITLIST and EDITMAT (ENTER ends it; an editor
// taken away from outside ends it too).
#pragma once

#include <cstdint>

#include "toolkit/window.h"

class CGridEditor : public Cwindow {
public:
    ~CGridEditor() override;

    int GetHelpId() override { return m_helpId; }
    bool OnText(const TEvent& event) override;
    virtual void StartEdit(const char16_t* firstText) = 0;

    // EDITLIST and EDITMAT: the stop flag of the modal pump; ENTER sets it and deletes the
    // editor.
    void SetModal(volatile std::uint8_t* stop);
    bool BigFont() const { return m_bigFont != 0; }
    int LineHeight() const { return m_bigFont ? 16 : 12; }

    std::int32_t m_helpId;

protected:
    explicit CGridEditor(int helpId);
    // The modal editor's keys: ENTER ends the run (the editor is deleted), the keys that
    // leave a view are swallowed, and left and right too when `sideways` is refused. True
    // when the key was taken.
    bool ModalKey(const TEvent& event, bool refuseSideways);

    std::uint8_t m_bigFont = 0;

private:
    std::uint8_t m_modal = 0;
    volatile std::uint8_t* m_stop = nullptr;
};
