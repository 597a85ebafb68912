// The data streamer app: its views (Plot = graph, Numeric = meter, Experiment form), the
// soft-key bars and their actions, and the app data it keeps.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "apps/app_mode_vars.h"
#include "apps/streamer/stream_choosers.h"
#include "apps/streamer/stream_data.h"
#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_export.h"
#include "apps/streamer/stream_forms.h"
#include "apps/streamer/stream_install.h"
#include "apps/streamer/stream_plot.h"
#include "apps/streamer/stream_sim.h"
#include "apps/streamer/stream_transport.h"
#include "decimal/dec_intparts.h"
#include "home/home_modes.h"
#include "link/link_session.h"
#include "link/link_streamer.h"
#include "platform/sys_texts.h"
#include "system/dialog.h"
#include "system/form_view.h"
#include "system/key_handler.h"
#include "system/sys_app_records.h"
#include "system/sys_apps.h"
#include "system/sys_stored_check.h"
#include "system/sys_views.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr int k_appIndex = 14;
// The values are row numbers of s_keys, and BarOf turns a key's position back into one of them, so
// the order and the table's seven rows belong together.
enum TBar { k_barGraph, k_barChannel, k_barRange, k_barExport, k_barMark, k_barSlope, k_barMeter };

// The state of the open view. plot is set from EnterView to LeaveView and is null otherwise; the
// last entry of bars is the bar shown, with those to return to below it; zoomPanKey is the mode
// the second graph key stands for.
struct TAppState {
    CStreamerPlot* plot = nullptr;
    Cwindow* previousFocus = nullptr;
    std::vector<int> bars;
    int zoomPanKey = k_modeZoom;
};
TAppState s_app;

// Null before the first view is entered and again after LeaveApp has freed the experiment, so
// callers test it unless their own caller has.
TStreamExperiment* E() { return g_streamExperiment; }

bool HasData() { return E() && E()->StoredCount(E()->CurrentRecord()) > 0; }
bool StoppedWithData() { return E() && !E()->running && HasData(); }
bool TriggerMode() { return E() && E()->cursorMode == k_modeTrigger; }

// ---- Bars ----

void ShowBar();

void PushBar(int bar) {
    s_app.bars.push_back(bar);
    ShowBar();
}
void ReplaceBar(int bar) {
    // An empty stack gets an entry first, as back() needs one.
    if (s_app.bars.empty()) s_app.bars.push_back(bar);
    s_app.bars.back() = bar;
    ShowBar();
}
void PopBar() {
    // The bottom bar stays, so a view keeps a bar to show.
    if (s_app.bars.size() > 1) s_app.bars.pop_back();
    // Once the export bar is left, neither end of the range may go on following the cursor.
    if (E() && s_app.bars.size() && s_app.bars.back() != k_barExport) {
        E()->exportMoving = 0;
    }
    ShowBar();
}

const char16_t* Text(std::uint32_t id) { return SysGetString(id); }

// Declared ahead because the labels need them while their definitions need s_keys, which comes
// after the actions.
int SlotOf(const TSoftKey* key);
int BarOf(const TSoftKey* key);

// An empty label also means that the key is off: Press and GraphPress test the label before
// acting, so a condition changed here changes what the key does as well.
const char16_t* GraphLabel(int slot) {
    TStreamExperiment* e = E();
    if (!e) return u"";
    switch (slot) {
        case 0:
            return e->Link().SensorChannelCount() > 1 && e->RecordCount() > 1 ? Text(974) : u"";
        case 1:
            // The label names the mode the key stands for, with a second text while that mode is
            // the active one.
            if (s_app.zoomPanKey == k_modeZoom)
                return Text(e->cursorMode == k_modeZoom ? 193 : 192);
            return Text(e->cursorMode == k_modePan ? 977 : 976);
        case 2:
            if (e->running && e->Link().triggerMode)
                return Text(e->cursorMode == k_modeTrigger ? 962 : 961);
            if (StoppedWithData() && !e->meterOn)
                return Text(e->cursorMode == k_modeTrace ? 195 : 194);
            return u"";
        case 3:
            if (e->running) return Text(e->Link().triggerMode ? 965 : 964);
            return StoppedWithData() ? Text(963) : u"";
        case 4:
            if (!StreamTransport().isConnected() || !e->Link().AnySensor()) return u"";
            return Text(e->stopRequested ? 966 : 967);
        default:
            return TriggerMode() || StoppedWithData() ? u"\u25BA" : u"";
    }
}

