// The few calculator-object services the giac-facing files need from headers that giac's
// C++17 build cannot read.
#pragma once

struct TQVObj;

// ObjSetItem: stores item i of a list, taking a reference.
void CasListSetItem(TQVObj* list, int i, TQVObj* item);
