// The Parametric app's registration: its header (app 5), views, variables and CHECK/UNCHECK.
#pragma once

void ParametricInstall();