const char16_t* ChannelLabel(int slot) {
    // Static, as the caller gets a pointer into it; each slot has its own row, so one label does
    // not overwrite another.
    static char16_t labels[4][4];
    TStreamExperiment* e = E();
    if (slot == 5) return Text(6);
    // slot > 3 is tested first and keeps the index within the four rows. The null test comes
    // before the experiment is used.
    if (slot > 3 || !e || !e->Link().ChannelHasSensor(slot) || e->RecordOfChannel(slot) < 0)
        return u"";
    labels[slot][0] = char16_t(u'1' + slot);
    // Channel 0 reads "1", and "1•" when it is the current one; otherwise this character ends the
    // text.
    labels[slot][1] = e->currentChannel == slot ? u'\u2022' : 0;
    labels[slot][2] = 0;
    return labels[slot];
}

const char16_t* MeterLabel(int slot) {
    // The longest text, "1.5s•", takes six characters with its end mark and fits the eight.
    static char16_t period[8];
    TStreamExperiment* e = E();
    if (!e) return u"";
    switch (slot) {
        case 0:
            return e->running ? Text(971) : u"";
        case 1:
            return Text(972);
        case 3: {
            std::u16string p = e->meterPeriod == 1500  ? u"1.5"
                               : e->meterPeriod == 500 ? u"0.5"
                                                       : u"1";
            p += e->running ? u"s\u2022" : u"s";
            std::memcpy(period, p.c_str(), (p.size() + 1) * sizeof(char16_t));
            return period;
        }
        case 4:
            // The graph bar's start key, so both bars offer it under the same conditions.
            return GraphLabel(4);
        case 5:
            return Text(375);
        default:
            return u"";
    }
}

const char16_t* Label(const TSoftKey* key) {
    int slot = SlotOf(key);
    TStreamExperiment* e = E();
    switch (BarOf(key)) {
        case k_barGraph:
            return GraphLabel(slot);
        case k_barChannel:
            return ChannelLabel(slot);
        case k_barRange:
            // The first three keys are the graph bar's own, both here and in Press.
            if (slot < 3) return GraphLabel(slot);
            // exportMoving is 1 while the start of the range follows the cursor, 2 for its end and
            // 0 for neither.
            if (slot == 3) return Text(e && e->exportMoving == 1 ? 1598 : 1597);
            if (slot == 4) return Text(e && e->exportMoving == 2 ? 1600 : 1599);
            return u"\u25BA";
        case k_barExport: {
            static const char16_t* labels[6] = {nullptr, u"-", u"+", nullptr, nullptr, u"\u25C4"};
            // Used where labels holds null; a 0 here marks a slot whose text is already in labels.
            const std::uint32_t ids[6] = {11, 0, 0, 5, 6, 0};
            return labels[slot] ? labels[slot] : Text(ids[slot]);
        }
        case k_barMark: {
            if (slot == 0) return Text(e && e->exportMoving ? 969 : 968);
            const std::uint32_t ids[5] = {0, 970, 196, 971, 972};
            return slot < 5 ? Text(ids[slot]) : u"\u25C4";
        }
        case k_barSlope: {
            static const char16_t* names[3][2] = {
                {u"OFF", u"OFF\u2022"}, {u"/", u"/\u2022"}, {u"\\", u"\\\u2022"}};
            if (slot < 3) return names[slot][e && e->triggerSlope == slot ? 1 : 0];
            return slot == 5 ? u"\u25C4" : u"";
        }
        default:
            return MeterLabel(slot);
    }
}

// ---- Actions ----

void Repaint() {
    // The bar is drawn after the plot and on every repaint, as its labels depend on the same
    // state.
    if (s_app.plot) s_app.plot->Repaint(true);
    ShowBar();
}

void StartStop() {
    TStreamExperiment* e = E();
    if (!e) return;
    if (!StreamTransport().isConnected() || !e->Link().AnySensor()) {
        SysShowMessage(1595, nullptr, nullptr, false);
        return;
    }
    e->StartStop();
    e->Refresh();
    Repaint();
}

