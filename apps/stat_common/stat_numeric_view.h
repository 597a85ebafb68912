// The Numeric view of a statistics app: the data editor over the app's columns, its saved
// view state (the editor's cursor and layout, an open form, a half-typed entry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "apps/stat_common/stat_editor.h"

struct TViewRecord;

// Opens the editor with `data` (column 0, row 0 unless given) and the help topic.
CStatEditor* StatEnterNumeric(const TStatEditorData& data, int helpId);
void StatLeaveNumeric();
void StatSaveNumericState(const TViewRecord* view, std::vector<std::uint8_t>& out);
bool StatRestoreNumericState(const TViewRecord* view, std::size_t count, const std::uint8_t* data);
