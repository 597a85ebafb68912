// Soft-key labels laid out to fit their key: the gaps between letters close first, then the
// widest letters lose one inner column each, so that a label never runs into its neighbour.
#pragma once

#include <cstdint>
#include <vector>

// One drawn glyph of a label: its character, the glyph record to draw (the font's own, or
// a narrowed copy held in `narrowed`) and the ink's left column relative to the label's ink
// start.
struct TLabelGlyph {
    char16_t c = 0;
    const uint8_t* Glyph() const { return narrowed.empty() ? glyph : narrowed.data(); }
    const uint8_t* glyph = nullptr;
    std::vector<uint8_t> narrowed;
    int inkX = 0;
};

struct TLabelLayout {
    std::vector<TLabelGlyph> glyphs;
    int inkWidth = 0;     // from the first ink column to the last, inclusive
    bool natural = true;  // nothing closed up or narrowed
};

// The label's glyphs in `font` fitted into `most` ink columns where closing gaps (down to one
// blank column, two across a space) and narrowing letters (each down to four columns, by at
// most two) allow it.
TLabelLayout SoftKeyLabelLayout(const char16_t* label, int font, int most);

// A glyph with one column left out, in the glyph record format (header and packed rows):
// `out` receives the record; returns false when the glyph cannot lose that column.
bool NarrowGlyph(const uint8_t* glyph, int column, std::vector<uint8_t>& out);
