// The character palette: construction, layout, painting, pages and the collected string.

#include "menus/char_palette.h"

#include <algorithm>
#include <cstdlib>

#include "menus/pinyin_table.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/label_string.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Shows a grid of the characters the font can draw, gathers chosen ones into a string and inserts
// it into the window that had the focus. CatOpenCharChooser creates the single palette, records it
// in s_active and pushes its soft-key bar; key actions and key painters reach it through Active().
// Layout fills m_cells from the glyphs or from a syllable's candidates, and Paint draws those
// cells, so a change of page must pass through Layout first. Ok and Cancel delete the object, and
// the destructor gives back the focus and pops the bar.
constexpr uint32_t k_textSelect = 9;
constexpr uint32_t k_textPages = 488;
// Lowest code a page can be moved to: PreviousPage and ChooseRange both stop here, and the back
// arrow disappears when the page starts at it.
constexpr int k_firstCode = 32;

CCharChooser* s_active = nullptr;

// Arrow faces of the page keys: a black key with a white 7 x 12 arrow.
void DrawArrow(Cmenu* menu, int x, int y, bool right) {
    for (int i = 0; i < 6; ++i) {
        // A right arrow shrinks from half height 5 to 0, ending in its point at x + 5; a left
        // arrow starts with its point at x and grows.
        int h = right ? 5 - i : i;  // half height of column i
        menu->DrawVLine(x + i, y + 6 - h, y + 6 + h, 0);
    }
}

bool PaintKeyFace(Cmenu* menu, int x, int y, int w, int h, const char16_t* label) {
    menu->DrawHLine(x, x + w, y, 0);
    menu->DrawRect(x, y + 1, w, h, 7, 7);
    if (label && *label) {
        uint32_t f = FmtFont(1) | static_cast<uint32_t>(w - 2) | FmtTextLevel(0) | k_fmtCentre |
                     FmtMost(127);
        menu->DrawText(TDrawText{label, x + 1, y + 3, f, nullptr});
    }
    return true;
}

bool PaintPrevious(const TSoftKey*, Cmenu* menu, int x, int y, int w, int h) {
    CCharChooser* p = CCharChooser::Active();
    PaintKeyFace(menu, x, y, w, h, nullptr);
    // Among candidates the arrow needs a full row before the selected one: with 20 columns it
    // shows from candidate 20 on. Among pages it depends on the first code shown.
    bool can = p && (p->InSyllableMode()
                         ? p->SelectedCandidate() >= p->Columns() && p->CandidateCount() > 0
                         : p->PageStart() > k_firstCode);
    // At the key's left edge: "PAGE" runs in from key 3 over this key's right part.
    if (can) DrawArrow(menu, x + 3, y + 2, false);
    return true;
}

bool PaintNext(const TSoftKey*, Cmenu* menu, int x, int y, int w, int h) {
    CCharChooser* p = CCharChooser::Active();
    PaintKeyFace(menu, x, y, w, h, nullptr);
    if (p && !p->InSyllableMode()) {
        // "PAGE" runs across keys 2 and 3: the separator between them gives way to it.
        menu->DrawVLine(x - 1, y + 1, h - 1, 7);
        uint32_t f = FmtFont(1) | 40 | FmtTextLevel(0) | FmtMost(127);
        menu->DrawText(TDrawText{TkString(8), x - 12, y + 3, f, nullptr});  // "PAGE" across 2-3
    }
    // The mirror of PaintPrevious: a candidate one row further on must exist, or the font must
    // have a glyph beyond the last code on the page.
    bool can =
        p && (p->InSyllableMode() ? p->SelectedCandidate() + p->Columns() < p->CandidateCount()
                                  : p->PageEnd() < GfxLastGlyph(p->Font()));
    if (can) DrawArrow(menu, x + w - 9, y + 2, true);
    return true;
}

