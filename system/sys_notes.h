// The note list of the system: plain UTF-16 text files (no terminator) loaded on first use,
// found by name, deleted and sorted; changed notes are written at save-all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TNoteEntry {
    std::u16string m_name;
    std::uint32_t m_fileSize = 0;
    std::u16string m_text;
    bool m_loaded = false;
    bool m_changed = false;
};

// Appends a note of that file name with the file's size, unloaded (start-up); names the
// data folder would refuse are skipped. Returns false (go on).
bool SysAddNoteFile(const char16_t* baseName);
int SysNoteCount();
TNoteEntry* SysNoteAt(int index);
// The note's text, read whole on first use (a missing file reads as empty).
const char16_t* SysLoadNote(int n);
// Replaces a note's text (the editors); written at save-all.
void SysSetNoteText(int n, const std::u16string& text);
// Index of the note whose name is the first `bytes` / 2 units of `name`, or -1.
int SysFindNote(const char16_t* name, std::size_t bytes);
// Inserts an entry at `at` (clamped to the list; the catalogs put new notes in front), and
// moves entry `from` to `to`: the saved catalog order follows the list.
void SysInsertNote(int at, TNoteEntry entry);
void SysMoveNote(int from, int to);
// Gives note n a new name: its text is loaded, written under the new name and the old file
// deleted; when the write fails the old file stays and the note stays changed, so that
// save-all tries again (a note is never left without a file of its text). False when n does
// not exist.
bool SysRenameNote(int n, const std::u16string& name);
// Deletes note n's file (every note's when `all`), and its entry.
void SysDeleteNote(int n, bool all);
void SysDeleteNoteByName(const char16_t* name);
// The catalog order: 0 .. n - 1 sorted by name (the catalog consults its own setting).
void SysSortNoteOrder(std::vector<int>& order);
bool SysCompareNoteNames(const TNoteEntry& a, const TNoteEntry& b);

// Start-up from the names found; save-all writes the changed notes (true when all were
// written); release forgets the list.
void SysLoadNoteList(const std::vector<std::u16string>& names);
bool SysSaveNotes();
void SysReleaseNotes();
