// Ctext: the multi-line editor of programs (plain text), notes (rich text
// with format and picture tokens), help pages and clipboard previews (both
// read-only): wrapping, cursor, selection, clipboard and size limits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "home/rich_text.h"
#include "toolkit/window.h"

struct TSoftKey;
struct TMenuBar;

// The owner's record of the edited text. The text is malloc'ed and
// zero-terminated at index size / 2 (picture pixels may hold zero units
// before that); the editor reallocates it and keeps size and changed.
struct TEditRecord {
    int32_t size = 0;  // bytes: length in units x 2
    char16_t* text = nullptr;
    uint8_t changed = 0;
};

// Texts the editor shows.
enum : uint32_t {
    k_textEditPage = 8,
    k_textEditCopy = 39,
    k_textEditEnd = 345,
    k_textEditAll = 377,
    k_textEditFormat = 493,
    k_textEditBegin = 494,
    k_textEditNoMemory = 625,
    k_textEditClearAll = 1255,
    k_textEditSelectionActive = 1287,
    k_textEditNoteTooLong = 1331,
    k_textEditCut = 1335,
    k_textEditLine = 1336,
    k_textEditLineOn = 1337,
};

// Size limits: a text with tokens stays below this many units.
inline constexpr std::size_t k_editMaxNoteUnits = 10000;
inline constexpr std::size_t k_editMaxLines = 65536;
inline constexpr int k_editTextTop = 14;

// One display line.
struct TTextLine {
    int32_t start = 0;    // first unit (its leading tokens included)
    int32_t end = 0;      // after its last unit (its line end included)
    int32_t visible = 0;  // visible characters (a picture counts one)
    int32_t height = 0, width = 0;
    TRichFormat format;  // in effect at `start`
    int8_t align = 0, list = 0;
    bool lineFeed = false;  // ends with LF or CR LF
    bool picture = false;
    bool hasSuper = false, hasSub = false;
};

struct TTextToken {
    int32_t start = 0, length = 0;
    bool picture = false;
};

class Ctext : public Cwindow {
public:
    using ResetFn = void (*)(Ctext* editor);
    using CloseFn = void (*)(Ctext* editor, TEditRecord* record, bool copyBar);
    using TooLongFn = bool (*)(Ctext* editor);

    // Selection modes.
    enum : int { k_selNone = 0, k_selOpen = 1, k_selLines = 2 };

    Ctext(Cbitmap* parent, int x, int y, int w, int h, bool modal, bool readOnly,
          TEditRecord* record, const char16_t* title, uint32_t ownerValue);
    ~Ctext() override;

    // Window operations.
    bool OnFocus(bool gaining) override;
    bool CopyText(char16_t* buffer, int size) override;
    int GetHelpId() override { return m_helpId; }
    void SetHelpId(int id) { m_helpId = id; }
    void Paint() override;
    bool OnKey(const TEvent& event) override;
    bool OnText(const TEvent& event) override;
    bool AcceptString(TQVObj* string) override;

    // Owner's interface.
    ResetFn resetCallback = nullptr;
    CloseFn closeCallback = nullptr;
    TooLongFn tooLongCallback = nullptr;
    // The note editor's view types "," and "." on keys 31 and 48.
    bool noteKeys = false;
    uint32_t OwnerValue() const { return m_ownerValue; }
    TEditRecord* Record() const { return m_record; }
    bool ReadOnly() const { return m_readOnly; }

    int Reflow();
    // Measures the record's text again (after an owner changed it) and lays it out.
    void Reload();
    void Reset();
    void PlaceCursorX();
    void SetCursorIndex(int index);
    // The editor state record (32-bit words, four bytes, then titleUnits
    // units of the title and a zero unit) and its restore (false: refused).
    std::vector<uint8_t> SaveState(int titleUnits) const;
    bool RestoreState(const uint8_t* data, std::size_t bytes);

    // Reading.
    const char16_t* Text() const { return m_record && m_record->text ? m_record->text : u""; }
    int Length() const { return m_length; }
    bool HasTokens() const { return !m_tokens.empty(); }
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    const TTextLine& Line(int n) const { return m_lines[n]; }
    const std::vector<TTextToken>& Tokens() const { return m_tokens; }
    int PictureUnits() const { return m_pictureUnits; }
    int Cursor() const { return m_cursor; }
    int CursorLine() const { return m_line; }
    int CursorColumn() const { return m_column; }
    int CursorX() const { return m_cursorX; }
    int CursorY() const { return m_cursorY; }
    int FirstLine() const { return m_firstLine; }
    int LastLine() const { return m_lastLine; }
    int TextWidth() const { return m_textWidth; }
    bool SelectionActive() const { return m_selActive; }
    int SelectionMode() const { return m_selMode; }
    // The selection as [first, last) units; false when none is active.
    bool Selection(int& first, int& last) const;
    int LineHeightOf(int line) const { return m_lines[line].height; }
    bool Overflow() const { return m_overflow; }
    TRichFormat FormatAtCursor() const;

