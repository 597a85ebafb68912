// The matrix utility commands: argument kinds checked here, numbers from the matrix numerics,
// whose failing status becomes the error object of that status.

#include "language/cmd_matrix.h"

#include <vector>

#include "decimal/dec_complex.h"
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/obj_support.h"
#include "language/ops_support.h"

namespace {

// Each command here checks the kinds of its arguments, picks the real or the complex numeric
// routine, and hands that routine's status and value to an Ops helper that builds the object to
// return. Failed checks leave early through an error object, before any result is allocated. Only
// the polynomial coefficients are computed in this code, by expanding the factors one root at a
// time; that command and the identity matrix allocate their own result and pass it through
// ObjFinishMatrix at the end.
TQVObj* Error(int code) { return ObjErrorObject(code); }

bool BothMatrices(TQVObj** args) { return ObjIsMatrix(args[0]) && ObjIsMatrix(args[1]); }

// One complex operand among the first n is enough to send the whole computation down the complex
// path.
bool AnyComplex(TQVObj** args, int n) {
    for (int i = 0; i < n; ++i) {
        if (args[i]->IsComplexMatrix()) return true;
    }
    return false;
}

// A real or complex result of a status; a complex value with a zero imaginary part stays
// complex, as the routine computed it.
TQVObj* ScalarResult(TDecStatus status, bool complex, const TDecimal& re, const TDecComplex& z) {
    // The caller fills only one of re and z, so the flag must be the same one that chose the
    // numeric routine; otherwise the untouched zero value would be returned.
    return complex ? OpsComplex(status, z) : OpsReal(status, re);
}

// The coefficients of (x - r1)(x - r2)...(x - rn), highest degree first, in T (TDecimal or
// TDecComplex) with each product and sum rounded.
void MonicFromRoots(const std::vector<TDecimal>& roots, std::vector<TDecimal>& c) {
    // Before pass i, c[0] to c[i - 1] hold the product of the first i - 1 factors. Roots 2 and 3
    // take c from 1 to 1, -2 and then to 1, -5, 6.
    c.assign(roots.size() + 1, TDecimal{});
    DecFromInt32(1, c[0]);
    for (size_t i = 1; i <= roots.size(); ++i) {
        TDecimal minusR{};
        DecNegate(roots[i - 1], minusR);
        DecFromInt32(0, c[i]);
        // k runs downwards because c[k - 1] must still hold the previous pass's value. Upwards,
        // roots 2 and 3 would set c[1] to -5 first and then c[2] to 15 instead of 6.
        for (size_t k = i; k >= 1; --k) {
            TDecimal product{};
            DecMul(c[k - 1], minusR, product);
            DecAdd(c[k], product, c[k]);
        }
    }
}

// Both parts are normalized with the one status of the raw operation. z is a reference, so a raw
// call written as the first argument has filled it before the body reads it.
void RoundParts(TDecStatus status, TDecComplex& z) {
    DecNormalize(status, z.m_re);
    DecNormalize(status, z.m_im);
}

// Same expansion as for real roots, with the same downward inner loop. The product is rounded
// before it is added and the sum again afterwards, because the raw operations leave rounding to
// RoundParts.
void MonicFromRoots(const std::vector<TDecComplex>& roots, std::vector<TDecComplex>& c) {
    c.assign(roots.size() + 1, TDecComplex{});
    DecFromInt32(1, c[0].m_re);
    DecFromInt32(0, c[0].m_im);
    for (size_t i = 1; i <= roots.size(); ++i) {
        TDecComplex minusR = roots[i - 1];
        DecComplexNegateInPlace(minusR);
        DecFromInt32(0, c[i].m_re);
        DecFromInt32(0, c[i].m_im);
        for (size_t k = i; k >= 1; --k) {
            TDecComplex product{}, sum{};
            RoundParts(DecComplexMulRaw(c[k - 1], minusR, product), product);
            RoundParts(DecComplexAddRaw(c[k], product, sum), sum);
            c[k] = sum;
        }
    }
}

}  // namespace

TQVObj* CmdCOLNORM(const TCmdRecord*, TQVObj** args, int) {
    if (!ObjIsMatrix(args[0])) return Error(k_errBadArgumentType);
    // The norm comes back as a plain value without a status, so 0, meaning success, is passed
    // along with it.
    return OpsReal(0, NumMatrixColNorm(args[0]));
}