// Takes the visible samples as the export range. The caller must have stored samples, which
// GraphPress makes sure of through the key's label.
void ExportRangeFromScreen() {
    TStreamExperiment* e = E();
    std::int64_t first = s_app.plot ? s_app.plot->FirstVisibleSample() : 0;
    std::int64_t stored = e->StoredCount(e->CurrentRecord());
    e->exportStart = first;
    // The end is inclusive and stays within the stored samples: with first 200, 500 visible and
    // 600 stored it is min(700, 600) - 1 = 599, and the cursor starts at 399.
    e->exportEnd = std::min<std::int64_t>(first + e->visible, stored) - 1;
    e->cursor = (e->exportStart + e->exportEnd) / 2;
    e->exportCount = 100;
    e->exportShown = true;
    e->cursorMode = k_modeTrace;
    e->exportMoving = 1;
    PushBar(k_barRange);
}

void StartTarget() {
    if (TAppInstance* target = SysFindApp(StreamTargetName().c_str())) SysStartApp(target, true);
}

// After an export with the open-Statistics setting: the bars go back to the graph bar (the
// export bar's leaving clears the moving end and the count) and the target app starts.
void OpenStatsAfterExport() {
    if (TStreamExperiment* e = E()) {
        e->exportMoving = 0;
        e->exportCount = 0;
        e->exportShown = false;
    }
    // Drops whatever lies above the bottom bar. Were the stack empty, resize would add a 0, which
    // is k_barGraph.
    s_app.bars.resize(1);
    ShowBar();
    StartTarget();
}

// Also the callback of the entry form, so it looks the experiment up itself. StreamAddEvent
// answers 0 for success or else the number of the message to show.
void StoreEvent(const TDecimal& entry) {
    TStreamExperiment* e = E();
    if (!e) return;
    std::uint32_t answer =
        StreamAddEvent(*e, StreamTargetName().c_str(), StreamCurrentData().columns, entry);
    // The plot is drawn again first: the confirmation flashes over it, not over a form just
    // closed.
    Repaint();
    if (answer)
        SysShowMessage(answer, nullptr, nullptr, false);
    else
        StreamFlashConfirmation();
}

void AddEvent(bool fromMark) {
    TStreamExperiment* e = E();
    // From the meter bar an event can be stored while measuring alone; a marked sample can be
    // taken from a stopped run too.
    if (!fromMark && !e->running) {
        SysBeep();
        return;
    }
    TStreamAppData d = StreamCurrentData();
    if (fromMark) {
        // The cursor may be negative, and turned into an unsigned number it would become a huge
        // sample index; it is held at 0 first.
        StoreEvent(
            StreamSeconds(e->SampleTime(std::uint64_t(std::max<std::int64_t>(0, e->cursor)))));
        return;
    }
    TDecimal entry;
    int size = StreamColumnSize(StreamTargetName().c_str(), d.columns[0].column);
    // The proposed entry is the number of the next row: a column of 7 gives 8, and a negative size
    // counts as empty and gives 1.
    DecFromInt32(std::max(size, 0) + 1, entry);
    // The form is opened when the entry is to be typed and its column is in use; otherwise the row
    // number is stored at once.
    if (d.EntryTyped() && !d.columns[0].omitted)
        StreamOpenEntryForm(entry, StoreEvent);
    else
        StoreEvent(entry);
}

void CycleMeterPeriod() {
    TStreamExperiment* e = E();
    // Goes from 1000 to 1500 to 500 and back to 1000 ms; any other value also leads to 1000.
    e->meterPeriod = e->meterPeriod == 1000 ? 1500 : e->meterPeriod == 1500 ? 500 : 1000;
    if (e->meterOn) e->refreshPeriod = e->meterPeriod;
    // The sums and the sample count are cleared together, so the next readout does not mix samples
    // from before and after the change.
    for (TStreamFilter& f : e->Link().filters) f.accumulator = 0;
    e->samplesSinceReadout = 0;
}

