// The export and event choosers: rows of a label, a choice and a tick on the equation list.

#include "apps/streamer/stream_choosers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "apps/streamer/stream_data.h"
#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_export.h"
#include "apps/streamer/stream_forms.h"
#include "editors/eq_list.h"
#include "platform/sys_texts.h"
#include "system/key_handler.h"
#include "toolkit/choose.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

// Puts a target app and one column for each entry on an equation list and acts on the result. The
// list's callbacks work on the single s_state, which StreamOpenChooser fills from the saved
// settings before it creates the list. Edits stay in that copy until Done accepts them: it refuses
// duplicate columns, commits, then exports or, for meter events, compares column sizes.
// OverwriteAnswer can clear those columns and run Done again.
constexpr std::uint32_t k_textDuplicate = 1612, k_textOverwrite = 1613;
constexpr int k_colLabel = 0, k_colChoice = 1, k_colCheck = 2;

// The chooser being shown: its kind and the settings it edits.
struct TChooserState {
    TStreamChooser kind = k_chooseExport;
    TStreamAppData data;
    std::u16string target;
    std::vector<std::u16string> apps;
    void (*openStats)() = nullptr;
};
// One static state serves every callback, so a second chooser opened over a first would replace
// its settings.
TChooserState s_state;

// Rows: App, then (meter events) Method, then the entry or time row and the four channels.
int FirstEntryRow() { return s_state.kind == k_chooseMeterEvents ? 2 : 1; }
// Gives the index into data.columns, or -1 for the App and Method rows. With meter events row 1
// gives -1, row 2 gives 0 and row 6 gives 4; in the other two kinds row 1 already gives 0.
int EntryOfRow(int row) { return row >= FirstEntryRow() ? row - FirstEntryRow() : -1; }
bool MethodRow(int row) { return s_state.kind == k_chooseMeterEvents && row == 1; }

// Asks anew on each call, so the column letters follow a change in the App row at once.
bool OneVarTarget() {
    bool oneVar = false;
    StreamIsStatApp(s_state.target.c_str(), &oneVar);
    return oneVar;
}

// The app's place in the list (-1: not in it).
int IndexOfApp(const std::u16string& name) {
    for (std::size_t i = 0; i < s_state.apps.size(); ++i)
        if (s_state.apps[i] == name) return int(i);
    return -1;
}

int AppItem() { return std::max(IndexOfApp(s_state.target), 0); }

// The text lives in one static buffer, so the next call overwrites it. Column 0 gives C1, column 8
// gives C9 and column 9 gives C0, as (9 + 1) % 10 is 0; a one-variable target has D for C.
const char16_t* ColumnText(int column) {
    static char16_t text[3];
    text[0] = OneVarTarget() ? u'D' : u'C';
    text[1] = char16_t(u'0' + (column + 1) % 10);
    text[2] = 0;
    return text;
}

// ---- Choice sources ----

// Its count is that of the app list when the chooser opened.
TChooseSource& AppSource() {
    static TChooseItem item;
    static TChooseSource source = [] {
        item.textFn = [](CChoose*, int index, int, int) -> const char16_t* {
            return index >= 0 && index < int(s_state.apps.size()) ? s_state.apps[index].c_str()
                                                                  : u"";
        };
        TChooseSource s;
        s.messageId = 1603;
        s.countFn = [](CChoose*, int, int) { return int(s_state.apps.size()); };
        s.getItem = [](CChoose*, int, int, int) -> const TLabelSource* { return &item; };
        return s;
    }();
    return source;
}

const TChooseSource& ColumnSource() {
    static TChooseItem item;
    static const TChooseSource source = [] {
        item.textFn = [](CChoose*, int index, int, int) { return ColumnText(index); };
        TChooseSource s;
        s.messageId = 896;
        s.count = 10;
        s.getItem = [](CChoose*, int, int, int) -> const TLabelSource* { return &item; };
        return s;
    }();
    return source;
}

// CurrentItem and SetItem rely on this item order for flag 0x02: item 1 is the one that sets it.
const TChooseSource& MethodSource() {
    static TChooseItem items[2];
    static const TLabelSource* list[2] = {&items[0], &items[1]};
    static const TChooseSource source = [] {
        items[0].messageId = 980;  // numbered automatically
        items[1].messageId = 979;  // typed in
        TChooseSource s;
        s.messageId = 895;
        s.items = list;
        s.count = 2;
        return s;
    }();
    return source;
}

// ---- Cells ----

