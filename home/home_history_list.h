// Clist: the home history window. It draws items newest at the bottom, entries on the left
// and results on the right, pairs an entry with its result on one row when both fit, keeps
// the selection and the row texts, and scrolls long rows sideways.
#pragma once

#include <cstdint>

#include "toolkit/window.h"

class CCommandLine;

// The seven item callbacks, in the order the list is given them.
struct THomeListCallbacks {
    char16_t* (*itemText)(int i) = nullptr;  // a new text the list keeps and frees
    std::uint32_t* (*itemFlags)(int i) = nullptr;
    bool (*deleteItem)(int i) = nullptr;
    int (*itemCount)() = nullptr;
    void (*itemKey)(int key, int i) = nullptr;
    TQVObj* (*itemObject)(int i) = nullptr;  // the object the textbook form is built from
    bool (*runLine)(const char16_t* text, int* errorOffset, bool rerun) = nullptr;
};

inline constexpr int k_homeRows = 128;
inline constexpr int k_homeTitleHeight = 16;

class Clist : public Cwindow {
public:
    // Takes over the system's command line: its key and copy hooks, the text it had when
    // the list last went away, the focus and the home soft keys.
    Clist(Cbitmap* parent, int x, int y, int w, int h, const THomeListCallbacks& callbacks);
    // Gives the command line back, keeping its text, cursor and scroll start.
    ~Clist() override;

    void Paint() override;

    bool Select(int i);
    bool DeleteItem(int i);
    void DeleteSelected();

    // The row cache: item k's text, computed when missing.
    const char16_t* RowText(int k);
    void ForgetRowText(int k);
    void ForgetAllRowTexts();
    // After n new items: rows move n places older; the oldest drop out.
    void ShiftRows(int n);

    // One pixel of sideways scroll of the active row; 30 (ms to the next step) while a
    // further step is possible, else 0.
    std::uint32_t ScrollRow(int direction);
    void ScrollRowToEnd(bool right);

    const THomeListCallbacks& Callbacks() const { return m_callbacks; }
    int Count() const { return m_callbacks.itemCount(); }

    int m_first = 0;
    int m_last = 0;
    int m_active = -1;
    int m_selected = -1;
    bool m_moreOlder = false;
    bool m_moreNewer = false;

private:
    struct Row {
        char16_t* text = nullptr;
        std::uint16_t width = 0;
    };

    int ActiveRow() const;
    int FontLineHeight() const;
    int MeasureRow(int k);
    void DrawSeparator(int y);
    void DrawTextRow(int k, int textWidth, int y, bool clear, std::uint32_t flags);
    void DrawBoxRow(int k, int width, int height, int bottom, bool clear, std::uint32_t flags,
                    int top);
    void DrawArrows(int k, int y, int height, std::uint32_t flags);
    bool PaintTextbookPair(int& i, int& y, int count);

    THomeListCallbacks m_callbacks;
    Row m_rows[k_homeRows];
};

// The history list while the home view is current, else null.
Clist* HomeCurrentList();
void HomeSetCurrentList(Clist* list);
