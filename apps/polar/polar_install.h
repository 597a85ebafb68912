// The Polar app's registration: its header (app 6), views, variables and CHECK/UNCHECK.
#pragma once

void PolarInstall();
