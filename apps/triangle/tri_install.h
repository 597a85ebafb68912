// The Triangle Solver app's registration: its header (app 10), views, variables and commands.
#pragma once

void TriangleInstall();