bool EchoAction(const TSoftKey*, int) {
    if (CCharChooser* p = CCharChooser::Active()) p->Echo();
    return true;
}
bool OtherAction(const TSoftKey*, int) {
    if (CCharChooser* p = CCharChooser::Active(); p && !p->InSyllableMode()) p->OpenOther();
    return true;
}
bool PreviousAction(const TSoftKey*, int) {
    // Goes through OnKey with a made-up event, so the candidate keys share the handling of
    // ordinary key input.
    if (CCharChooser* p = CCharChooser::Active()) p->OnKey(TEvent{0, 9});
    return true;
}
bool NextAction(const TSoftKey*, int) {
    if (CCharChooser* p = CCharChooser::Active()) p->OnKey(TEvent{0, 15});
    return true;
}
bool PageBack(const TSoftKey*, int) {
    if (CCharChooser* p = CCharChooser::Active(); p && !p->PreviousPage()) TkBeep();
    return true;
}
bool PageOn(const TSoftKey*, int) {
    if (CCharChooser* p = CCharChooser::Active(); p && !p->NextPage()) TkBeep();
    return true;
}
bool CancelAction(const TSoftKey*, int) {
    // The palette is deleted inside this call, so p must not be used afterwards; the same goes for
    // Ok below.
    if (CCharChooser* p = CCharChooser::Active()) p->Cancel();
    return true;
}
bool OkAction(const TSoftKey*, int) {
    if (CCharChooser* p = CCharChooser::Active()) p->Ok();
    return true;
}

const TSoftKey k_echoKey{nullptr, 4, {}, EchoAction, nullptr};
const TSoftKey k_otherKey{nullptr, 10, {}, OtherAction, nullptr};
const TSoftKey k_pageBackKey{nullptr, 0, {}, PageBack, PaintPrevious};
const TSoftKey k_pageOnKey{nullptr, 0, {}, PageOn, PaintNext};
const TSoftKey k_candBackKey{nullptr, 0, {}, PreviousAction, PaintPrevious};
const TSoftKey k_candOnKey{nullptr, 0, {}, NextAction, PaintNext};
const TSoftKey k_cancelKey{nullptr, 5, {}, CancelAction, nullptr};
const TSoftKey k_okKey{nullptr, 6, {}, OkAction, nullptr};

const TMenuBar k_paletteBar = {
    {&k_echoKey, &k_otherKey, &k_pageBackKey, &k_pageOnKey, &k_cancelKey, &k_okKey}, 0, nullptr};

// The OTHER box: the font's character blocks that hold glyphs.
TGlyphRangeList* s_rangesForBox = nullptr;
// RangeItem returns the address of this one record, so each call overwrites the item handed out
// before.
TChooseItem s_rangeItem;

const TLabelSource* RangeItem(CChoose*, int index, int, int) {
    if (!s_rangesForBox || index < 0 || index >= static_cast<int>(s_rangesForBox->count))
        return nullptr;
    s_rangeItem = TChooseItem{};
    s_rangeItem.messageId = s_rangesForBox->blocks[index]->nameId;
    return &s_rangeItem;
}
int RangeCount(CChoose*, int, int) {
    return s_rangesForBox ? static_cast<int>(s_rangesForBox->count) : 0;
}

uint32_t RangeNotify(CChoose* box, int event, uintptr_t data) {
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    // The box goes before ChooseRange repaints the palette; from here on only event and data may
    // be used. The row number equals the block index, as RangeItem lists the blocks in order.
    delete box;
    if (event == k_chooseAccept)
        if (CCharChooser* p = CCharChooser::Active()) p->ChooseRange(static_cast<int>(data));
    return 1;
}

TChooseSource MakeRangeSource() {
    TChooseSource s;
    s.messageId = k_textPages;
    s.getItem = RangeItem;
    s.countFn = RangeCount;
    s.notify = RangeNotify;
    return s;
}
const TChooseSource k_rangeSource = MakeRangeSource();

int FontLineHeight(int font) { return GfxGetFont(font).lineHeight; }

// The command line is kept on top of the palette so that what it edits stays in view; where
// it lies over the palette's lower part, the prompt and the collected string go above it, or
// the line would hide the prompt.
int VisibleBottom(const Cwindow* palette) {
    int bottom = palette->Height();
    const CCommandLine* line = ToolkitLinks().commandLine;
    if (!line || line->IsHidden() || line->Height() <= 0) return bottom;
    int lineX = 0, lineY = 0, ownX = 0, ownY = 0;
    // Positions can be compared only when both windows hang from the same root.
    if (line->ToRootCoords(lineX, lineY) != palette->ToRootCoords(ownX, ownY)) return bottom;
    int top = lineY - ownY;
    // A palette 200 high at y 0 with the line at y 150 gives 150. A line starting at or above the
    // palette's top, or below its bottom, leaves the full height in use.
    if (top <= 0 || top >= bottom) return bottom;
    if (lineX - ownX >= palette->Width() || lineX - ownX + line->Width() <= 0) return bottom;
    return top;
}

}  // namespace

CCharChooser* CCharChooser::Active() { return s_active; }

