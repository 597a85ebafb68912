// The names of a calculator expression on their way to giac: every name that is the
// calculator's own (user variables and functions, programs' exported names, app variables,
// the variable of a derivative or an integral) is replaced by a placeholder that no giac
// command bears, so that giac can never take it for one of its own commands. Decimal
// constants become exact quotients, so that giac computes with their exact values.
#pragma once

#include <string>
#include <vector>

struct TQVObj;

// The placeholder of name k: a plain identifier giac's lexer knows nothing about.
std::u16string CasPlaceholderName(size_t k);

struct TCasGuardedNames {
    // m_names[k] is the calculator text of the name that placeholder k stands for.
    std::vector<std::u16string> m_names;
    // The placeholder of the bound variable, -1 while there is none.
    int m_bound = -1;
};

// The calculator text of a name object (a variable row, an identifier, a call's name); empty
// for an object that is no name.
std::u16string CasNameKey(const TQVObj* name);
// Makes name the bound variable of the expressions guarded next; false when it is no name.
bool CasGuardBind(const TQVObj* name, TCasGuardedNames& names);
// A copy of the expression with the names replaced and the decimals made exact (the object
// itself when nothing changed). The result is unowned: release it with ObjFreeIfUnused when it
// differs from the expression. An assignment inside the expression gives error 24.
TQVObj* CasGuardNames(TQVObj* expression, TCasGuardedNames& names);
