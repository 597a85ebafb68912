// The textbook picture of an object for the Home history (and any list that shows results
// built up): measure it for a font, then draw it at a point, cut to the width available.
#pragma once

#include <cstdint>

#include "home/eqw_box.h"

struct TTextbookSize {
    int width = 0;
    int height = 0;
    int baseline = 0;
};

// A laid-out picture of one object, owned (moved, not copied).
class TTextbookPicture {
public:
    TTextbookPicture() = default;
    // `font` 1 small, 2 large, 0 the settings' font; `format` the display override word of
    // the object's text (bit 0x800 fractions, bit 0 improper; -1 the home setting).
    TTextbookPicture(const TQVObj* obj, int font, int64_t format = -1);
    ~TTextbookPicture() { EqwFreeBox(m_box); }
    TTextbookPicture(TTextbookPicture&& other) noexcept : m_box(other.m_box) {
        other.m_box = nullptr;
    }
    TTextbookPicture& operator=(TTextbookPicture&& other) noexcept;
    TTextbookPicture(const TTextbookPicture&) = delete;
    TTextbookPicture& operator=(const TTextbookPicture&) = delete;

    TTextbookSize Size() const;
    // Draws the picture's top-left corner at (x - scroll, y), showing only the columns from x
    // to x + availableWidth - 1 (and the target's rows).
    void Draw(Cbitmap* target, int x, int y, int availableWidth, int scroll = 0,
              int colour = 7) const;
    const TEqBox* Box() const { return m_box; }

private:
    TEqBox* m_box = nullptr;
};

// The seam of the history: the size of the object's picture in the font (the full size, so
// the caller knows whether it scrolls), and the picture drawn at (x, y) cut to the width.
TTextbookSize TextbookMeasure(const TQVObj* obj, int font, int availableWidth, int64_t format = -1);
TTextbookSize TextbookDraw(const TQVObj* obj, int font, int availableWidth, Cbitmap* target, int x,
                           int y, int scroll = 0, int64_t format = -1);
