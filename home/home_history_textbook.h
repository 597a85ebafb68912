// The seam through which the textbook display draws history items: the textbook code
// registers one routine; without it the history shows every item in linear form.
#pragma once

#include "home/home_history.h"

class Cbitmap;

// Lays out `obj` in textbook form for `font` (1 small, 2 large), with the item's formatter
// words, and reports its size; with a target it also draws it there, its top left corner at
// (x, y), in black. False when no picture can be built (the item then shows as text).
using THomeTextbookFn = bool (*)(const TQVObj* obj, const THomeItemFormat& format, int font,
                                 Cbitmap* target, int x, int y, int* width, int* height);
void HomeRegisterTextbook(THomeTextbookFn fn);
THomeTextbookFn HomeTextbook();
