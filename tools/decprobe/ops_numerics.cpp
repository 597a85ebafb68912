// The decprobe operations of the numeric library: determinant and inverse of a matrix
// ("1,2;3,4": rows by ';', cells by ','), the root finder and the integrator on a fixed set
// of named functions, one-variable statistics, quartiles and the regression fits on data
// given as ';'-separated values. Each answers the routine's results in order, then its
// status.
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_real_func.h"
#include "decimal/num_raw.h"
#include "decimal/num_solve.h"
#include "decimal/num_stat.h"
#include "language/num_matrix.h"
#include "language/num_matrix_ops.h"
#include "language/num_stat_obj_sine.h"
#include "probe_ops.h"

namespace {

// ---- Operands ------------------------------------------------------------------------------

std::vector<std::string_view> SplitOn(std::string_view text, char sep) {
    // The parts are views into text, so the caller's characters must outlive them. There is one
    // part more than there are separators: "1;2;" gives "1", "2" and an empty part, and a text
    // without a separator comes back whole.
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Values are appended to out, so the caller passes an empty vector. After a failure out still
// holds the values read before the bad part.
bool ReadList(std::string_view text, std::vector<TDecimal>& out) {
    for (std::string_view part : SplitOn(text, ';')) {
        TDecimal v{};
        if (!ProbeReadDecimal(part, v)) return false;
        out.push_back(v);
    }
    return !out.empty();
}

// A real matrix from "a,b;c,d" (every row the same length); null when unreadable.
TQVObj* ReadMatrix(std::string_view text) {
    // All cells are read and checked before the matrix object is created, so the early returns
    // have no object to free.
    std::vector<std::vector<TDecimal>> rows;
    for (std::string_view row : SplitOn(text, ';')) {
        rows.emplace_back();
        for (std::string_view cell : SplitOn(row, ',')) {
            TDecimal v{};
            if (!ProbeReadDecimal(cell, v)) return nullptr;
            rows.back().push_back(v);
        }
        // The first row sets the width, and a row of another length rejects the whole text: in
        // "1,2;3" the second row has one cell against two.
        if (rows.back().size() != rows.front().size()) return nullptr;
    }
    const auto n = static_cast<int32_t>(rows.size());
    const auto m = static_cast<int32_t>(rows.front().size());
    TQVObj* mat = NumNewMatrix(k_matMatrix, n, m, k_matFillZero, false);
    if (mat == nullptr) return nullptr;
    // Cell indices start at 0 for rows and columns, the same as in the vectors.
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < m; ++c) mat->SetMatrixCell(r, c, rows[r][c]);
    }
    return mat;
}

// "<v1> <v2> ... <status>", each value rounded for display.
std::string Answers(const std::vector<TDecimal>& values, TDecStatus status) {
    // The loop variable is a copy, so rounding for display leaves the caller's values alone. The
    // status of this rounding is dropped, and the number printed is the one the routine returned.
    // With no values the answer is just the status.
    std::string out;
    for (TDecimal v : values) {
        DecNormalize(0, v);
        out += ProbeFormatDecimal(v) + ' ';
    }
    return out + std::to_string(status);
}

// ---- Matrices ------------------------------------------------------------------------------

bool Det(std::span<const std::string_view> operands, std::string& answer) {
    if (operands.size() != 1) return false;
    TQVObj* a = ReadMatrix(operands[0]);
    if (a == nullptr) return false;
    TDecimal d{};
    // Setting d to zero gives ProbeAnswer a defined value to print even if the routine returns an
    // error without writing one.
    DecSetZero(d);
    const TDecStatus st = NumMatrixDet(a, d, true);
    // The determinant is held in d and not in the object, so the matrix can be let go before the
    // answer is formed.
    ObjFreeIfUnused(a);
    answer = ProbeAnswer(d, st);
    return true;
}

