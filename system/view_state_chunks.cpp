// The view-state chunks. Each layout is one walk through a TSerialStream that
// serves the save (measure, then write) and the decode (read), so the two
// agree byte for byte and every read is checked against the chunk's size.

#include "system/view_state_chunks.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes that the layout leaves unused: written as zeros, read past.
void Gap(TSerialStream& s, std::size_t n) {
    std::uint8_t zeros[16] = {};
    while (n > 0) {
        // Goes in pieces of at most 16 bytes, so a gap of 20 takes 16 and then 4. On a read the
        // skipped bytes land in the local array and are dropped.
        const std::size_t step = std::min(n, sizeof zeros);
        ArchBytes(s, step, zeros);
        n -= step;
    }
}

// A flag byte is 0 or 1 as written; any other byte is damage and breaks the stream.
void ArchBool(TSerialStream& s, bool& value) {
    std::uint8_t byte = value ? 1 : 0;
    ArchU8(s, byte);
    // Saving must not change the field, and after a failed read the byte is not worth judging.
    if (!s.IsReading() || s.IsBroken()) return;
    if (byte > 1) {
        s.Break();
        return;
    }
    value = byte != 0;
}

// Two words, 8 bytes in all, which must stay equal to k_viewIdentityBytes: SysSaveViewIdentity
// sizes its buffer by it and SysRestoreWindowState skips the identity by it.
void ArchIdentity(TSerialStream& s, TViewIdentity& view) {
    ArchI32(s, view.m_appIndex);
    ArchI32(s, view.m_viewNumber);
}

// The text's units (its length was stored apart, counting the terminator). The writers
// always store the terminator, last: a length of 0 or a last unit that is not 0 is damage.
void ArchTextUnits(TSerialStream& s, std::u16string& text, std::uint32_t units) {
    if (!s.IsReading()) {
        // The extra unit is the terminator that c_str() guarantees, so "AB" takes 6 bytes and an
        // empty text 2.
        ArchBytes(s, std::size_t{2} * (text.size() + 1), const_cast<char16_t*>(text.c_str()));
        return;
    }
    text.clear();
    if (s.IsBroken()) return;
    // The length comes from the chunk, so it is held against the bytes left before a string of
    // that size is made. The product is taken in 64 bits because 0x80000000 units would wrap to 0
    // in 32.
    if (units == 0 || std::uint64_t{2} * units > s.m_count) {
        s.Break();
        return;
    }
    std::u16string read(units, u'\0');
    ArchBytes(s, std::size_t{2} * units, read.data());
    if (read[units - 1] != 0) {
        s.Break();
        return;
    }
    // Cuts at the first zero, which the check above proves is there. Units x, 0, y, 0 give just x,
    // and the cursor is later judged against that shorter text.
    read.resize(read.find(u'\0'));
    text = std::move(read);
}

// The command-line cursor lies inside the saved text.
bool CursorInText(std::int32_t cursor, const std::u16string& text) {
    // The place after the last unit counts as inside: a text of 3 units allows 0 to 3, an empty
    // one only 0.
    return cursor >= 0 && std::size_t(cursor) <= text.size();
}

bool NumViewValuesOk(const TNumViewChunk& c) {
    if (!CursorInText(c.m_cursor, c.m_text)) return false;
    // A numeric view never reaches ReplayForm, so its page fields may hold anything.
    if (c.m_numericView) return true;
    return c.m_extraPages >= 0 && c.m_extraPages <= k_maxReplayedPages && c.m_page >= 0;
}

bool SnapshotValuesOk(const TViewSnapshot& c) {
    if (!CursorInText(c.m_cursor, c.m_text)) return false;
    for (std::int32_t cell : c.m_cellPosition)
        if (cell < 0 || cell > 0xFF) return false;  // one byte each in the editor
    switch (c.m_kind) {
        case TSnapshotKind::k_form:
            // The selector goes to openStatForm, so a form must name one of the two; the page
            // limits are those ReplayForm can honour.
            return (c.m_formSelector == 1 || c.m_formSelector == 2) && c.m_extraPages >= 0 &&
                   c.m_extraPages <= k_maxReplayedPages && c.m_page >= 0;
        case TSnapshotKind::k_editor:
            return c.m_formSelector == 0;
        case TSnapshotKind::k_numericView:  // a STATS table may stand over an open form
            return c.m_formSelector >= 0 && c.m_formSelector <= 2;
    }
    return false;
}

