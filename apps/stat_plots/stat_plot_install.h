// Installs the statistics plots into Statistics 1Var and 2Var: the data sources over the apps'
// prepared analyses and fits, and the Plot, Plot Setup, split-screen and autoscale views.
#pragma once

void StatPlotsInstall();
