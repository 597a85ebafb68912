// The transform wrappers: logarithms and reciprocals for the linearised fits, the logistic
// linearisations and the growth rate behind the logistic limit estimate.
#include "decimal/num_stat_xform.h"

#include "decimal/num_math.h"
#include "decimal/num_raw.h"

namespace {

TNumStatXform& Rec(void* data) { return *static_cast<TNumStatXform*>(data); }

// Copies the app's pair into m_work, where the wrappers may overwrite it without touching the
// app's storage. The returned pointer refers to the record, so the next call on the same record
// replaces its contents.
const TDecimal* Read(TNumStatXform& x, void* context, int32_t count, int32_t index) {
    const TDecimal* pair = x.m_element(x.m_data, context, count, index);
    x.m_work[0] = pair[0];
    x.m_work[1] = pair[1];
    return x.m_work;
}

// The result goes through a local so that input and output of the logarithm are not the same
// object.
void LnInPlace(TDecimal& v) {
    TDecimal ln{};
    NumLnRaw(v, ln);
    v = ln;
}

// L / y - 1 (up) or 1 - L / y (down).
const TDecimal* Logistic(void* data, void* context, int32_t count, int32_t index, bool up) {
    TNumStatXform& x = Rec(data);
    Read(x, context, count, index);
    TNumRaw r;
    // X passes through unchanged. With L = 10 and y = 4 the ratio is 2.5, so Y becomes 1.5 for up
    // and -1.5 for down.
    const TDecimal ratio = r.Div(x.m_limit, x.m_work[1]);
    x.m_work[1] = up ? r.Sub(ratio, NumConst(k_decConstOne)) : r.Sub(NumConst(k_decConstOne), ratio);
    return x.m_work;
}

}  // namespace

const TDecimal* NumStatXformLnX(void* data, void* context, int32_t count, int32_t index) {
    TNumStatXform& x = Rec(data);
    Read(x, context, count, index);
    LnInPlace(x.m_work[0]);
    return x.m_work;
}

const TDecimal* NumStatXformLnY(void* data, void* context, int32_t count, int32_t index) {
    TNumStatXform& x = Rec(data);
    Read(x, context, count, index);
    LnInPlace(x.m_work[1]);
    return x.m_work;
}

const TDecimal* NumStatXformLnXLnY(void* data, void* context, int32_t count, int32_t index) {
    TNumStatXform& x = Rec(data);
    Read(x, context, count, index);
    LnInPlace(x.m_work[0]);
    LnInPlace(x.m_work[1]);
    return x.m_work;
}

// Replaces X by its reciprocal and leaves Y as read, so x = 4 is returned as 0.25.
const TDecimal* NumStatXformInvX(void* data, void* context, int32_t count, int32_t index) {
    TNumStatXform& x = Rec(data);
    Read(x, context, count, index);
    TNumRaw r;
    x.m_work[0] = r.Div(NumConst(k_decConstOne), x.m_work[0]);
    return x.m_work;
}

const TDecimal* NumStatXformLogisticUp(void* data, void* context, int32_t count, int32_t index) {
    return Logistic(data, context, count, index, true);
}

const TDecimal* NumStatXformLogisticDown(void* data, void* context, int32_t count,
                                         int32_t index) {
    return Logistic(data, context, count, index, false);
}

// Returns the pair (y, relative slope), the slope being (yj - yi) / (xj - xi) / yi. For the points
// (1, 10) and (2, 15), index 0 gives (10, 0.5).
const TDecimal* NumStatXformGrowthRate(void* data, void* context, int32_t count, int32_t index) {
    TNumStatXform& x = Rec(data);
    // The last element has no successor and uses its predecessor; both differences then change
    // sign and the slope keeps its own.
    const int32_t j = index + 1 < count ? index + 1 : index - 1;
    if (j < 0) {  // a single element has no neighbour to take a rate from
        Read(x, context, count, index);
        x.m_work[0] = x.m_work[1];
        DecSetZero(x.m_work[1]);
        return x.m_work;
    }
    const TDecimal* pj = x.m_element(x.m_data, context, count, j);
    // Copied before the second callback, which may return the same buffer for another index.
    const TDecimal xj = pj[0];
    const TDecimal yj = pj[1];
    const TDecimal* pi = x.m_element(x.m_data, context, count, index);
    const TDecimal xi = pi[0];
    const TDecimal yi = pi[1];
    TNumRaw r;
    TDecimal rate = r.Div(r.Div(r.Sub(yj, yi), r.Sub(xj, xi)), yi);
    // Equal x values or a zero y leave no finite rate; 0 is passed on in its place.
    if (!DecIsFinite(rate)) DecSetZero(rate);
    x.m_work[0] = yi;
    x.m_work[1] = rate;
    return x.m_work;
}