// Counts the terminator, so an empty text gives 1 and never the 0 that ArchTextUnits refuses.
std::uint32_t UnitsOf(const std::u16string& text) {
    return static_cast<std::uint32_t>(text.size()) + 1;
}

// The order of calls is the chunk's layout, and the trailing numbers are byte offsets, so moving
// or resizing a field breaks chunks already saved. The 150 bytes before the text and the 2 after
// it make up k_numViewFixedBytes; an empty text gives 154 bytes.
void WalkNumView(TSerialStream& s, TNumViewChunk& c) {
    ArchIdentity(s, c.m_view);
    ArchBool(s, c.m_numericView);  // 8
    Gap(s, 3);                     // 9-11, byte 10 zero
    ArchBytes(s, k_numViewStateBytes, c.m_numState);
    ArchU8(s, c.m_callerFlag);           // 124
    ArchU8(s, c.m_refreshAfterRestore);  // 125
    Gap(s, 2);
    ArchI32(s, c.m_extraPages);  // 128
    ArchI32(s, c.m_field);       // 132
    ArchI32(s, c.m_page);        // 136
    ArchI32(s, c.m_cursor);      // 140
    // A save stores this count; a read replaces it with the stored one before ArchTextUnits relies
    // on it.
    std::uint32_t units = UnitsOf(c.m_text);
    ArchU32(s, units);         // 144
    ArchBool(s, c.m_editing);  // 148
    Gap(s, 1);
    ArchTextUnits(s, c.m_text, units);  // 150
    Gap(s, 2);
}

// Same scheme as WalkNumView with other offsets: 212 bytes before the text and 4 after it make up
// k_snapshotFixedBytes, so an empty text gives 218 bytes.
void WalkSnapshot(TSerialStream& s, TViewSnapshot& c) {
    ArchIdentity(s, c.m_view);
    for (std::int32_t& cell : c.m_cellPosition) ArchI32(s, cell);  // 8-24
    ArchI32(s, c.m_editorWord);                                    // 28
    for (std::int32_t& word : c.m_selection) ArchI32(s, word);     // 32-44
    Gap(s, 4);
    ArchI32(s, c.m_cursor);  // 52
    std::uint32_t units = UnitsOf(c.m_text);
    ArchU32(s, units);             // 56
    ArchI32(s, c.m_extraPages);    // 60
    ArchI32(s, c.m_field);         // 64
    ArchI32(s, c.m_page);          // 68
    ArchI32(s, c.m_formSelector);  // 72
    ArchBool(s, c.m_editing);      // 76
    // The kind is stored as two flags: form is 1 and 0, numeric view 0 and 1, editor 0 and 0. A
    // read overwrites these locals, and m_kind is set from them at the end.
    bool form = c.m_kind == TSnapshotKind::k_form;
    bool numeric = c.m_kind == TSnapshotKind::k_numericView;
    ArchBool(s, form);     // 77
    ArchBool(s, numeric);  // 78
    Gap(s, 1);
    ArchBytes(s, k_snapshotNumStateBytes, c.m_numState);  // 80-195
    Gap(s, 8);
    ArchBool(s, c.m_bigFont);  // 204
    Gap(s, 7);
    ArchTextUnits(s, c.m_text, units);  // 212
    Gap(s, 4);
    if (s.IsReading() && form && numeric) s.Break();  // one kind or the other, never both
    if (s.IsReading()) {
        c.m_kind = form      ? TSnapshotKind::k_form
                   : numeric ? TSnapshotKind::k_numericView
                             : TSnapshotKind::k_editor;
    }
}

