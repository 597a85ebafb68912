// The PHYS tab: the constants' two-level box, its info line and PasteConstantValue.

#include "menus/constants_menu.h"

#include <algorithm>

#include "menus/constants_table.h"
#include "menus/math_menu.h"
#include "platform/sys_texts.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"

namespace {

// Shows the physical constants in a two-level box and types the chosen one. Data builds the item
// tree that MathOpenPhysBox hands to the box, and the callbacks turn a group and a position in it
// into an index into k_physConstants. PhysNotify passes an accepted entry to PasteConstantValue,
// which records the group in the Math menu's state before closing the box with the text.
constexpr int k_physHelpId = 392;
constexpr uint32_t k_physTitleId = 361;

// Appends at n and keeps the text terminated, cutting what does not fit: a size of 40 holds 39
// characters. A null text adds nothing; size must be at least 1.
void Append(char16_t* out, int size, int& n, const char16_t* text) {
    for (; text && *text && n < size - 1; ++text) out[n++] = *text;
    out[n] = 0;
}

// An entry's text: symbol, ":" and the value with the settings' decimal mark.
const char16_t* EntryText(CChoose*, int index, int parent, int) {
    // One buffer serves all entries, so a returned text holds only until the next call.
    static char16_t text[k_labelUnits];
    // The position counts within the group: item 2 of group 1 is constant 6 + 2 = 8.
    int i = k_physGroups[std::clamp(parent, 0, k_physGroupCount - 1)].m_first + index;
    if (i < 0 || i >= k_physConstantCount) return u"";
    int n = 0;
    Append(text, k_labelUnits, n, k_physConstants[i].m_symbol);
    Append(text, k_labelUnits, n, u":");
    Append(text, k_labelUnits, n, PhysConstantValue(k_physConstants[i]));
    return text;
}

uint32_t PhysNotify(CChoose* box, int event, uintptr_t data);

struct TPhysData {
    TChooseItem items[k_physConstantCount];
    const TLabelSource* groupItems[k_physConstantCount];
    TChooseSource groups[k_physGroupCount];
    const TLabelSource* roots[k_physGroupCount];
    TChooseSource root;
};

TPhysData& Data() {
    // Built on first use and not deleted, so the pointers between its parts and those held by an
    // open box stay valid.
    static TPhysData* data = [] {
        auto* d = new TPhysData;
        for (int i = 0; i < k_physConstantCount; ++i) {
            d->items[i].textFn = EntryText;
            d->items[i].helpId = k_physHelpId;
            d->groupItems[i] = &d->items[i];
        }
        for (int g = 0; g < k_physGroupCount; ++g) {
            d->groups[g].messageId = k_physGroups[g].m_nameId;
            d->groups[g].helpId = k_physHelpId;
            // Each group is a slice of the one flat item list, so a group's constants must be
            // adjacent in the table.
            d->groups[g].items = d->groupItems + k_physGroups[g].m_first;
            d->groups[g].count = k_physGroups[g].m_count;
            d->roots[g] = &d->groups[g];
        }
        d->root.messageId = k_physTitleId;
        d->root.helpId = k_physHelpId;
        d->root.items = d->roots;
        d->root.count = k_physGroupCount;
        d->root.notify = PhysNotify;
        return d;
    }();
    return *data;
}

uint32_t PhysNotify(CChoose* box, int event, uintptr_t data) {
    if (event == k_chooseAccept) {
        PasteConstantValue(box, static_cast<int>(data));
        return 1;
    }
    if (event == k_chooseCancel) {
        MathMenuCloseAndInsert(box, nullptr);
        return 1;
    }
    return 0;
}

void PhysFooter(CChoose* box, int selected, int, int left, Cbitmap* target, int x, int y, int width,
                int& height) {
    target->DrawRect(x, y, width, height, 0, 0);
    // In the left column the selection is a group, so the footer stays blank.
    if (box->ActiveColumn() != CChoose::k_right) return;
    int i = k_physGroups[std::clamp(left, 0, k_physGroupCount - 1)].m_first + selected;
    if (i < 0 || i >= k_physConstantCount) return;
    const TPhysConstant& c = k_physConstants[i];
    char16_t line[64];
    int n = 0;
    if (MathMenuState().m_valueOnly) {
        Append(line, 64, n, c.m_symbol);
        Append(line, 64, n, u": ");
        Append(line, 64, n, PhysConstantValue(c));
    } else {
        Append(line, 64, n, SysGetString(c.m_nameId));
    }
    target->DrawText(TDrawText{
        line, x, y,
        FmtFont(1) | static_cast<uint32_t>(width) | FmtTextLevel(3) | FmtMost(63) | k_fmtEllipsis});
}

}  // namespace

// Writes the value and, if wanted, the unit: constant 4 gives "273.15_K", or "273.15" with
// valueOnly. A constant without a unit gets no underscore, and a bad index leaves an empty text.
void PhysInsertionText(int index, bool valueOnly, char16_t* out, int size) {
    out[0] = 0;
    if (index < 0 || index >= k_physConstantCount) return;
    const TPhysConstant& c = k_physConstants[index];
    int n = 0;
    Append(out, size, n, PhysConstantValue(c));
    if (!valueOnly && c.m_unit[0]) {
        Append(out, size, n, u"_");
        Append(out, size, n, c.m_unit);
    }
}

void PasteConstantValue(CChoose* box, int index) {
    int group = std::clamp(box->Selected(CChoose::k_left), 0, k_physGroupCount - 1);
    // Changes a copy of the state and stores it whole, so the fields not set here keep their
    // values.
    TMathMenuState s = MathMenuState();
    s.m_physGroup = group;
    s.m_physLast = true;
    s.m_unitsLast = s.m_catalogLast = false;
    MathMenuSetState(s);
    char16_t text[40];
    // index counts within the group: item 1 of group 2 is constant 12 + 1 = 13.
    PhysInsertionText(k_physGroups[group].m_first + index, s.m_valueOnly, text, 40);
    MathMenuCloseAndInsert(box, text);
}

CChoose* MathOpenPhysBox(int group) {
    TPhysData& d = Data();
    CChoose* box =
        CChoose::CChooseTwoLevel(g_desktop, &d.root, true, false, PhysFooter, nullptr, nullptr);
    box->Select(std::clamp(group, 0, k_physGroupCount - 1), false);
    return box;
}
