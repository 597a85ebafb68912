// Registration of the program and note views and of the debugger.

#include "editors/editors_install_programs.h"

#include "editors/catalog_hooks_install.h"
#include "editors/debugger_window.h"
#include "editors/note_catalog.h"
#include "editors/note_editor.h"
#include "editors/program_catalog.h"
#include "editors/program_editor.h"
#include "language/eval.h"
#include "system/sys_views.h"

// Ties view numbers to the records their functions return and passes DebRunStep to the evaluator
// as a callback, so that stepping reaches the debugger window through a function pointer; the
// catalog hooks go in last.
void EditorsInstallPrograms() {
    SysRegisterSystemView(k_viewAppNote, AppNoteView());
    SysRegisterSystemView(k_viewProgramCatalog, ProgramCatalogView());
    SysRegisterSystemView(k_viewProgramEditor, ProgramEditorView());
    SysRegisterSystemView(k_viewNoteCatalog, NoteCatalogView());
    SysRegisterSystemView(k_viewNoteEditor, NoteEditorView());
    EvalSetDebugger(DebRunStep);
    EditorsRegisterCatalogHooks();
}