// Walks twice: the measuring pass adds up the size in m_count, then the writing pass fills a
// buffer of exactly that size. Earlier contents of out are replaced.
template <typename T, void (*Walk)(TSerialStream&, T&)>
void Save(const T& value, std::vector<std::uint8_t>& out) {
    T copy = value;  // the walk takes its fields by reference for reading
    TSerialStream measure = TSerialStream::Measure();
    Walk(measure, copy);
    out.assign(measure.m_count, 0);
    TSerialStream write = TSerialStream::Writer(out.data(), out.size());
    Walk(write, copy);
}

// The whole chunk, exactly: a cut chunk, bytes past its layout or a value out of its range
// leave `out` untouched.
template <typename T, void (*Walk)(TSerialStream&, T&), bool (*ValuesOk)(const T&)>
bool Decode(std::size_t count, const std::uint8_t* data, T& out) {
    if (data == nullptr) return false;
    T read;
    TSerialStream s = TSerialStream::Reader(data, count);
    Walk(s, read);
    // After a read m_count holds the bytes left over, so one spare byte is enough to refuse the
    // chunk. The values are judged last, once the walk has filled every field.
    if (s.IsBroken() || s.m_count != 0 || !ValuesOk(read)) return false;
    out = std::move(read);
    return true;
}

void GiveText(const TViewRestoreHost& host, bool editing, const std::u16string& text,
              std::int32_t cursor) {
    // Text saved while the command line was not in use is dropped here, along with its cursor.
    if (editing && host.giveText != nullptr) host.giveText(host.m_context, text.c_str(), cursor);
}

void ReplayForm(const TViewRestoreHost& host, std::int32_t extraPages, std::int32_t field,
                std::int32_t page) {
    // Decoded chunks already keep this range, but ViewSnapshotApply also takes snapshots straight
    // from a caller, so the count is bounded again: 40 gives 16 keys, -3 gives none.
    const std::int32_t pages = std::clamp<std::int32_t>(extraPages, 0, k_maxReplayedPages);
    for (std::int32_t i = 0; i < pages && host.pageDown != nullptr; ++i) {
        host.pageDown(host.m_context);
    }
    // Comes after the page-down keys, so that the saved field and page have the last word.
    if (host.setFieldAndPage != nullptr) host.setFieldAndPage(host.m_context, field, page);
}

}  // namespace

bool SysViewStateIdentity(std::size_t count, const std::uint8_t* data, TViewIdentity& out) {
    if (data == nullptr) return false;
    // Reads just the first 8 bytes and ignores the rest, so it works on each kind of chunk here.
    TSerialStream s = TSerialStream::Reader(data, count);
    TViewIdentity read;
    ArchIdentity(s, read);
    if (s.IsBroken()) return false;
    out = read;
    return true;
}

void SysSaveViewIdentity(const TViewIdentity& view, std::vector<std::uint8_t>& out) {
    out.assign(k_viewIdentityBytes, 0);
    TSerialStream s = TSerialStream::Writer(out.data(), out.size());
    TViewIdentity copy = view;
    ArchIdentity(s, copy);
}

void SysSaveChooserState(const TViewIdentity& view, std::int32_t selected,
                         std::vector<std::uint8_t>& out) {
    // The three words written below fill 12 bytes; the other 12 keep these zeros.
    out.assign(k_chooserStateBytes, 0);
    TSerialStream s = TSerialStream::Writer(out.data(), out.size());
    TViewIdentity copy = view;
    ArchIdentity(s, copy);
    ArchI32(s, selected);
}

bool SysRestoreChooserState(std::size_t count, const std::uint8_t* data, std::int32_t& selected) {
    // Only the upper limit is tested here. A chunk under 12 bytes breaks the stream instead, so 12
    // to 24 bytes pass.
    if (data == nullptr || count > k_chooserStateBytes) return false;
    TSerialStream s = TSerialStream::Reader(data, count);
    TViewIdentity view;
    ArchIdentity(s, view);
    std::int32_t read = 0;
    ArchI32(s, read);
    if (s.IsBroken()) return false;
    selected = read;
    return true;
}

