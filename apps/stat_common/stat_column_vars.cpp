// Column variables over the column model.
#include "apps/stat_common/stat_column_vars.h"

#include <vector>

#include "apps/stat_common/stat_column.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"

namespace {

// 1 when an index was given and read, 0 without one, -1 (error in *error) otherwise.
int ReadIndex(TQVObj** args, int count, std::int64_t& index, TQVObj*& error) {
    // Having no index is not an error: the callers then work on the whole column.
    if (count <= 0 || !args || !args[0]) return 0;
    TDecimal d;
    if (!ObjGetReal(args[0], &d) || !DecIsFinite(d)) {
        error = ObjErrorObject(k_errBadArgumentType);
        return -1;
    }
    // The integer part is taken, so an index of 2.7 selects value 2.
    TDecimal whole;
    DecIntPart(d, whole);
    d = whole;
    index = DecToInt64(d);
    return 1;
}

}  // namespace

TQVObj* StatColumnGet(const TStatColumn& column, TQVObj** args, int count) {
    std::int64_t index = 0;
    TQVObj* error = nullptr;
    int given = ReadIndex(args, count, index, error);
    if (given < 0) return error;
    if (given) {
        // Compared in 64 bits before the cast below, as a huge index could otherwise wrap into the
        // valid range.
        if (index < 1 || index > std::int64_t(column.Count()))
            return ObjErrorObject(k_errInvalidInput);
        return ObjNewReal(column.At(std::uint32_t(index - 1)), 0);
    }
    TQVObj* list = ObjNewList(int(column.Count()));
    // A failed list is handed back as it is, before its items are touched.
    if (!list || ObjIsError(list)) return list;
    TQVObj** items = ObjItems(list);
    for (std::uint32_t i = 0; i < column.Count(); ++i) {
        items[i] = ObjNewReal(column.At(i), 0);
        // Takes a reference for the list's slot that now points at the new real.
        ObjAddRef(items[i]);
    }
    return list;
}

TQVObj* StatColumnSet(TStatColumn& column, TQVObj* value, TQVObj** args, int count, bool* changed) {
    // Cleared first, so that the error returns below all report an unchanged column.
    if (changed) *changed = false;
    std::int64_t index = 0;
    TQVObj* error = nullptr;
    int given = ReadIndex(args, count, index, error);
    if (given < 0) return error;
    TDecimal d;
    if (given) {
        if (!ObjIsReal(value) && !ObjIsInteger(value)) return ObjErrorObject(k_errInvalidInput);
        if (!ObjGetReal(value, &d)) return ObjErrorObject(k_errInvalidInput);
        // Append itself refuses a full column. For a replacement the range test runs first, so
        // index - 1 is narrowed only when it lies in 0 to count - 1.
        bool ok = index == 0 ? column.Append(d)
                             : index >= 1 && index <= std::int64_t(column.Count()) &&
                                   column.Replace(std::uint32_t(index - 1), d);
        if (!ok) return ObjErrorObject(k_errInvalidInput);
        if (changed) *changed = true;
        return value;
    }
    if (!ObjIsList(value)) return ObjErrorObject(k_errInvalidInput);
    const int n = ObjItemCount(value);
    // Assign has the same limit and its result is not looked at below, so the size must be settled
    // here.
    if (n > int(k_statMaxValues)) return ObjErrorObject(k_errInvalidInput);
    // The list is converted in full before the column is touched: a bad item halfway through then
    // leaves the old values in place. One element at least keeps data() usable for an empty list.
    std::vector<TPackedDecimal> packed(std::size_t(n > 0 ? n : 1));
    TQVObj* const* items = ObjItems(value);
    for (int i = 0; i < n; ++i) {
        const TQVObj* item = items[i];
        if ((!ObjIsReal(item) && !ObjIsInteger(item)) || !ObjGetReal(item, &d))
            return ObjErrorObject(k_errInvalidInput);
        packed[std::size_t(i)] = DecPack(d);
    }
    column.Assign(packed.data(), std::uint32_t(n));
    if (changed) *changed = true;
    return value;
}
