// Object to box tree: one box per value, call, list or matrix, built top-down on an explicit
// work stack so that no object depth reaches the machine stack.
#include <string>
#include <utility>
#include <vector>

#include "decimal/dec_complex.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "home/eqw_box.h"
#include "language/cmd_table.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"
#include "language/unit_core.h"
#include "platform/sys_texts.h"
#include "system/sys_settings.h"

namespace {

constexpr TTextId k_textInvalidObject = 642;
// A number text of this many units or more is shown as a quoted string.
constexpr size_t k_numberBoxUnits = 64;

// The three display words with every -1 replaced by the home setting.
struct TDisplayWords {
    uint32_t chars, layout, flags;
};

// The parameters are 64 bits wide so that -1 stays distinct from every 32-bit word: a caller can
// still pass 0xFFFFFFFF as a real setting.
TDisplayWords Resolve(int64_t chars, int64_t layout, int64_t format) {
    TDisplayWords w{};
    // The home settings are loaded into all three words first, and the overrides then replace them
    // one by one.
    ObjFormatSettingsInit(&w.chars, &w.layout, &w.flags);
    if (chars != -1) w.chars = static_cast<uint32_t>(chars);
    if (layout != -1) w.layout = static_cast<uint32_t>(layout);
    if (format != -1) w.flags = static_cast<uint32_t>(format);
    return w;
}

// The converter's buffer is copied and freed here, so callers have nothing to release; a failed
// conversion gives an empty string.
std::u16string TextOf(const TQVObj* obj, int64_t chars, int64_t layout, int64_t format) {
    size_t length = 0;
    char16_t* text = ObjToText(obj, chars, layout, format, &length);
    if (!text) return {};
    std::u16string s(text, length);
    ObjFreeText(text);
    return s;
}

// Wraps the decimal in a temporary object, because EqwNumberBox formats objects. If no real object
// comes back the result is an empty number box, so the callers can store it in a slot without a
// check.
TEqBox* RealNumberBox(const TDecimal& x, const TDisplayWords& w, uint32_t flags) {
    TQVObj* obj = ObjNewReal(x, 0);
    if (!obj || !ObjIsReal(obj)) {
        ObjRelease(obj);
        return EqwNewBox(k_eqNumber);
    }
    // The words are unsigned 32-bit values, so once widened none of them can be mistaken for -1,
    // the mark for the home setting.
    TEqBox* box = EqwNumberBox(obj, w.chars, w.layout, flags);
    ObjRelease(obj);
    return box;
}

bool IsParenthesisCall(const TQVObj* obj) {
    // The test for exactly one argument lets CallBox take argument 0 of a matching call without
    // looking again.
    return ObjIsCall(obj) && ObjCallRecord(obj) &&
           ObjCallRecord(obj)->Syntax() == k_syntaxParenthesis && ObjCallArgCount(obj) == 1;
}

// An "=" between two operands: a derivative taken at a point.
bool IsPointEquation(const TQVObj* obj) {
    return ObjIsCall(obj) && ObjCallRecord(obj) && ObjCallRecord(obj)->Syntax() == k_syntaxInfix &&
           ObjCallArgCount(obj) == 2 && std::u16string(ObjCallRecord(obj)->m_name) == u"=";
}

// Children whose parentheses the kind shows by its own shape, bit i for child i.
uint32_t DroppedParentheses(TEqKind kind) {
    switch (kind) {
        case k_eqDiv:
            // Binary 11: the bar already groups both numerator and denominator.
            return 3;
        case k_eqPower:
            // Only the exponent, child 1, is grouped by being raised. The base keeps its
            // parentheses, since (X+1)^2 without them would read as X+1^2.
            return 2;
        case k_eqSQRoot:
        case k_eqAbs:
            return 1;
        case k_eqIntegral:
        case k_eqSigma:
        case k_eqDerivative:
            // Binary 1111: the first four children.
            return 15;
        default:
            return 0;
    }
}

std::u16string CalledName(const TQVObj* call) {
    const TCmdRecord* record = ObjCallRecord(call);
    if (record) return record->m_name ? std::u16string(record->m_name) : std::u16string();
    const TQVObj* name = ObjCallAux(call);
    // Something other than an identifier may be called; its text is then written with the home
    // settings.
    if (!ObjIsIdentifier(name)) return TextOf(name, -1, -1, -1);
    std::u16string s;
    // A prefixed identifier is written as prefix, decimal separator, name: prefix A and name B
    // give A.B when the separator is a point.
    if (ObjIdentPrefixLength(name) > 0) {
        s.assign(ObjIdentPrefix(name), ObjIdentPrefixLength(name));
        s.push_back(SysDecimalSeparator());
    }
    s.append(ObjIdentName(name), ObjIdentNameLength(name));
    return s;
}

class TBuilder {
public:
    TBuilder(int64_t chars, int64_t layout, int64_t format)
        : m_chars(chars), m_layout(layout), m_format(format) {}

