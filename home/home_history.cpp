// The home history's item callbacks and the command-line callback.

#include "home/home_history.h"

#include "decimal/dec_intparts.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/parse.h"
#include "language/to_text.h"
#include "system/home_store.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"

namespace {

// The digit limit of fractions in the Standard format: the largest the display can show.
constexpr std::uint32_t k_fractionDigitsStandard = 11;
constexpr std::uint32_t k_fractionLayoutBase = 0x1010;
constexpr std::uint32_t k_fractionFlags = 0x901;       // fraction, improper
constexpr std::uint32_t k_mixedFractionFlags = 0x900;  // fraction with its integer part

// An entry and its result share this number. It counts on past 8191 unreduced; Record takes the
// modulus when it packs the flag word.
int s_entryCounter = -1;

TCalcSettings& Settings() { return SysSettings(); }

// The mode and scroll bits start at zero, so a new item shows in mode 0, unscrolled. Number 8193
// with kind 1 wraps to 1 and gives 0x80001.
void Record(TQVObj* obj, std::uint32_t number, std::uint32_t kind) {
    SysAddHistoryEntry(obj, (number % k_homeNumberModulus) << k_homeNumberShift | kind);
}

// The counter goes on from the newest item: after the numbers wrap, the largest number in
// the history is no longer the newest, and new entries must not repeat older numbers.
void StartCounter() {
    // With no history the counter stays -1, so the increment in HomeRunCommandLine makes the first
    // entry number 0.
    if (s_entryCounter != -1 || Settings().m_historyCount == 0) return;
    s_entryCounter = int(HomeFlagNumber(Settings().m_historyFlags[0]));
}

bool IsSmallReal(const TQVObj* obj) {
    TDecimal one = *ObjReal(ObjStaticOne());
    return ObjIsReal(obj) && DecMagnitudeLessEq(*ObjReal(obj), one);
}

}  // namespace

THomeItemFormat HomeItemFormat(int mode) {
    THomeItemFormat f;
    if (mode == 0) return f;
    int format = SysGetNumberFormat(SysCurrentAppModes());
    std::uint32_t digits = format == 0 ? k_fractionDigitsStandard
                                       : std::uint32_t(SysGetDigits(SysCurrentAppModes()));
    // The digit limit sits above the low 16 bits: 11 digits give 0x000B1010.
    f.layout = std::int64_t(digits * 65536 + k_fractionLayoutBase);
    f.flags = mode == 1 ? k_fractionFlags : k_mixedFractionFlags;
    return f;
}

TQVObj* HomeItemObject(int i) {
    if (i < 0 || i >= HomeItemCount()) return nullptr;
    return SysObject()->m_history[i];
}

char16_t* HomeItemText(int i) {
    TQVObj* obj = HomeItemObject(i);
    if (!obj) return nullptr;
    THomeItemFormat f = HomeItemFormat(HomeFlagMode(Settings().m_historyFlags[i]));
    return ObjToText(obj, f.chars, f.layout, f.flags);
}

std::uint32_t* HomeItemFlags(int i) {
    if (i < 0 || i >= HomeItemCount()) return nullptr;
    return &Settings().m_historyFlags[i];
}

int HomeItemCount() { return SysHistoryCount(); }

bool HomeDeleteItem(int i) {
    int count = HomeItemCount();
    if (i < 0 || i >= count) return false;
    CSystem* sys = SysObject();
    TCalcSettings& s = Settings();
    ObjRelease(sys->m_history[i]);
    // The object and flag arrays run in parallel and must move together, or an item would take on
    // another's mode and entry number.
    for (int k = i; k + 1 < count; ++k) {
        sys->m_history[k] = sys->m_history[k + 1];
        s.m_historyFlags[k] = s.m_historyFlags[k + 1];
    }
    // The pointers were moved down without new references, so the old last slot must be emptied or
    // two slots would claim one object. With count 3 and i 1, slot 2 moves to 1 and is cleared.
    sys->m_history[count - 1] = nullptr;
    s.m_historyFlags[count - 1] = 0;
    s.m_historyCount = std::uint32_t(count - 1);
    return true;
}

void HomeItemKey(int key, int i) {
    // Handled before the index is looked up, since clearing needs no item.
    if (key == 71) {
        SysClearHistory();
        return;
    }
    std::uint32_t* flags = HomeItemFlags(i);
    if (!flags) return;
    TQVObj* obj = SysObject()->m_history[i];
    if (key == 18) {
        int mode = HomeFlagMode(*flags);
        // A real of magnitude up to 1 skips mode 2: 0.5 goes 0, 1, 0, while 2.5 goes 0, 1, 2, 0.
        int next = mode == 0 ? 1 : mode == 1 && !IsSmallReal(obj) ? 2 : 0;
        *flags = (*flags & ~k_homeModeMask) | std::uint32_t(next) << k_homeModeShift;
    } else if (key == 69) {
        ObjSetDmsFlagDeep(obj, 0);
    } else if (key == 91) {
        ObjSetComplexFlagDeep(obj, 0);
    }
}

bool HomeRunCommandLine(const char16_t* text, int* errorOffset, bool rerun) {
    StartCounter();
    const char16_t* where = nullptr;
    // A null text leaves `where` null, so its error object skips the syntax branch and goes on to
    // evaluation.
    TQVObj* parsed = text ? ParseText(text, &where, false, nullptr, nullptr)
                          : ObjErrorObject(k_errInvalidInput);
    if (text && where) {
        if (errorOffset) *errorOffset = int(where - text);
        char16_t* message = ObjToText(parsed);
        if (g_desktop) SysShowMessageText(message ? message : u"", nullptr, nullptr, false);
        ObjFreeText(message);
        ObjAddRef(parsed);
        ObjRelease(parsed);
        return false;
    }
    if (!rerun) {
        ++s_entryCounter;
        Record(parsed, std::uint32_t(s_entryCounter), 0);
    }
    ObjAddRef(parsed);
    TQVObj* result = EvalObject(parsed);
    ObjAddRef(result);
    CSystem* sys = SysObject();
    // Evaluation is over by now, so an expression that reads Ans has seen the old value. The
    // reference held on `result` keeps it alive even if it is that same object.
    ObjRelease(sys->m_ans);
    sys->m_ans = ObjClone(result);
    ObjAddRef(sys->m_ans);
    ObjRelease(result);
    ObjRelease(parsed);
    // A re-run keeps the current number, so its result joins the entry already listed; with no
    // number yet it uses 0.
    Record(sys->m_ans, std::uint32_t(s_entryCounter < 0 ? 0 : s_entryCounter), k_homeKindResult);
    return true;
}

int HomeEntryCounter() { return s_entryCounter; }
void HomeResetEntryCounter() { s_entryCounter = -1; }