bool Inv(std::span<const std::string_view> operands, std::string& answer) {
    if (operands.size() != 1) return false;
    TQVObj* a = ReadMatrix(operands[0]);
    if (a == nullptr) return false;
    TQVObj* inv = nullptr;
    const TDecStatus st = NumMatrixInverse(a, &inv, true);
    std::vector<TDecimal> cells;
    // Cells are read only from an existing result with a good status. Otherwise the list stays
    // empty and the answer is the status number alone.
    if (inv != nullptr && DecStatusOk(st)) {
        // The cells go out row by row, so a 2 by 2 inverse prints its first row, then its second,
        // then the status.
        for (int32_t r = 0; r < inv->Rows(); ++r) {
            for (int32_t c = 0; c < inv->Columns(); ++c) {
                TDecimal v{};
                inv->GetMatrixCell(r, c, v);
                cells.push_back(v);
            }
        }
    }
    // A result object is let go whatever the status was, and after its cells have been copied out.
    if (inv != nullptr) ObjFreeIfUnused(inv);
    ObjFreeIfUnused(a);
    answer = Answers(cells, st);
    return true;
}

// ---- Named functions for the root finder and the integrator ------------------------------

struct TNamedFn {
    const char* m_name;
    // The signature is the one the root finder and the integrator call through TNumFunc. The
    // functions below need no context and ignore user.
    void (*m_f)(const TDecimal& x, void* user, TDecimal& out);
};

// Horner's scheme, with coefficients from the highest power down. For the cubic {1, 0, -2, -5} at
// x = 2 the accumulator goes 1, 2, 2, -1, which is 8 - 4 - 5. Rounding is done once, after the
// last step, so the steps do not each add a rounding error.
TDecimal Poly(const TDecimal& x, std::initializer_list<int> coefsHighFirst) {
    TNumRaw r;
    TDecimal acc = num::FromInt(0);
    for (int c : coefsHighFirst) acc = r.Add(r.Mul(acc, x), num::FromInt(c));
    return r.Round(acc);
}

void FnSquare(const TDecimal& x, void*, TDecimal& out) { out = Poly(x, {1, 0, 0}); }
void FnCubic(const TDecimal& x, void*, TDecimal& out) { out = Poly(x, {1, 0, -2, -5}); }
// The callback returns nothing, so the status of the division is dropped and the caller has just
// the value left in out to go by.
void FnRecip(const TDecimal& x, void*, TDecimal& out) { DecDiv(NumConst(k_decConstOne), x, out); }
void FnSin(const TDecimal& x, void*, TDecimal& out) { DecSin(x, out, k_decAngleRadians); }
// The cosine goes to a local first and x is then subtracted from it. The function crosses zero
// near 0.739085, which makes it a handy check for the root finder.
void FnCosMinusX(const TDecimal& x, void*, TDecimal& out) {
    TDecimal c{};
    DecCos(x, c, k_decAngleRadians);
    DecSub(c, x, out);
}
void FnExp(const TDecimal& x, void*, TDecimal& out) {
    // The raw exponential comes back unrounded, so its status and value pass through DecNormalize
    // before the caller sees them.
    const TDecStatus st = DecExpRaw(x, &out, nullptr);
    DecNormalize(st, out);
}
void FnSqrt(const TDecimal& x, void*, TDecimal& out) {  // NaN below 0: undefined there
    DecSqrt(x, out);
}

constexpr TNamedFn k_functions[] = {
    {"square", FnSquare}, {"cubic", FnCubic}, {"recip", FnRecip}, {"sin", FnSin},
    {"cosminusx", FnCosMinusX}, {"exp", FnExp}, {"sqrt", FnSqrt},
};

// The name must match a table entry exactly. Null means an unknown name, and both callers refuse
// the operands before any routine could call through it.
TNumFunc FindFunction(std::string_view name) {
    for (const auto& f : k_functions) {
        if (name == f.m_name) return f.m_f;
    }
    return nullptr;
}

// root <function> <guess1> <guess2>: root other status.
bool Root(std::span<const std::string_view> operands, std::string& answer) {
    if (operands.size() != 3) return false;
    const TNumFunc f = FindFunction(operands[0]);
    TDecimal g1{}, g2{};
    if (f == nullptr || !ProbeReadDecimal(operands[1], g1) || !ProbeReadDecimal(operands[2], g2)) {
        return false;
    }
    TDecimal root{}, other{};
    const TDecStatus st = NumSolveRoot(g1, g2, f, nullptr, nullptr, root, other);
    // Both outputs are printed whatever the status is, so a failed search still shows the values
    // the solver left behind.
    answer = Answers({root, other}, st);
    return true;
}

