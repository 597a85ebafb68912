// The home history, the last command lines and the command-line evaluations.

#include "system/home_store.h"

#include <cstring>

#include "language/eval.h"
#include "language/obj_access.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "system/sys_system.h"
#include "platform/sys_texts.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

namespace {

// Evaluates typed text and keeps what comes of it: the history, Ans and the last lines. Text is
// parsed, the parsed object is held by a reference while it is evaluated, and the result goes out
// either with a reference of the caller's or without one. History objects and their count live in
// two places, the system object and the settings, and must change together.
constexpr std::uint32_t k_errorTextBase = 587;
constexpr std::uint32_t k_textBadInput = 611;

TCalcSettings& Settings() { return SysSettings(); }

const char16_t* LineText() {
    CSystem* sys = SysObject();
    return sys && sys->m_commandLine ? sys->m_commandLine->Text() : u"";
}

void ShowError(const TQVObj* error) {
    if (g_desktop) SysShowMessage(k_errorTextBase + ObjErrorCode(error), nullptr, nullptr, false);
}

void ShowText(std::uint32_t id) {
    if (g_desktop) SysShowMessage(id, nullptr, nullptr, false);
}

// Parses the line; a syntax error moves the cursor to it and is shown.
TQVObj* ParseLine(const char16_t* text) {
    const char16_t* where = nullptr;
    TQVObj* parsed = ParseText(text, &where, false, nullptr, nullptr);
    if (ObjIsError(parsed)) {
        CSystem* sys = SysObject();
        // The parser reports a place inside `text`, which becomes an index for the line: an error
        // at text + 3 puts the cursor at 3. The end of the text counts as a valid place.
        if (where && sys && sys->m_commandLine && where >= text &&
            where <= text + std::char_traits<char16_t>::length(text)) {
            sys->m_commandLine->SetCursor(int(where - text));
        }
        ShowError(parsed);
    }
    return parsed;
}

// Evaluates `obj` (held by the caller) and hands back the result with a reference.
TQVObj* EvalHeld(TQVObj* obj) {
    TQVObj* value = EvalObject(obj);
    // With its own reference the value outlives `obj`, which callers release right after.
    ObjAddRef(value);
    return value;
}

// The raw road with the parsed object held: the last statement or the first error, with a
// reference of the caller's.
TQVObj* RawHeld(const char16_t* text, bool remember) {
    TQVObj* parsed = ParseLine(text);
    // An error object gets the reference too, so callers release whatever comes back in the same
    // way.
    ObjAddRef(parsed);
    if (ObjIsError(parsed)) return parsed;
    // The line is remembered once it parses, before a statement runs, so it stays even if
    // evaluation then fails.
    if (remember) SysRememberLine(text);
    if (!ObjIsProgram(parsed)) return parsed;
    int n = ObjItemCount(parsed);
    // Of three statements, 0 and 1 are evaluated and their values dropped; 2 is left for the
    // caller. The first error ends the run.
    for (int i = 0; i + 1 < n; ++i) {
        TQVObj* value = EvalHeld(ObjItems(parsed)[i]);
        if (ObjIsError(value)) {
            ShowError(value);
            ObjRelease(parsed);
            return value;
        }
        ObjRelease(value);
    }
    TQVObj* last = n ? ObjItems(parsed)[n - 1] : ObjErrorObject(k_errInvalidInput);
    // The last statement is held by the program, so it needs its own reference before the program
    // is released.
    ObjAddRef(last);
    ObjRelease(parsed);
    if (ObjIsError(last)) ShowError(last);
    return last;
}

// Drops the caller's reference but keeps the object alive when something else holds it;
// an object nothing holds is returned with count 0 (freed by whoever drops it).
TQVObj* Unhold(TQVObj* obj) {
    ObjDropRef(obj);
    return obj;
}

}  // namespace

bool SysAddHistoryEntry(TQVObj* result, std::uint32_t flags) {
    CSystem* sys = SysObject();
    TCalcSettings& s = Settings();
    int count = int(s.m_historyCount);
    // When full, the oldest entry gives up its reference and the count drops by one, so the shift
    // below ends in the last slot.
    if (count >= k_settingsHistoryMax) {
        ObjRelease(sys->m_history[k_settingsHistoryMax - 1]);
        count = k_settingsHistoryMax - 1;
    }
    // Runs from the old end down so that no entry is overwritten before it has moved. The
    // references move with the pointers, so no count changes.
    for (int i = count; i > 0; --i) {
        sys->m_history[i] = sys->m_history[i - 1];
        s.m_historyFlags[i] = s.m_historyFlags[i - 1];
    }
    ObjAddRef(result);
    sys->m_history[0] = result;
    s.m_historyFlags[0] = flags & ~k_historyScrollBits;
    s.m_historyCount = std::uint32_t(count + 1);
    return true;
}

