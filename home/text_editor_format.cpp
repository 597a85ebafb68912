// The note editor's formats: applying a format token to the selection, and
// the Format Options form that builds it.
#include <algorithm>

#include "home/text_editor.h"
#include "system/dialog.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/pixel_format.h"
#include "toolkit/toolkit_links.h"

namespace {

// Clears align and list in its own copy. Reflow takes those two from the start of a paragraph, so
// ApplyFormat keeps them out of the character tokens it builds and compares, and handles the
// alignment separately at its end.
TRichFormat WithoutLineCodes(TRichFormat f) {
    f.align = 0;
    f.list = 0;
    return f;
}

}  // namespace

// The token goes in at the selection's start; format tokens inside take its
// codes over their own; after the selection the earlier format comes back.
bool Ctext::ApplyFormat(const TRichFormat& format) {
    if (m_readOnly) return false;
    // Both bounds start at the cursor, which serves as an empty selection if Selection leaves them
    // as they are. The direction is noted here because EndSelection below clears m_selActive.
    int first = m_cursor, last = m_cursor;
    bool backwards = m_selActive && m_end < m_anchor;
    Selection(first, last);
    std::u16string text(Text(), static_cast<std::size_t>(m_length));
    // Superscript and subscript are refused when the selection starts no later than the first unit
    // behind the text's leading format tokens. With a 5-unit token at index 0, a selection from 5
    // is refused and one from 6 goes on.
    if ((format.super || format.sub) && first <= SkipFormatTokens(0)) {
        EndSelection();
        return false;
    }
    std::u16string codes = RichBuildToken(WithoutLineCodes(format), false);
    // The format to restore behind the selection is read from the unchanged text, while last still
    // marks the right place and the old codes are still there.
    TRichFormat after = WithoutLineCodes(RichFormatAt(text.data(), text.size(), last));
    std::size_t end = static_cast<std::size_t>(last);
    int cursorShift = 0;
    // No restoring token goes in at the text's end, before a line end or before another token, nor
    // for an empty selection. It is inserted before the other changes because it lies behind them,
    // so first and the indexes in m_tokens stay valid.
    bool endFree =
        end < text.size() && text[end] != u'\n' && text[end] != u'\r' && text[end] != k_richEsc;
    if (endFree && last > first) {
        std::u16string back = RichBuildToken(after, false);
        text.insert(end, back);
    }
    // Tokens inside the selection, from the last one back.
    std::vector<TTextToken> inside;
    for (const TTextToken& t : m_tokens) {
        if (!t.picture && t.start >= first && t.start + t.length <= last) inside.push_back(t);
    }
    // Going from the last token to the first, a replacement of another length moves only the text
    // behind it, so the starts still to be visited stay right. A token of 6 units that becomes 9
    // adds 3 to cursorShift.
    for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
        TRichFormat f;
        RichApplyCodes(text.data(), static_cast<std::size_t>(it->start), it->length, f);
        RichApplyCodes(codes.data(), 0, codes.size(), f);
        std::u16string joined = RichBuildToken(f, true);
        text.replace(static_cast<std::size_t>(it->start), static_cast<std::size_t>(it->length),
                     joined);
        cursorShift += static_cast<int>(joined.size()) - it->length;
    }
    // The format at first is read again from the rewritten text. If it already equals the wanted
    // one, line codes aside, no leading token goes in and startShift stays 0.
    TRichFormat there = WithoutLineCodes(RichFormatAt(text.data(), text.size(), first));
    int startShift = 0;
    if (!(there == WithoutLineCodes(format))) {
        text.insert(static_cast<std::size_t>(first), codes);
        startShift = static_cast<int>(codes.size());
    }
    // With first 10, last 20, an inner token grown by 3 and a leading token of 7 units, lastAfter
    // is 30. A forward selection leaves the cursor there, a backward one at 17, where the
    // formatted text starts.
    int lastAfter = last + cursorShift + startShift;
    int cursor = backwards ? first + startShift : lastAfter;
    EndSelection();
    // Looked up while m_lines still describes the text that first belongs to. The line number is
    // limited to the current line count below, in case fewer lines are left after Commit.
    int anchorLine = LineOf(first);
    if (!Commit(text, cursor)) return false;
    int align = format.super || format.sub ? 0 : format.align;
    if (m_lines[std::min(anchorLine, LineCount() - 1)].align != align) {
        // EndSelection has cleared the active flag, so the selection is set up again in the new
        // text's indexes for ApplyLineCode, then dropped.
        m_anchor = first + startShift;
        m_end = lastAfter;
        m_selActive = m_anchor != m_end;
        ApplyLineCode(u'A', align);
        EndSelection();
    }
    return true;
}

