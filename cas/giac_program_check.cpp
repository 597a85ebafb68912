// The developer command testfunc: parses a calculator program written in the CAS's syntax,
// sorts the names it declares, uses, exports and leaves undeclared, qualifies its private
// names with the program's placeholder name, writes the analysis as a report in the data
// folder and defines the program's functions.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cas/cas_program_check.h"
#include "cas/giac_internal.h"

namespace casg {

namespace {

using giac::gen;
using giac::vecteur;

enum {
    k_first,
    k_undeclared,
    k_declared,
    k_functions,
    k_exportedFunctions,
    k_exportedVariables,
    k_unknownExported,
    k_unexported,
    k_privateGlobals,
    k_views,
    k_errors,
    k_listCount
};

bool IsCall(const gen& g, const char* name) {
    return g.type == giac::_SYMB && std::strcmp(g._SYMBptr->sommet.ptr()->s, name) == 0;
}

// The operands of a call: a sequence gives its items, anything else is the one operand.
vecteur Operands(const gen& call) {
    const gen& f = call._SYMBptr->feuille;
    if (f.type == giac::_VECT && f.subtype == giac::_SEQ__VECT) return *f._VECTptr;
    return vecteur(1, f);
}

// Every sub-value of g for which keep answers true, in the order of a depth-first walk,
// with an explicit stack (programs are user-sized).
template <class F>
std::vector<gen> Collect(const gen& g, F keep) {
    std::vector<gen> found, stack{g};
    while (!stack.empty()) {
        gen top = stack.back();
        stack.pop_back();
        if (keep(top)) found.push_back(top);
        const gen* children = nullptr;
        if (top.type == giac::_SYMB) children = &top._SYMBptr->feuille;
        if (top.type == giac::_VECT) {
            const vecteur& v = *top._VECTptr;
            for (auto it = v.rbegin(); it != v.rend(); ++it) stack.push_back(*it);
        } else if (children) {
            stack.push_back(*children);
        }
    }
    return found;
}

// A store's target stands for the store.
gen StoreTarget(const gen& g) {
    if (g.is_symb_of_sommet(giac::at_sto)) {
        vecteur ops = Operands(g);
        if (ops.size() == 2) return ops[1];
    }
    return g;
}

bool Contains(const vecteur& v, const gen& g) { return giac::equalposcomp(v, g) != 0; }

bool IsCalcName(const gen& g) {
    return g.type == giac::_IDNT && CasCalcVarKind(g._IDNTptr->id_name) != 0;
}

// Step 3: the VIEWS declarations' items; false for one that is not a pair.
bool CollectViews(const gen& program, vecteur& views) {
    for (const gen& call : Collect(program, [](const gen& g) { return IsCall(g, "VIEWS"); })) {
        vecteur items = Operands(call);
        if (items.size() != 2) return false;
        if (items[0].type == giac::_STRNG) std::swap(items[0], items[1]);
        items[0] = StoreTarget(items[0]);
        views.push_back(items[0]);
        views.push_back(items[1]);
    }
    return true;
}

vecteur ExportedNames(const gen& program) {
    vecteur names;
    for (const gen& call : Collect(program, [](const gen& g) { return IsCall(g, "EXPORT"); })) {
        vecteur items = Operands(call);
        if (!items.empty() && items[0].type == giac::_STRNG)
            std::reverse(items.begin(), items.end());
        for (const gen& item : items) names.push_back(StoreTarget(item));
    }
    return names;
}

// Step 8: an exported name is a function when the program's first store to it stores one.
bool StoresFunction(const std::vector<gen>& stores, const gen& name) {
    for (const gen& store : stores) {
        vecteur ops = Operands(store);
        if (ops.size() == 2 && ops[1] == name) return ops[0].is_symb_of_sommet(giac::at_program);
    }
    return false;
}

void ClassifyExports(const gen& program, const vecteur& exported, vecteur* l) {
    const std::vector<gen> stores =
        Collect(program, [](const gen& g) { return g.is_symb_of_sommet(giac::at_sto); });
    vecteur* previous = nullptr;
    for (const gen& name : exported) {
        if (name.type == giac::_IDNT) {
            previous =
                StoresFunction(stores, name) ? &l[k_exportedFunctions] : &l[k_exportedVariables];
            previous->push_back(name);
        } else if (previous) {
            previous->push_back(name);
        }
    }
}

void SortNames(vecteur* l, const vecteur& exported) {
    if (!exported.empty()) {
        for (const gen& name : exported) {
            if (name.type == giac::_STRNG) continue;
            if (!Contains(l[k_functions], name) && !Contains(l[k_declared], name) &&
                !Contains(l[k_undeclared], name))
                l[k_unknownExported].push_back(name);
            if (IsCalcName(name)) l[k_errors].push_back(name);
        }
        for (const gen& f : l[k_functions])
            if (!Contains(exported, f)) l[k_unexported].push_back(f);
    } else {
        l[k_unexported] = l[k_functions];
    }
    vecteur undeclared;
    for (const gen& name : l[k_undeclared]) {
        if (name.type != giac::_IDNT || Contains(l[k_functions], name) || Contains(exported, name))
            continue;
        (IsCalcName(name) ? undeclared : l[k_errors]).push_back(name);
    }
    l[k_undeclared] = undeclared;
    vecteur declared;
    for (const gen& name : l[k_declared]) {
        if (name.type != giac::_IDNT || Contains(exported, name)) continue;
        (IsCalcName(name) ? declared : l[k_privateGlobals]).push_back(name);
    }
    l[k_declared] = declared;
}

// Step 9: the program's private names become placeholder::name.
gen Qualify(const gen& program, const vecteur* l, const gen& placeholder,
            const giac::context* ctx) {
    vecteur from, to;
    for (int list : {k_unexported, k_privateGlobals, k_exportedVariables}) {
        for (const gen& name : l[list]) {
            if (name.type != giac::_IDNT || Contains(from, name)) continue;
            from.push_back(name);
            to.push_back(
                giac::symbolic(giac::at_double_deux_points, giac::makesequence(placeholder, name)));
        }
    }
    return from.empty() ? program : giac::subst(program, from, to, true, ctx);
}

void WriteReport(const vecteur* l, const gen& placeholder, const gen& program,
                 const giac::context* ctx) {
    static const char* const k_titles[k_listCount] = {
        "=",
        "undecl vars:",
        "decl vars:",
        "decl func.:",
        "exported func:",
        "exported vars:",
        "unknown exported:",
        "unexported:",
        "unexported declared global vars:",
        "views:",
        "errors:",
    };
    std::string text;
    for (int i = 0; i < k_listCount; ++i) text += k_titles[i] + gen(l[i]).print(ctx) + "\n";
    text += "prog:" + placeholder.print(ctx) + "\n";
    text += "parsed:" + program.print(ctx) + "\n";
    CasWriteCheckReport(text.data(), text.size());
}

}  // namespace

// The program without its EXPORT and VIEWS declarations: giac's analysis would take the
// names they declare for uses of undeclared variables.
gen WithoutDeclarations(const gen& program) {
    auto declaration = [](const gen& g) { return IsCall(g, "VIEWS") || IsCall(g, "EXPORT"); };
    if (program.type != giac::_VECT)
        return declaration(program) ? gen(vecteur(0), giac::_SEQ__VECT) : program;
    vecteur kept;
    for (const gen& item : *program._VECTptr)
        if (!declaration(item)) kept.push_back(item);
    return gen(kept, program.subtype);
}

// The lists are filled in place; the program is rewritten only when the check succeeds.
int CasCheckProgram(vecteur* l, const gen& placeholder, gen& program, const giac::context* ctx) {
    giac::check_local_assign(WithoutDeclarations(program), vecteur(), l[k_first], l[k_undeclared],
                             l[k_declared], l[k_functions], false, ctx);
    for (const gen& function :
         Collect(program, [](const gen& g) { return g.is_symb_of_sommet(giac::at_program); })) {
        auto declaration = [](const gen& g) { return IsCall(g, "VIEWS") || IsCall(g, "EXPORT"); };
        if (!Collect(function, declaration).empty()) return -2;
    }
    if (!CollectViews(program, l[k_views])) return -1;
    const vecteur exported = ExportedNames(program);
    SortNames(l, exported);
    l[k_exportedFunctions].clear();
    l[k_exportedVariables].clear();
    ClassifyExports(program, exported, l);
    program = Qualify(program, l, placeholder, ctx);
    WriteReport(l, placeholder, program, ctx);
    return 0;
}

namespace {

gen TestFunc(const gen& argument, const giac::context* ctx) {
    if (argument.type != giac::_STRNG) return giac::undef;
    const int mode = giac::calc_mode(ctx);
    giac::calc_mode(-38, ctx);
    gen program(*argument._STRNGptr, ctx);
    const gen placeholder(std::string("abc"), ctx);
    giac::calc_mode(mode, ctx);
    vecteur l[k_listCount];
    const int status = CasCheckProgram(l, placeholder, program, ctx);
    if (status != 0) return gen(status);
    if (!ExpressionAllowed(program)) return giac::gensizeerr(gettext("Bad Argument Value"));
    const gen defined = giac::eval(program, 1, ctx);
    vecteur result;
    for (int list : {k_first, k_undeclared, k_declared, k_exportedFunctions, k_exportedVariables,
                     k_unknownExported, k_unexported, k_privateGlobals, k_errors})
        result.push_back(gen(l[list]));
    result.push_back(defined);
    return gen(result);
}

}  // namespace

void InstallProgramCheck() { ReplaceCommand("testfunc", TestFunc); }

}  // namespace casg
