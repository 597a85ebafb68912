// CLabelString: a window showing up to 39 characters, its window flags
// doubling as label flags (0x200 centred, 0x800 no background, 0x1000 inverted).
#pragma once

#include "toolkit/window.h"

class CLabelString : public Cwindow {
public:
    static constexpr int k_capacity = 40;
    CLabelString(Cbitmap* parent, int x, int y, int w, const char16_t* text, uint32_t extraFlags);
    bool SetText(const char16_t* text);
    const char16_t* Text() const { return m_text; }
    void Paint() override;

private:
    char16_t m_text[k_capacity] = {};
};
