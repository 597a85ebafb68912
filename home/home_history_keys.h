// The home screen's keys on the command line, its copy hook, its soft keys and the icons of
// its title bar.
#pragma once

#include <cstdint>

class Cbitmap;
class Cwindow;
struct TEvent;
struct TMenuBar;

// The command line's key hook while the history list exists.
bool HomeOnKey(Cwindow* line, const TEvent& event);
// The command line's copy hook: the line's text, else the newest item's, cut to the buffer.
bool HomeCopyText(Cwindow* line, char16_t* buffer, int size);

const TMenuBar* HomeSoftKeyBar();
void HomeSoftCopy();
void HomeSoftShow();

// Title-bar icons: 0 the mode icon, 1 more items above, 2 more below; -1 past the last.
std::int32_t HomeGetIndicator(Cbitmap** image, int index, int width);
std::int32_t HomeGetModeIcon(Cbitmap** image);