// integrate <function> <a> <b> [<tolerance>]: integral error-estimate status.
bool Integrate(std::span<const std::string_view> operands, std::string& answer) {
    if (operands.size() != 3 && operands.size() != 4) return false;
    const TNumFunc f = FindFunction(operands[0]);
    // With three operands the tolerance stays at 10 to the power -12, and a fourth operand
    // overwrites it.
    TDecimal a{}, b{}, tol = NumPow10(-12);
    // The size test comes before operands[3] in the same condition, so the fourth operand is not
    // touched when there are just three.
    if (f == nullptr || !ProbeReadDecimal(operands[1], a) || !ProbeReadDecimal(operands[2], b) ||
        (operands.size() == 4 && !ProbeReadDecimal(operands[3], tol))) {
        return false;
    }
    TDecimal value{}, error{};
    const TDecStatus st = NumIntegrate(f, nullptr, tol, a, b, value, &error);
    answer = Answers({value, error}, st);
    return true;
}

// ---- Statistics ------------------------------------------------------------------------------

struct TPairData {
    // Pair i sits at cells 2i and 2i + 1, so pair 3 is cells 6 and 7, and the pair count is half
    // the size. ReadPairs keeps the size even by adding two cells at a time.
    std::vector<TDecimal> m_cells;  // first, second, ...
};

// Returns the address of the first cell of the pair. The second lies right behind it because the
// vector is contiguous. The pointer holds only while m_cells does not grow.
const TDecimal* PairAt(void* data, void*, int32_t, int32_t index) {
    return &static_cast<TPairData*>(data)->m_cells[2 * static_cast<size_t>(index)];
}

// Both halves move together, so a value keeps its frequency or its y when a routine reorders the
// data. Swapping pairs 1 and 3 exchanges cells 2 with 6 and 3 with 7.
void SwapAt(void* data, void*, int32_t i, int32_t j) {
    auto& cells = static_cast<TPairData*>(data)->m_cells;
    std::swap(cells[2 * static_cast<size_t>(i)], cells[2 * static_cast<size_t>(j)]);
    std::swap(cells[2 * static_cast<size_t>(i) + 1], cells[2 * static_cast<size_t>(j) + 1]);
}

// Pairs from two lists of equal length (the second defaults to ones).
bool ReadPairs(std::string_view firsts, std::string_view seconds, TPairData& data) {
    // Both lists are read and their lengths compared before data is changed, so a failure leaves
    // it as it was.
    std::vector<TDecimal> a, b;
    if (!ReadList(firsts, a)) return false;
    if (seconds.empty()) {
        // Without a second list the partners are ones: "3;5" is stored as 3, 1, 5, 1. This keeps
        // the pair layout that PairAt and SwapAt rely on.
        b.assign(a.size(), NumConst(k_decConstOne));
    } else if (!ReadList(seconds, b) || b.size() != a.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        data.m_cells.push_back(a[i]);
        data.m_cells.push_back(b[i]);
    }
    return true;
}

// stat1 <values> [<frequencies>]: sum, sum of squares, mean, s, sample variance, sigma,
// population variance, sum of squared deviations, s/sqrt(n), n, status.
bool Stat1(std::span<const std::string_view> operands, std::string& answer) {
    if (operands.empty() || operands.size() > 2) return false;
    TPairData data;
    if (!ReadPairs(operands[0], operands.size() == 2 ? operands[1] : "", data)) return false;
    // The vector gets its full size here because r keeps pointers into it, and growing it later
    // would leave them dangling. The slot order is also the order of the printed answer.
    std::vector<TDecimal> v(10);
    TNumStatOneVarResults r{&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]};
    const auto count = static_cast<int32_t>(data.m_cells.size() / 2);
    // The type tells the routine whether the second cell of a pair is a frequency. With one
    // operand the second cells are just the ones that ReadPairs filled in.
    const int32_t type = operands.size() == 2 ? k_numStatFrequency : k_numStatFirst;
    const TDecStatus st = NumStatOneVar(&data, nullptr, count, PairAt, type, r);
    answer = Answers(v, st);
    return true;
}

