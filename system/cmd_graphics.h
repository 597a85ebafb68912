// The graphics commands (PIXON, LINE, RECT, ARC, TEXTOUT, BLIT, DIMGROB, SUBGROB, GROBW and
// the others, each with its _P twin) and the ten-entry graphics table: G0 is the desktop's
// frame buffer, G1-G9 off-screen bitmaps made on first use and kept for the program's life.
#pragma once

class Cbitmap;

inline constexpr int k_graphicCount = 10;

// Registers every graphics row's routine with the command table (the system's install step).
void SysRegisterGraphicsCommands();

// The bitmap of G0-G9 without creating it: G0 is the desktop (null without one), G1-G9 null
// until first used (the Vars menu shows their sizes).
Cbitmap* CmdGraphicBitmap(int index);
// Frees G1-G9 (tests; the calculator keeps them for its life).
void CmdFreeGraphics();

// In the no-interaction mode (CmdNoInteractionScope, the grapher's evaluations) the drawing
// commands do nothing and answer 1, GETPIX answers 0.