    // Each work item pairs an object with the address of the slot its box goes into. Those
    // addresses point into children vectors, which EqwNewBox sizes once; resizing such a vector
    // during the build would leave queued slots dangling. The objects must also stay alive until
    // the loop ends.
    TEqBox* Run(const TQVObj* obj) {
        TEqBox* root = nullptr;
        m_work.push_back({obj, &root});
        while (!m_work.empty()) {
            auto [o, slot] = m_work.back();
            m_work.pop_back();
            TEqBox* box = BuildOne(o, slot);
            // A null result means the object was queued again for the same slot, which a later
            // turn fills.
            if (box) *slot = box;
        }
        // A derivative taken at a point shows its variable alone, copied from the equation.
        for (auto [derivative, where] : m_points) {
            // This has to wait until the work list is empty, because the equation's box is built
            // after the derivative's. For a derivative by X at X=3, the derivative receives its
            // own X while the whole equation stays beside the bar.
            const TEqBox* equation = where->children[1];
            const TEqBox* variable =
                equation && !equation->children.empty() ? equation->children[0] : nullptr;
            // A new box is made instead of sharing the equation's, since both parents free their
            // children. Only kind, text and quoting are taken over, not the variable's own
            // children.
            TEqBox* copy =
                variable ? EqwNewBox(variable->Kind(), variable->text) : EqwNewBox(k_eqNumber);
            if (variable) copy->quoted = variable->quoted;
            derivative->children[1] = copy;
        }
        return root;
    }

private:
    struct Work {
        const TQVObj* obj;
        TEqBox** slot;
    };

    void Push(const TQVObj* obj, TEqBox** slot) { m_work.push_back({obj, slot}); }