bool SysSaveWindowState(const TViewIdentity& view, TSerialBody body, void* window,
                        std::vector<std::uint8_t>& out) {
    // The callback gets a single pointer and the lambda captures nothing, so the identity, the
    // body and its window travel together in this struct.
    struct TWithIdentity {
        TViewIdentity view;
        TSerialBody body;
        void* window;
    } whole{view, body, window};
    return ArchSaveState(&whole, out, [](TSerialStream& s, void* w) {
        auto& whole = *static_cast<TWithIdentity*>(w);
        ArchIdentity(s, whole.view);
        whole.body(s, whole.window);
    });
}

bool SysRestoreWindowState(std::size_t count, const std::uint8_t* data, TSerialBody body,
                           void* window) {
    if (data == nullptr || count < k_viewIdentityBytes) return false;
    if (count == k_viewIdentityBytes) return true;  // saved without a window: nothing to take
    // The subtraction cannot wrap, as shorter chunks were turned away above. A chunk of 20 bytes
    // hands 12 to the body.
    return ArchRestoreState(window, count - k_viewIdentityBytes, data + k_viewIdentityBytes, body);
}

void SysSaveNumViewState(const TNumViewChunk& state, std::vector<std::uint8_t>& out) {
    Save<TNumViewChunk, WalkNumView>(state, out);
}

bool SysDecodeNumViewState(std::size_t count, const std::uint8_t* data, TNumViewChunk& out) {
    return Decode<TNumViewChunk, WalkNumView, NumViewValuesOk>(count, data, out);
}

void ViewSnapshotSave(const TViewSnapshot& snapshot, std::vector<std::uint8_t>& out) {
    Save<TViewSnapshot, WalkSnapshot>(snapshot, out);
}

bool ViewSnapshotDecode(std::size_t count, const std::uint8_t* data, TViewSnapshot& out) {
    return Decode<TViewSnapshot, WalkSnapshot, SnapshotValuesOk>(count, data, out);
}

bool SysRestoreNumViewState(std::size_t count, const std::uint8_t* data,
                            const TViewRestoreHost& host) {
    TNumViewChunk c;
    // The whole chunk is decoded before the first host call, so a damaged one leaves the windows
    // as they were.
    if (!SysDecodeNumViewState(count, data, c)) return false;
    if (c.m_numericView) {
        if (host.setNumState != nullptr) {
            host.setNumState(host.m_context, c.m_numState, k_numViewStateBytes);
        }
    } else {
        ReplayForm(host, c.m_extraPages, c.m_field, c.m_page);
    }
    GiveText(host, c.m_editing, c.m_text, c.m_cursor);
    // The refresh runs last, when the pages, field and text are already in place; a numeric view
    // gets none, whatever the flag says.
    if (!c.m_numericView && c.m_refreshAfterRestore != 0 && host.refresh != nullptr) {
        host.refresh(host.m_context);
    }
    return true;
}

bool ViewSnapshotRestore(std::size_t count, const std::uint8_t* data,
                         const TViewRestoreHost& host) {
    TViewSnapshot c;
    if (!ViewSnapshotDecode(count, data, c)) return false;
    ViewSnapshotApply(c, host);
    return true;
}

// Sets up the window for the kind first and gives the text last. Only the editor is handed the
// whole snapshot; the other kinds get just the fields they replay.
void ViewSnapshotApply(const TViewSnapshot& c, const TViewRestoreHost& host) {
    switch (c.m_kind) {
        case TSnapshotKind::k_editor:
            if (host.setEditorState != nullptr) host.setEditorState(host.m_context, c);
            break;
        case TSnapshotKind::k_form:
            // The form has to be open before ReplayForm sends it page-down keys.
            if (host.openStatForm != nullptr) host.openStatForm(host.m_context, c.m_formSelector);
            ReplayForm(host, c.m_extraPages, c.m_field, c.m_page);
            break;
        case TSnapshotKind::k_numericView:
            if (host.setNumState != nullptr) {
                host.setNumState(host.m_context, c.m_numState, k_snapshotNumStateBytes);
            }
            break;
    }
    GiveText(host, c.m_editing, c.m_text, c.m_cursor);
}
