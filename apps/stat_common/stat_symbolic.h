// The pieces both statistics apps' Symbolic views build their equation lists from: the open
// list and its saved state, the checks of the records, the row labels, the choice of a type,
// the soft keys that type a letter, and the columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "editors/eq_list.h"
#include "toolkit/choose.h"
#include "toolkit/menu.h"

struct TAppInstance;
struct TQVObj;
struct TViewRecord;

// ---- The open list ----

// Replaces the list in `slot` by a new one over `source`; `prepare` (optional) sees it before
// its soft keys and first paint.
void StatOpenEqList(CEQList*& slot, const TEqListSource* source,
                    void (*prepare)(CEQList* list) = nullptr);
// Ends an edit in progress and closes the list.
void StatCloseEqList(CEQList*& slot);
void StatSaveEqListState(CEQList* list, const TViewRecord* view, std::vector<std::uint8_t>& out);
bool StatRestoreEqListState(CEQList* list, std::size_t count, const std::uint8_t* data);

// ---- The records' checks ----

// The checked-mask routines of an app's block.
struct TStatCheckMask {
    std::uint32_t (*get)(TAppInstance*);
    void (*set)(TAppInstance*, std::uint32_t);
};
bool StatIsChecked(const TStatCheckMask& mask, int row);
void StatSetChecked(const TStatCheckMask& mask, int row, bool on);
// The check column's text: "1" when checked.
const char16_t* StatCheckText(const TStatCheckMask& mask, int row);

// ---- Labels, choices, keys and columns ----

// "`letter`n:" for row n - 1, kept until the next call.
const char16_t* StatRowLabel(char16_t letter, int row);
// A choice of `count` items named by `nameId`, built once into the given arrays.
TChooseSource StatChoiceSource(TChooseItem* items, const TLabelSource** list, int count,
                               std::uint32_t (*nameId)(int item));
// Types `text` into the focused list: into the edit line while editing, else starting an edit.
bool StatTypeIntoList(const char16_t* text);
// A soft key labelled `letter` running `action`.
TSoftKey StatLetterKey(char16_t letter, bool (*action)(const TSoftKey*, int));
// A column of the list: its kind, place and help text; every kind but a label takes focus.
TEqColumn StatEqColumn(std::uint32_t kind, int x, int width, std::uint32_t help);
// An expression column's routines and the letter key it offers (also while edited).
void StatBindExpression(TEqColumn& column,
                        const char16_t* (*text)(CEQList*, int row, int column, int purpose),
                        bool (*store)(CEQList*, int row, int column, TQVObj* value),
                        void (*clear)(CEQList*, int row, int column), const TSoftKey* key);
// A choice column's routines and its choices.
void StatBindChoice(TEqColumn& column,
                    const char16_t* (*text)(CEQList*, int row, int column, int purpose),
                    int (*current)(CEQList*, int row, int column),
                    void (*set)(CEQList*, int row, int column, int item),
                    void (*reset)(CEQList*, int row, int column), const TChooseSource* choices);
// The list: the Symbolic view's title with the current app's name, the help topic, `rows`
// records, the check toggle, and the columns by their places (line 0: 0-4, line 1: 5-9,
// line 2: 10-14; null: none).
TEqListSource StatEqListSource(int help, int rows, void (*toggle)(CEQList*, int row, int column),
                               std::initializer_list<const TEqColumn*> columns);
