// The Solve app: registers its app record (replacing the stand-in), views and variables.
#pragma once

struct TAppInstance;

void SolveInstall();
// The solve-for variable's name of a Solve instance (the system's independent variable of
// the app); "" for any other app.
const char16_t* GraphSolveVarName(TAppInstance* app);
