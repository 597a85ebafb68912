// Editing the text: insertion of typed and pasted text, new lines, deletion,
// line codes and formats. Every change is built whole and checked against
// the size limits before the record is touched, so a refused change leaves
// the text as it was.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "home/text_editor.h"
#include "toolkit/toolkit_links.h"
#include "toolkit/message_box.h"

namespace {

// The format tokens of `text` as [start, end) pairs, pictures left out.
struct TSpan {
    std::size_t start, end;
};

// Steps over a picture by its whole length, so a pixel unit equal to k_richEsc is not taken for
// the start of a token. Tokens that are not whole are left out too.
std::vector<TSpan> FormatTokens(const std::u16string& text) {
    std::vector<TSpan> out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != k_richEsc) {
            ++i;
            continue;
        }
        TRichToken t = RichReadToken(text.data(), i, text.size());
        if (!t.picture && t.whole) out.push_back({i, i + t.length});
        i += t.length;
    }
    return out;
}

// Joins a format token ending at `junction` with one starting there into
// one token with both codes (the later ones win); keeps `cursor` in place.
void MergeAt(std::u16string& text, std::size_t junction, std::size_t& cursor) {
    std::vector<TSpan> tokens = FormatTokens(text);
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].end != junction || tokens[k + 1].start != junction) continue;
        // Both tokens' codes go into one format, the second after the first, so a code set in both
        // ends with the second's value.
        TRichFormat f;
        RichApplyCodes(text.data(), tokens[k].start, tokens[k].end - tokens[k].start, f);
        RichApplyCodes(text.data(), tokens[k + 1].start, tokens[k + 1].end - tokens[k + 1].start, f);
        std::u16string joined = RichBuildToken(f, true);
        std::size_t from = tokens[k].start, to = tokens[k + 1].end;
        text.replace(from, to - from, joined);
        // With tokens [10, 14) and [14, 20) joined into 7 units, a cursor at 25 moves to 22, and
        // one at 14 moves to 17, just after the joined token.
        if (cursor >= to) cursor -= (to - from) - joined.size();
        else if (cursor > from) cursor = from + joined.size();
        return;
    }
}

// Splits a text's leading format token into its line codes (returned) and
// the rest (left in the text).
TRichFormat TakeLineCodes(std::u16string& text, bool& had) {
    // Changes the text only when the leading token sets an alignment or a list; otherwise `had`
    // stays false and the token remains as it is.
    TRichFormat codes;
    had = false;
    if (text.empty() || text[0] != k_richEsc) return codes;
    TRichToken t = RichReadToken(text.data(), 0, text.size());
    if (t.picture || !t.whole) return codes;
    RichApplyCodes(text.data(), 0, t.length, codes);
    had = codes.align != 0 || codes.list != 0;
    if (had) {
        TRichFormat rest = codes;
        rest.align = 0;
        rest.list = 0;
        text.replace(0, t.length, RichBuildToken(rest, false));
    }
    return codes;
}

bool AnyUnit(const char16_t* text, std::size_t n, char16_t c) {
    return std::find(text, text + n, c) != text + n;
}

}  // namespace

void Ctext::Refuse(uint32_t textId) { SysShowMessageBox(textId, 0, nullptr, nullptr, false); }

// Returns the id of the message to show, or 0 when the length is allowed. The memory test counts
// two bytes a unit. Only texts with tokens have a limit in units: 9999 passes and 10000 is
// refused.
uint32_t Ctext::SizeRefusal(std::size_t newLength, bool tokens) const {
    if (newLength <= static_cast<std::size_t>(m_length)) return 0;  // shrinking is always allowed
    if (static_cast<int64_t>(newLength) * 2 >= m_freeMemory) return k_textEditNoMemory;
    if (tokens && newLength >= k_editMaxNoteUnits) return k_textEditNoteTooLong;
    return 0;
}

// Takes a finished text into the record, lays it out and places the cursor. False means that the
// record was not touched. After success the old text pointer may be stale, so callers work on
// their own copy of the text.
bool Ctext::Commit(std::u16string& text, int cursor) {
    if (!m_record) return false;
    // A text counts as a note when either the old or the new version has tokens, so the insertion
    // that brings in the first token is measured against the note limit as well.
    bool tokens = HasTokens() || RichHasTokens(text.data(), text.size());
    if (uint32_t refusal = SizeRefusal(text.size(), tokens)) {
        Refuse(refusal);
        return false;
    }
    std::size_t n = text.size();
    // The result goes into a separate pointer because a failed realloc leaves the old block valid
    // and still owned by the record. The extra 8 units hold the terminating zero.
    auto* grown = static_cast<char16_t*>(std::realloc(m_record->text, sizeof(char16_t) * (n + 8)));
    if (!grown) {
        Refuse(k_textEditNoMemory);
        return false;
    }
    std::memcpy(grown, text.data(), sizeof(char16_t) * n);
    grown[n] = 0;
    m_record->text = grown;
    m_record->size = static_cast<int32_t>(2 * n);
    m_record->changed = 1;
    // The length must be set before the cursor is clamped to it, and both before the text is laid
    // out.
    m_length = static_cast<int>(n);
    m_cursor = std::clamp(cursor, 0, m_length);
    Reflow();
    ScrollToCursor();
    return true;
}

