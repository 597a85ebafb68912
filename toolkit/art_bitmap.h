// Small built-in images written as text art: '#' grey 7, '+' grey 4,
// '-' grey 2, '.' grey 0.
#pragma once

#include <memory>

#include "toolkit/bitmap.h"

std::unique_ptr<Cbitmap> BitmapFromArt(const char* const* rows, int w, int h);
