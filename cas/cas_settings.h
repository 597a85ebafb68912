// The calculator's modes as the CAS setting commands see them (giac-free side).
#pragma once

enum class TCasSetting { k_digits, k_format, k_angle, k_complex, k_language };

// HDigits: the digits; HFormat: format + 1; HAngle: angle mode + 1; HComplex: 0 or 1;
// HLanguage: -1 (the CAS side keeps no language).
int CasSettingRead(TCasSetting setting);
// Stores a value given in the same terms; false when it is outside the command's range
// (HDigits 0-12, HFormat 1-4, HAngle 1-2, HComplex 0-1, HLanguage 0-2). The CAS contexts
// follow through the system's settings synchronisation.
bool CasSettingWrite(TCasSetting setting, int value);
// GETKEY: the key code of the event at the head of the queue, removed, or -1 when the head
// is not a key (left in place) or the queue is empty.
int CasTakeQueuedKey();