bool EditApplyFormat(Ctext* editor, const TRichFormat& format) {
    return editor && editor->ApplyFormat(format);
}

// ---- The Format Options form ----

namespace {

enum : uint32_t {
    k_textFormatOptions = 1346,
    k_textTextSize = 1352,
    k_textChooseSize = 1353,
    k_textChooseColour = 1354,
    k_textChooseBackground = 1355,
    k_textSmall = 498,
    k_textLarge = 500,
    k_textWhite = 501,
    k_textBlack = 502,
    k_textDarkGrey = 503,
    k_textLightGrey = 504,
};

// Check boxes, in their order on the form.
enum : int {
    // Each value is the box's index in k_checks, its bit in the page's checked mask and its field
    // number in FormCallback. Exclude also needs left, centre and right to follow one another.
    k_checkBold,
    k_checkItalic,
    k_checkUnderline,
    k_checkStrike,
    k_checkSuper,
    k_checkSub,
    k_checkLeft,
    k_checkCentre,
    k_checkRight,
    k_checkCount
};
enum : int { k_choiceSize, k_choiceColour, k_choiceBackground };

TChooseItem Item(uint32_t id) {
    TChooseItem item;
    item.messageId = id;
    return item;
}

const TChooseItem k_small = Item(k_textSmall), k_large = Item(k_textLarge);
const TChooseItem k_black = Item(k_textBlack), k_dark = Item(k_textDarkGrey),
                  k_light = Item(k_textLightGrey), k_white = Item(k_textWhite);
const TLabelSource* const k_sizeItems[] = {&k_small, &k_large};
// The position here is the colour number kept in the format, 0 for black up to 3 for white.
// Another order would part the names from the greys that PaintSwatch works out from the same
// index.
const TLabelSource* const k_colourItems[] = {&k_black, &k_dark, &k_light, &k_white};

// A colour's swatch: in the form's field a rectangle framed in black, inset 2 pixels; in
// the list a 21-pixel swatch before the colour's name. Colour n is grey level 3 - n.
constexpr int k_swatchWidth = 21;
bool PaintSwatch(CChoose* box, int index, int, int, Cbitmap* target, int x, int y, int width,
                 int& height, bool selected) {
    if (index < 0 || index > 3 || !target) return false;
    const int fill = LevelGrey(3 - index);
    if (!box) {
        target->DrawRect(x, y, width, 12, 0, 0);
        target->DrawRect(x + 2, y + 2, width - 4, 8, 7, fill);
        return true;
    }
    const int back = selected ? 7 : 0;
    target->DrawRect(x, y, width, height, back, back);
    target->DrawRect(x + 2, y + 2, k_swatchWidth, std::max(height - 4, 3), selected ? 0 : 7, fill);
    // The name starts 26 pixels in, after a margin of 2, the swatch of 21 and a gap of 3, so a row
    // 60 wide leaves it 34. The width is clamped because it is ORed into the format word, where a
    // negative number would set the bits of other fields.
    const int textX = x + 2 + k_swatchWidth + 3;
    const uint32_t format = FmtFont(0) | uint32_t(std::clamp(x + width - textX, 0, 0x1FE)) |
                            FmtTextLevel(selected ? 0 : 3) | FmtMost(127);
    target->DrawText(
        TDrawText{LabelText(k_colourItems[index], box, index, 0, 0), textX, y, format, nullptr});
    return true;
}

TChooseSource Source(const TLabelSource* const* items, int count, TRowPaintFn paint = nullptr) {
    TChooseSource s;
    s.items = items;
    s.count = count;
    s.itemPaint = paint;
    return s;
}
const TChooseSource k_sizeSource = Source(k_sizeItems, 2);
const TChooseSource k_colourSource = Source(k_colourItems, 4, PaintSwatch);

TFormText Label(uint32_t id, const char16_t* text = nullptr) {
    TFormText t;
    t.textId = id;
    t.text = text;
    return t;
}

TFormChoice Choice(int x, int y, int w, const TChooseSource* source, uint32_t prompt,
                   TFormText label) {
    TFormChoice c;
    c.x = x;
    c.y = y;
    c.width = w;
    c.source = source;
    c.promptId = prompt;
    c.label = label;
    return c;
}

// The nine boxes' pictures (inside their black frame; '#' is ink).
constexpr const char* k_boldArt[] = {".........", ".######..", ".##...##.",
                                     ".##...##.", ".######..", ".##...##.",
                                     ".##...##.", ".######..", "........."};
constexpr const char* k_italicArt[] = {".........", "....####.", ".....##..",
                                       ".....##..", "....##...", "....##...",
                                       "...##....", "..####...", "........."};
constexpr const char* k_underlineArt[] = {".........", ".##...##.", ".##...##.",
                                          ".##...##.", ".##...##.", "..#####..",
                                          ".........", ".#######.", "........."};
constexpr const char* k_strikeArt[] = {".........", "..#####..", ".##...#..",
                                       ".##......", "#########", "......##.",
                                       ".#...##..", "..####...", "........."};
constexpr const char* k_superArt[] = {".........##..", "........#..#.", "..........#..",
                                      ".........#...", "#...#...####.", ".#.#.........",
                                      "..#..........", ".#.#.........", "#...#........"};
constexpr const char* k_subArt[] = {"#...#........", ".#.#.........", "..#..........",
                                    ".#.#.........", "#...#...##...", ".......#..#..",
                                    ".........#...", "........#....", ".......####.."};
constexpr const char* k_leftArt[] = {"...........", ".########..", "...........",
                                     ".#####.....", "...........", ".########..",
                                     "...........", ".#####.....", "..........."};
constexpr const char* k_centreArt[] = {"...........", ".#########.", "...........",
                                       "...#####...", "...........", ".#########.",
                                       "...........", "...#####...", "..........."};
constexpr const char* k_rightArt[] = {"...........", "..########.", "...........",
                                      ".....#####.", "...........", "..########.",
                                      "...........", ".....#####.", "..........."};
// The sizes include the frame: 9 rows of art make a height of 11, and rows of 9, 13 or 11
// characters make widths of 11, 15 or 13. The order is that of the check box numbers.
const TFormPicture k_pictures[] = {
    {11, 11, k_boldArt},   {11, 11, k_italicArt}, {11, 11, k_underlineArt},
    {11, 11, k_strikeArt}, {15, 11, k_superArt},  {15, 11, k_subArt},
    {13, 11, k_leftArt},   {13, 11, k_centreArt}, {13, 11, k_rightArt},
};

TFormCheck Check(int x, int y, int picture) {
    TFormCheck c;
    c.x = x;
    c.y = y;
    c.picture = &k_pictures[picture];
    return c;
}

// The choose row keeps the boxes' 16-pixel rhythm (50, 66, 82): its 14-pixel focus frame
// then ends above the prompt line at the form's foot.
const TFormChoice k_choices[] = {
    Choice(40, 82, 50, &k_sizeSource, k_textChooseSize, Label(k_textTextSize)),
    Choice(110, 82, 60, &k_colourSource, k_textChooseColour, Label(0, u"")),
    Choice(180, 82, 60, &k_colourSource, k_textChooseBackground, Label(0, u"")),
};
const TFormCheck k_checks[] = {
    Check(34, 50, 0),  Check(69, 50, 1), Check(104, 50, 2), Check(147, 50, 3), Check(185, 50, 4),
    Check(219, 50, 5), Check(34, 66, 6), Check(69, 66, 7),  Check(104, 66, 8),
};

bool FormCallback(Cdialog* form, int event, uintptr_t value, int field);
bool FormClose(Cdialog* form, int ok);

TFormTemplate MakeTemplate() {
    TFormTemplate t;
    t.flags = k_formOwnOkCancel;
    t.choiceCount = 3;
    t.choices = k_choices;
    t.checkCount = k_checkCount;
    t.checks = k_checks;
    t.focusGroup = k_groupChoice;
    t.focusIndex = 0;
    t.callback = FormCallback;
    t.close = FormClose;
    t.titleId = k_textFormatOptions;
    return t;
}
const TFormTemplate k_formTemplate = MakeTemplate();

// The editor the open form formats.
Ctext* s_formEditor = nullptr;

// Writes the bit straight into the page's mask; box 5 is 0x20. Exclude is not run from here, so
// code that toggles a box calls it afterwards, as the key branch of FormCallback does.
void SetCheckAt(Cdialog* form, int index, bool on) {
    TFormPage& page = form->Page();
    if (on)
        page.checked |= 1u << index;
    else
        page.checked &= ~(1u << index);
}

// Keeps superscript and subscript apart, and one alignment box set.
void Exclude(Cdialog* form, int changed) {
    if (changed == k_checkSuper && form->Checked(k_checkSuper)) SetCheckAt(form, k_checkSub, false);
    if (changed == k_checkSub && form->Checked(k_checkSub)) SetCheckAt(form, k_checkSuper, false);
    // The changed box is set again even if the change had just cleared it, so an alignment box
    // pressed twice stays on.
    if (changed >= k_checkLeft && changed <= k_checkRight) {
        for (int k = k_checkLeft; k <= k_checkRight; ++k) SetCheckAt(form, k, k == changed);
    }
}

TRichFormat FormFormat(Cdialog* form);

// The preview: "ABC" (with a raised or lowered "A2") in the chosen size,
// greys, lines and alignment, in a black frame filled with the background.
void PaintPreview(Cdialog* form) {
    TRichFormat f = FormFormat(form);
    // The size is read from the choose field because f.font is 0 when the size equals the settings
    // font, and keeps its default with superscript or subscript.
    int size = form->Choice(k_choiceSize) + 1;
    const TFont& font = GfxGetFont(size);
    int back = LevelGrey(3 - f.background);
    form->DrawRect(53, 18, 154, font.lineHeight + 4, 7, back);
    std::u16string sample = u"ABC";
    if (f.super) sample += u"A\u00B2";
    if (f.sub) sample += u"A\u2082";
    uint32_t format = FmtFont(size) | FmtTextLevel(3 - f.colour) | 150 | FmtMost(127) |
                      (f.underline ? uint32_t{k_fmtUnderline} : 0u) |
                      (f.strike ? uint32_t{k_fmtStrike} : 0u) |
                      (form->Checked(k_checkCentre) ? uint32_t{k_fmtCentre} : 0u) |
                      (form->Checked(k_checkRight) ? uint32_t{k_fmtRight} : 0u);
    form->DrawText(TDrawText{sample.c_str(), 55, 20, format, nullptr});
}

bool FormCallback(Cdialog* form, int event, uintptr_t value, int field) {
    if (event == k_formPainted) {
        PaintPreview(form);
        return false;
    }
    if (event == k_formChanged && field >= 0 && field < k_checkCount) {
        Exclude(form, field);
        return true;
    }
    if (event == k_formKey) {
        // Four key codes act as a press on a box; -1 marks other keys, which go back unhandled.
        // The box is toggled before Exclude runs, since Exclude looks at its new state.
        int check = value == 18   ? k_checkCentre
                    : value == 28 ? k_checkLeft
                    : value == 34 ? k_checkRight
                    : value == 38 ? k_checkUnderline
                                  : -1;
        if (check < 0) return false;
        SetCheckAt(form, check, !form->Checked(check));
        Exclude(form, check);
        return true;
    }
    return false;
}

// The token the form's fields describe.
TRichFormat FormFormat(Cdialog* form) {
    TRichFormat f;
    f.underline = form->Checked(k_checkUnderline);
    f.strike = form->Checked(k_checkStrike);
    f.super = form->Checked(k_checkSuper);
    // Superscript wins if both boxes are set. With either of them on, alignment and font keep the
    // defaults of TRichFormat.
    f.sub = form->Checked(k_checkSub) && !f.super;
    if (!f.super && !f.sub) {
        f.align = form->Checked(k_checkCentre) ? 1 : form->Checked(k_checkRight) ? 2 : 0;
        int size = form->Choice(k_choiceSize) + 1;
        // A size equal to the settings font is stored as 0, which EditOpenFormatForm turns back
        // into that font. With settings font 1, small gives 0 and large gives 2.
        f.font = static_cast<int8_t>(size == TkSettingsFont() ? 0 : size);
    }
    f.colour = static_cast<int8_t>(std::clamp(form->Choice(k_choiceColour), 0, 3));
    f.background = static_cast<int8_t>(std::clamp(form->Choice(k_choiceBackground), 0, 3));
    return f;
}

bool FormClose(Cdialog* form, int ok) {
    // The pointer is taken and cleared first, so the form's hold on the editor ends whether it is
    // confirmed or not. If EditFormatEditorGone has already cleared it, the form closes without
    // applying anything.
    Ctext* editor = s_formEditor;
    s_formEditor = nullptr;
    if (ok && editor) editor->ApplyFormat(FormFormat(form));
    if (editor && g_desktop) g_desktop->FocusWindow(editor);
    return true;
}

}  // namespace