bool GraphPress(int slot) {
    TStreamExperiment* e = E();
    if (*GraphLabel(slot) == 0) return false;
    switch (slot) {
        case 0:
            PushBar(k_barChannel);
            return true;
        case 1:
            // The first press turns the key's mode on; a press while it is on swaps the key to the
            // other mode. From tracing with the key on zoom, three presses give zoom, pan, zoom.
            if (e->cursorMode == s_app.zoomPanKey)
                s_app.zoomPanKey = s_app.zoomPanKey == k_modeZoom ? k_modePan : k_modeZoom;
            e->cursorMode = s_app.zoomPanKey;
            return true;
        case 2:
            e->cursorMode = e->running && e->Link().triggerMode ? k_modeTrigger : k_modeTrace;
            return true;
        case 3:
            if (e->running) {
                e->Link().triggerMode = !e->Link().triggerMode;
                // A trigger found before the switch must not count for the new mode.
                e->Link().triggerFound = false;
                e->cursorMode = e->Link().triggerMode ? k_modeTrigger : s_app.zoomPanKey;
            } else {
                ExportRangeFromScreen();
            }
            return true;
        case 4:
            StartStop();
            return true;
        default:
            // Replaces the graph bar and does not push, as the back keys of these two bars put the
            // graph bar in its place again.
            ReplaceBar(TriggerMode() ? k_barSlope : k_barMark);
            return true;
    }
}

bool Press(const TSoftKey* key, int) {
    TStreamExperiment* e = E();
    if (!e) return false;
    int slot = SlotOf(key);
    // A key with an empty label is off: it beeps and the press counts as handled, so the branches
    // below can rely on the conditions in the label functions.
    if (*Label(key) == 0) {
        SysBeep();
        return true;
    }
    // Branches that break end in the Repaint below. Those that open a form or chooser return at
    // once, so the plot is not drawn over the new window; some forms get Repaint as their callback
    // instead.
    bool done = true;
    switch (BarOf(key)) {
        case k_barGraph:
            done = GraphPress(slot);
            break;
        case k_barChannel:
            if (slot == 5)
                PopBar();
            else if (s_app.plot)
                s_app.plot->SelectChannel(slot);
            break;
        case k_barRange:
            if (slot < 3)
                done = GraphPress(slot);
            else if (slot == 3 || slot == 4) {
                // Slot 3 gives 1, the start, and slot 4 gives 2, the end; the cursor jumps to that
                // end so that moving goes on from there.
                e->exportMoving = slot - 2;
                e->cursorMode = k_modeTrace;
                e->cursor = slot == 3 ? e->exportStart : e->exportEnd;
            } else {
                ReplaceBar(k_barExport);
            }
            break;
        case k_barExport:
            if (slot == 1 || slot == 2) {
                if (s_app.plot) s_app.plot->ChangeExportCount(slot == 1 ? -1 : 1);
            } else if (slot == 3) {
                // Cancels the export: PopBar returns to the bar below and also clears
                // exportMoving.
                e->exportShown = false;
                e->exportCount = 0;
                PopBar();
            } else if (slot == 4) {
                StreamOpenChooser(k_chooseExport, OpenStatsAfterExport);
                return true;
            } else if (slot == 5) {
                ReplaceBar(k_barRange);
            } else {
                StreamOpenSamplingForm(Repaint);
                return true;
            }
            break;
        case k_barMark:
            if (slot == 0)
                e->exportMoving = e->exportMoving ? 0 : 1;
            else if (slot == 1)
                e->exportMoving = e->exportMoving == 1 ? 2 : 1;
            else if (slot == 2) {
                StreamOpenJumpForm(Repaint);
                return true;
            } else if (slot == 3) {
                AddEvent(true);
            } else if (slot == 4) {
                StreamOpenChooser(k_chooseMarkEvents, nullptr);
                return true;
            } else {
                ReplaceBar(k_barGraph);
            }
            break;
        case k_barSlope:
            if (slot < 3) {
                e->triggerSlope = slot;
                TStreamAppData d = StreamCurrentData();
                // The slope is kept in bits 1 and 2: both are cleared, then slot 2, for example,
                // sets 0x04. The other flags stay, and ApplyAppData reads the saved slope when a
                // view is entered.
                d.flags113 = std::uint8_t((d.flags113 & ~0x06) | (slot << 1));
                StreamSaveCurrentData(d);
            } else if (slot == 5) {
                ReplaceBar(k_barGraph);
            }
            break;
        default:
            if (slot == 0) {
                AddEvent(false);
                return true;
            } else if (slot == 1) {
                StreamOpenChooser(k_chooseMeterEvents, nullptr);
                return true;
            } else if (slot == 3) {
                CycleMeterPeriod();
            } else if (slot == 4) {
                StartStop();
            } else if (slot == 5) {
                StartTarget();
                return true;
            } else {
                SysBeep();
            }
            break;
    }
    Repaint();
    return done;
}