TQVObj* CmdROWNORM(const TCmdRecord*, TQVObj** args, int) {
    if (!ObjIsMatrix(args[0])) return Error(k_errBadArgumentType);
    return OpsReal(0, NumMatrixRowNorm(args[0]));
}

TQVObj* CmdCROSS(const TCmdRecord*, TQVObj** args, int) {
    if (!BothMatrices(args)) return Error(k_errBadArgumentType);
    TQVObj* result = nullptr;
    TDecStatus status = NumVectorCross(args[0], args[1], &result);
    return OpsMatrix(status, result);
}

TQVObj* CmdDET(const TCmdRecord*, TQVObj** args, int) {
    if (!ObjIsMatrix(args[0])) return Error(k_errBadArgumentType);
    TDecimal d{};
    TDecComplex z{};
    bool complex = AnyComplex(args, 1);
    TDecStatus status = complex ? NumMatrixDetComplex(args[0], z, true) : NumMatrixDet(args[0], d, true);
    return ScalarResult(status, complex, d, z);
}

TQVObj* CmdDOT(const TCmdRecord*, TQVObj** args, int) {
    if (!BothMatrices(args)) return Error(k_errBadArgumentType);
    TDecimal d{};
    TDecComplex z{};
    bool complex = AnyComplex(args, 2);
    // The complex routine receives both vectors as they are, even when only one of them is
    // complex.
    TDecStatus status = complex ? NumVectorDotComplex(args[0], args[1], z) : NumVectorDot(args[0], args[1], d);
    return ScalarResult(status, complex, d, z);
}

TQVObj* CmdTRACE(const TCmdRecord*, TQVObj** args, int) {
    if (!ObjIsMatrix(args[0])) return Error(k_errBadArgumentType);
    TDecimal d{};
    TDecComplex z{};
    bool complex = AnyComplex(args, 1);
    TDecStatus status = complex ? NumMatrixTraceComplex(args[0], z) : NumMatrixTrace(args[0], d);
    return ScalarResult(status, complex, d, z);
}

TQVObj* CmdTRN(const TCmdRecord*, TQVObj** args, int) {
    if (!ObjIsMatrix(args[0])) return Error(k_errBadArgumentType);
    TQVObj* result = nullptr;
    TDecStatus status = NumMatrixTranspose(args[0], &result);
    return OpsMatrix(status, result);
}

TQVObj* CmdIDENMAT(const TCmdRecord*, TQVObj** args, int) {
    int64_t n = 0;
    if (!ObjGetInt64(args[0], &n, false)) return Error(k_errBadArgumentType);
    // The range is tested on the 64-bit value, before the casts below narrow it: 4294967297 would
    // otherwise turn into 1 and be accepted.
    if (n < 1 || n > 32) return Error(k_errInvalidInput);
    TQVObj* m = NumNewMatrixLimited(int32_t(n), int32_t(n), k_matMatrix, k_matFillIdentity, false);
    return m ? ObjFinishMatrix(m) : Error(k_errInsufficientMemory);
}

TQVObj* CmdPOLYCOEF(const TCmdRecord*, TQVObj** args, int) {
    TQVObj* roots = args[0];
    // Having a single row is not enough: the dimension kind itself must be vector.
    if (!ObjIsMatrix(roots) || roots->DimensionKind() != k_matVector) return Error(k_errBadArgumentType);
    int32_t n = roots->Columns();
    bool complex = roots->IsComplexMatrix();
    // n roots give n + 1 coefficients, the leading 1 included. The result is complex exactly when
    // the roots are, which the choice of setters below relies on.
    TQVObj* result = NumNewMatrixLimited(1, n + 1, k_matVector, k_matFillZero, complex);
    if (!result) return Error(k_errInsufficientMemory);
    if (complex) {
        std::vector<TDecComplex> r(size_t(n), TDecComplex{}), c;
        for (int32_t i = 0; i < n; ++i) r[size_t(i)] = roots->GetItemComplex(i);
        MonicFromRoots(r, c);
        for (int32_t i = 0; i <= n; ++i) result->SetItemComplex(i, c[size_t(i)]);
    } else {
        std::vector<TDecimal> r(size_t(n), TDecimal{}), c;
        for (int32_t i = 0; i < n; ++i) roots->GetVectorItem(i, r[size_t(i)]);
        MonicFromRoots(r, c);
        for (int32_t i = 0; i <= n; ++i) result->SetVectorItem(i, c[size_t(i)]);
    }
    return ObjFinishMatrix(result);
}
