// The Math menu's PHYS tab: the physical constants in three groups, with the value key
// that chooses between the value alone and the value with its unit.
#pragma once

class CChoose;

CChoose* MathOpenPhysBox(int group);
// The text choosing constant `index` types (value with the settings' decimal mark, and
// "_" and the unit when value-only is off and the constant has one).
void PhysInsertionText(int index, bool valueOnly, char16_t* out, int size);
// PasteConstantValue: inserts constant `index` of the open box into the focused window.
void PasteConstantValue(CChoose* box, int index);
