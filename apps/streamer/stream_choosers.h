// The data streamer's choosers on the equation list: "Export to Statistics" (target app, the
// time and channel columns with their ticks, whether the Statistics app opens afterwards) and
// the two "Capture events to statistics" lists of the mark and meter bars (the meter's with
// the entry method). They edit a copy of the settings, kept in the app data on OK.
#pragma once

class CEQList;

enum TStreamChooser { k_chooseExport = 0, k_chooseMarkEvents = 1, k_chooseMeterEvents = 2 };

// Opens a chooser over the plot. For the export, `openStats` runs after an export with the
// open-Statistics setting on, once the chooser has closed (the app pops its bars and starts
// the target app).
CEQList* StreamOpenChooser(TStreamChooser kind, void (*openStats)());
