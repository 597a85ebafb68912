// The view-state chunks that the view records' save-state and restore-state
// routines produce and consume: the identity, the chooser selection, a
// window's own serialized state, the numeric-view and form chunk and the
// statistics editor's snapshot. Every chunk opens with the view's app index
// (-1 for a system view) and view number. The windows these chunks describe
// live above the system core: the save routines take the values to store,
// and the restores act on the windows through TViewRestoreHost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/view_state_stream.h"

// Words 3 and 4 of a view record.
struct TViewIdentity {
    std::int32_t m_appIndex = -1;
    std::int32_t m_viewNumber = 0;
};

inline constexpr std::size_t k_viewIdentityBytes = 8;
inline constexpr std::size_t k_chooserStateBytes = 24;
inline constexpr std::size_t k_numViewFixedBytes = 152;
inline constexpr std::size_t k_snapshotFixedBytes = 216;
inline constexpr std::size_t k_numViewStateBytes = 112;  // the numeric view's 28 words
inline constexpr std::size_t k_snapshotNumStateBytes = 116;
// A restore replays at most this many page-down keys: the page count comes
// from the file and forms have a handful of pages.
inline constexpr std::int32_t k_maxReplayedPages = 16;

// A chunk of the identity alone, saved while the view had nothing more to keep: its restore
// has nothing to take. Null or shorter data is not one (the chunk decoders refuse it).
inline bool SysViewStateIdentityOnly(std::size_t count, const std::uint8_t* data) {
    return data && count == k_viewIdentityBytes;
}

// The saved identity, or false for a chunk shorter than 8 bytes.
bool SysViewStateIdentity(std::size_t count, const std::uint8_t* data, TViewIdentity& out);

// 8 bytes: the identity (the default save routine of view records).
void SysSaveViewIdentity(const TViewIdentity& view, std::vector<std::uint8_t>& out);

// 24 bytes: the identity, the focused choose box's selection, 12 bytes not read.
void SysSaveChooserState(const TViewIdentity& view, std::int32_t selected,
                         std::vector<std::uint8_t>& out);
// The saved selection; false for a chunk too short to hold it or longer than 24 bytes.
bool SysRestoreChooserState(std::size_t count, const std::uint8_t* data, std::int32_t& selected);

// The identity, then a window's own fields through the serializer (a form's
// pages, the equation list's state). Used by SysSaveFormState and
// SysSaveViewState alike. The restore hands the fields after the identity to
// the body and answers whether the body took them: true for a chunk that is
// the identity alone (saved without a window), false when the stream broke
// (a cut chunk, or a value the body refused by breaking it) or bytes are left
// over. Taking the fields whole is the body's part: it reads every field into
// locals and applies them only when all came through.
bool SysSaveWindowState(const TViewIdentity& view, TSerialBody body, void* window,
                        std::vector<std::uint8_t>& out);
bool SysRestoreWindowState(std::size_t count, const std::uint8_t* data, TSerialBody body,
                           void* window);

// The numeric-view and form chunk: 152 bytes plus 2 per text unit counting
// the terminator.
struct TNumViewChunk {
    TViewIdentity m_view;
    bool m_numericView = false;                         // byte 8: 1 numeric view, 0 form
    std::uint8_t m_numState[k_numViewStateBytes] = {};  // 12-123
    std::uint8_t m_callerFlag = 0;                      // 124
    std::uint8_t m_refreshAfterRestore = 0;             // 125
    std::int32_t m_extraPages = 0;                      // 128: pages after the first
    std::int32_t m_field = 0;                           // 132
    std::int32_t m_page = 0;                            // 136
    std::int32_t m_cursor = 0;                          // 140
    bool m_editing = false;                             // 148: the command line was in use
    std::u16string m_text;                              // length at 144, units from 150
};
void SysSaveNumViewState(const TNumViewChunk& state, std::vector<std::uint8_t>& out);
// The chunk, whole: false (out untouched) for a cut chunk, bytes past the text, a flag byte
// other than 0 or 1, a text without its terminator, a cursor outside the text, or a form's
// page count outside 0-16 or a negative page.
bool SysDecodeNumViewState(std::size_t count, const std::uint8_t* data, TNumViewChunk& out);

// The statistics data editor's snapshot: 216 bytes plus 2 per text unit.
enum class TSnapshotKind : std::uint8_t { k_editor, k_form, k_numericView };
struct TViewSnapshot {
    TViewIdentity m_view;
    TSnapshotKind m_kind = TSnapshotKind::k_editor;
    std::int32_t m_cellPosition[5] = {};  // 8-24, one byte each in the editor
    std::int32_t m_editorWord = 0;        // 28
    std::int32_t m_selection[4] = {};     // 32-44
    std::int32_t m_cursor = 0;            // 52
    std::int32_t m_extraPages = 0;        // 60
    std::int32_t m_field = 0;             // 64
    std::int32_t m_page = 0;              // 68
    std::int32_t m_formSelector = 0;      // 72: which of the editor's forms is open
    bool m_editing = false;               // 76
    std::uint8_t m_numState[k_snapshotNumStateBytes] = {};  // 80-195
    bool m_bigFont = false;                                 // 204: the editor's flag 0x200
    std::u16string m_text;                                  // length at 56, units from 212
};
void ViewSnapshotSave(const TViewSnapshot& snapshot, std::vector<std::uint8_t>& out);
// The chunk, whole, as SysDecodeNumViewState judges it; besides, the cell positions are bytes,
// the kind is one of the three and a form names the sort (1) or make (2) form.
bool ViewSnapshotDecode(std::size_t count, const std::uint8_t* data, TViewSnapshot& out);

// What a restore does to the windows of the view it reopens; members left
// null are skipped.
struct TViewRestoreHost {
    void* m_context = nullptr;
    void (*pageDown)(void* context) = nullptr;  // key 117 to the form
    void (*setFieldAndPage)(void* context, std::int32_t field, std::int32_t page) = nullptr;
    void (*setNumState)(void* context, const std::uint8_t* state, std::size_t size) = nullptr;
    // The half-typed text as typed text for the owning window, then the
    // command line's cursor.
    void (*giveText)(void* context, const char16_t* text, std::int32_t cursor) = nullptr;
    void (*refresh)(void* context) = nullptr;
    void (*openStatForm)(void* context, std::int32_t selector) = nullptr;
    void (*setEditorState)(void* context, const TViewSnapshot& snapshot) = nullptr;
};

// Decode the chunk and replay it on the host; false (nothing done) for a
// chunk that does not decode.
bool SysRestoreNumViewState(std::size_t count, const std::uint8_t* data,
                            const TViewRestoreHost& host);
bool ViewSnapshotRestore(std::size_t count, const std::uint8_t* data, const TViewRestoreHost& host);
// Replays a snapshot already decoded (and judged by the caller) on the host.
void ViewSnapshotApply(const TViewSnapshot& snapshot, const TViewRestoreHost& host);
