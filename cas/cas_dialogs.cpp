// CHOOSE, INPUT and EDITMAT for CAS programs through the calculator's own commands: the
// variable they store into is a local of the entry, whose value comes back with the answer.

#include "cas/cas_dialogs.h"

#include <algorithm>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/to_text.h"
#include "language/parse.h"
#include "platform/sys_texts.h"

namespace {

constexpr TTextId k_textInput = 1338;
constexpr TTextId k_textEnterValueFor = 1339;

// A calculator string literal (a quote inside is doubled).
std::u16string Literal(const std::u16string& text) {
    std::u16string out = u"\"";
    for (char16_t c : text) out += c == u'"' ? std::u16string(u"\"\"") : std::u16string(1, c);
    return out + u"\"";
}

// The calculator's own text of the number, which its parser reads back.
std::u16string NumberText(const TDecimal& x) {
    TQVObj* number = ObjNewReal(x, 0);
    ObjAddRef(number);
    char16_t* text = ObjToText(number);
    std::u16string out = text ? text : u"0";
    ObjFreeText(text);
    ObjRelease(number);
    return out;
}

// Evaluates the entry and answers its value (held by the caller), or null for an error.
TQVObj* Evaluate(const std::u16string& entry) {
    TQVObj* value = ParseAndEvaluate(entry.c_str());
    ObjAddRef(value);
    if (!ObjIsError(value)) return value;
    ObjRelease(value);
    return nullptr;
}

}  // namespace

int CasRunChoose(int initial, const std::u16string& title, const std::vector<std::u16string>& items) {
    if (items.empty()) return 0;
    TDecimal start;
    DecFromInt32(std::max(initial, 1), start);
    std::u16string entry = u"LOCAL c:=" + NumberText(start);
    entry += u";CHOOSE(c," + Literal(title);
    for (const std::u16string& item : items) entry += u"," + Literal(item);
    entry += u")";
    TQVObj* value = Evaluate(entry);
    if (!value) return -1;
    int64_t chosen = -1;
    if (!ObjGetInt64(value, &chosen, false)) chosen = -1;
    ObjRelease(value);
    return static_cast<int>(chosen);
}

int CasRunInput(const std::u16string& title, const std::u16string& label, const std::u16string& help,
                TDecimal& value) {
    // The list holds INPUT's flag and then the local's value, read after INPUT stored it.
    const std::u16string entry = u"LOCAL v:=" + NumberText(value) + u";{INPUT(v," + Literal(title) + u"," +
                                 Literal(label) + u"," + Literal(help) + u"),v}";
    TQVObj* answer = Evaluate(entry);
    if (!answer) return -1;
    int result = -1;
    int64_t flag = 0;
    if (ObjIsList(answer) && ObjItemCount(answer) == 2 && ObjGetInt64(ObjItems(answer)[0], &flag, false) &&
        ObjGetReal(ObjItems(answer)[1], &value))
        result = flag == 1 ? 1 : 0;
    ObjRelease(answer);
    return result;
}

bool CasRunEditMatrix(int n) {
    if (n < 0 || n > 9) return false;
    const char16_t entry[] = {u'E', u'D', u'I', u'T', u'M', u'A', u'T', u'(', u'M', static_cast<char16_t>(u'0' + n), u')', 0};
    TQVObj* value = Evaluate(entry);
    if (!value) return false;
    ObjRelease(value);
    return true;
}

std::u16string CasInputTitle() {
    const char16_t* title = SysGetString(k_textInput);
    return title ? title : u"";
}

std::u16string CasInputHelp(const std::u16string& name) {
    const char16_t* lead = SysGetString(k_textEnterValueFor);
    return std::u16string(lead ? lead : u"") + u" " + name;
}