// Walks back over wrapped lines until the line before ends with a line feed. The index returned
// lies before the paragraph's leading tokens.
int Ctext::ParagraphStart(int line) const {
    while (line > 0 && !m_lines[line - 1].lineFeed) --line;
    return m_lines[line].start;
}

// Writes a line code into the paragraph's leading token (made from the
// format in effect there when it has none); returns the change in length.
int Ctext::SetLineCodeIn(std::u16string& text, int start, char16_t letter, int value) const {
    std::size_t at = static_cast<std::size_t>(start);
    TRichFormat f = RichFormatAt(text.data(), text.size(), at);
    std::size_t old = 0;
    if (at < text.size() && text[at] == k_richEsc) {
        TRichToken t = RichReadToken(text.data(), at, text.size());
        if (!t.picture) {
            // The whole run at the paragraph's start becomes one token.
            std::size_t k = at;
            // When the paragraph has tokens of its own, only their codes count; the format
            // inherited from the text before is dropped.
            f = TRichFormat{};
            while (k < text.size() && text[k] == k_richEsc) {
                TRichToken r = RichReadToken(text.data(), k, text.size());
                // A picture ends the run and stays in the text; the new token goes in front of it.
                if (r.picture) break;
                RichApplyCodes(text.data(), k, r.length, f);
                k += r.length;
            }
            old = k - at;
        }
    }
    if (letter == u'L') f.list = static_cast<int8_t>(value);
    if (letter == u'A') f.align = static_cast<int8_t>(value);
    std::u16string token = RichBuildToken(f, true);
    text.replace(at, old, token);
    // Replacing a run of 3 units by a token of 8 returns 5; callers shift their indexes by this.
    return static_cast<int>(token.size()) - static_cast<int>(old);
}

// Inserts at the cursor, for typing, pasting and the owners' helpers. The refusals come first,
// then the new text is built in a copy and handed to Commit. Returns true without a change when
// nothing is left to insert.
bool Ctext::InsertUnits(const char16_t* typed, std::size_t units) {
    if (m_readOnly) {
        TkBeep();
        return false;
    }
    if (static_cast<int64_t>(m_length) * 2 >= m_freeMemory) {
        Refuse(k_textEditNoMemory);
        return false;
    }
    // Picture units do not count here, so large pictures alone do not set this off. The owner's
    // callback then decides the result, and nothing is inserted by this call.
    if (tooLongCallback && m_length - m_pictureUnits > 9999) return tooLongCallback(this);
    if (m_selActive) {
        Refuse(k_textEditSelectionActive);
        return false;
    }
    std::size_t n = typed ? EditMeasureRichText(typed, units) : 0;
    std::u16string in(typed ? typed : u"", n);
    bool note = HasTokens();
    bool controls = AnyUnit(in.data(), n, k_richEsc) || AnyUnit(in.data(), n, k_richGs);
    // Plain text never takes tokens, and a note takes them only when they are well formed;
    // otherwise just the visible text goes in.
    if (controls && (!note || !RichWellFormed(in.data(), n))) in = EditStripTokens(in.data(), n);
    if (in.empty()) return true;
    std::u16string text(Text(), static_cast<std::size_t>(m_length));
    int delta = 0;
    if (note) {
        if (!RichHasTokens(in.data(), in.size())) {
            // Gives each new paragraph a leading token of its own. Running backwards keeps the
            // indexes still to be visited valid while the string grows.
            for (std::size_t k = in.size(); k-- > 0;) {
                if (in[k] == u'\n') in.insert(k + 1, std::u16string{k_richEsc, k_richGs});
            }
        }
        bool had = false;
        // Alignment and list belong to a whole paragraph, so these codes are taken off the pasted
        // text and written at the start of the cursor's paragraph instead of at the cursor.
        TRichFormat codes = TakeLineCodes(in, had);
        if (had) {
            int start = ParagraphStart(m_line);
            if (codes.align != 0) delta += SetLineCodeIn(text, start, u'A', codes.align);
            if (codes.list != 0) delta += SetLineCodeIn(text, start, u'L', codes.list);
        }
    }
    // The paragraph's token lies before the cursor, so its change in length moves the insertion
    // point: cursor 20 and a token grown by 2 give 22.
    std::size_t at = static_cast<std::size_t>(m_cursor + delta);
    // Read before the insertion, as the pasted formats would otherwise show up in it. Line codes
    // are left out of the comparison below because they were handled above.
    TRichFormat before = RichFormatAt(text.data(), text.size(), at);
    before.align = before.list = 0;
    text.insert(at, in);
    std::size_t cursor = at + in.size();
    if (note) {
        std::size_t end = cursor;
        // The far junction goes first; a merge at `at` could change the length before `end` and
        // make that index wrong.
        MergeAt(text, end, cursor);
        MergeAt(text, at, cursor);
        // The text after a paste with formats keeps the format it had.
        TRichFormat now = RichFormatAt(text.data(), text.size(), cursor);
        now.align = now.list = 0;
        // No token is needed at the end of the text, before a line end or where another token
        // follows.
        bool free = cursor < text.size() && text[cursor] != k_richEsc && text[cursor] != u'\n' &&
                    text[cursor] != u'\r';
        if (free && !(now == before)) text.insert(cursor, RichBuildToken(before, false));
    }
    return Commit(text, static_cast<int>(cursor));
}

