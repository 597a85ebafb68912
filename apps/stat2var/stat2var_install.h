// The Statistics 2Var app's registration: its header (app 3), views, variables and commands.
#pragma once

void Stat2VarInstall();
