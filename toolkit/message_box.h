// CMessageBox: a framed message centred on the screen with up to five
// wrapped lines, an optional icon and OK (and CANCL) soft keys. It does not
// block: the answer reaches a callback after the box has closed and given
// the focus and the soft keys back.
#pragma once

#include <cstdint>

#include "toolkit/font.h"
#include "toolkit/window.h"

// (previous focus window, answer 1 OK / 0 cancel, user word)
using TMessageBoxFn = void (*)(Cwindow* previousFocus, int answer, uintptr_t user);

class CMessageBox : public Cwindow {
public:
    static constexpr uint32_t k_okCancel = 0x200;
    static constexpr uint32_t k_iconMargin = 0x400;
    static constexpr int k_textUnits = 128;
    static constexpr int k_maxLines = 5;

    CMessageBox(Cbitmap* parent, const char16_t* first, const char16_t* second, Cbitmap* icon,
                TMessageBoxFn callback, bool okCancel, bool iconMargin);
    ~CMessageBox() override;

    void CloseWithAnswer(int answer);
    bool CopyText(char16_t* buffer, int size) override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    const char16_t* Text() const { return m_text; }
    int LineCount() const { return m_lineCount; }
    uintptr_t userWord = 0;

private:
    char16_t m_text[k_textUnits] = {};
    Cbitmap* m_icon;
    TWrappedLine m_lines[k_maxLines] = {};
    int m_lineCount = 0;
    TMessageBoxFn m_callback;
};

CMessageBox* SysShowMessage(uint32_t textId, Cbitmap* icon, TMessageBoxFn callback, bool okCancel);
CMessageBox* SysShowMessageBox(uint32_t textId, uint32_t secondId, Cbitmap* icon,
                               TMessageBoxFn callback, bool okCancel);
CMessageBox* SysShowMessageText(const char16_t* text, Cbitmap* icon, TMessageBoxFn callback,
                                bool okCancel);
bool SysMessageBoxOk(const struct TSoftKey* key = nullptr, int code = 0);
bool SysMessageBoxCancel(const struct TSoftKey* key = nullptr, int code = 0);
