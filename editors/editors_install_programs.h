// The start-up step of the program and note side of the editors: registers the program
// catalog and editor, the note catalog and editor and the app note as system views, the
// program debugger with the evaluator, and the two catalogs' refreshes with the catalog hooks.
// Call before the system starts up.
#pragma once

void EditorsInstallPrograms();