    // The box of one object; its children are queued into the box's slots.
    TEqBox* BuildOne(const TQVObj* obj, TEqBox** slot) {
        // Null is caught here, so the cases below can use the object freely. A missing argument
        // therefore shows as a message box and does not stop the build.
        if (!obj || obj->m_type >= k_objListMap)
            return EqwNewStringBox(SysGetString(k_textInvalidObject), false);
        // The test against -1 must come first: -1 has every bit set and would look like a request
        // for fractions.
        const bool fractions = m_format != -1 && (m_format & k_decFmtFraction) != 0;
        switch (obj->m_type) {
            case k_objReal:
                return fractions ? EqwFractionBox(*ObjReal(obj), m_format, m_layout, m_chars)
                                 : EqwNumberBox(obj, m_chars, m_layout, m_format);
            case k_objComplex:
                // The object's flags travel along because the choice between polar and rectangular
                // form is stored there, not in the number.
                return fractions ? EqwComplexFractionBox(*ObjComplex(obj), obj->m_flags, m_format,
                                                         m_layout, m_chars)
                                 : EqwNumberBox(obj, m_chars, m_layout, m_format);
            case k_objInteger:
            case k_objIdentifier:
                return EqwNumberBox(obj, m_chars, m_layout, m_format);
            case k_objString:
                return EqwNewStringBox(std::u16string(ObjStringText(obj), ObjStringLength(obj)),
                                       true);
            case k_objError: {
                TObjTextBuilder text;
                ObjFormatErrorMessage(ObjErrorCode(obj), &text);
                return EqwNewStringBox(
                    std::u16string(text.m_start ? text.m_start : u"", text.Length()), false);
            }
            case k_objMatrix:
                return MatrixBox(obj);
            case k_objList:
            case k_objProgram: {
                const int n = ObjItemCount(obj);
                // A program shares this path with lists: its statements become the operands of an
                // infix box with ";" between them, while a list gets braces and commas.
                TEqBox* box =
                    ObjIsList(obj) ? EqwNewBox(k_eqList, {}, n) : EqwNewBox(k_eqPlusMul, u";", n);
                box->braces = ObjIsList(obj);
                // Each item has its own slot, so the order in which the stack hands them back does
                // not affect the result.
                for (int i = 0; i < n; ++i) Push(ObjItems(obj)[i], &box->children[size_t(i)]);
                return box;
            }
            case k_objCall:
                return CallBox(obj, slot);
            case k_objUnit: {
                // A quantity is shown as an infix box with "_" as its operator, such as 5_m. The
                // unit is plain text and is stored at once; the value may be any object and is
                // queued.
                TEqBox* box = EqwNewBox(k_eqPlusMul, u"_", 2);
                box->children[1] = EqwNewStringBox(UnitText(obj), false);
                Push(ObjUnitValue(obj), &box->children[0]);
                return box;
            }
            default:  // user functions
                return EqwNewStringBox(TextOf(obj, m_chars, m_layout, m_format), false);
        }
    }

    TEqBox* MatrixBox(const TQVObj* m) {
        const int rows = m->Rows(), cols = m->Columns();
        // If either dimension is zero or less the matrix gets no cells, and both stored dimensions
        // become 0, so rows times columns always equals the number of children.
        const int n = rows > 0 && cols > 0 ? rows * cols : 0;
        TEqBox* box = EqwNewBox(k_eqMatrix, {}, n);
        box->rows = n ? rows : 0;
        box->columns = n ? cols : 0;
        for (int r = 0; r < box->rows; ++r) {
            for (int c = 0; c < box->columns; ++c) {
                TQVObj* cell = nullptr;
                if (m->IsComplexMatrix()) {
                    cell = ObjNewComplex(m->GetCellComplex(r, c), 0);
                } else {
                    TDecimal d;
                    m->GetMatrixCell(r, c, d);
                    cell = ObjNewReal(d, 0);
                }
                // Cells are numbers: they are built at once, never queued.
                TBuilder leaf(m_chars, m_layout, m_format);
                // The cell object is released on the next line, so a queued pointer to it would
                // dangle; the separate builder finishes it first. Cells are stored row by row: in
                // a matrix with 3 columns, row 1, column 2 goes to slot 5.
                box->children[size_t(r * cols + c)] = leaf.Run(cell);
                ObjRelease(cell);
            }
        }
        return box;
    }

    std::u16string UnitText(const TQVObj* unit) {
        // A unit with a name shows that name; otherwise the text is composed from its factors.
        if (ObjUnitNameLength(unit) > 0)
            return std::u16string(ObjUnitName(unit), ObjUnitNameLength(unit));
        const int bytes = ObjUnitFactorBytes(unit);
        // One extra unit leaves room for the terminator, which the resize below takes off again: a
        // text of 3 units uses a buffer of 4.
        std::u16string text(ObjUnitTextLength(ObjUnitFactors(unit), bytes) + 1, u'\0');
        if (!ObjFormatUnit(ObjUnitFactors(unit), bytes, text.data(), text.size())) return {};
        text.resize(text.size() - 1);
        return text;
    }