// quart <values>: minimum, Q1, median, Q3, maximum, status.
bool Quart(std::span<const std::string_view> operands, std::string& answer) {
    if (operands.size() != 1) return false;
    TPairData data;
    if (!ReadPairs(operands[0], "", data)) return false;
    std::vector<TDecimal> v(5);
    // The record bundles the data, the callbacks and the output addresses. Sorting and reading use
    // the same pairs, so both value callbacks are PairAt and both counts are the number of pairs.
    // The swap callback may reorder data, which is local to this call.
    TNumStatSortRecord rec;
    rec.m_data = &data;
    rec.m_sortCount = static_cast<int32_t>(data.m_cells.size() / 2);
    rec.m_sortValue = PairAt;
    rec.m_swap = SwapAt;
    rec.m_n = rec.m_sortCount;
    rec.m_value = PairAt;
    // The five outputs point into v from smallest to largest, so printing v in order gives the
    // minimum, the quartiles around the median, and the maximum.
    rec.m_min = &v[0];
    rec.m_q1 = &v[1];
    rec.m_median = &v[2];
    rec.m_q3 = &v[3];
    rec.m_max = &v[4];
    const TDecStatus st = NumStatSortSummary(rec);
    answer = Answers(v, st);
    return true;
}

// fit <type 0-10> <xs> <ys>: the model's results in order, then the status.
//   0-5: m b r r2 sample-cov population-cov; 6: L b c 0; 7-9: c0 .. cd R2; 10: a b c d
//   (radians).
bool Fit(std::span<const std::string_view> operands, std::string& answer) {
    if (operands.size() != 3) return false;
    TDecimal typeValue{};
    // The type must be a whole number before it is converted, so 2.5 is refused instead of being
    // cut to some other model.
    if (!ProbeReadDecimal(operands[0], typeValue) || !DecIsInteger(typeValue)) return false;
    const int32_t type = DecToInt32(typeValue);
    TPairData data;
    if (!ReadPairs(operands[1], operands[2], data)) return false;
    const auto count = static_cast<int32_t>(data.m_cells.size() / 2);
    std::vector<TDecimal> v;
    TDecStatus st = 0;
    // The range tests depend on the fit constants being consecutive in the order of the type
    // numbers. A new model placed between them would be taken for one of its neighbours.
    if (type >= k_numFitLinear && type <= k_numFitInverse) {
        // The size is set before the addresses are taken, because a later resize could move the
        // cells.
        v.resize(6);
        st = NumStatFitLinearFamily(&data, nullptr, count, PairAt, type,
                                    {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]});
    } else if (type == k_numFitLogistic) {
        v.resize(4);
        st = NumStatFitLogistic(&data, nullptr, count, PairAt, v.data());
    } else if (type >= k_numFitQuadratic && type <= k_numFitQuartic) {
        // Types 7, 8 and 9 become degrees 2, 3 and 4. The degree is passed by pointer, and the
        // copy below uses the value it holds after the call.
        int32_t degree = type - k_numFitQuadratic + 2;
        TDecimal coefs[5]{}, work[36]{}, r2{};
        st = NumStatFitPolynomial(&data, nullptr, count, PairAt, coefs, &degree, work, &r2);
        // A polynomial of degree d has d + 1 coefficients, at most five for the quartic, which
        // fills coefs. With R2 appended, an answer of degree 2 has four values before the status.
        v.assign(coefs, coefs + degree + 1);
        v.push_back(r2);
    } else if (type == k_numFitTrigonometric) {
        v.resize(4);
        // Unlike the other fits, this one is also given SwapAt, so it can reorder the pairs. They
        // belong to this call, and nothing reads them afterwards.
        st = NumStatFitSine(&data, nullptr, count, PairAt, SwapAt, v.data(), k_decAngleRadians);
    } else {
        // A whole number outside the known types is treated like unreadable operands, so the tool
        // prints "error" and no status.
        return false;
    }
    answer = Answers(v, st);
    return true;
}

constexpr ProbeOp k_numericsOps[] = {
    {"det", Det},   {"inv", Inv},     {"root", Root}, {"integrate", Integrate},
    {"stat1", Stat1}, {"quart", Quart}, {"fit", Fit},
};

}  // namespace

// The table has static lifetime, so the returned span can be kept by the caller.
std::span<const ProbeOp> ProbeNumericsOps() { return k_numericsOps; }
