// The Function app's registration: its header (app 0), views, variables and commands, and the
// Plot view's FCN menu, result variables and area computer.
#pragma once

void FunctionInstall();