// One block of seven bars by six keys. Position 27 is bar 27 / 6 = 4, k_barMark, and slot 27 % 6 =
// 3, so SlotOf and BarOf work for keys of this table alone.
TSoftKey s_keys[7][6];

int SlotOf(const TSoftKey* key) { return int((key - &s_keys[0][0]) % 6); }
int BarOf(const TSoftKey* key) { return int((key - &s_keys[0][0]) / 6); }

// Handed to the plot in EnterView, so that it can ask for the bar without knowing the stack.
bool ExportBarShown() { return !s_app.bars.empty() && s_app.bars.back() == k_barExport; }

// The keys drawn here: an empty face under the bar's top line, the pictures in the labels' ink.
constexpr int k_keyInk = 0, k_keyFace = 7;
void PaintKeyFace(Cmenu* menu, int x, int y, int w, int h) {
    menu->DrawHLine(x, x + w, y, k_keyInk);
    // Starts one row lower to keep the top line; it clears the key, so pictures are drawn after
    // it.
    menu->DrawRect(x, y + 1, w, h - 1, k_keyFace, k_keyFace);
}

// The trigger-slope keys as pictures in the label's ink: a level line (off), a step up
// (rising) or a step down (falling); the chosen slope carries a mark at the right.
bool PaintSlopeKey(const TSoftKey* key, Cmenu* menu, int x, int y, int w, int h) {
    int slot = SlotOf(key);
    PaintKeyFace(menu, x, y, w, h);
    int left = x + 7, middle = x + 18, right = x + 29, low = y + 12, high = y + 4;
    if (slot == 0) {
        menu->DrawHLine(left, right, y + 8, k_keyInk);
    } else {
        // Rows count downwards, so low is the larger number. A rising step starts at low and ends
        // at high, a falling one the other way round.
        int before = slot == 1 ? low : high, after = slot == 1 ? high : low;
        menu->DrawHLine(left, middle, before, k_keyInk);
        menu->DrawVLine(middle, high, low, k_keyInk);
        menu->DrawHLine(middle, right, after, k_keyInk);
    }
    TStreamExperiment* e = E();
    if (e && e->triggerSlope == slot) menu->DrawRect(x + 33, y + 7, 3, 3, k_keyInk, k_keyInk);
    return true;
}

// The key back to the bar before, "◄": a triangle pointing left, drawn here as the
// label font has no such glyph.
bool PaintBackKey(const TSoftKey*, Cmenu* menu, int x, int y, int w, int h) {
    PaintKeyFace(menu, x, y, w, h);
    int right = x + w / 2 + 2, top = y + 5;
    for (int row = 0; row < 7; ++row) {
        // The rows are 2, 3, 4, 5, 4, 3 and 2 long and end at the same right edge, so the tip is
        // at the left of the middle row.
        int length = 5 - std::abs(row - 3);
        menu->DrawHLine(right - length + 1, right, top + row, k_keyInk);
    }
    return true;
}

void ShowBar() {
    Cmenu* menu = ToolkitLinks().menu;
    // With no view open the stack is empty and nothing is drawn, so late calls do no harm.
    if (!menu || s_app.bars.empty()) return;
    // The plot's own keys switch between graph and meter display: their bars follow.
    if (TStreamExperiment* e = E()) {
        // The whole stack is replaced, as bars of one display have no meaning to return to from
        // the other.
        if (e->meterOn && s_app.bars.back() != k_barMeter) s_app.bars = {k_barMeter};
        if (!e->meterOn && s_app.bars.back() == k_barMeter) s_app.bars = {k_barGraph};
    }
    TMenuBar bar;
    for (int i = 0; i < 6; ++i) {
        TSoftKey& k = s_keys[s_app.bars.back()][i];
        k.labelFn = Label;
        k.action = Press;
        int shown = s_app.bars.back();
        bool back = i == 5 && (shown == k_barExport || shown == k_barMark || shown == k_barSlope);
        // Set for every key, null where the label text is to be drawn. The channel bar's sixth key
        // also leads back but keeps its text.
        k.paint = shown == k_barSlope && i < 3 ? PaintSlopeKey : back ? PaintBackKey : nullptr;
        bar.keys[i] = &k;
    }
    menu->SetMenu(&bar, false);
    menu->Repaint(true);
}

