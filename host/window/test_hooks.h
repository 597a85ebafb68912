// Hooks the program's own process tests use, off unless the environment names them.
// QVTAVRIN_TEST_STALL_ON_USR1=<seconds>: SIGUSR1 makes the calculator thread compute that long
// without looking at ON (as a computation that ignores the interrupt would), holding the
// global mutex.
#pragma once

class QObject;

void HostInstallTestHooks(QObject* context);
