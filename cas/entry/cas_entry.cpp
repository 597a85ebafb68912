/*
 * Keeps the constant table that pairs command names with the routine family serving them, and the
 * single process-wide copy of the bridge's entry pointers. The bridge's install fills that copy
 * through CasSetEntries; from then on CasBridgeInstalled answers true, and the on-demand loader's
 * derivative and integral functions call through CasEntries.
 */
#include "cas/entry/cas_entry.h"

#include <iterator>

// CasInstallOnDemand walks these rows and registers its loading routine under each name, so a
// command left out here would not load the module at its first use.
const TCasRow k_casRows[] = {
    {u"iquo", TCasRoutine::k_integer},
    {u"irem", TCasRoutine::k_integer},
    {u"powmod", TCasRoutine::k_integer},
    {u"igcd", TCasRoutine::k_integer},
    {u"iegcd", TCasRoutine::k_integer},
    {u"ichinrem", TCasRoutine::k_integer},
    {u"numer", TCasRoutine::k_integer},
    {u"denom", TCasRoutine::k_integer},
    {u"idivis", TCasRoutine::k_numberTheory},
    {u"ifactor", TCasRoutine::k_numberTheory},
    {u"ifactors", TCasRoutine::k_numberTheory},
    {u"isprime", TCasRoutine::k_numberTheory},
    {u"ithprime", TCasRoutine::k_numberTheory},
    {u"nextprime", TCasRoutine::k_numberTheory},
    {u"prevprime", TCasRoutine::k_numberTheory},
    {u"euler", TCasRoutine::k_numberTheory},
    {u"binomial_icdf", TCasRoutine::k_inverseDistribution},
    {u"poisson_icdf", TCasRoutine::k_inverseDistribution},
    {u"COND", TCasRoutine::k_matrix},
    {u"RANK", TCasRoutine::k_matrix},
    {u"SPECNORM", TCasRoutine::k_matrix},
    {u"SPECRAD", TCasRoutine::k_matrix},
    {u"EIGENVAL", TCasRoutine::k_matrix},
    {u"RREF", TCasRoutine::k_matrix},
    {u"SVL", TCasRoutine::k_matrix},
    {u"POLYROOT", TCasRoutine::k_matrix},
    {u"EIGENVV", TCasRoutine::k_matrix},
    {u"SCHUR", TCasRoutine::k_matrix},
    {u"LQ", TCasRoutine::k_matrix},
    {u"LU", TCasRoutine::k_matrix},
    {u"QR", TCasRoutine::k_matrix},
    {u"SVD", TCasRoutine::k_matrix},
    {u"LSQ", TCasRoutine::k_matrix},
    {u"\u2202", TCasRoutine::k_derivative},
    {u"\u222b", TCasRoutine::k_integral},
};
const int k_casRowCount = static_cast<int>(std::size(k_casRows));

namespace {

TCasEntries s_entries;
bool s_installed = false;

}  // namespace

void CasSetEntries(const TCasEntries& entries) {
    s_entries = entries;
    // The flag says only that this function ran: a pointer in the entries may still be null, so
    // callers test that separately.
    s_installed = true;
}

const TCasEntries& CasEntries() { return s_entries; }

bool CasBridgeInstalled() { return s_installed; }