void SysClearHistory() {
    CSystem* sys = SysObject();
    TCalcSettings& s = Settings();
    for (int i = int(s.m_historyCount) - 1; i >= 0; --i) {
        ObjRelease(sys->m_history[i]);
        sys->m_history[i] = nullptr;
    }
    s.m_historyCount = 0;
}

int SysHistoryCount() { return int(Settings().m_historyCount); }

void SysRememberLine(const char16_t* text) {
    auto& lines = SysObject()->m_lastLines;
    // Shifts from the back for the same reason; the oldest text is lost.
    for (int i = k_sysLastLines - 1; i > 0; --i) lines[i] = std::move(lines[i - 1]);
    lines[0] = std::u16string(text ? text : u"");
}

void SysRotateEntryHistory() { SysRememberLine(LineText()); }

TQVObj* SysEvalCommandLine(bool remember) {
    // A copy, so the text remembered later is the one that was parsed, whatever evaluation does to
    // the line.
    std::u16string text = LineText();
    TQVObj* parsed = ParseLine(text.c_str());
    // ParseLine has already shown this error.
    if (ObjIsError(parsed)) return parsed;
    ObjAddRef(parsed);
    TQVObj* value = EvalHeld(parsed);
    ObjRelease(parsed);
    if (ObjIsError(value))
        ShowError(value);
    else if (remember)
        SysRememberLine(text.c_str());
    return Unhold(value);
}

TQVObj* SysEvalCommandLineRaw(bool remember) {
    std::u16string text = LineText();
    return Unhold(RawHeld(text.c_str(), remember));
}

bool SysEvalCommandLineNumber(bool remember, TDecimal* out) {
    std::u16string text = LineText();
    *out = *ObjReal(ObjStaticZero());
    // Passes false because the line may be remembered only after its value has proved to be a
    // number.
    TQVObj* raw = RawHeld(text.c_str(), false);
    if (ObjIsError(raw)) {
        ObjRelease(raw);
        return false;
    }
    // RawHeld left the last statement unevaluated; its value is what counts.
    TQVObj* value = EvalHeld(raw);
    ObjRelease(raw);
    bool ok = false;
    if (ObjIsError(value)) {
        ShowError(value);
    } else if (ObjGetReal(value, out)) {
        ok = true;
        if (remember) SysRememberLine(text.c_str());
    } else {
        *out = *ObjReal(ObjStaticZero());
        ShowText(k_textBadInput);
    }
    ObjRelease(value);
    return ok;
}

bool SysTextToDecimal(const char16_t* text, TDecimal* out) {
    *out = *ObjReal(ObjStaticZero());
    // Parses directly instead of through ParseLine, so a bad text shows no message and leaves the
    // cursor alone.
    TQVObj* parsed = ParseText(text, nullptr, false, nullptr, nullptr);
    ObjAddRef(parsed);
    bool ok = false;
    if (!ObjIsError(parsed)) {
        TQVObj* value = EvalHeld(parsed);
        ok = !ObjIsError(value) && ObjGetReal(value, out);
        // Puts zero back in case the failed conversion wrote to `out`.
        if (!ok) *out = *ObjReal(ObjStaticZero());
        ObjRelease(value);
    }
    ObjRelease(parsed);
    return ok;
}

TQVObj* SysHomeEnter(const char16_t* text) {
    TQVObj* parsed = ParseText(text, nullptr, false, nullptr, nullptr);
    ObjAddRef(parsed);
    TQVObj* value = parsed;
    // Here `value` and `parsed` are the same error object; the second reference is the one left to
    // the caller after the release below.
    if (ObjIsError(parsed))
        ObjAddRef(value);
    else
        value = EvalHeld(parsed);
    ObjRelease(parsed);
    if (!ObjIsError(value)) {
        CSystem* sys = SysObject();
        // This reference is for Ans. The history adds its own, and the one from EvalHeld stays
        // with the caller.
        ObjAddRef(value);
        ObjRelease(sys->m_ans);
        sys->m_ans = value;
        SysAddHistoryEntry(value, 0);
        SysRememberLine(text);
    }
    return value;
}
