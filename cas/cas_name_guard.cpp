// Renaming the calculator's own names before an expression becomes giac text, and making its
// decimal constants exact. The walk keeps its own stack: expressions are user-sized.

#include "cas/cas_name_guard.h"

#include "decimal/dec_intparts.h"
#include "language/cmd_table.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"

namespace {

// Rewrites an expression tree for giac without recursion. CasGuardNames walks it depth first on a
// vector of frames, and Finish turns each node into its replacement once its children are done:
// names become placeholders, decimals exact quotients, negations products by -1. The name table
// passed in collects the calculator names, so a placeholder's number is its index there.
// CasGuardBind has to run before the walk, because RenamedKey treats the bound variable
// differently.
std::u16string IdentifierText(const TQVObj* id) {
    std::u16string text;
    if (ObjIdentPrefixLength(id) > 0) {
        text.assign(ObjIdentPrefix(id), ObjIdentPrefixLength(id));
        text += u'.';
    }
    text.append(ObjIdentName(id), ObjIdentNameLength(id));
    return text;
}

// Variables that giac reads from the calculator through its recall hook under their own
// names: A-Z, θ, L0-L9 and M0-M9.
bool RecalledByGiac(const std::u16string& name) {
    if (name.size() == 1) return (name[0] >= u'A' && name[0] <= u'Z') || name[0] == u'\u03b8';
    return name.size() == 2 && (name[0] == u'L' || name[0] == u'M') && name[1] >= u'0' &&
           name[1] <= u'9';
}

bool IsBuiltinRow(const TCmdRecord* record) { return record && CmdRowIndex(record) >= 0; }

bool IsNegation(const TQVObj* o) {
    if (o->m_type != k_objCall || ObjCallArgCount(o) != 1) return false;
    const TCmdRecord* record = ObjCallRecord(o);
    return IsBuiltinRow(record) && std::u16string_view(record->m_name) == u"NEG";
}

bool IsStoreCall(const TQVObj* o) { return o->m_type == k_objCall && ObjCallHasStoreWord(o); }

int ChildCount(const TQVObj* o) {
    if (o->m_type == k_objCall) return ObjCallArgCount(o);
    if (o->m_type == k_objList) return ObjItemCount(o);
    return 0;
}

TQVObj* Child(const TQVObj* o, int i) {
    return o->m_type == k_objCall ? ObjCallArgs(o)[i] : ObjItems(o)[i];
}

// A known name gets its old index back, so each occurrence of a variable maps to the same
// placeholder, also across several expressions guarded with one table. Entries must not be removed
// or reordered, since the indexes are already inside built expressions.
int PlaceholderOf(const std::u16string& key, TCasGuardedNames& names) {
    for (size_t k = 0; k < names.m_names.size(); ++k)
        if (names.m_names[k] == key) return static_cast<int>(k);
    names.m_names.push_back(key);
    return static_cast<int>(names.m_names.size() - 1);
}

TQVObj* PlaceholderIdentifier(int k) {
    const std::u16string text = CasPlaceholderName(static_cast<size_t>(k));
    return ObjNewIdentifier(text.c_str(), static_cast<int>(text.size()));
}

// The text a name node is renamed under, or empty when giac may see it as it is.
std::u16string RenamedKey(const TQVObj* o, const TCasGuardedNames& names) {
    if (o->m_type == k_objIdentifier) return IdentifierText(o);
    if (o->m_type != k_objCall) return std::u16string();
    const TCmdRecord* record = ObjCallRecord(o);
    // A call without a record takes its name from its auxiliary object; "?" keeps the key
    // non-empty, so the call is still renamed when that object is no identifier.
    if (!record)
        return ObjIsIdentifier(ObjCallAux(o)) ? IdentifierText(ObjCallAux(o))
                                              : std::u16string(u"?");
    if (!IsBuiltinRow(record)) return record->m_name;
    // Built-in commands and calls with arguments keep their names; only a storable row without
    // arguments counts as a variable here.
    if (ObjCallArgCount(o) != 0 || !record->m_store) return std::u16string();
    const std::u16string name(record->m_name);
    // A variable that giac would recall must still be renamed while it is bound: otherwise, in a
    // derivative by X, giac could fetch the stored value of X instead of keeping it symbolic.
    const bool bound =
        names.m_bound >= 0 && names.m_names[static_cast<size_t>(names.m_bound)] == name;
    return bound || !RecalledByGiac(name) ? name : std::u16string();
}

TQVObj* Power10(int32_t k) {
    return ObjNewCall2ByName(u"^", ObjNewRealFromInt(10), ObjNewRealFromInt(k));
}

// A decimal that giac would read as a binary double becomes mantissa × 10^k or mantissa / 10^k.
TQVObj* ExactReal(TQVObj* real) {
    TDecimal d;
    if (!ObjGetReal(real, &d)) return real;
    if (d.m_kind != k_decKindPositive && d.m_kind != k_decKindNegative) return real;
    // Zero and integers of up to twelve digits need no quotient. An integer with a larger exponent
    // goes on and is written with a power of ten.
    if (d.m_mant == 0 || (DecIsInteger(d) && d.m_exp < 12)) return real;
    // The twelve digits without their trailing zeros, as an integer.
    int64_t mantissa = 0;
    // Digit k sits in the four bits from 4 * (15 - k), so digit 1 is at bits 56-59 and digit 12 at
    // bits 12-15. For 0.125 the loop stops at three digits and the mantissa is 125.
    int digits = 12;
    while (digits > 1 && ((d.m_mant >> (4 * (15 - digits))) & 0xF) == 0) --digits;
    for (int k = 1; k <= digits; ++k)
        mantissa = mantissa * 10 + int64_t((d.m_mant >> (4 * (15 - k))) & 0xF);
    if (d.m_kind == k_decKindNegative) mantissa = -mantissa;
    TDecimal m;
    DecFromInt64(mantissa, m);
    // m_exp belongs to the first digit, so the integer mantissa needs digits - 1 less. 0.125 has
    // exponent -1 and scale -3, giving 125 / 10^3; 1.5E20 has scale 19, giving 15 * 10^19.
    const int32_t scale = d.m_exp - (digits - 1);
    TQVObj* integer = ObjNewReal(m, 0);
    if (scale >= 0) return ObjNewCall2ByName(u"*", integer, Power10(scale));
    return ObjNewCall2ByName(u"/", integer, Power10(-scale));
}

// One node in progress: m_next is the next child to visit, and m_kids holds the rewritten children
// in original order, so m_kids[i] always answers to child i.
struct TFrame {
    TQVObj* m_node;
    int m_next = 0;
    bool m_changed = false;
    std::vector<TQVObj*> m_kids;
};

// Frees only children that differ from the original ones; the others still belong to the caller's
// expression.
void FreeNewKids(std::vector<TFrame>& stack) {
    for (TFrame& f : stack)
        for (size_t i = 0; i < f.m_kids.size(); ++i)
            if (f.m_kids[i] != Child(f.m_node, static_cast<int>(i))) ObjFreeIfUnused(f.m_kids[i]);
}

// The node rebuilt from its rewritten children.
TQVObj* Finish(TFrame& f, TCasGuardedNames& names) {
    TQVObj* o = f.m_node;
    if (o->m_type == k_objReal) return ExactReal(o);
    const std::u16string key = RenamedKey(o, names);
    if (!key.empty()) {
        const int k = PlaceholderOf(key, names);
        if (o->m_type == k_objIdentifier || ObjCallArgCount(o) == 0)
            return PlaceholderIdentifier(k);
        return ObjNewNamedCall(PlaceholderIdentifier(k), f.m_kids.data(),
                               static_cast<int>(f.m_kids.size()));
    }
    // The calculator reads -X^2 as (-X)^2 and giac as -(X^2): a negation crosses as a product
    // by -1, which both read the same way wherever it stands.
    if (IsNegation(o)) {
        TQVObj* operand = f.m_kids.empty() ? Child(o, 0) : f.m_kids[0];
        return ObjNewCall2ByName(u"*", ObjNewRealFromInt(-1), operand);
    }
    // An untouched subtree is shared rather than copied, which is why callers must compare the
    // result with the input before freeing it.
    if (!f.m_changed) return o;
    if (o->m_type == k_objList)
        return ObjNewListFrom(f.m_kids.data(), static_cast<int>(f.m_kids.size()));
    return ObjNewCall(ObjCallRecord(o), f.m_kids.data(), static_cast<int>(f.m_kids.size()));
}

}  // namespace

