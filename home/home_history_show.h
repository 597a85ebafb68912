// SHOW: a full-screen view of one history item, on its own copy of the item (nothing it
// draws can be freed under it), scrolled with the cursor keys and closed with OK.
#pragma once

#include <string>

#include "toolkit/window.h"

class CHomeShow : public Cwindow {
public:
    // Takes the item's text and object (one reference of its own); pushes the OK bar.
    CHomeShow(Cbitmap* parent, int w, int h, const char16_t* text, TQVObj* object, int mode);
    ~CHomeShow() override;

    void Paint() override;
    bool OnKey(const TEvent& event) override;
    void Close();

    int FirstLine() const { return m_firstLine; }
    int LineCount() const;

private:
    std::u16string m_text;
    TQVObj* m_object;
    int m_mode;
    int m_firstLine = 0;
};

CHomeShow* HomeFocusedShow();
