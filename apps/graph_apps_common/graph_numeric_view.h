// The graphing apps' Numeric view (one column per checked equation, or per part of a checked
// pair, over the settings record in the block), the NumIndep variable, and the split Plot
// Table's soft key.
#pragma once

#include <cstdint>

struct TAppInstance;
struct TCmdRecord;
class TEquationSet;
struct TQVObj;
struct TSoftKey;

struct TGraphNumericSpec {
    const char16_t* columnLetter = u"X";
    std::uint32_t titleId = 258;
    int partsPerEquation = 1;
    char16_t letters[2] = {u'F', 0};  // the names' letters per part
};
void GraphOpenNumericView(const TGraphNumericSpec& spec);
// The instance's checked equations as `spec` splits them: how many parts they make, and adding
// them to `set` (reset by the caller to room for that many).
int GraphCheckedPartCount(TAppInstance* app, const TGraphNumericSpec& spec);
void GraphAddCheckedEquations(TEquationSet& set, TAppInstance* app, const TGraphNumericSpec& spec);

// NumIndep: the own values of the numeric view as a list, stored from a list of reals.
TQVObj* GraphGetNumIndep(const TCmdRecord* record, TQVObj** args, int count);
TQVObj* GraphSetNumIndep(const TCmdRecord* record, TQVObj* value, TQVObj** args, int count);

// "BIG" on the split Plot Table: the table's large font on or off.
extern const TSoftKey k_graphTableBigKey;