std::u16string CasPlaceholderName(size_t k) {
    std::u16string text = u"qvn";
    const std::string digits = std::to_string(k);
    text.append(digits.begin(), digits.end());
    return text;
}

std::u16string CasNameKey(const TQVObj* name) {
    if (!name) return std::u16string();
    if (name->m_type == k_objIdentifier) return IdentifierText(name);
    if (name->m_type != k_objCall || ObjCallArgCount(name) != 0) return std::u16string();
    const TCmdRecord* record = ObjCallRecord(name);
    // Without an identifier the key is empty here, not "?", so CasGuardBind refuses to bind a
    // nameless call.
    if (!record)
        return ObjIsIdentifier(ObjCallAux(name)) ? IdentifierText(ObjCallAux(name))
                                                 : std::u16string();
    return record->m_name;
}

bool CasGuardBind(const TQVObj* name, TCasGuardedNames& names) {
    const std::u16string key = CasNameKey(name);
    if (key.empty()) return false;
    names.m_bound = PlaceholderOf(key, names);
    return true;
}

TQVObj* CasGuardNames(TQVObj* expression, TCasGuardedNames& names) {
    std::vector<TFrame> stack;
    stack.push_back(TFrame{expression, 0, false, {}});
    TQVObj* result = nullptr;
    while (!stack.empty()) {
        const size_t top = stack.size() - 1;
        TQVObj* node = stack[top].m_node;
        if (IsStoreCall(node)) {
            stack.pop_back();
            FreeNewKids(stack);
            return ObjErrorObject(k_errInvalidInput);
        }
        // m_next above zero means that a child has just been finished and `result` is its
        // replacement; on a node's first visit there is nothing to collect.
        if (stack[top].m_next > 0) {
            TQVObj* original = Child(node, stack[top].m_next - 1);
            stack[top].m_kids.push_back(result);
            stack[top].m_changed |= result != original;
            if (ObjIsError(result) && !ObjIsError(original)) {
                stack[top].m_kids.pop_back();
                FreeNewKids(stack);
                return result;
            }
        }
        if (stack[top].m_next < ChildCount(node)) {
            TQVObj* next = Child(node, stack[top].m_next++);
            stack.push_back(TFrame{next, 0, false, {}});
            continue;
        }
        // All children are rewritten by now. For a * 0.5 with an identifier a, the children are
        // qvn0 and 5 / 10^1, and the product is rebuilt around them.
        result = Finish(stack[top], names);
        if (ObjIsError(result)) {
            FreeNewKids(stack);
            return result;
        }
        stack.pop_back();
    }
    return result;
}
