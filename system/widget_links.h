// Connects the toolkit's choose boxes and copy keys to the system: alpha lock
// for boxes that type names, the calculator clipboard for Copy, and the real
// font's widths for numbers formatted into a box. Called once at start-up.
#pragma once

void SysInstallWidgetLinks();
