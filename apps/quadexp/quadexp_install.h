// The Quadratic Explorer's install routine: registers the app's header (index 12) with its
// Plot view, Modes form, Modes variables and the commands SOLVE and DELTA.
#pragma once

void QuadExpInstall();
