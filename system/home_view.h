// The home view as far as the system core needs it before the home screen lands: the
// stand-in record of system view 0, which focuses the command line and enters each line.
#pragma once

struct TViewRecord;

// The stand-in, used while the home screen has not registered its own view 0.
const TViewRecord* SysHomeViewStandIn();
