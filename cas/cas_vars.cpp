// The calculator's side of giac's variable access and known-name test.

#include "cas/cas_vars.h"

#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"
#include "system/sys_app_resolve.h"
#include "system/sys_apps.h"
#include "system/sys_system.h"
#include "system/sys_vars.h"
#include "language/cmd_table.h"
#include "system/cmd_graphics.h"
#include "system/cmd_graphics_args.h"
#include "toolkit/bitmap.h"

namespace {

// Gives the giac hooks access to calculator variables, names, graphics and commands. Reads go to
// the system's stored objects, while writes go through ParseAndAssign under the variable's name,
// so this table must keep the slot order of the real variables, with θ at 26. Functions that
// create or evaluate an object hold a reference while they use it and release it before returning.
const char16_t* const k_realNames[27] = {
    u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J", u"K", u"L", u"M", u"N",
    u"O", u"P", u"Q", u"R", u"S", u"T", u"U", u"V", u"W", u"X", u"Y", u"Z", u"\u03b8",
};

}  // namespace

bool CasVarGetReal(int index, TDecimal& out) {
    CSystem* sys = SysObject();
    if (!sys || index < 0 || index >= k_sysRealVars || !sys->m_realVars[index]) return false;
    return ObjGetReal(sys->m_realVars[index], &out);
}

void CasVarSetReal(int index, const TDecimal& value) {
    TQVObj* obj = ObjNewReal(value, 0);
    ObjAddRef(obj);
    // The index goes straight into k_realNames, so callers must pass 0-26.
    ParseAndAssign(obj, k_realNames[index]);
    ObjRelease(obj);
}

std::u16string CasVarListText(int n) {
    char16_t* text = ObjToText(SysGetListVar(n));
    std::u16string out = text ? text : u"{}";
    ObjFreeText(text);
    return out;
}

bool CasVarSetListText(int n, const std::u16string& text, std::u16string& rest) {
    const char16_t* error = nullptr;
    TQVObj* parsed = ParseText(text.c_str(), &error, false, nullptr, nullptr);
    ObjAddRef(parsed);
    // A list literal parses to the call that builds the list.
    TQVObj* list = ObjIsError(parsed) ? parsed : EvalObject(parsed);
    // The reference is taken before `parsed` is released because both can be the same object, as
    // after a parse error; the other order could free it too early.
    ObjAddRef(list);
    ObjRelease(parsed);
    const bool ok = !error && list->m_type == k_objList;
    // Text that parses but does not evaluate to a list, such as 5, is handed back whole.
    if (!ok) rest = error ? std::u16string(error) : text;
    if (ok) {
        const char16_t name[3] = {u'L', static_cast<char16_t>(u'0' + n), 0};
        ParseAndAssign(list, name);
    }
    ObjRelease(list);
    return ok;
}

TQVObj* CasVarMatrix(int n) { return SysGetMatrixVar(n); }

void CasVarSetMatrix(int n, TQVObj* matrix) {
    const char16_t name[3] = {u'M', static_cast<char16_t>(u'0' + n), 0};
    ObjAddRef(matrix);
    ParseAndAssign(matrix, name);
    ObjRelease(matrix);
}

int CasFindCalcName(const char16_t* app, const char16_t* name) {
    if (!name || !*name) return 0;
    if (app) {
        // With an app given, only that app is searched; an unknown app gives 0 without falling
        // back to the others.
        TAppInstance* owner = SysFindApp(app);
        return owner && EvalFindAppName(owner, name, true) ? 1 : 0;
    }
    // App names are tested first, so a name that is both an app and a variable gives 2.
    if (SysFindApp(name)) return 2;
    CSystem* sys = SysObject();
    TAppInstance* current = sys ? sys->m_currentApp : nullptr;
    if (current && EvalFindAppName(current, name, true)) return 1;
    // Then the variables of the other apps that still carry their built-in names, in app order.
    for (TAppInstance* other : SysAppList())
        if (other != current && SysIsBuiltInApp(other) && EvalFindAppName(other, name, true))
            return 1;
    return 0;
}

int CasGraphicPointState(int index, bool pixels, const TDecimal& x, const TDecimal& y) {
    Cbitmap* bitmap = CmdGraphicBitmap(index);
    if (!bitmap) return 0;
    const TCmdRecord* record = CmdFindRecordByName(pixels ? u"GETPIX_P" : u"GETPIX");
    if (!record) return 2;
    TQVObj* args[2] = {ObjNewReal(x, 0), ObjNewReal(y, 0)};
    for (TQVObj* arg : args) ObjAddRef(arg);
    TGfxArgs reader(record, args, 2);
    int px = 0, py = 0;
    reader.Point(px, py);
    for (TQVObj* arg : args) ObjRelease(arg);
    if (!reader.Done()) return 2;
    // Coordinates count from 0, so in a bitmap 320 wide px = 319 is inside and 320 is outside.
    const bool inside = px >= 0 && py >= 0 && px < bitmap->Width() && py < bitmap->Height();
    return inside ? 1 : -1;
}

bool CasRunCalcCommand(const std::u16string& text, TDecimal& result) {
    TQVObj* value = ParseAndEvaluate(text.c_str());
    ObjAddRef(value);
    // The number is copied into `result` before the release, which may free the object.
    const bool ok = !ObjIsError(value) && ObjGetReal(value, &result);
    ObjRelease(value);
    return ok;
}
