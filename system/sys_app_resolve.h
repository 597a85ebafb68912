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

// The resolution steps of the apps (see SysResolveName for their place among the programs'):
// a prefixed name through the app of that name; the current app; every built-in app's records
// with flag 0x04.
const TCmdRecord* SysResolvePrefixedAppName(const TQVObj* identifier, bool variablesOnly);
const TCmdRecord* SysResolveCurrentAppName(const TQVObj* identifier, bool variablesOnly);
const TCmdRecord* SysResolveSharedAppName(const TQVObj* identifier, bool variablesOnly);

// Whether a built-in app has a command record of that name or, unless commandsOnly, a
// variable record without flag 0x04.
bool SysAppReservesName(const char16_t* name, bool commandsOnly);
