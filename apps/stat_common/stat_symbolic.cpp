// The shared pieces of the statistics apps' equation lists.
#include "apps/stat_common/stat_symbolic.h"

#include "system/sys_apps.h"
#include "system/sys_views.h"
#include "toolkit/command_line.h"
#include "toolkit/toolkit_links.h"

// Opens and closes the equation lists of the statistics apps and assembles the sources they show.
// The caller holds the list pointer in a slot, which opening refills after closing the old list,
// and closing sets to null. A column starts in StatEqColumn, gets its routines from
// StatBindExpression or StatBindChoice, and is placed by StatEqListSource. Check marks are bits in
// a mask that is read and written through the current app.
void StatOpenEqList(CEQList*& slot, const TEqListSource* source, void (*prepare)(CEQList* list)) {
    StatCloseEqList(slot);
    slot = CEQList::Create(source, true);
    if (prepare) prepare(slot);
    slot->UpdateSoftKeys();
    slot->Repaint(true);
}

void StatCloseEqList(CEQList*& slot) {
    if (!slot) return;
    CEQList* list = slot;
    // The slot is emptied before the edit ends and the list is deleted, so code that runs during
    // those calls and looks at the slot finds null instead of a list being torn down.
    slot = nullptr;
    if (list->Editing()) list->EndEdit();
    list->DestroyAndDelete();
}

void StatSaveEqListState(CEQList* list, const TViewRecord* view, std::vector<std::uint8_t>& out) {
    if (list && view) list->SaveViewState(view->m_appIndex, view->m_viewNumber, out);
}

bool StatRestoreEqListState(CEQList* list, std::size_t count, const std::uint8_t* data) {
    // With no list open there is nothing to restore into, and that counts as success.
    return !list || list->RestoreViewState(count, data);
}

bool StatIsChecked(const TStatCheckMask& mask, int row) {
    return (mask.get(SysCurrentApp()) >> row) & 1;
}

void StatSetChecked(const TStatCheckMask& mask, int row, bool on) {
    std::uint32_t m = mask.get(SysCurrentApp());
    // Only the row's bit changes: from mask 5, switching row 1 on gives 7, and switching row 0 off
    // gives 4.
    m = on ? m | (1u << row) : m & ~(1u << row);
    mask.set(SysCurrentApp(), m);
}

const char16_t* StatCheckText(const TStatCheckMask& mask, int row) {
    return StatIsChecked(mask, row) ? u"1" : u"";
}

const char16_t* StatRowLabel(char16_t letter, int row) {
    // One static string serves all callers, so a second label overwrites the first, even for
    // another letter. The number is a single character, '1' + row, which is a digit for rows 0 to
    // 8; row 2 with letter S gives "S3:".
    static std::u16string text;
    text = std::u16string(1, letter) + std::u16string(1, char16_t(u'1' + row)) + u":";
    return text.c_str();
}

TChooseSource StatChoiceSource(TChooseItem* items, const TLabelSource** list, int count,
                               std::uint32_t (*nameId)(int item)) {
    for (int i = 0; i < count; ++i) {
        items[i].messageId = nameId(i);
        // The source points to `list`, whose entries point to `items`, so both arrays need room
        // for `count` entries and must outlive the returned source.
        list[i] = &items[i];
    }
    TChooseSource s;
    s.items = list;
    s.count = count;
    return s;
}

bool StatTypeIntoList(const char16_t* text) {
    CEQList* list = EqlFocusedList();
    if (!list) return true;
    if (list->Editing()) {
        // While an edit is open, the text goes to the shared command line; if there is none, the
        // text is dropped and the result is still true.
        if (CCommandLine* line = ToolkitLinks().commandLine) line->InsertAtCursor(false, text);
    } else {
        list->StartEdit(text);
    }
    return true;
}

TSoftKey StatLetterKey(char16_t letter, bool (*action)(const TSoftKey*, int)) {
    TSoftKey k;
    k.label[0] = letter;
    k.action = action;
    return k;
}

TEqColumn StatEqColumn(std::uint32_t kind, int x, int width, std::uint32_t help) {
    TEqColumn c;
    c.kind = EqColumnKind(kind, kind != k_eqCellLabel, x, width);
    c.textId = help;
    return c;
}

void StatBindExpression(TEqColumn& column,
                        const char16_t* (*text)(CEQList*, int row, int column, int purpose),
                        bool (*store)(CEQList*, int row, int column, TQVObj* value),
                        void (*clear)(CEQList*, int row, int column), const TSoftKey* key) {
    column.text = text;
    column.store = store;
    column.clear = clear;
    // Both key sets point to the same key object, so it must live as long as the column is in use.
    column.keys[0] = column.editKeys[0] = key;
}

void StatBindChoice(TEqColumn& column,
                    const char16_t* (*text)(CEQList*, int row, int column, int purpose),
                    int (*current)(CEQList*, int row, int column),
                    void (*set)(CEQList*, int row, int column, int item),
                    void (*reset)(CEQList*, int row, int column), const TChooseSource* choices) {
    column.text = text;
    column.currentItem = current;
    column.setItem = set;
    column.reset = reset;
    column.chooseSource = choices;
}

TEqListSource StatEqListSource(int help, int rows, void (*toggle)(CEQList*, int row, int column),
                               std::initializer_list<const TEqColumn*> columns) {
    TEqListSource s;
    s.titleId = 1277;
    s.title = [](CEQList*, std::uint32_t id) { return SysExpandAppTitle(id); };
    s.helpId = help;
    s.rowCount = rows;
    s.toggleCheck = toggle;
    int place = 0;
    // A null entry still uses up a place, so {a, null, b} puts b at place 2. Columns are stored by
    // pointer and must outlive the source.
    for (const TEqColumn* c : columns) s.columns[place++] = c;
    return s;
}
