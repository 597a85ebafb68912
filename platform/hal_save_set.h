// Save sets: the files that one save-all writes and deletes take effect
// together. While a set is open, closed writes stay in their temporary files
// and deletions are only noted; committing records every step in a journal
// first, so that a process killed at any moment restarts with the whole old
// or the whole new state once HalRecoverDataFolder has run.
#pragma once

#include <string>

// Opens a save set (any set left open is abandoned first).
void HalBeginSaveSet();

// Writes the journal, renames every written file into place, carries out the
// deletions and removes the journal. False, with the old files kept, when the
// journal could not be written; false also when a step after it failed (the
// journal then stays for the next start-up to finish).
bool HalCommitSaveSet();

// Drops the set: its temporary files are removed and nothing is deleted.
void HalAbandonSaveSet();

// Start-up: finishes a committed set whose journal is still there, then
// removes the temporary files that interrupted writes left in the folder.
void HalRecoverDataFolder();

// For the file layer: while a set is open, a finished write (its temporary
// file flushed) or a deletion is taken by the set instead of done at once.
// Paths are full paths inside the data folder. False when no set is open.
// A deletion drops a write of the same file made earlier in the set and then
// tells so in `droppedWrite`.
bool HalSaveSetTakeWrite(const std::string& tempPath, const std::string& targetPath);
bool HalSaveSetTakeDelete(const std::string& targetPath, bool& droppedWrite);