    TEqBox* CallBox(const TQVObj* call, TEqBox** slot) {
        const TCmdRecord* record = ObjCallRecord(call);
        const int n = ObjCallArgCount(call);
        if (record && record->m_name && std::u16string(record->m_name) == u"EVALLIST" && n >= 1) {
            // The list literal shows as its list, built into the same slot.
            Push(ObjCallArgs(call)[0], slot);
            return nullptr;
        }
        // The syntax number in the command record doubles as the box kind. A call without a record
        // is drawn as a name with arguments.
        TEqKind kind = record ? static_cast<TEqKind>(record->Syntax()) : k_eqFunction;
        // A number outside the table would index past its end. List and matrix boxes are excluded
        // because they need braces or dimensions, which are not set for calls.
        if (kind >= k_eqKindCount || kind == k_eqList || kind == k_eqMatrix) kind = k_eqFunction;
        // A number box paints only its own text, so a call with arguments would lose them; without
        // arguments it remains a bare name.
        if (kind == k_eqNumber && n > 0) kind = k_eqFunction;
        if (kind == k_eqString) return EqwNewStringBox(TextOf(call, -1, -1, -1), false);
        TEqBox* box = EqwNewBox(kind, CalledName(call), n);
        const uint32_t drop = DroppedParentheses(kind);
        // The arguments are copied so that skipping a parenthesis changes this list and not the
        // object. Just one layer is removed: ((X)) in a numerator still shows (X).
        std::vector<const TQVObj*> args(ObjCallArgs(call), ObjCallArgs(call) + n);
        for (int i = 0; i < n; ++i)
            if ((drop >> i) & 1 && IsParenthesisCall(args[size_t(i)]))
                args[size_t(i)] = ObjCallArgs(args[size_t(i)])[0];
        TEqBox* shown = box;
        // Here the bar box takes the derivative as its left child and the equation as its right
        // one. The derivative's slot 1 stays empty until Run fills it from m_points.
        if (kind == k_eqDerivative && n == 2 && IsPointEquation(args[1])) {
            shown = EqwNewBox(k_eqWhere, u"|", 2);
            shown->children[0] = box;
            Push(args[1], &shown->children[1]);
            m_points.push_back({box, shown});
            Push(args[0], &box->children[0]);
            return shown;
        }
        // Pushed last to first, so that the stack yields the first argument first.
        for (int i = n - 1; i >= 0; --i) Push(args[size_t(i)], &box->children[size_t(i)]);
        return shown;
    }

    int64_t m_chars, m_layout, m_format;
    std::vector<Work> m_work;
    std::vector<std::pair<TEqBox*, TEqBox*>> m_points;
};

}  // namespace

TEqBox* EqwBuildBox(const TQVObj* obj, int64_t chars, int64_t layout, int64_t format) {
    return TBuilder(chars, layout, format).Run(obj);
}

TEqBox* EqwNumberBox(const TQVObj* obj, int64_t chars, int64_t layout, int64_t format) {
    std::u16string text = TextOf(obj, chars, layout, format);
    // A text of 63 units is still a number box; from 64 on it becomes a quoted string.
    if (text.size() < k_numberBoxUnits) return EqwNewBox(k_eqNumber, text);
    return EqwNewStringBox(text, true);
}

TEqBox* EqwFractionBox(const TDecimal& x, int64_t format, int64_t layout, int64_t chars) {
    const TDisplayWords w = Resolve(chars, layout, format);
    // The parts are plain numbers in the same format.
    const uint32_t partFlags = w.flags & ~(k_decFmtFraction | k_decFmtModeMask);
    if (DecIsInteger(x)) return RealNumberBox(x, w, partFlags);
    const bool improper = (w.flags & k_decFmtImproper) != 0;
    // The same digit limit as the linear form, so both show the same fraction.
    TDecimal limit, whole, numerator, denominator;
    // The limit is the byte in bits 16 to 23 of the layout word.
    DecFromUInt32((w.layout >> 16) & 0xFF, limit);
    DecFromUInt32(0, whole);
    // The null pointer asks for an improper fraction. In that case whole keeps the zero set above,
    // and the code below does not show it.
    DecToFraction(x, limit, improper ? nullptr : &whole, numerator, denominator);
    TDecimal one;
    DecFromUInt32(1, one);
    // An approximation that is a whole number shows as one, as in the linear form.
    if (DecEqual(denominator, one))
        return RealNumberBox(improper ? numerator : whole, w, partFlags);
    // With no whole part to show, the numerator keeps its sign: 0.75 gives 3/4, and 2.75 in
    // improper form gives 11/4.
    if (improper || DecIsZero(whole)) {
        TEqBox* div = EqwNewBox(k_eqDiv, u"/", 2);
        div->children[0] = RealNumberBox(numerator, w, partFlags);
        div->children[1] = RealNumberBox(denominator, w, partFlags);
        return div;
    }
    // In mixed form 2.75 becomes 2+3/4. For a negative value the operator is "-" and the numerator
    // loses its sign, so the minus is not written twice before the fraction.
    const bool negative = x.m_kind < 0;
    TDecimal shownNumerator;
    DecAbs(numerator, shownNumerator);
    TEqBox* sum = EqwNewBox(k_eqPlusMul, negative ? u"-" : u"+", 2);
    sum->children[0] = RealNumberBox(whole, w, partFlags);
    TEqBox* div = EqwNewBox(k_eqDiv, u"/", 2);
    div->children[0] = RealNumberBox(shownNumerator, w, partFlags);
    div->children[1] = RealNumberBox(denominator, w, partFlags);
    sum->children[1] = div;
    return sum;
}

