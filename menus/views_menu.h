// The Views menu (key 13, STARTVIEW 7): the current app's views after the sixth, or the views
// its app program defines, and opening the chosen one.
#pragma once

// False, with the error signal, when the app has no view to list (six or fewer and no
// program views); otherwise the menu is open.
bool CatOpenViewsMenu();
