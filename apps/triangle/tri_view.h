// The Triangle Solver's Numeric view: the form of the six values, the picture, the status
// line and the soft keys for the angle unit, the right-triangle mode, ALT and SOLVE.
#pragma once

#include <cstdint>

struct TViewRecord;
class Cdialog;

void TriEnterNumeric(const TViewRecord* view);
void TriLeaveNumeric(const TViewRecord* next);

// For the tests: the open form (null when closed), the status text id (0: none), whether the
// ALT key is up, and the picture's kind (0 general, 1 right, -1 none).
Cdialog* TriForm();
std::uint32_t TriStatusId();
bool TriAltShown();
int TriPictureShown();
