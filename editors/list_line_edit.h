// The in-place edit of the list and matrix editors: the system command line opened for the
// editor with CANCL and OK; ENTER and OK hand the line to the editor's accept routine.
#pragma once

class Cwindow;

using TLineAccept = void (*)(Cwindow* editor);

// Opens the line for `editor` with `text` (may be null) as its first text.
void EditStartLineEdit(Cwindow* editor, const char16_t* text, TLineAccept accept);
// Ends the open edit: the line is hidden and emptied, the bar popped and, with `refocus`,
// the editor focused again. Nothing happens when no list or matrix edit is open.
void EditCancelLineEdit(bool refocus = true);
// The editor whose in-place edit is open, or null.
Cwindow* EditLineOwner();
