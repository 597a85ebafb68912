// App programs: each app instance's own program (its app-program file), connected to the
// apps layer's program seam: its functions (START, a view's name such as "Plot") run from the
// app, and its exported functions and variables join the current app's name resolution.
#pragma once

class TProgram;
struct TAppInstance;
struct TCmdRecord;
struct TQVObj;

// Connects the app programs to the apps layer (the system's install step).
void SysInstallAppPrograms();

// The instance's program, read from its file on first use (an empty file is made when there
// is none); null without an instance.
TProgram* SysAppProgram(TAppInstance* app);

// The current app's program's exported functions (unless variablesOnly) and variables.
const TCmdRecord* SysResolveCurrentAppProgramName(const TQVObj* identifier, bool variablesOnly);