// ---- Views ----

void PlotRepaint(TStreamExperiment* e) {
    if (!s_app.plot) return;
    // Searched before drawing, so that a trigger just found already shows in this repaint.
    s_app.plot->SearchTrigger();
    s_app.plot->Repaint(true);
    if (e->softKeysDirty) {
        e->softKeysDirty = false;
        ShowBar();
    }
}

void Message(std::uint32_t id) { SysShowMessage(id, nullptr, nullptr, false); }

// QV_STREAMER_SIMULATE set (to sensor identification values separated by commas, or to 1 for
// a voltage and a temperature probe) puts the simulated box in place of the USB device.
TStreamerDevice* SimulatedBox() {
    static TStreamerDevice* box = nullptr;
    const char* spec = std::getenv("QV_STREAMER_SIMULATE");
    // A box made earlier is returned again; with the variable unset or empty the result is null
    // and EnsureExperiment takes the USB device.
    if (box || !spec || !*spec) return box;
    box = StreamSimMakeBox(spec).release();  // lives as long as the program
    LinkSetStreamer(box);
    return box;
}

void EnsureExperiment() {
    if (g_streamExperiment) return;
    // The same lock LeaveApp holds while it clears the pointer and frees the experiment. It covers
    // both the creation and the attaching of the report handler.
    std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
    g_streamExperiment = new TStreamExperiment;
    TStreamerDevice* d = SimulatedBox();
    if (!d) d = LinkStreamer();
    if (d) d->SetReportHandler(ProcessStreamerReport, nullptr, nullptr);
}

void ApplyAppData(TStreamExperiment& e) {
    TStreamAppData d = StreamCurrentData();
    e.fullRange = d.FullRange();
    e.decimationMode = d.DecimationMode();
    e.displayFilter = d.DisplayFilter();
    e.compress = d.Compress();
    e.triggerSlope = d.TriggerSlope();
    // The count belongs to a capture in progress and must outlive a change of view while one is
    // on.
    if (!e.captureOn) e.armedExportCount = 0;
    e.ResetShownRanges(-1);
    // The counterpart of LeaveView, which saves the window in seconds; the experiment counts in
    // milliseconds.
    e.RestoreWindow(StreamMillis(d.windowStart), StreamMillis(d.windowEnd));
}

void EnterView(bool meter) {
    EnsureExperiment();
    TStreamExperiment& e = *g_streamExperiment;
    CStreamerPlot::exportBarShown = ExportBarShown;
    s_app.bars = {meter ? k_barMeter : k_barGraph};
    // Taken before the plot gets the focus, so that LeaveView can give it back.
    if (g_desktop) s_app.previousFocus = g_desktop->Focus();
    if (CCommandLine* line = ToolkitLinks().commandLine) line->Hide();
    s_app.plot = new CStreamerPlot(e);
    e.repaint = PlotRepaint;
    e.message = Message;
    // Must be set before ShowBar below, which compares it with the bar: a meter bar with meterOn
    // still false would be replaced by the graph bar.
    e.meterOn = meter;
    // Mode 0 is an experiment no view has entered yet; this runs once for each, and switching
    // between graph and meter skips it.
    if (e.mode == 0) {
        e.Refresh();
        e.ReconcileStop();
        e.mode = 1;
    }
    ApplyAppData(e);
    e.refreshPeriod = meter ? e.meterPeriod : 0;
    ShowBar();
    if (g_desktop) g_desktop->SetFocus(s_app.plot);
    s_app.plot->Repaint(true);
}

// Whether the window was opened over `below`, directly or over windows opened over it.
bool OpenedOver(Cwindow* window, Cwindow* below) {
    // At most eight steps, so a ring of focus links cannot hang the search.
    for (int depth = 0; window && depth < 8; ++depth) {
        if (window->previousFocus == below) return true;
        window = window->previousFocus;
    }
    return false;
}

// The choosers, forms and messages over the plot go with it: they hand the focus back to it.
void CloseWindowsOver(Cwindow* plot) {
    for (int guard = 0; g_desktop && plot && guard < 8; ++guard) {
        Cwindow* top = g_desktop->Focus();
        // Each round closes the focused window and counts on the focus going back towards the
        // plot. A window not opened over the plot ends the loop and stays open.
        if (!top || top == plot || !OpenedOver(top, plot)) break;
        top->DestroyAndDelete();
    }
}

