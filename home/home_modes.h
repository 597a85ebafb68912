// Home Modes (system view 1): the two-page form of the calculator-wide modes, written into
// the settings as they change, and the form of an app's own mode overrides.
#pragma once

#include <cstdint>

class Cdialog;
struct TViewRecord;

// Opens the Home Modes form as the current view.
void OpenHomeModes();
const TViewRecord* HomeModesViewRecord();
// The enter routine of an app's "Symbolic Setup" view of its mode overrides.
void HomeOpenModeOverrides(const TViewRecord* view);

// The language chooser's rows, in their order: the language number of row k, and the row
// of a language number (0 for a number outside 1-7).
int HomeLanguageOfRow(int row);
int HomeRowOfLanguage(int language);
inline constexpr int k_homeLanguageRows = 7;
inline constexpr int k_homeDeviceNameUnits = 31;