CCharChooser::CCharChooser() : Cwindow(DesktopParent(), 0, 0, k_screenWidth, k_screenHeight - 16) {
    m_font = SysSettings().m_font == 2 ? 2 : 1;
    m_step = m_font == 2 ? 48 : 96;
    // Must be set before the label is placed and before Layout runs, because Rows counts from
    // m_bottom.
    m_bottom = VisibleBottom(this);
    int lh = FontLineHeight(0);
    m_label = new CLabelString(this, 0, m_bottom - lh, m_width, TkString(k_textSelect), 0);
    // Remembered before the palette takes the focus below; the destructor returns it, and Ok then
    // finds its target there.
    previousFocus = g_desktop ? g_desktop->Focus() : nullptr;
    if (m_parent) m_parent->RestackChild(this, 0);
    SaveUnder();
    if (g_desktop) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(this);
    }
    Layout();
}

CCharChooser::~CCharChooser() {
    // Cleared first, so that key painters and actions called during the rest of the teardown get
    // null from Active().
    if (s_active == this) s_active = nullptr;
    // An OTHER box reads this same list, so the shared pointer is dropped before the memory is
    // freed; RangeCount then reports 0.
    if (s_rangesForBox == m_ranges) s_rangesForBox = nullptr;
    std::free(m_ranges);
    delete m_label;
    if (g_desktop && previousFocus) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(previousFocus);
    }
    // Matches the PushBar in CatOpenCharChooser. A palette created any other way would pop a bar
    // that is not its own.
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
}

CCharChooser* CatOpenCharChooser() {
    // A second call returns the palette already open, so there is never a second bar or a second
    // saved focus.
    if (s_active) return s_active;
    Cwindow* focus = g_desktop ? g_desktop->Focus() : nullptr;
    if (!focus || (focus->Flags() & Cwindow::k_noTypedText)) return nullptr;
    auto* palette = new CCharChooser();
    // Set before PushBar, since the page keys' painters ask Active() whether to draw their arrows.
    s_active = palette;
    palette->SetHelpId(CCharChooser::k_helpId);
    Cmenu::PushBar(&k_paletteBar);
    // The command line stays visible over the palette.
    if (CCommandLine* line = ToolkitLinks().commandLine; line && line->Parent())
        line->Parent()->RestackChild(line, 0);
    palette->Repaint(true);
    return palette;
}

// At least 1, because Paint divides by the column count.
int CCharChooser::Columns() const { return std::max(m_width / k_cellWidth, 1); }

int CCharChooser::Rows() const {
    int lh = FontLineHeight(m_font);
    // Two lines of font 0 stay free under the grid, for the collected string and the prompt. With
    // a bottom of 200 and both line heights 10, (200 - 20 - 16) / 10 gives 16 rows.
    int bottom = m_bottom - 2 * FontLineHeight(0);
    return std::max((bottom - k_gridTop) / lh, 0);
}

bool CCharChooser::HasGlyph(char16_t c) const { return GfxGetGlyph(c, m_font) != nullptr; }

void CCharChooser::Layout() {
    m_cells.clear();
    int capacity = Columns() * Rows();
    if (m_syllableMode) {
        // No syllable row is chosen, so the grid stays empty.
        if (m_row < 0) return;
        const char16_t* cands = k_pinyinTable[m_row].m_candidates;
        for (int i = m_candFirst; i < m_candCount && static_cast<int>(m_cells.size()) < capacity;
             ++i)
            m_cells.push_back(cands[i]);
        return;
    }
    uint32_t last = GfxLastGlyph(m_font);
    m_last = m_first;
    // Codes without a glyph take no cell, so a page may span more codes than it has cells; m_last
    // keeps the last one shown, where NextPage goes on. The 32-bit counter lets the loop end even
    // when the last glyph is 0xFFFF.
    for (uint32_t c = m_first; c <= last && static_cast<int>(m_cells.size()) < capacity; ++c) {
        if (!HasGlyph(static_cast<char16_t>(c))) continue;
        m_cells.push_back(static_cast<char16_t>(c));
        m_last = static_cast<uint16_t>(c);
    }
}

int CCharChooser::SelectedCell() const {
    // Can fall outside the cells when the selected candidate is not on the part shown; Paint
    // clamps it before using it as an index.
    if (m_syllableMode) return m_candSel - m_candFirst;
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i] == m_code) return static_cast<int>(i);
    return 0;
}

