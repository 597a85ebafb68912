// Paints a skin picture: the calculator body, the screen with its annunciator pictures and
// every key of the key table with its legends. Needs a QGuiApplication (for the fonts).
#pragma once

#include <QImage>

struct TSkinArtLayout;

QImage SkinArtPaint(const TSkinArtLayout& layout);