const char16_t* RowLabel(CEQList*, int row, int) {
    if (row == 0) return SysGetString(1045);
    if (MethodRow(row)) return SysGetString(849);
    int entry = EntryOfRow(row);
    if (entry == 0) return SysGetString(s_state.kind == k_chooseMeterEvents ? 893 : 900);
    return SysGetString(888 + std::uint32_t(entry));
}

// Row 0 hands out a pointer into s_state.target, good only until the target is assigned again.
const char16_t* ChoiceText(CEQList*, int row, int, int) {
    if (row == 0) return s_state.target.c_str();
    if (MethodRow(row)) return SysGetString(s_state.data.EntryTyped() ? 979 : 980);
    return ColumnText(s_state.data.columns[EntryOfRow(row)].column);
}

const TChooseSource* ChoiceSource(CEQList*, int row, int) {
    if (row == 0) return &AppSource();
    return MethodRow(row) ? &MethodSource() : &ColumnSource();
}

int CurrentItem(CEQList*, int row, int) {
    if (row == 0) return AppItem();
    if (MethodRow(row)) return s_state.data.EntryTyped() ? 1 : 0;
    return s_state.data.columns[EntryOfRow(row)].column;
}

void SetItem(CEQList* list, int row, int, int item) {
    if (row == 0) {
        if (item >= 0 && item < int(s_state.apps.size())) s_state.target = s_state.apps[item];
    } else if (MethodRow(row)) {
        // Replaces bit 0x02 alone and keeps the other settings in the byte: 0x81 with item 1
        // becomes 0x83.
        s_state.data.flags112 =
            std::uint8_t((s_state.data.flags112 & ~0x02) | (item == 1 ? 0x02 : 0));
    } else if (item >= 0 && item < 10) {
        s_state.data.columns[EntryOfRow(row)].column = item;
    }
    list->Repaint(true);
}

// Goes through SetItem to share its range checks and repaint. An entry row returns to the column
// of its own index, so entry 0 gets column 0 and entry 4 column 4, while its tick stays as it is.
// The App row is left alone when the standard app is not in the list.
void ResetItem(CEQList* list, int row, int column) {
    if (row == 0) {
        const int standard = IndexOfApp(k_streamStandardTarget);
        if (standard >= 0) SetItem(list, row, column, standard);
    } else {
        SetItem(list, row, column, MethodRow(row) ? 0 : EntryOfRow(row));
    }
}

// The tick is the inverse of the stored omitted flag. The entry is tested first, as -1 must not
// index the columns.
const char16_t* CheckText(CEQList*, int row, int, int) {
    int entry = EntryOfRow(row);
    return entry >= 0 && !s_state.data.columns[entry].omitted ? u"1" : u"";
}

bool CheckAllowed(CEQList*, int row, int) { return EntryOfRow(row) >= 0; }

void ToggleCheck(CEQList*, int row, int) {
    int entry = EntryOfRow(row);
    if (entry >= 0) s_state.data.columns[entry].omitted = !s_state.data.columns[entry].omitted;
}

// STATS• / STATS: whether the Statistics app opens after an export.
bool ToggleStats(const TSoftKey*, int) {
    // Flips the flag in the edited copy, which reaches the app data only with OK. The key's label
    // is computed from this bit, hence the soft key update below.
    s_state.data.flags112 ^= 0x01;
    if (CEQList* list = EqlFocusedList()) list->UpdateSoftKeys();
    if (Cmenu* menu = ToolkitLinks().menu) menu->Repaint(true);
    return true;
}

const TSoftKey k_statsKey = [] {
    TSoftKey k;
    k.labelFn = [](const TSoftKey*) {
        return SysGetString(s_state.data.OpenStatsAfterExport() ? 1245 : 1246);
    };
    k.action = ToggleStats;
    return k;
}();

// ---- OK ----

void Commit() {
    StreamSaveCurrentData(s_state.data);
    StreamTargetName() = s_state.target;
}

bool Done(CEQList* list, bool accepted);

// Runs with the answer to the overwrite question. A zero answer, a window that is not an equation
// list or a missing experiment leaves the columns and the chooser as they are.
void OverwriteAnswer(Cwindow* previous, int answer, uintptr_t) {
    auto* list = dynamic_cast<CEQList*>(previous);
    TStreamExperiment* e = g_streamExperiment;
    if (!answer || !list || !e) return;
    std::uint32_t failed =
        StreamClearColumns(s_state.target.c_str(), StreamEventColumns(*e, s_state.data.columns));
    if (failed) {
        SysShowMessage(failed, nullptr, nullptr, false);
        return;
    }
    // OK once more, now over columns of equal length.
    if (Done(list, true)) list->DestroyAndDelete();
}

