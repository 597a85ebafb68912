// The home view as far as the system core needs it before the home screen lands: the
// system view table's first row, which focuses the command line and enters each line.
#pragma once

struct TViewRecord;

// The system views by number (0 home); null for a view not built yet.
const TViewRecord* SysSystemView(int n);
// Makes a view current: the old view's leave routine, then the new one's enter routine.
void SysSetView(const TViewRecord* view);
// SysSetView with the home view.
void SysShowHomeView();
