// Cwindow: the base of every calculator window. Owners customise a window
// through seven hooks instead of deriving; the virtual operations keep the
// toolkit's fixed order (destroy, hide, save-under, focus, copy, help,
// dispatch, paint, draw tree, auxiliary event, key, text, accept, edit).
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/event_queue.h"

struct TQVObj;
class CDesktop;

// Static placement of a window whose parent may not exist yet: the parent
// is looked up when the window is made.
struct TRectSpec {
    Cbitmap* (*parent)();
    int x, y, w, h;
};

// The parent of placements on the screen.
Cbitmap* DesktopParent();

extern const TRectSpec k_defaultFormRect;  // desktop, 0, 0, 256, 111

inline constexpr int k_helpInherit = 604;  // HIDInherit: no topic of its own

class Cwindow : public Cbitmap {
public:
    // Flag bits of the node's flags word.
    static constexpr uint32_t k_auxToParent = 0x4;
    static constexpr uint32_t k_keyToParent = 0x8;
    static constexpr uint32_t k_textToParent = 0x10;
    static constexpr uint32_t k_noPreHandler = 0x20;
    static constexpr uint32_t k_noTypedText = 0x40;
    static constexpr uint32_t k_ownsData = 0x100;

    using FocusHook = bool (*)(Cwindow*, bool gaining);
    using CopyHook = bool (*)(Cwindow*, char16_t* buffer, int size);
    using HelpFn = bool (*)(Cwindow*);
    using PaintHook = bool (*)(Cwindow*);
    using EventHook = bool (*)(Cwindow*, const TEvent&);

    Cwindow(Cbitmap* parent, int x, int y, int w, int h);
    static Cwindow* CwindowFromRect(const TRectSpec& spec, uint32_t flags);
    // Slot 0: restores the save-under, cancels queued events aimed at the
    // window, drops the focus and every previous-focus link to it.
    ~Cwindow() override;
    Cwindow* AsWindow() override { return this; }

    virtual void DestroyAndDelete() { delete this; }
    void Hide() override;
    virtual bool OnFocus(bool gaining);
    virtual bool CopyText(char16_t* buffer, int size);
    virtual int GetHelpId();
    virtual bool Dispatch(const TEvent& event);
    virtual void Paint();
    virtual void DrawTree();
    virtual bool OnAuxEvent(const TEvent& event);
    virtual bool OnKey(const TEvent& event);
    virtual bool OnText(const TEvent& event);
    virtual bool AcceptString(TQVObj* string);
    virtual bool BeginEdit(int firstKey, const char16_t* firstText);

    // Hooks.
    FocusHook focusHook = nullptr;
    CopyHook copyHook = nullptr;
    HelpFn helpFn = nullptr;
    uint32_t helpWord = 0;  // odd: help id x 2 + 1 (takes the place of helpFn)
    PaintHook paintHook = nullptr;
    EventHook auxHook = nullptr;
    EventHook keyHook = nullptr;
    EventHook textHook = nullptr;

    int background = 0;
    Cwindow* previousFocus = nullptr;
    void* ownedData = nullptr;  // freed with free() when k_ownsData is set

    uint32_t GetFlagBits(const uint32_t* masks) const;
    void SetFlagBits(const uint32_t* masks, uint32_t bits);
    bool CopyTextWithHook(char16_t* buffer, int size);
    void SetHelpId(int id);
    void ShowHelp();
    bool InsertText(const char16_t* text);
    bool IsFocused() const;
    void Present();
    void Dismiss();
    void Repaint(bool force);
    // The start of the second line when `text` is wrapped to the window's
    // width - 9 in the settings' font (null for an empty text).
    const char16_t* NextWrappedLine(const char16_t* text, int& firstLength);

    // Save-under: the picture under a pop-up. The blob is empty when no
    // window under it keeps a picture of its own.
    void SaveUnder();
    void RestoreUnder();
    void ClearSaveUnder() { m_saveUnder.clear(); m_hasSaveUnder = false; }
    void FreeSaveUnder() { ClearSaveUnder(); }
    bool HasSaveUnder() const { return m_hasSaveUnder; }

protected:
    struct RootTag2 {};
    Cwindow(RootTag2, int w, int h);

private:
    void InitWindow();
    void WalkSaveUnder(struct TSerialStream& stream);

    std::vector<uint8_t> m_saveUnder;
    bool m_hasSaveUnder = false;
};

// A window that shows an image 1:1.
class Cimage : public Cwindow {
public:
    using Cwindow::Cwindow;
    void SetImage(Cbitmap* image);
    void Paint() override;

private:
    Cbitmap* m_image = nullptr;
};
