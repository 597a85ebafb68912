// The Linear Solver app's registration: its header (app 9), views, variables and commands.
#pragma once

void LinSolverInstall();
