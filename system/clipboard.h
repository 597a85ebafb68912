// The calculator's own clipboard: one record (plain or editor text, kept by
// the system object and saved in calc.settings) plus the last command lines,
// and the chooser that pastes one of them into the focused window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CChoose;
class Cwindow;
struct TSoftKey;

// The record: an 8-byte header {kind, a word nothing reads}, then
// zero-terminated UTF-16 text. Kind 1 (editor text) may hold zero units in
// its picture data, so its length comes from the rich-text measure.
enum : uint32_t { k_clipPlain = 0, k_clipRich = 1 };
inline constexpr std::size_t k_clipHeaderBytes = 8;
inline constexpr int k_clipMaxEntries = 5;

// The editors' rich-text helpers, registered by the editors at start-up.
// measure: units up to and including the closing terminator, looking at no
// more than maxUnits; 0 when the text does not end within them.
// strip: the visible characters and newlines of `units` units.
struct TRichTextOps {
    std::size_t (*measure)(const char16_t* text, std::size_t maxUnits) = nullptr;
    std::u16string (*strip)(const char16_t* text, std::size_t units) = nullptr;
};
void SysSetRichTextOps(const TRichTextOps& ops);

// A record held in `bytes` bytes (the bytes bound every measure: a record
// read from a file is never measured past its chunk).
struct TClipRecordView {
    const uint8_t* data = nullptr;
    std::size_t bytes = 0;
};
TClipRecordView SysClipboardRecord();  // the system's record (empty view: none)

uint32_t SysClipboardRecordKind(TClipRecordView record);
// Units including the terminator; 0 for none or a record that does not end within its bytes.
std::size_t SysClipboardRecordLength(TClipRecordView record);
// 8 + 2 x length; 0 for none.
std::size_t SysClipboardRecordSize(TClipRecordView record);
// The pasteable text: editor text stripped to its visible characters and newlines.
std::u16string SysClipboardRecordText(TClipRecordView record);
// The record's pasteable text; false when there is no record or its text is empty.
bool SysClipboardText(std::u16string& text);

// Copy of the views: a non-empty text becomes a plain record (and, unless
// quiet, the copy notice flashes); an empty or null text deletes the record.
// With freeText the text (malloc'ed) is freed afterwards.
void SysCopyToClipboard(const char16_t* text, bool freeText, bool quiet);
// Copy of the editors: a record with pasteable text replaces the clipboard
// record (taken over with adopt; a malloc'ed block is freed then); an empty
// one deletes it.
void SysSetClipboardRecord(void* record, std::size_t bytes, bool adopt, bool quiet);
// Keeps only the record's own bytes of a record read back from a file, or
// nothing when it is not a whole record.
void SysTrimClipboardRecord(std::vector<uint8_t>& bytes);

// Entries: 0 the record when its text is not empty, then the non-empty last
// command lines, newest first; five at most.
int SysClipboardCount();
bool SysClipboardEntry(std::u16string& text, int n);
// Where entry n comes from: the record, or last line `line`; false past the last entry.
bool SysClipboardEntrySlot(int n, bool& isRecord, int& line);
// Removes entry n: the record, or a last line (the later lines move up).
void SysClipboardRemoveEntry(int n);

// The chooser (shifted key 80): opens when there is an entry and the focused
// window takes typed text.
CChoose* SysOpenClipboard();
uint32_t SysClipboardAction(CChoose* box, int event, uintptr_t data);
bool SysClipboardOnKey(int code);
// SHOW: the chosen entry over the desktop above the menu bar, through the previews
// the home screen registers at start-up (this layer sits below it). `rich` shows
// an editor text of `units` units (tokens and pictures included) read-only under
// the title "Paste Show"; `plain` shows a text in the two-dimensional display.
// Each works on a copy of its own, so the clipboard is never changed by a preview.
struct TClipboardPreviewOps {
    Cwindow* (*rich)(const char16_t* text, std::size_t units) = nullptr;
    Cwindow* (*plain)(const char16_t* text) = nullptr;
};
void SysSetClipboardPreviewOps(const TClipboardPreviewOps& ops);
bool SysPreviewClipboardEntry(const TSoftKey* key = nullptr, int code = 0);
bool SysAskDeleteClipboardItem(const TSoftKey* key = nullptr, int code = 0);
bool SysAskDeleteClipboardAll(const TSoftKey* key = nullptr, int code = 0);
void SysClipboardDeleteOne(int answer);
void SysClipboardDeleteAll(int answer);
void SysCloseClipboard();
// The focused window when it is the clipboard chooser, else null.
CChoose* SysFocusedClipboard();
