// Block cells and instance look-ups of the statistics apps.
#include "apps/stat_common/stat_block.h"

#include <cstring>
#include <memory>

#include "apps/stat_common/stat_column.h"
#include "decimal/dec_core.h"
#include "graphing/equation_slot.h"
#include "language/cmd_table.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "language/parse.h"
#include "language/to_text.h"
#include "platform/le_bytes.h"
#include "system/sys_apps.h"

// Reads and writes single values at byte offsets in an app's data block, finds the app instance a
// record acts on, and turns expression text into columns or numbers. The cell routines come in
// pairs that must agree on layout, and the caller has to give an offset with room for the whole
// cell. Text is resolved by StatResolveText, which tries a column name first and otherwise
// evaluates through StatEvalTextHeld. Language objects are reference counted, so each one held
// here is released once its contents have been copied out.
std::uint32_t StatBlockWord(const std::uint8_t* block, std::uint32_t offset) {
    return GetU32LE(block + offset);
}

void StatBlockPutWord(std::uint8_t* block, std::uint32_t offset, std::uint32_t value) {
    PutU32LE(block + offset, value);
}

std::uint16_t StatBlockHalf(const std::uint8_t* block, std::uint32_t offset) {
    return std::uint16_t(block[offset] | (block[offset + 1] << 8));
}

void StatBlockPutHalf(std::uint8_t* block, std::uint32_t offset, std::uint16_t value) {
    // Low byte first, whatever the host's order: 0x1234 is stored as 34 12.
    block[offset] = std::uint8_t(value & 0xFF);
    block[offset + 1] = std::uint8_t(value >> 8);
}

// Cells are kept in the host's own TDecimal image, as the graphing head and the generic app
// variable routines keep them.
TDecimal StatBlockCell(const std::uint8_t* block, std::uint32_t offset) {
    TDecimal d;
    // A byte copy works at any offset, even one that is not aligned for a TDecimal.
    std::memcpy(&d, block + offset, sizeof d);
    return d;
}

void StatBlockPutCell(std::uint8_t* block, std::uint32_t offset, const TDecimal& value) {
    std::memcpy(block + offset, &value, sizeof value);
}

TDecimal StatBlockPacked(const std::uint8_t* block, std::uint32_t offset) {
    TDecimal d;
    DecUnpack(GetU32LE(block + offset), GetU32LE(block + offset + 4), d);
    return d;
}

void StatBlockPutPacked(std::uint8_t* block, std::uint32_t offset, const TDecimal& value) {
    TPackedDecimal p = DecPack(value);
    PutU32LE(block + offset, p.m_low);
    PutU32LE(block + offset + 4, p.m_high);
}

void StatSlotSetRawText(TEquationSlot& slot, const char16_t* text) {
    // Clearing comes before the test, so null or empty text leaves a cleared slot.
    slot.Clear();
    if (!text || !*text) return;
    std::size_t n = 0;
    while (text[n]) ++n;
    // One more than the count, to hold the closing zero that the copy below brings along.
    slot.m_text.reset(new char16_t[n + 1]);
    std::memcpy(slot.m_text.get(), text, (n + 1) * sizeof(char16_t));
}

TAppInstance* StatInstanceOf(int appIndex) {
    // The current app comes first even when it is not the built-in instance, so the one in use is
    // the one acted on.
    TAppInstance* current = SysCurrentApp();
    if (current && current->m_header.m_appIndex == appIndex) return current;
    TAppInstance* found = nullptr;
    for (TAppInstance* app : SysAppList()) {
        if (!app || app->m_header.m_appIndex != appIndex) continue;
        if (SysIsBuiltInApp(app)) return app;
        // Remembers the first match that is not built in; it is returned only when the list has no
        // built-in instance of this index.
        if (!found) found = app;
    }
    return found;
}

TAppInstance* StatRecordOwner(const TCmdRecord* r, int appIndex) {
    // Without the pooled flag, or with a null pointer, the owner is looked up by app index
    // instead.
    if (r && (r->m_flags & k_cmdPooled) && r->m_kind.m_pointer)
        return static_cast<TAppInstance*>(const_cast<void*>(r->m_kind.m_pointer));
    return StatInstanceOf(appIndex);
}

TQVObj* StatEvalTextHeld(const char16_t* text) {
    TQVObj* parsed = ParseText(text, nullptr, false, nullptr, nullptr);
    // Held so that the parsed object outlives its own evaluation. An error is returned with this
    // same reference, so the caller releases the result either way.
    ObjAddRef(parsed);
    if (ObjIsError(parsed)) return parsed;
    TQVObj* value = EvalObject(parsed);
    // Taken before the parsed object is released, since the value may be that object or a part of
    // it.
    ObjAddRef(value);
    ObjRelease(parsed);
    return value;
}

int StatResolveText(const char16_t* text, char16_t letter, TStatResolved& out) {
    out = TStatResolved{};
    // A text such as C1 stops here as a column index; it is not evaluated, and the values stay
    // empty.
    out.column = StatColumnFromName(text, letter);
    if (out.column >= 0) return 0;
    TQVObj* value = StatEvalTextHeld(text);
    TDecimal d;
    int status = 0;
    if ((ObjIsReal(value) || ObjIsInteger(value)) && ObjGetReal(value, &d)) {
        out.single = true;
        out.values.push_back(DecPack(d));
    } else if (ObjIsList(value)) {
        const int n = ObjItemCount(value);
        TQVObj* const* items = ObjItems(value);
        // Stops at the first item that is not a real or an integer. An empty list passes with
        // status 0 and no values.
        for (int i = 0; i < n && status == 0; ++i) {
            if ((!ObjIsReal(items[i]) && !ObjIsInteger(items[i])) || !ObjGetReal(items[i], &d)) {
                status = k_errInvalidInput;
            } else {
                out.values.push_back(DecPack(d));
            }
        }
    } else {
        // An evaluation error ends here too, so the caller gets invalid input in place of the
        // original error.
        status = k_errInvalidInput;
    }
    // The items belong to the list, so it is released only after they have been packed into the
    // result.
    ObjRelease(value);
    // Drops the items read before a bad one: {1,2,"a"} leaves no values, not two.
    if (status) out.values.clear();
    return status;
}

int StatNamedIndex(const TQVObj* arg, char16_t letter) {
    if (!arg) return -1;
    // The name may arrive as a call of a known record, accepted only without arguments, or as a
    // plain identifier.
    const TCmdRecord* record = ObjIsCall(arg) ? ObjCallRecord(arg) : nullptr;
    std::u16string name;
    if (record && record->m_name && ObjCallArgCount(arg) == 0) {
        name = record->m_name;
    } else if (ObjIsIdentifier(arg)) {
        name = StatArgumentText(arg);
    } else {
        return -1;
    }
    // Cuts at the last dot, so only the part after an app prefix is tested.
    std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name = name.substr(dot + 1);
    // Exactly two characters are accepted: with the letter S, S3 gives 2, while S6 and S1Type give
    // -1.
    if (name.size() != 2 || name[0] != letter || name[1] < u'1' || name[1] > u'5') return -1;
    return name[1] - u'1';
}

std::u16string StatArgumentText(const TQVObj* arg) {
    char16_t* text = ObjToStoredText(arg);
    std::u16string out = text ? text : u"";
    // The printed text is the caller's to free, so it is copied into the string first.
    ObjFreeText(text);
    return out;
}
