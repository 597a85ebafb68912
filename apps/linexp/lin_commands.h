// The Linear Explorer's commands: the slope through two points and the intercept of a line
// through a point, found while the app is current or by the app's name.
#pragma once

struct TCmdRecord;
struct TQVObj;

namespace linexapp {

// (x1, x2, y1, y2) -> (y1 - y2) / (x1 - x2).
TQVObj* CmdSolveForSlope(const TCmdRecord* record, TQVObj** args, int count);
// (x, y, m) -> y - m·x.
TQVObj* CmdSolveForYIntercept(const TCmdRecord* record, TQVObj** args, int count);

}  // namespace linexapp
