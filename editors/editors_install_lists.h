// The start-up step of the list and matrix side of the editors: the catalogs' and editors'
// system views and the EDITLIST and EDITMAT routines.
#pragma once

// Call next to HomeInstall, before the system starts up; calling it again changes nothing.
void EditorsInstallLists();
