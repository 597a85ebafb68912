// CCommandLine: the one-line editor above the soft keys. It inserts typed
// and pasted text, puts "Ans" before an operator typed into a fresh line,
// scrolls sideways behind an ellipsis, repeats its cursor and delete keys and
// has a copy mode (BEGIN, END, ALL, CUT, COPY).
#pragma once

#include <cstdint>

#include "platform/view_state_stream.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"
#include "toolkit/window.h"

class CCommandLine : public Cwindow {
public:
    static constexpr uint32_t k_boxed = 0x400;
    static constexpr uint32_t k_changed = 0x800;
    static constexpr uint32_t k_font1 = 0x1000;
    static constexpr uint32_t k_font2 = 0x2000;
    static constexpr uint32_t k_rule = 0x4000;

    using ChangeFn = void (*)(CCommandLine* line);
    using CompletionFn = TEditDoneFn;

    CCommandLine(Cbitmap* parent, int x, int y, int w, int h);
    ~CCommandLine() override;

    void Relayout();
    void SetFont(int n);
    int Font() const;
    // With detach the caller owns the returned buffer (free()).
    char16_t* GetText(bool detach);
    const char16_t* Text() const { return m_text ? m_text : u""; }
    int Length() const;
    void SetText(const char16_t* text);
    int SetCursor(int pos);
    int Cursor() const { return m_cursor; }
    int ScrollStart() const { return m_scroll; }
    int Capacity() const { return m_capacity; }
    void InsertAtCursor(bool prefixAns, const char16_t* text);
    bool NeedsAnsPrefix(const char16_t* text) const;
    ChangeFn changeCallback = nullptr;

    bool CopyText(char16_t* buffer, int size) override;
    bool OnText(const TEvent& event) override;
    bool OnKey(const TEvent& event) override;
    void Paint() override;

    void SaveState();
    void RestoreState();
    // The line's part of a view's saved state: whether it is shown, its text and cursor,
    // which come back only when `owner` starts an edit again, and its look.
    void Serialize(TSerialStream& stream, Cwindow* owner);
    static void StartInPlaceEdit(Cwindow* owner, const TMenuBar* bar, CompletionFn done,
                                 const TEvent* firstText);

    // Copy mode, on the system's line.
    static bool SoftBegin(const TSoftKey* key, int code);
    static bool SoftEnd(const TSoftKey* key, int code);
    static bool SoftAll(const TSoftKey* key, int code);
    static bool SoftCut(const TSoftKey* key, int code);
    static bool SoftCopy(const TSoftKey* key, int code);
    void CopySelection(bool cut);
    void ClearSelection();
    static const TMenuBar k_copyBar;
    // The selection as [first, last) or false when none is marked.
    bool Selection(int& first, int& last) const;
    bool SelectionShown() const { return m_selShown; }

private:
    struct Spare {
        bool held = false;
        uint32_t flags = 0;
        FocusHook focusHook = nullptr;
        CopyHook copyHook = nullptr;
        HelpFn helpFn = nullptr;
        uint32_t helpWord = 0;
        PaintHook paintHook = nullptr;
        EventHook auxHook = nullptr, keyHook = nullptr, textHook = nullptr;
        Cwindow* previousFocus = nullptr;
        void* ownedData = nullptr;
        char16_t* text = nullptr;
        int scroll = 0, cursor = 0, capacity = 0;
        ChangeFn change = nullptr;
    };

    void Reserve(int capacity);
    void EmptyLine();
    void DeleteRange(int first, int last);
    void UpdateScroll(int width);
    bool InCopyMode() const;
    void BeginMarking();
    void MarkAtCursor(bool begin);
    static uint32_t StepCursor(Cwindow* w, uintptr_t delta, uintptr_t key);
    static uint32_t StepDelete(Cwindow* w, uintptr_t, uintptr_t key);

    char16_t* m_text = nullptr;
    int m_capacity = 0;
    int m_scroll = 0;
    int m_cursor = 0;
    int m_anchor = -1, m_end = -1;
    int m_anchorX = 0, m_endX = 0;
    int m_markLength = 0;
    // The other mark follows the cursor until the selection is shown.
    bool m_selShown = false, m_allSelected = false;
    Spare m_spare;
};

// The desktop's focused window when it is a command line, else null.
CCommandLine* DesktopFocusedCommandLine();