// Returns false on every path: after a failure or with the Statistics setting off the chooser
// stays open, and otherwise the list is destroyed here, so the caller must not close it again.
bool ExportDone(CEQList* list, TStreamExperiment& e) {
    TStreamExportPlan plan = StreamPlanExport(e, e.exportStart, e.exportEnd, e.exportCount);
    std::uint32_t failed =
        StreamExportColumns(e, s_state.target.c_str(), s_state.data.columns, plan);
    if (failed) {
        SysShowMessage(failed, nullptr, nullptr, false);
        return false;
    }
    StreamFlashConfirmation();
    if (!s_state.data.OpenStatsAfterExport()) return false;  // the chooser stays
    void (*openStats)() = s_state.openStats;
    list->DestroyAndDelete();
    if (openStats) openStats();
    return false;
}

// True lets the caller close the list; false means it stays or is already gone. Cancel, or no
// experiment, gives true before anything is saved.
bool Done(CEQList* list, bool accepted) {
    TStreamExperiment* e = g_streamExperiment;
    if (!accepted || !e) return true;
    if (StreamDuplicateColumns(s_state.data.columns)) {
        SysShowMessage(k_textDuplicate, nullptr, nullptr, false);
        return false;
    }
    // Saved before the export or the size check, so the choices are kept even if that step fails
    // or the overwrite question is declined.
    Commit();
    if (s_state.kind == k_chooseExport) return ExportDone(list, *e);
    if (s_state.kind == k_chooseMeterEvents) {
        // -2 means no size read yet, so the first column sets the size the others must match:
        // sizes 5, 5, 5 let the chooser close, while 5, 3 ask about overwriting.
        int size = -2;
        for (int column : StreamEventColumns(*e, s_state.data.columns)) {
            int n = StreamColumnSize(s_state.target.c_str(), column);
            if (size != -2 && n != size) {
                SysShowMessage(k_textOverwrite, nullptr, OverwriteAnswer, true);
                return false;
            }
            size = n;
        }
    }
    return true;
}

// ---- Sources ----

TEqColumn Column(std::uint32_t kind, int x, int width) {
    TEqColumn c;
    c.kind = EqColumnKind(kind, kind != k_eqCellLabel, x, width);
    return c;
}

struct TChooserColumns {
    TEqColumn label = Column(k_eqCellLabel, 2, 58);
    TEqColumn choice = Column(k_eqCellChoice, 62, 150);
    TEqColumn check = Column(k_eqCellCheck, 222, 12);

    explicit TChooserColumns(bool statsKey) {
        label.labelTextFn = RowLabel;
        choice.text = ChoiceText;
        choice.chooseSourceFn = ChoiceSource;
        choice.currentItem = CurrentItem;
        choice.setItem = SetItem;
        choice.reset = ResetItem;
        check.text = CheckText;
        if (statsKey)
            for (TEqColumn* c : {&label, &choice, &check}) c->keys[1] = &k_statsKey;
    }
};

// The source keeps pointers into columns, so that object must outlive it; Source holds both as
// statics.
TEqListSource MakeSource(const TChooserColumns& columns, std::uint32_t titleId, int rows) {
    TEqListSource s;
    s.titleId = titleId;
    s.rowCount = rows;
    s.toggleCheck = ToggleCheck;
    s.checkAllowed = CheckAllowed;
    s.done = Done;
    s.columns[k_colLabel] = &columns.label;
    s.columns[k_colChoice] = &columns.choice;
    s.columns[k_colCheck] = &columns.check;
    return s;
}

// The enum value is the index, so the order of sources must follow TStreamChooser. Six rows are
// the app and five entries; the seventh is Method.
const TEqListSource& Source(TStreamChooser kind) {
    static const TChooserColumns exportColumns(true), eventColumns(false);
    static const TEqListSource sources[3] = {MakeSource(exportColumns, 1602, 6),
                                             MakeSource(eventColumns, 888, 6),
                                             MakeSource(eventColumns, 888, 7)};
    return sources[kind];
}

}  // namespace

CEQList* StreamOpenChooser(TStreamChooser kind, void (*openStats)()) {
    s_state.kind = kind;
    s_state.data = StreamCurrentData();
    s_state.openStats = openStats;
    s_state.apps = StreamStatApps();
    // The static source outlives a chooser, so its count is set again at each opening.
    AppSource().count = int(s_state.apps.size());
    s_state.target = StreamTargetName();
    // A target that is no longer in the app list falls back to the standard one.
    if (IndexOfApp(s_state.target) < 0) s_state.target = k_streamStandardTarget;
    return CEQList::Create(&Source(kind), true);
}
