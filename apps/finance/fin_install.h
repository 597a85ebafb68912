// The Finance app's registration: its header (app 8), views, variables and commands.
#pragma once

void FinanceInstall();