void CCharChooser::SelectCell(int cell) {
    if (m_cells.empty()) return;
    cell = std::clamp(cell, 0, static_cast<int>(m_cells.size()) - 1);
    if (m_syllableMode) {
        m_candSel = m_candFirst + cell;
    } else {
        m_code = m_cells[cell];
    }
}

void CCharChooser::Refresh() {
    Layout();
    Repaint(true);
    // The bar is painted again because its arrows depend on the page limits that Layout has just
    // set.
    if (Cmenu* menu = ToolkitLinks().menu) menu->Repaint(true);
}

bool CCharChooser::CopyText(char16_t* buffer, int size) {
    if (size <= 0) return false;
    // Until something is collected, the selected character stands in for the string. A size of 4
    // and "ABCDE" give "ABC" and the terminator.
    std::u16string text = m_somethingCollected ? m_collected : std::u16string(1, m_code);
    int n = std::min(static_cast<int>(text.size()), size - 1);
    std::copy(text.begin(), text.begin() + n, buffer);
    buffer[n] = 0;
    return true;
}

void CCharChooser::Paint() {
    int lh = FontLineHeight(m_font);
    int lh0 = FontLineHeight(0);
    // Stops one font 0 line above the bottom, where the label with the prompt lies.
    DrawRect(0, 0, m_width, m_bottom - lh0, 0, 0);
    char16_t number[8];
    int n = 0;
    char16_t digits[8];
    int d = 0;
    // Digits come out lowest first and are reversed below: 65 is stored as 5, 6 and shown as "65".
    // The test d == 0 makes a value of zero print one digit; 65535 needs five, which fits.
    for (unsigned v = m_syllableMode && !m_cells.empty()
                          ? m_cells[std::clamp(SelectedCell(), 0, int(m_cells.size()) - 1)]
                          : m_code;
         d == 0 || v; v /= 10)
        digits[d++] = static_cast<char16_t>(u'0' + v % 10);
    while (d) number[n++] = digits[--d];
    number[n] = 0;
    DrawText(TDrawText{number, 5, 0, FmtFont(1) | 100 | FmtTextLevel(3) | FmtMost(127), nullptr});
    int cols = Columns();
    int selected = SelectedCell();
    for (size_t i = 0; i < m_cells.size(); ++i) {
        int x = static_cast<int>(i % cols) * k_cellWidth;
        int y = k_gridTop + static_cast<int>(i / cols) * lh;
        bool inverted = static_cast<int>(i) == selected;
        if (inverted) DrawRect(x, y, k_cellWidth, lh, 7, 7);
        const uint8_t* glyph = GfxGetGlyph(m_cells[i], m_font);
        if (!glyph) continue;
        TGlyphInfo gi = GlyphInfo(glyph);
        // A glyph as wide as the cell starts at its left edge; a narrower one is centred by its
        // advance, so an advance of 8 in the 16 wide cell shifts it by 4.
        int gx = gi.width >= k_cellWidth ? x : x + (k_cellWidth - gi.advance) / 2;
        char16_t one[2] = {m_cells[i], 0};
        DrawText(TDrawText{one, gx, y,
                           FmtFont(m_font) | k_cellWidth * 2 | FmtTextLevel(inverted ? 0 : 3) |
                               FmtMost(1) | k_fmtNoMargin,
                           nullptr});
    }
    if (!m_collected.empty()) {
        DrawText(TDrawText{
            m_collected.c_str(), 0, m_bottom - 2 * lh0,
            FmtFont(0) | static_cast<uint32_t>(m_width) | FmtTextLevel(3) | FmtMost(127), nullptr});
    }
}

void CCharChooser::Echo() {
    if (static_cast<int>(m_collected.size()) >= k_maxCollected) return;
    if (m_syllableMode) {
        // With m_candCount at 0, as it starts along with m_row at -1, this returns before the
        // table is indexed.
        if (m_candSel < 0 || m_candSel >= m_candCount) return;
        char16_t c = k_pinyinTable[m_row].m_candidates[m_candSel];
        m_collected.push_back(c);
        m_somethingCollected = true;
        // The page will start at the chosen candidate with it selected, so both are set before
        // syllable mode is left.
        m_first = c;
        m_code = c;
        LeaveSyllableMode();
        return;
    }
    m_collected.push_back(m_code);
    m_somethingCollected = true;
    Refresh();
}

