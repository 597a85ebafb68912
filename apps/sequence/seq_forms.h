// The Sequence app's Plot Setup form (SEQPLOT, NRNG, XRNG, YRNG, XTICK, YTICK, then the
// graphing apps' shared second page).
#pragma once

#include "system/sys_views.h"

void SeqEnterPlotSetup(const TViewRecord* view);
// Deletes the open setup form.
void SeqLeaveSetup(const TViewRecord* next);
