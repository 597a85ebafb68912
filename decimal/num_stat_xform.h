// The transform wrappers of the fits: a record around the app's element callback whose own
// callback returns the transformed pair (X, Y) of each element.
#pragma once

#include "decimal/num_stat.h"

struct TNumStatXform {
    void* m_data;               // the app's data pointer
    TNumStatElement m_element;  // the app's callback
    TDecimal m_work[2];         // the pair returned: (X, Y)
    TDecimal m_limit;           // L of the logistic transforms
};

// Each is an element callback whose data pointer is a TNumStatXform.
const TDecimal* NumStatXformLnX(void* data, void* context, int32_t count, int32_t index);
const TDecimal* NumStatXformLnY(void* data, void* context, int32_t count, int32_t index);
const TDecimal* NumStatXformLnXLnY(void* data, void* context, int32_t count, int32_t index);
const TDecimal* NumStatXformInvX(void* data, void* context, int32_t count, int32_t index);
const TDecimal* NumStatXformLogisticUp(void* data, void* context, int32_t count, int32_t index);
const TDecimal* NumStatXformLogisticDown(void* data, void* context, int32_t count,
                                         int32_t index);
const TDecimal* NumStatXformGrowthRate(void* data, void* context, int32_t count, int32_t index);
