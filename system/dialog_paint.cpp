// Input forms: painting the title, labels, fields, focus frame and prompt.
#include <algorithm>

#include "system/dialog.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/font.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr char16_t k_checkMark[] = u"\u2713";

// The width is joined to the other format bits with OR, so it is clamped to 0 through 0x1FE (510).
// Without that, a negative width would set bits belonging to the font, level and other parts.
uint32_t Format(int font, int width, int level, uint32_t extra = 0) {
    return FmtFont(font) | static_cast<uint32_t>(std::clamp(width, 0, 0x1FE)) |
           FmtTextLevel(level) | FmtMost(127) | extra;
}

int TextWidth(const char16_t* text, int font) {
    int w = 0;
    GfxMeasureText(text, &w, nullptr, font, 1 << 20, 127);
    return w;
}

}  // namespace

namespace {

// Null until SysSetTitleBarModeIcon is called, and then the title bar has no mode icon.
int32_t (*s_modeIcon)(Cbitmap** image) = nullptr;

}  // namespace

void SysSetTitleBarModeIcon(int32_t (*modeIcon)(Cbitmap** image)) { s_modeIcon = modeIcon; }

// One icon, the mode icon, then the end.
int32_t GfxTitleBarIcons(Cbitmap** image, int index, int) {
    // -1 ends the list. The image is cleared before the callback runs, so the caller finds null if
    // the callback sets nothing.
    if (index != 0 || !s_modeIcon || !image) return -1;
    *image = nullptr;
    return s_modeIcon(image);
}

void Cdialog::PaintPicture(const TFormPicture& picture, int x, int y, bool checked) {
    // A checked picture is drawn inverted: ink 0 on paper 7.
    const int ink = checked ? 0 : 7, paper = checked ? 7 : 0;
    DrawRect(x, y, picture.width, picture.height, 7, paper);
    // The outer pixel on each side is the border, so a picture 10 high shows at most 8 rows, from
    // y + 1 to y + 8. The rows array must have an entry for each of those rows. A null row is
    // skipped and a short one leaves the rest as paper.
    for (int r = 0; r + 2 < picture.height && picture.rows; ++r) {
        const char* row = picture.rows[r];
        for (int k = 0; row && row[k] && k + 2 < picture.width; ++k)
            if (row[k] == '#') SetPixel(x + 1 + k, y + 1 + r, ink);
    }
}

void Cdialog::PaintLabel(const TFormText& label, int x, int y, int width, bool own, int index) {
    // The form's label painter goes first; returning true replaces the standard drawing.
    if (m_template->labelPainter && m_template->labelPainter(this, &label, x, y, width)) return;
    // A text function wins over a text id, and an id over the literal text.
    const char16_t* text = label.textFn   ? label.textFn(this, index)
                           : label.textId ? TkString(label.textId)
                                          : label.text;
    if (!text || !text[0]) return;
    // A field's own label ends 4 pixels left of the field. At x 60 a label 30 wide starts at 26;
    // at x 20 it would start at -14 and is moved to 0.
    if (own) {
        int w = TextWidth(text, 1);
        DrawText(TDrawText{text, std::max(x - 4 - w, 0), y + 1, Format(1, w + 1, 3), nullptr});
    } else {
        // A free label without a width of its own may run to the form's right edge.
        DrawText(TDrawText{text, x, y + 1, Format(1, width > 0 ? width : m_width - x, 3), nullptr});
    }
}

void Cdialog::PaintField(int group, int index) {
    const TFormTemplate* t = m_template;
    if (group == k_groupCheck) {
        const TFormCheck& c = t->checks[index];
        if (c.picture) {
            PaintPicture(*c.picture, c.x, c.y, Checked(index));
            PaintLabel(c.label, c.x, c.y, 0, true, index);
            return;
        }
        // Two pixels more than the mark leave one free on each side, as the mark is drawn at x +
        // 1.
        int w = TextWidth(k_checkMark, 0) + 2;
        int h = GfxGetFont(0).lineHeight;
        DrawRect(c.x, c.y, w, h, 7, 0);
        if (Checked(index))
            DrawText(TDrawText{k_checkMark, c.x + 1, c.y, Format(0, w - 1, 3), nullptr});
        PaintLabel(c.label, c.x, c.y, 0, true, index);
        return;
    }
    if (group == k_groupChoice) {
        const TFormChoice& c = t->choices[index];
        const TChooseSource* s = c.source;
        int choice = m_page->choices[index];
        // A count function takes precedence over the stored count, so a list can change its length
        // between paints.
        int count = s ? (s->countFn ? s->countFn(nullptr, 0, 0) : s->count) : 0;
        // A choice outside the list draws no value, and the range test protects the index into
        // items. The label below is still painted.
        if (s && choice >= 0 && choice < count) {
            const TLabelSource* item =
                s->getItem ? s->getItem(nullptr, choice, 0, 0) : s->items[choice];
            int height = 13;
            // The source may draw the item itself; the standard text is used only if it declines.
            bool painted = s->itemPaint && s->itemPaint(nullptr, choice, 0, 0, this, c.x, c.y,
                                                        c.width, height, false);
            if (!painted) {
                DrawText(TDrawText{LabelText(item, nullptr, choice, 0, 0), c.x + 1, c.y + 1,
                                   Format(1, c.width - 2, 3), nullptr});
            }
        }
        PaintLabel(c.label, c.x, c.y, c.width, true, index);
        return;
    }
    const TFormEdit& e = t->edits[index];
    uint32_t align = (e.flags & k_editRightAligned) ? uint32_t{k_fmtRight} : 0u;
    DrawText(TDrawText{m_page->texts[index].c_str(), e.x + 1, e.y + 1,
                       Format(1, e.width - 2, 3, align), nullptr});
    PaintLabel(e.label, e.x, e.y, e.width, true, index);
}

