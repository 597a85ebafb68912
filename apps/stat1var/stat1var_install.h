// The Statistics 1Var app's registration: its header (app 2), views, variables and commands.
#pragma once

void Stat1VarInstall();