// Must be called for an editor that goes away while its form is open, or FormClose would use a
// dead pointer. The comparison leaves a form alone that belongs to another editor.
void EditFormatEditorGone(Ctext* editor) {
    if (s_formEditor == editor) s_formEditor = nullptr;
}

Cdialog* EditOpenFormatForm(Ctext* editor) {
    if (!editor) return nullptr;
    int first = editor->Cursor(), last = editor->Cursor();
    editor->Selection(first, last);
    const char16_t* text = editor->Text();
    // The formats are sampled at both ends of the selection and at the cursor. A box is set below
    // when its flag holds at all three places; differing greys fall back to black text on white.
    TRichFormat a = RichFormatAt(text, editor->Length(), first);
    TRichFormat b = RichFormatAt(text, editor->Length(), last);
    TRichFormat c = editor->FormatAtCursor();
    s_formEditor = editor;
    Cdialog* form = CdialogCreate(&k_formTemplate, nullptr);
    if (!form) return nullptr;
    form->SetHelpId(k_helpInherit);
    auto all = [&](bool TRichFormat::*flag) { return a.*flag && b.*flag && c.*flag; };
    SetCheckAt(form, k_checkUnderline, all(&TRichFormat::underline));
    SetCheckAt(form, k_checkStrike, all(&TRichFormat::strike));
    SetCheckAt(form, k_checkSuper, all(&TRichFormat::super));
    SetCheckAt(form, k_checkSub, all(&TRichFormat::sub));
    // Taken from the laid-out line, since Reflow gives a whole paragraph the alignment found at
    // its start.
    int align = editor->Line(editor->CursorLine()).align;
    SetCheckAt(form, align == 1 ? k_checkCentre : align == 2 ? k_checkRight : k_checkLeft, true);
    TFormPage& page = form->Page();
    // The reverse of FormFormat: 0 becomes the settings font, and font 2 becomes list index 1.
    int font = c.font == 0 ? TkSettingsFont() : c.font;
    page.choices[k_choiceSize] = font - 1;
    page.choices[k_choiceColour] = a.colour == b.colour && b.colour == c.colour ? c.colour : 0;
    page.choices[k_choiceBackground] =
        a.background == b.background && b.background == c.background ? c.background : 3;
    return form;
}

bool EditSoftFormat(const TSoftKey*, int) {
    Ctext* editor = EditFocused();
    if (!editor || !editor->HasTokens() || editor->ReadOnly()) return true;
    if (!editor->SelectionActive()) {
        // The selection becomes the cursor position.
        editor->SelectBegin();
    }
    EditOpenFormatForm(editor);
    return true;
}