TEqBox* EqwComplexFractionBox(const TDecComplex& z, uint8_t objFlags, int64_t format,
                              int64_t layout, int64_t chars) {
    // A zero imaginary part leaves an ordinary real fraction, whichever form the flags ask for.
    if (DecIsZero(z.m_im)) return EqwFractionBox(z.m_re, format, layout, chars);
    const bool polar = (objFlags & k_objFlagPolar) != 0;
    TDecimal first, second;
    std::u16string op;
    if (polar) {
        TDecComplex p;
        // The angle is expressed in the angle mode of the current application.
        DecComplexToPolar(z, p, SysGetAngleMode(SysCurrentAppModes()));
        first = p.m_re;
        second = p.m_im;
        op = std::u16string(1, k_objPolarSign);
    } else {
        first = z.m_re;
        // The sign moves into the operator and second keeps the magnitude, so 3-2i is not written
        // as 3+-2i.
        const bool negative = z.m_im.m_kind < 0;
        DecAbs(z.m_im, second);
        op = negative ? u"-" : u"+";
    }
    TEqBox* part = nullptr;
    if (polar) {
        part = EqwFractionBox(second, format, layout, chars);
    } else {
        TDecimal one;
        DecFromUInt32(1, one);
        TEqBox* unit = EqwNewBox(k_eqNumber, u"\uE003");
        // A coefficient of one is not written. In both branches the unit box ends up inside part,
        // so it has a single owner.
        if (DecEqual(second, one)) {
            part = unit;
        } else {
            part = EqwNewBox(k_eqPlusMul, u"*", 2);
            part->children[0] = EqwFractionBox(second, format, layout, chars);
            part->children[1] = unit;
        }
    }
    if (DecIsZero(first)) return part;
    TEqBox* sum = EqwNewBox(k_eqPlusMul, op, 2);
    sum->children[0] = EqwFractionBox(first, format, layout, chars);
    sum->children[1] = part;
    return sum;
}

TEqBox* EqwBoxFromText(const char16_t* text, int font) {
    TQVObj* obj = ParseText(text, nullptr, false, nullptr, nullptr);
    TEqBox* box = nullptr;
    // Only a syntax error falls back to the written text. Other error objects go through
    // EqwBuildBox and show their message.
    if (ObjIsError(obj) && ObjErrorCode(obj) == k_errSyntax) {
        // Text that does not parse is shown as written.
        const std::u16string whole = text ? std::u16string(text) : std::u16string();
        box = EqwNewStringBox(whole, false);
    } else {
        box = EqwBuildBox(obj);
    }
    // Boxes hold their own copies of all text and no pointer to the object, so it can be released
    // before layout.
    ObjRelease(obj);
    EqwLayout(box, font);
    return box;
}

TEqBox* EqwBoxFromText(const char16_t* text, Cwindow*) { return EqwBoxFromText(text, 0); }