// Gives an empty string when the focused field has no prompt. For edit fields the text id wins,
// and the literal prompt is used only when the id is 0.
std::u16string Cdialog::FieldPrompt() const {
    int g = m_page->focusGroup, i = m_page->focusIndex;
    const TFormTemplate* t = m_template;
    uint32_t id = 0;
    if (g == k_groupCheck && i < t->checkCount) id = t->checks[i].promptId;
    if (g == k_groupChoice && i < t->choiceCount) id = t->choices[i].promptId;
    if (g == k_groupEdit && i < t->editCount) {
        id = t->edits[i].promptId;
        if (!id && t->edits[i].prompt) return t->edits[i].prompt;
    }
    return id ? TkString(id) : u"";
}

void Cdialog::Paint() {
    const TFormTemplate* t = m_template;
    // A "?" in a plain title stands for the current app's name.
    const char16_t* own = t->titleFn ? t->titleFn(this, t->titleId) : nullptr;
    // A title function that returns null gives an empty title; the standard title is not used in
    // its place.
    const std::u16string title =
        t->titleFn ? std::u16string(own ? own : u"") : SysExpandAppName(TkString(t->titleId));
    GfxDrawCaptionBox(this, 0, 0, m_width, title.c_str(),
                      (t->flags & k_formStatusIcons) ? GfxTitleBarIcons : nullptr);
    // Clears everything below the 16 pixel title before labels and fields are drawn, so hidden
    // ones leave no trace.
    DrawRect(0, 16, m_width, m_height - 16, 0, 0);
    for (int i = 0; i < std::min(t->labelCount, k_formFieldsMax); ++i) {
        // Bit i of shownLabels decides whether label i is drawn.
        if ((m_page->shownLabels >> i) & 1) {
            PaintLabel(t->labels[i].label, t->labels[i].x, t->labels[i].y, t->labels[i].width,
                       false, i);
        }
    }
    int counts[3] = {t->checkCount, t->choiceCount, t->editCount};
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < std::min(counts[g], k_formFieldsMax); ++i) {
            if (FieldShown(g, i)) PaintField(g, i);
        }
    }
    int g = m_page->focusGroup, i = m_page->focusIndex;
    // The frame is drawn after all fields so that none of them covers it.
    if (FieldShown(g, i) && i < counts[g]) {
        TRect r = FieldRect(g, i);
        // A plain check box is drawn two pixels wider than its rectangle (the mark's width).
        bool plainCheck = g == k_groupCheck && !t->checks[i].picture;
        // The frame lies one pixel outside the field. Choice and edit fields are 12 high, which
        // gives 14; a picture 10 wide gives a frame 12 wide, from x - 1 to x + 10.
        int h = g == k_groupCheck ? r.h + 2 : 14;
        int w = plainCheck ? r.w + 4 : r.w + 2;
        int x0 = r.x - 1, y0 = r.y - 1, x1 = x0 + w - 1, y1 = y0 + h - 1;
        DrawHLine(x0, x1, y0, 7);
        DrawHLine(x0, x1, y1, 7);
        DrawVLine(x0, y0, y1, 7);
        DrawVLine(x1, y0, y1, 7);
        std::u16string prompt = FieldPrompt();
        int lh = GfxGetFont(1).lineHeight;
        // The prompt line is cleared first because fields painted earlier may reach into the
        // bottom of the form.
        DrawRect(0, m_height - lh, m_width, lh, 0, 0);
        DrawText(TDrawText{prompt.c_str(), 2, m_height - lh, Format(1, m_width - 4, 3), nullptr});
    }
    // Sent last, so that whatever the callback draws lands on top of the finished form.
    Notify(k_formPainted, 0, 0);
}
