// Start-up of the Math menu, the character palette and the help viewer: their keys and the
// toolkit's help link.
#pragma once

void MenusInstallMathAndHelp();
