// The pixels of a bitmap through a view-state stream: save-unders and the
// windows that keep their own picture move their pixels this way.
#pragma once

#include "platform/view_state_stream.h"

class Cbitmap;

// Moves the inclusive rectangle of `bitmap` (its own coordinates) through the
// stream in the stream's mode, two bits a pixel; reading sets the pixels.
void GfxStreamRegion(TSerialStream& stream, Cbitmap* bitmap, int x0, int y0, int x1, int y1);
