// Installs every app: registers its records, views, variables and commands.
#pragma once

void AppsInstall();
