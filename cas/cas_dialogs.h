// The calculator's own CHOOSE, INPUT and EDITMAT run for CAS programs: each builds the
// calculator's command entry, runs it (the dialog runs the event pump until it closes) and
// hands the answer back in calculator types. giac-free.
#pragma once

#include <string>
#include <vector>

#include "decimal/dec_types.h"

// The choose box with the title and items, starting on item `initial` (1-based, clamped);
// the chosen position, 0 after Cancel, or -1 when the box could not run or was taken away.
int CasRunChoose(int initial, const std::u16string& title, const std::vector<std::u16string>& items);
// The one-field input form starting on `value`: 1 with the entered number in `value`, 0
// after Cancel, -1 when the form could not run or was taken away.
int CasRunInput(const std::u16string& title, const std::u16string& label, const std::u16string& help,
                TDecimal& value);
// The matrix editor on Mn (0-9), modally; false when it could not run.
bool CasRunEditMatrix(int n);
// The calculator's texts of INPUT's defaults: the title, and the help's lead before the name.
std::u16string CasInputTitle();
std::u16string CasInputHelp(const std::u16string& name);
