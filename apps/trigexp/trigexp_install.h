// The Trig Explorer's install routine: registers the app's header (index 13) with its Plot
// view, Modes form and Modes variables.
#pragma once

void TrigExpInstall();
