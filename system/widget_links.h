// Connects the toolkit's choose boxes and copy keys to the system: alpha lock
// for boxes that type names and the calculator clipboard for Copy. Called once
// at start-up.
#pragma once

void SysInstallWidgetLinks();
