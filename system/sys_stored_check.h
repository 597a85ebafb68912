// The checks every reader of a stored file applies to what it reads, each as strict as the
// value's own constructor: a decimal as the arithmetic makes it, an app's mode words in the
// ranges their setters allow, an app's real settings finite. One place, so that every loader
// refuses the same damage.
#pragma once

#include <cstdint>

#include "system/sys_settings.h"

struct TAppInstance;

// A 16-byte working decimal as it sits in a data block (DecIsValidValue) that is also finite:
// no value a user can type or compute into a setting is NaN or infinite.
bool SysStoredRealOk(const std::uint8_t* p);
// The same, but NaN and the infinities pass (results and list values may hold them).
bool SysStoredValueOk(const std::uint8_t* p);
// An 8-byte packed cell (low word, then high word, little-endian) (DecIsValidPacked), finite
// unless `specials` allows NaN and the infinities.
bool SysStoredPackedOk(const std::uint8_t* p, bool specials);

// `count` bytes of packed cells (SysStoredPackedOk each): a whole number of them, at most
// `maxValues`.
bool SysStoredPackedRunOk(const std::uint8_t* p, std::uint32_t count, std::uint32_t maxValues,
                          bool specials);

// A text chunk as the writers make it: empty, or UTF-16LE units with one terminator, last.
bool SysStoredTextOk(const std::uint8_t* p, std::uint32_t count);

// The 100-byte image of a numeric view's settings: start, step and zoom finite; the previous
// start and step finite or never set (all zero); list mode 0 or 1; first column not negative;
// 1-4 visible columns.
bool SysStoredNumSettingsOk(const std::uint8_t* image);

// An app's override words: 0 (the home setting) or a value the app's mode setters accept.
bool SysAppModeWordsOk(const TAppModeWords& modes);

// Every real setting the app's variable records place in its data block (the records read
// with SysAppVarGetReal) is a finite decimal inside the block, and every ranged one passes
// its app's check.
bool SysAppRealSettingsOk(TAppInstance* app);
