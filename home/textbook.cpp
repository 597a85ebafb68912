// Textbook pictures of objects for the history rows.
#include "home/textbook.h"

#include "toolkit/bitmap.h"

// Builds an object's box, lays it out in a font and owns it until the picture is destroyed or
// assigned over. Measuring and drawing both read that laid-out box. The free functions build a
// temporary picture on each call, so measuring and then drawing does the layout twice.
TTextbookPicture::TTextbookPicture(const TQVObj* obj, int font, int64_t format)
    : m_box(EqwBuildBox(obj, -1, -1, format)) {
    EqwLayout(m_box, font);
}

TTextbookPicture& TTextbookPicture::operator=(TTextbookPicture&& other) noexcept {
    // Without this test, assigning a picture to itself would free its own box.
    if (this != &other) {
        EqwFreeBox(m_box);
        m_box = other.m_box;
        other.m_box = nullptr;
    }
    return *this;
}

TTextbookSize TTextbookPicture::Size() const {
    if (!m_box) return {};
    return {m_box->width, m_box->height, m_box->baseline};
}

void TTextbookPicture::Draw(Cbitmap* target, int x, int y, int availableWidth, int scroll,
                            int colour) const {
    if (!m_box || !target || availableWidth <= 0) return;
    // With x 10, scroll 5 and width 100, the box starts at 5 and columns 10 to 109 show.
    EqwDrawClipped(m_box, target, x - scroll, y, x, y, x + availableWidth - 1,
                   y + m_box->height - 1, colour);
}

TTextbookSize TextbookMeasure(const TQVObj* obj, int font, int, int64_t format) {
    return TTextbookPicture(obj, font, format).Size();
}

TTextbookSize TextbookDraw(const TQVObj* obj, int font, int availableWidth, Cbitmap* target, int x,
                           int y, int scroll, int64_t format) {
    TTextbookPicture picture(obj, font, format);
    picture.Draw(target, x, y, availableWidth, scroll);
    return picture.Size();
}
