// The Quadratic Explorer's commands on a·x² + b·x + c = 0: DELTA (the discriminant) and SOLVE
// (the real roots), found while the app is current or by the app's name.
#pragma once

struct TCmdRecord;
struct TQVObj;

namespace quadexapp {

TQVObj* CmdQuadDelta(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* CmdQuadSolve(const TCmdRecord* record, TQVObj** args, int count);

}  // namespace quadexapp