    // Editing (each leaves the text as it was when refused).
    bool InsertUnits(const char16_t* text, std::size_t units);
    void NewLine();
    void DeleteBack();
    bool DeleteSelection();
    bool ApplyLineCode(char16_t letter, int value);
    bool ApplyFormat(const TRichFormat& format);
    void ClearAll();

    // Cursor moves; false when the cursor could not move.
    bool MoveRight();
    bool MoveLeft();
    bool MoveVertical(int delta);
    void LineEdge(bool end);
    void TextEdge(bool end);
    bool PageUp();
    bool PageDown();
    bool ScrollBy(int delta);

    // Selection and the copy bar.
    void SelectBegin();
    void SelectEnd();
    void SelectLineMode();
    void SelectAll();
    bool CopySelection();
    void CutSelection();
    void EndSelection();
    bool CopyBarUp() const;
    const TMenuBar* CopyBar() const;

private:
    struct TItem {
        int start, end;
    };
    // The visible items of a line, in order.
    std::vector<TItem> Items(int line) const;
    int IndexOf(int line, int column) const;
    void LocateCursor();
    int LineOf(int index) const;
    int ColumnOf(int line, int index) const;
    int SkipFormatTokens(int index) const;
    void ScrollToCursor();
    void UpdateLastLine();
    int XOf(int line, int index) const;
    int StartX(int line) const;
    bool Commit(std::u16string& text, int cursor);
    uint32_t SizeRefusal(std::size_t newLength, bool tokens) const;
    void Refuse(uint32_t textId);
    int ParagraphStart(int line) const;
    int SetLineCodeIn(std::u16string& text, int paragraphStart, char16_t letter, int value) const;
    void PaintLine(int line, int top);
    void PaintSelection();

    bool m_modal, m_readOnly;
    uint32_t m_ownerValue;
    TEditRecord* m_record;
    std::u16string m_title;
    bool m_hasTitle;
    int m_helpId = k_helpInherit;
    int m_length = 0;
    int m_pictureUnits = 0;
    std::vector<TTextLine> m_lines;
    std::vector<TTextToken> m_tokens;
    int m_cursor = 0, m_line = 0, m_column = 0, m_cursorX = 1, m_cursorY = k_editTextTop;
    int m_firstLine = 0, m_lastLine = 0;
    int m_textWidth;
    int m_anchor = 0, m_end = 0, m_anchorX = 0, m_endX = 0;
    int m_selMode = k_selNone;
    bool m_selActive = false;
    int m_lineAnchor = 0;
    bool m_overflow = false;
    int64_t m_freeMemory = 0;
};

// The editor's soft keys.
bool EditSoftBegin(const TSoftKey* key, int code);
bool EditSoftEnd(const TSoftKey* key, int code);
bool EditSoftLine(const TSoftKey* key, int code);
bool EditSoftFormat(const TSoftKey* key, int code);
bool EditSoftAll(const TSoftKey* key, int code);
bool EditSoftCut(const TSoftKey* key, int code);
bool EditSoftCopy(const TSoftKey* key, int code);
bool EditSoftPageUp(const TSoftKey* key, int code);
bool EditSoftPageDown(const TSoftKey* key, int code);
// The LINE key's label: "LINE\u2022" while the focused editor selects whole lines;
// null when no window has the focus.
const char16_t* CtextLineKeyLabel(const TSoftKey* key = nullptr);
extern const TMenuBar k_editNoteCopyBar;
extern const TMenuBar k_editProgramCopyBar;
// The two page-key slots that the owners' bars take their page keys from
// (filled by every editor's construction).
extern const TSoftKey* g_editPageKeys[2];

// The focused editor, or null.
Ctext* EditFocused();

// Owner helpers.
void EditNewProgramText(Ctext* editor, const char16_t* name);
void EditNewNoteText(Ctext* editor);
void EditEnsureLeadingToken(Ctext* editor);
void EditResetNoteText(Ctext* editor);
bool EditApplyLineCode(Ctext* editor, char16_t letter, int value, bool selectionOnly);
void EditNewLine(Ctext* editor);
void EditDeleteBack(Ctext* editor);
bool EditDeleteSelection(Ctext* editor);
bool EditApplyFormat(Ctext* editor, const TRichFormat& format);
// Opens the Format Options form on the editor's selection (or cursor); OK applies it.
class Cdialog* EditOpenFormatForm(Ctext* editor);
// An editor going away while its form is open: OK then formats nothing.
void EditFormatEditorGone(Ctext* editor);

// The clipboard's SHOW of an editor text: a modal, read-only editor on its own copy of the
// `units` units, titled "Paste Show", over the desktop above the menu bar.
Cwindow* EditShowClipboardText(const char16_t* text, std::size_t units);

// The editor's start-up step: registers its rich-text helpers with the clipboard.
void EditInstall();
