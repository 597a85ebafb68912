// The leave routine of the views that are one input form (an app's Symbolic Setup of its mode
// overrides, setup pages): whatever the form opened over itself goes first, then the form.
#pragma once

struct TViewRecord;

// Destroys a choose box or message box that has the focus, then the focused form; the form is
// found behind the command line too while a field is being typed. Windows of any other kind
// are left alone.
void SysLeaveFormView(const TViewRecord* next);
// The first step of that: the choose boxes and message boxes that have the focus, one over
// the other, are destroyed. Any view's leave routine uses it for the boxes still open over
// the view.
void SysCloseFocusedBoxes();
