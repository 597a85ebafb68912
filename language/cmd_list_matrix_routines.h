// The evaluate routines of the list, matrix, iteration and polynomial commands, gathered for
// the command table.
#pragma once

#include "language/cmd_iterate.h"
#include "language/cmd_list.h"
#include "language/cmd_matrix.h"
#include "language/cmd_matrix_edit.h"
#include "language/cmd_poly.h"
