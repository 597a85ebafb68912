// The Triangle Solver's commands: the five standard cases from three values, and DoSolve on
// the app's data.
#include "apps/triangle/tri_commands.h"

#include "apps/triangle/tri_data.h"
#include "apps/triangle/tri_solve.h"
#include "decimal/num_value.h"
#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "system/sys_app_vars.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"

namespace {

constexpr int k_appIndex = 10;
constexpr std::uint8_t k_errNoSolution = 26;
constexpr std::uint8_t k_errManySolutions = 28;

TQVObj* Error(int code) { return ObjErrorObject(code); }

// On failure the error object itself is returned in place of the list, so a caller that goes on to
// use the result must test it with ObjIsError first.
TQVObj* RealList(const TDecimal* values, int n) {
    TQVObj* list = ObjNewList(n);
    if (ObjIsError(list)) return list;
    for (int k = 0; k < n; ++k) {
        TQVObj* item = ObjNewReal(values[k], 0);
        ObjAddRef(item);
        ObjItems(list)[k] = item;
    }
    return list;
}

}  // namespace

// Null means no app, another app's record or a block of the wrong size. The size check keeps the
// fixed cell and Rect offsets inside the data.
std::uint8_t* TriBlock(TAppInstance* app, bool write) {
    if (!app || app->m_header.m_appIndex != k_appIndex) return nullptr;
    std::uint8_t* block = write ? SysAppGetDataForWrite(app) : SysAppGetData(app);
    return block && app->m_dataSize == k_triBlockBytes ? block : nullptr;
}

int TriUnitOf(TAppInstance* app) {
    return TriAngleUnit(SysGetAngleMode(app ? &app->m_header.m_modes : nullptr));
}

TQVObj* TriCaseCommand(const TCmdRecord* record, TQVObj** args, int count) {
    if (count != 3) return Error(k_errInvalidInput);
    TDecimal v[3];
    for (int k = 0; k < 3; ++k) {
        // Zero passes this test; negative numbers and NaN do not.
        if (!ObjGetReal(args[k], &v[k]) || num::IsNaN(v[k]) || num::IsNeg(v[k]))
            return Error(k_errInvalidInput);
    }
    const int unit = TriUnitOf(SysAppRecordOwner(record));
    const TDecimal H = TriHalfTurn(unit);
    const int which = int(record ? record->m_parameter.m_value : 0);
    // The angle arguments of each case (bit k: argument k).
    static constexpr int k_angles[5] = {0, 0x2, 0x4, 0x5, 0x3};
    for (int k = 0; k < 3; ++k)
        if ((k_angles[which] >> k & 1) && num::Gt(v[k], H)) return Error(k_errInvalidInput);
    TDecimal out[3], result[3];
    TDecStatus st = 0;
    switch (which) {
        case k_triCmdSSS:
            st = TriSSS(v[0], v[1], v[2], unit, result);
            break;
        case k_triCmdSAS:
            st = TriSAS(v[0], v[1], v[2], unit, out);
            // The solver's output order differs from the command's answer order, so the last two
            // values swap; the cases below reorder theirs in the same way.
            result[0] = out[0], result[1] = out[2], result[2] = out[1];
            break;
        case k_triCmdSSA: {
            TDecimal two[2][3];
            int solutions = 1;
            st = TriSSA(v[0], v[1], v[2], unit, two, solutions);
            // Answers with the first triangle even when two exist; TriDoSolve is the command that
            // returns both.
            result[0] = two[0][2], result[1] = two[0][0], result[2] = two[0][1];
            break;
        }
        case k_triCmdASA:
        case k_triCmdAAS: {
            TDecimal sum =
                num::Add(which == k_triCmdASA ? v[0] : v[0], which == k_triCmdASA ? v[2] : v[1]);
            DecNormalize(1, sum);
            // Angles that pass one by one can still be too large together: 100 and 90 degrees add
            // up to 190 and are refused.
            if (num::Gt(sum, H)) return Error(k_errInvalidInput);
            st = which == k_triCmdASA ? TriASA(v[0], v[1], v[2], unit, out)
                                      : TriAAS(v[0], v[1], v[2], unit, out);
            result[0] = out[1], result[1] = out[2], result[2] = out[0];
            break;
        }
        default:
            return Error(k_errInvalidInput);
    }
    if (!DecStatusOk(st)) return Error(st);
    return RealList(result, 3);
}

// Solves on a local copy of the cells, so any refusal leaves the stored values as they were.
TQVObj* TriDoSolve(const TCmdRecord* record, TQVObj**, int) {
    TAppInstance* app = SysAppRecordOwner(record);
    std::uint8_t* block = TriBlock(app, true);
    if (!block) return Error(k_errInvalidInput);
    TDecimal cells[k_triCells];
    for (int k = 0; k < k_triCells; ++k) TriCell(block, k, cells[k]);
    TTriangleResult result;
    int code = TriSolve(cells, TriRect(block), TriUnitOf(app), result);
    switch (code) {
        case k_triInfinite:
            return Error(k_errManySolutions);
        case k_triNoSolution:
            return Error(k_errNoSolution);
        case k_triSolved:
            break;
        // The remaining refusals, such as too few values or three angles without a side, count as
        // invalid input.
        default:
            return Error(k_errInvalidInput);
    }
    // TriSolve has put the first triangle into the cells, so that one is stored. For 5, 8 and 30
    // degrees C is saved as 9.92820323028, while 3.92820323028 appears just in the second list.
    for (int k = 0; k < k_triCells; ++k) TriSetCell(block, k, cells[k]);
    TDecimal values[6];
    int n = TriResultValues(result, 0, values);
    // One triangle gives a flat list of the values that were missing; two give a list of two such
    // lists.
    if (!result.two) return RealList(values, n);
    TQVObj* first = RealList(values, n);
    if (ObjIsError(first)) return first;
    // Both triangles share one mask, so n holds for the second as well.
    TriResultValues(result, 1, values);
    TQVObj* second = RealList(values, n);
    if (ObjIsError(second)) {
        // Nothing else holds the first list yet, so it has to be freed before leaving.
        ObjFreeIfUnused(first);
        return second;
    }
    TQVObj* both[2] = {first, second};
    return ObjNewListFrom(both, 2);
}