void LeaveView() {
    TStreamExperiment* e = E();
    if (e && e->running) {
        // A run is stopped before its view goes, and Refresh acts on the request at once.
        e->stopRequested = true;
        e->Refresh();
    }
    if (e) {
        // Without sensors the window is only the placeholder of 100 ms: the saved one stays.
        if (e->appliedNum != 0 && e->channelCount > 0) {
            TStreamAppData d = StreamCurrentData();
            d.windowStart = StreamSeconds(e->WindowStartMs());
            d.windowEnd = StreamSeconds(e->WindowEndMs());
            StreamSaveCurrentData(d);
        }
        // The experiment can outlive the view, so it must not call PlotRepaint for a plot that is
        // gone.
        e->repaint = nullptr;
    }
    CStreamerPlot* plot = s_app.plot;
    CloseWindowsOver(plot);
    // Cleared before the plot is destroyed, so code running meanwhile finds no plot through s_app.
    // The local pointer serves for the rest.
    s_app.plot = nullptr;
    // If a window that is not the plot's has the focus by now, it keeps it.
    if (g_desktop && s_app.previousFocus && g_desktop->Focus() == plot)
        g_desktop->SetFocus(s_app.previousFocus);
    s_app.previousFocus = nullptr;
    if (plot) plot->DestroyAndDelete();
    s_app.bars.clear();
}

void EnterPlot(const TViewRecord*) { EnterView(false); }
void EnterNumeric(const TViewRecord*) { EnterView(true); }
void LeavePlotView(const TViewRecord*) { LeaveView(); }

// ---- Experiment form ----

void EnterExperiment(const TViewRecord*) {
    TStreamExperiment* e = E();
    if (e && e->running) {
        e->stopRequested = true;
        e->Refresh();
    }
    StreamOpenExperimentForm();
}

void LeaveExperiment(const TViewRecord*) {
    if (!g_desktop) return;
    // Closes the focused window if it is a dialog; any other window is left alone.
    if (auto* form = dynamic_cast<Cdialog*>(g_desktop->Focus())) form->DestroyAndDelete();
}

// ---- App record ----

bool Start(TAppInstance*) {
    // View 1 is the plot, the second entry of k_views.
    SysOpenAppView(1, nullptr);
    return false;
}

void LeaveApp(TAppInstance*) {
    std::lock_guard<std::recursive_mutex> hold(StreamGlobalMutex());
    TStreamExperiment* e = g_streamExperiment;
    if (!e) return;
    if (e->running) {
        e->stopRequested = true;
        e->Refresh();
    }
    // Started again while its view still shows: the view stays open and keeps drawing from
    // the experiment, which is freed when the app is left without it.
    if (s_app.plot) return;
    // Cleared before the delete, so E() gives null and not a pointer to an object being freed.
    g_streamExperiment = nullptr;
    delete e;
}

// The block's column choices among the ten columns and its times and counts as the
// Experiment form accepts them.
bool DataBlockOk(const std::uint8_t* block) {
    constexpr int k_entryBytes = 5;  // the five column entries open the block
    for (int i = 0; i < 5; ++i) {
        // The first byte of each five-byte entry, at offsets 0, 5, 10, 15 and 20, is the column
        // and must be 0 to 9.
        if (block[k_entryBytes * i] >= 10) return false;
    }
    const TStreamAppData d = StreamReadData(block);
    for (const TDecimal* v : {&d.windowStart, &d.windowEnd, &d.further, &d.length, &d.samples}) {
        // The numbers' stored form is checked before StreamValidLength and StreamValidSamples
        // calculate with them.
        if (!SysStoredRealOk(reinterpret_cast<const std::uint8_t*>(v))) return false;
    }
    return StreamValidLength(d.length) && StreamValidSamples(d.samples);
}

