// Home Modes (system view 1): the two-page form of the calculator-wide modes, written into
// the settings as they change, and the form of an app's own mode overrides.
#pragma once

#include <cstdint>

class Cdialog;
struct TChooseSource;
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
// Makes the language the settings' one and writes the "language" file with the device name.
void HomeWriteLanguage(int language);
inline constexpr int k_homeLanguageRows = 7;

// The language list of the Home Modes form, which is also the first start's chooser.
// Browsing it with up or down switches the texts at once (through the system's deferred
// action, so the highlighted row is read after the move); choosing writes the "language"
// file with the device name; cancelling goes back to the language kept when the form or
// chooser opened. Its rows are the languages in chooser order.
extern const TChooseSource k_homeLanguageSource;
// The first start's chooser: full screen on the desktop, titled by `title`, with the
// row `selectedPosition` highlighted (registered with the texts at install).
void HomeOpenLanguageChooser(std::uint32_t title, int selectedPosition);
inline constexpr int k_homeDeviceNameUnits = 31;
