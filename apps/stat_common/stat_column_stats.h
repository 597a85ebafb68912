// Mean, sample standard deviation and count of one column, as the Inference app reads them.
#pragma once

#include "decimal/dec_types.h"

class TStatColumn;

// The status of the one-variable pass (32 for fewer than two values).
TDecStatus StatColumnStats(const TStatColumn& column, TDecimal& mean, TDecimal& sampleDev,
                           TDecimal& count);