bool LoadChunk(int index, THalBytes& bytes, std::uint32_t count, TAppInstance* app) {
    if (index == 0) {
        // A file without the name's chunk has the standard target.
        StreamTargetName() = k_streamStandardTarget;
        // The block is checked in the app's own data and not in bytes; a wrong length or a value
        // out of range refuses the chunk.
        return count == k_streamDataBytes && app && app->m_data && DataBlockOk(app->m_data.get());
    }
    if (index == 1) {
        if (!SysStoredTextOk(bytes.get(), count)) return false;
        std::u16string name;
        const char16_t* text = reinterpret_cast<const char16_t*>(bytes.get());
        // Stops at the end mark or after count / 2 characters, whichever comes first, so text
        // without an end mark is not read past its bytes.
        for (std::uint32_t i = 0; i + 1 < count / 2 + 1 && i < count / 2 && text[i]; ++i)
            name.push_back(text[i]);
        // A name that is no statistics app is replaced by the standard target and the chunk still
        // counts as loaded.
        StreamTargetName() = StreamIsStatApp(name.c_str(), nullptr) ? name : k_streamStandardTarget;
        return true;
    }
    return false;
}

int SaveChunk(int index, TAppInstance* app, THalChunk& chunk) {
    if (index == 0) {
        chunk.owned = THalBytes(new std::uint8_t[k_streamDataBytes]);
        // If the app has no data or data of another size, the defaults are written, so the chunk
        // has the length LoadChunk asks for.
        const std::uint8_t* data = app->m_data && app->m_dataSize == k_streamDataBytes
                                       ? app->m_data.get()
                                       : StreamDataDefaults();
        std::memcpy(chunk.owned.get(), data, k_streamDataBytes);
        // Bytes 116 to 119 are written as zero. This changes the copy alone; the app's data keeps
        // its values.
        std::memset(chunk.owned.get() + 116, 0, 4);
        chunk.length = k_streamDataBytes;
        return k_chunkWriteAndFree;
    }
    if (index == 1) {
        const std::u16string& name = StreamTargetName();
        // Includes the end mark: a name of 10 characters takes 22 bytes.
        std::uint32_t bytes = std::uint32_t((name.size() + 1) * sizeof(char16_t));
        chunk.owned = THalBytes(new std::uint8_t[bytes]);
        std::memcpy(chunk.owned.get(), name.c_str(), bytes);
        chunk.length = bytes;
        return k_chunkWriteAndFree;
    }
    // Ends the sequence after chunks 0 and 1, the two LoadChunk accepts.
    return k_chunkEnd;
}

// The position matches the view number in each record, and the length matches viewCount in Header.
// Graph and meter differ on entry but share one leave handler.
const TViewRecord k_views[7] = {
    SysAppViewRecord(k_appIndex, 0, nullptr, nullptr, 1277, 604),
    SysAppViewRecord(k_appIndex, 1, EnterPlot, LeavePlotView, 1278, 604),
    SysAppViewRecord(k_appIndex, 2, EnterNumeric, LeavePlotView, 1279, 604),
    SysAppViewRecord(k_appIndex, 3, HomeOpenModeOverrides, SysLeaveFormView, 1280, 76),
    SysAppViewRecord(k_appIndex, 4, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_appIndex, 5, nullptr, nullptr, 0, 604),
    SysAppViewRecord(k_appIndex, 6, EnterExperiment, LeaveExperiment, 863, 604),
};

const TAppHeader* Header() {
    // Built once, on the first call. The three are static because the header is made with the
    // descriptor's address and is itself handed out by address.
    static const TAppRecordSpec spec = [] {
        TAppRecordSpec r;
        r.appIndex = k_appIndex;
        r.start = Start;
        r.leave = LeaveApp;
        r.loadChunk = LoadChunk;
        r.saveChunk = SaveChunk;
        r.viewCount = 7;
        r.views = k_views;
        r.varGroupCount = 1;
        r.varGroups = &AppModesVarGroup();
        r.dataSize = k_streamDataBytes;
        r.defaults = StreamDataDefaults();
        return r;
    }();
    static const TAppDescriptor descriptor = SysMakeAppDescriptor(spec);
    static const TAppHeader header = SysMakeAppHeader(spec, &descriptor);
    return &header;
}

}  // namespace

void StreamerInstall() { SysRegisterApp(Header()); }
// Null while neither the plot nor the numeric view is open; StreamerBar answers -1 then.
CStreamerPlot* StreamerPlot() { return s_app.plot; }
int StreamerBar() { return s_app.bars.empty() ? -1 : s_app.bars.back(); }