// The key counts as handled even when the insertion was refused, since InsertUnits has already
// told the user.
bool Ctext::OnText(const TEvent& event) {
    const char16_t* t = event.Text();
    std::size_t n = 0;
    while (t && t[n]) ++n;
    InsertUnits(t, n);
    return true;
}

void Ctext::NewLine() {
    // Plain text takes the common path, which makes its own checks. A note goes straight to Commit
    // below, so the read-only and selection checks are repeated here.
    if (!HasTokens()) {
        InsertUnits(u"\n", 1);
        return;
    }
    if (m_readOnly) {
        TkBeep();
        return;
    }
    if (m_selActive) {
        Refuse(k_textEditSelectionActive);
        return;
    }
    TRichFormat f = FormatAtCursor();
    const TTextLine& line = m_lines[m_line];
    // The bare token is used after a superscript, a subscript or a picture. In other cases the new
    // paragraph keeps the character format and the list of the current line, but not its
    // alignment.
    std::u16string token(u"\x1b\x1d");
    if (!f.super && !f.sub && !line.picture) {
        f.align = 0;
        f.list = line.list;
        token = RichBuildToken(f, true);
    }
    std::u16string text(Text(), static_cast<std::size_t>(m_length));
    std::u16string inserted = u"\n" + token;
    text.insert(static_cast<std::size_t>(m_cursor), inserted);
    Commit(text, m_cursor + static_cast<int>(inserted.size()));
}

// Deletes one visible item before the cursor, or a line end. At the start of a listed paragraph
// the first press only removes the list code, and the text stays.
void Ctext::DeleteBack() {
    if (m_readOnly) return;
    if (m_selActive) {
        DeleteSelection();
        return;
    }
    const TTextLine& line = m_lines[m_line];
    bool paragraph = m_line == 0 || m_lines[m_line - 1].lineFeed;
    if (m_column == 0 && paragraph && line.list > 0) {
        ApplyLineCode(u'L', 0);
        return;
    }
    std::u16string text(Text(), static_cast<std::size_t>(m_length));
    int from = -1, to = -1;
    if (m_column > 0) {
        // Columns count visible items, so the one before the cursor is at m_column - 1, and a
        // picture goes as a whole.
        TItem item = Items(m_line)[m_column - 1];
        from = item.start;
        to = item.end;
    } else if (m_line > 0) {
        const TTextLine& prev = m_lines[m_line - 1];
        if (prev.lineFeed) {
            if (line.picture) {  // the picture keeps its own line
                SetCursorIndex(IndexOf(m_line - 1, prev.visible));
                return;
            }
            // CR LF is removed as a pair: with prev.end 12 and a CR at 10, units 10 and 11 go.
            bool crlf = prev.end >= 2 && text[prev.end - 2] == u'\r';
            from = prev.end - (crlf ? 2 : 1);
            to = prev.end;
        } else {
            // A wrapped line has no line end to remove, so the last visible item of the line above
            // goes instead.
            std::vector<TItem> items = Items(m_line - 1);
            if (items.empty()) return;
            from = items.back().start;
            to = items.back().end;
        }
    }
    // Still -1 at the very start of the text, where there is nothing to delete.
    if (from < 0) return;
    text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    Commit(text, from);
}

