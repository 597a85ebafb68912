// The Linear Explorer's install routine: registers the app's header (index 11) with its Plot
// view, Modes form, Modes variables and the commands SolveForSlope and SolveForYIntercept.
#pragma once

void LinExpInstall();
