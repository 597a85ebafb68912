// The apps' part of the run-time name resolution: the variable and command records of a
// named app, of the current app and (flag 0x04) of every built-in app, handed out as pooled
// copies that carry their instance; and the names a program may not declare.
#pragma once

struct TCmdRecord;
struct TQVObj;
struct TAppInstance;

// The app's variable records, then its command records (unless variablesOnly), from the last
// group to the first and the last record to the first: a pooled copy owned by the instance,
// or null.
const TCmdRecord* EvalFindAppName(TAppInstance* app, const char16_t* name, bool variablesOnly,
                                  bool flaggedOnly = false);

// The resolution steps of the apps, in order: a prefixed name through the app of that name;
// the current app; every built-in app's records with flag 0x04. The programs' steps (the
// program of a prefix, the running program, every program) fall between them.
const TCmdRecord* SysResolveAppName(const TQVObj* identifier, bool variablesOnly,
                                    const void* programContext);

// Whether a built-in app has a command record of that name or, unless commandsOnly, a
// variable record without flag 0x04.
bool SysAppReservesName(const char16_t* name, bool commandsOnly);
