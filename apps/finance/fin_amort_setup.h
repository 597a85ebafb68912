// The amortization table's own setup form ("Time Value of Money" with the group size alone),
// opened over the table by the Num Setup key. OK takes the size and regroups the table;
// cancel leaves it as it was.
#pragma once

class Cdialog;

void FinOpenAmortSetup();
void FinCloseAmortSetup();
// For the tests: the open form (null when closed).
Cdialog* FinAmortSetupForm();