void CCharChooser::Ok() {
    // OK without a prior ECHO takes the selected character. If that adds nothing, for instance in
    // syllable mode without candidates, the palette closes and types nothing.
    if (!m_somethingCollected) Echo();
    if (m_collected.empty()) {
        Cancel();
        return;
    }
    // Copied because the member dies with the object; no member may be touched after the delete.
    std::u16string text = m_collected;
    delete this;  // pops the bar and gives the focus back
    Cwindow* target = g_desktop ? g_desktop->Focus() : nullptr;
    if (target) target->InsertText(text.c_str());
}

void CCharChooser::Cancel() { delete this; }

bool CCharChooser::PreviousPage() {
    int found = 0;
    uint32_t start = m_first;
    // Back by the page step, but never by more than a page holds: a smaller grid would
    // otherwise skip characters on the way back.
    const int step = std::min(m_step, Columns() * Rows());
    // Counts glyphs, not codes: with a step of 96 and no gaps, a page starting at 200 goes back to
    // 104, and gaps take it further. The members stay unchanged if the function returns false.
    for (int c = static_cast<int>(m_first) - 1; c >= k_firstCode && found < step; --c) {
        if (!HasGlyph(static_cast<char16_t>(c))) continue;
        ++found;
        start = static_cast<uint32_t>(c);
    }
    if (found < 2) return false;
    m_first = static_cast<uint16_t>(start);
    m_code = m_first;
    Refresh();
    return true;
}

bool CCharChooser::NextPage() {
    uint32_t last = GfxLastGlyph(m_font);
    if (m_last >= last) return false;
    // Skips a gap so the new page starts on a real character: if 126 was the last shown and the
    // next glyph is 160, the page starts at 160.
    uint32_t c = m_last + 1u;
    while (c <= last && !HasGlyph(static_cast<char16_t>(c))) ++c;
    if (c > last) return false;
    m_first = static_cast<uint16_t>(c);
    m_code = m_first;
    Refresh();
    return true;
}

void CCharChooser::OpenOther() {
    std::free(m_ranges);
    m_ranges = GfxListGlyphRanges(m_font);
    // The box callbacks read the list through this pointer while the palette keeps ownership, so
    // it must be replaced whenever m_ranges is.
    s_rangesForBox = m_ranges;
    if (!m_ranges || m_ranges->count == 0) {
        TkBeep();
        return;
    }
    auto* box = new CChoose(g_desktop, &k_rangeSource, true, false, false, nullptr, nullptr,
                            nullptr, false);
    for (uint32_t i = 0; i < m_ranges->count; ++i) {
        const TCharBlock* b = m_ranges->blocks[i];
        // A block's end is exclusive, and 0 means 0x10000, a block running up to the last 16-bit
        // code. The box opens on the block that holds the selected character.
        uint32_t end = b->end == 0 ? 0x10000 : b->end;
        if (m_code >= b->first && m_code < end) {
            box->Select(static_cast<int>(i), false);
            break;
        }
    }
}

void CCharChooser::ChooseRange(int index) {
    if (!m_ranges || index < 0 || index >= static_cast<int>(m_ranges->count)) return;
    const TCharBlock* b = m_ranges->blocks[index];
    uint32_t end = b->end == 0 ? 0x10000 : b->end;
    // The page moves to the block's first glyph at or above code 32; if there is none, the current
    // page stays and is only repainted.
    for (uint32_t c = std::max<uint32_t>(b->first, k_firstCode); c < end; ++c) {
        if (!HasGlyph(static_cast<char16_t>(c))) continue;
        m_first = static_cast<uint16_t>(c);
        m_code = m_first;
        break;
    }
    Refresh();
}

void CCharChooser::ShowBar() {
    Cmenu* menu = ToolkitLinks().menu;
    if (!menu) return;
    // Changes the bar on top of the menu in place, so the palette's own bar must be the current
    // one. Slots 0, 4 and 5 are the same in both modes.
    TMenuBar& bar = menu->Current();
    if (m_syllableMode) {
        // Candidates get page keys only when they overflow the grid: with 20 columns and 9 rows,
        // from 181 on.
        bool pages = m_candCount > Columns() * Rows();
        bar.keys[1] = &k_blankKey;
        bar.keys[2] = pages ? &k_candBackKey : &k_blankKey;
        bar.keys[3] = pages ? &k_candOnKey : &k_blankKey;
    } else {
        bar.keys[1] = &k_otherKey;
        bar.keys[2] = &k_pageBackKey;
        bar.keys[3] = &k_pageOnKey;
    }
    menu->Repaint(true);
}