bool Ctext::DeleteSelection() {
    int first, last;
    if (m_readOnly || !Selection(first, last)) return false;
    bool note = HasTokens();
    std::u16string text(Text(), static_cast<std::size_t>(m_length));
    // Taken at the end of the selection before the erase, since the tokens that set the format of
    // the following text may lie inside the erased part.
    TRichFormat after = RichFormatAt(text.data(), text.size(), static_cast<std::size_t>(last));
    text.erase(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
    std::size_t at = static_cast<std::size_t>(first);
    if (note && !text.empty()) {
        bool lineEnd = at < text.size() && (text[at] == u'\n' || text[at] == u'\r');
        bool token = at < text.size() && text[at] == k_richEsc;
        after.list = 0;
        after.align = 0;
        TRichFormat now = RichFormatAt(text.data(), text.size(), at);
        now.list = 0;
        now.align = 0;
        // Puts the lost format back in front of the remaining text, unless a token already stands
        // there, a line end follows or the format is the same anyway.
        if (at < text.size() && !lineEnd && !token && !(now == after)) {
            text.insert(at, RichBuildToken(after, false));
        }
        if (text[0] != k_richEsc) {  // a note keeps its leading token
            text.insert(0, std::u16string{k_richEsc, k_richGs});
            // The two units added at the front push the cursor along.
            at += 2;
        }
    }
    // Ended before Commit lays out the shorter text, which the old anchor and end no longer fit.
    EndSelection();
    if (!Commit(text, static_cast<int>(at))) return false;
    // An emptied text goes through Reset so that the owner's callback runs.
    if (m_length == 0) Reset();
    return true;
}

bool Ctext::ApplyLineCode(char16_t letter, int value) {
    int first = m_cursor, last = m_cursor;
    // Without a selection both ends stay at the cursor, and just its paragraph changes.
    Selection(first, last);
    int firstLine = LineOf(first), lastLine = LineOf(last);
    std::u16string text(Text(), static_cast<std::size_t>(m_length));
    int cursor = m_cursor;
    // From the last paragraph back, so the earlier starts stay where they are.
    for (int line = lastLine; line >= firstLine; --line) {
        // Skips wrapped lines on the way up to their paragraph's first line. The first selected
        // line is taken even when wrapped, as ParagraphStart finds the start above it.
        if (line > 0 && !m_lines[line - 1].lineFeed && line != firstLine) continue;
        int start = ParagraphStart(line);
        int delta = SetLineCodeIn(text, start, letter, value);
        // Positions at or after the start move with the text. With starts at 40 and 10 and 4 units
        // added at each, a cursor at 52 goes to 56 and then to 60.
        if (cursor >= start) cursor += delta;
        if (m_anchor >= start) m_anchor += delta;
        if (m_end >= start) m_end += delta;
        // Jumps to the paragraph's first line, so the loop's step leads into the paragraph before
        // and none is changed twice.
        line = LineOf(start);
    }
    return Commit(text, cursor);
}

// A length of zero passes SizeRefusal whatever the free memory. The text is left without even a
// leading token; EditResetNoteText is the way to an empty note.
void Ctext::ClearAll() {
    if (!m_record) return;
    std::u16string empty;
    Commit(empty, 0);
    Reset();
}

void EditNewLine(Ctext* editor) {
    if (editor) editor->NewLine();
}

void EditDeleteBack(Ctext* editor) {
    if (editor) editor->DeleteBack();
}

bool EditDeleteSelection(Ctext* editor) { return editor && editor->DeleteSelection(); }

bool EditApplyLineCode(Ctext* editor, char16_t letter, int value, bool) {
    return editor && editor->ApplyLineCode(letter, value);
}

// Turns a text into a note by putting a bare token in front, and leaves one that already starts
// with a token alone. It writes the record itself and uses Reload to bring the editor's length and
// lines into step.
void EditEnsureLeadingToken(Ctext* editor) {
    if (!editor || (editor->Length() > 0 && editor->Text()[0] == k_richEsc)) return;
    int cursor = editor->Cursor();
    std::u16string text = u"\x1b\x1d" + std::u16string(editor->Text(), editor->Length());
    TEditRecord* record = editor->Record();
    if (!record) return;
    auto* grown = static_cast<char16_t*>(std::realloc(record->text, sizeof(char16_t) * (text.size() + 8)));
    if (!grown) return;
    std::memcpy(grown, text.data(), sizeof(char16_t) * text.size());
    grown[text.size()] = 0;
    record->text = grown;
    record->size = static_cast<int32_t>(2 * text.size());
    record->changed = 1;
    editor->Reload();
    // The index read before the change moves by the two new units, so the cursor stays at the same
    // character.
    editor->SetCursorIndex(cursor + 2);
}

// Replaces whatever the record holds with a single bare token. A record without text works too,
// since realloc of null allocates a new block.
void EditResetNoteText(Ctext* editor) {
    TEditRecord* record = editor ? editor->Record() : nullptr;
    if (!record) return;
    auto* grown = static_cast<char16_t*>(std::realloc(record->text, sizeof(char16_t) * 32));
    if (!grown) return;
    grown[0] = k_richEsc;
    grown[1] = k_richGs;
    grown[2] = 0;
    record->text = grown;
    // Two units in bytes; the terminating zero is not counted.
    record->size = 4;
    record->changed = 1;
    editor->Reload();
    editor->SetCursorIndex(2);
}
