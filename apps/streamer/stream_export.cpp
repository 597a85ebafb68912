// Export and events into the Statistics columns through the app-variable records.

#include "apps/streamer/stream_export.h"

#include <algorithm>

#include "apps/streamer/stream_data.h"
#include "apps/streamer/stream_experiment.h"
#include "apps/streamer/stream_plot.h"
#include "language/cmd_table.h"
#include "language/eval.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "system/sys_apps.h"

namespace {

constexpr int k_stat1VarIndex = 2;
constexpr int k_stat2VarIndex = 3;

bool NameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u' ' || c > 0x7F;
}

// The record of a column variable, resolved from an identifier object; null when none.
const TCmdRecord* ColumnRecord(const char16_t* appName, int column) {
    bool oneVar = false;
    if (!StreamIsStatApp(appName, &oneVar)) return nullptr;
    std::u16string name = StreamColumnName(appName, oneVar, column);
    if (name.empty()) return nullptr;
    TQVObj* id = ObjNewIdentifier(name.c_str(), int(name.size()));
    if (!id || ObjIsError(id)) return nullptr;
    ObjAddRef(id);
    const TCmdRecord* record = nullptr;
    bool found = EvalResolveName(nullptr, id, &record, true);
    ObjRelease(id);
    if (!found || !record->m_evaluate || !record->m_store) {
        if (record) CmdReleaseRecord(record);
        return nullptr;
    }
    return record;
}

TQVObj* Read(const TCmdRecord* r) {
    TQVObj* slots[1] = {nullptr};
    TQVObj* v = r->m_evaluate(r, slots, 0);
    if (v) ObjAddRef(v);
    return v;
}

// Stores value (with one index argument when index >= 0); whether it was stored.
bool Write(const TCmdRecord* r, TQVObj* value, int index) {
    TQVObj* slots[2] = {nullptr, nullptr};
    int count = 0;
    TQVObj* idx = nullptr;
    if (index >= 0) {
        idx = ObjNewRealFromInt(index);
        ObjAddRef(idx);
        slots[0] = idx;
        count = 1;
    }
    TQVObj* result = r->m_store(r, value, slots, count);
    if (idx) ObjRelease(idx);
    return !(result && ObjIsError(result) && ObjErrorCode(result) > 1) && result;
}

TQVObj* ListOf(const std::vector<TDecimal>& values) {
    std::vector<TQVObj*> items;
    items.reserve(values.size());
    for (const TDecimal& d : values) items.push_back(ObjNewReal(d, 0));
    for (TQVObj* o : items)
        if (!o || ObjIsError(o)) return nullptr;
    return ObjNewListFrom(items.data(), int(items.size()));
}

// Writes each (column, value, index) in order; on a failure puts back what it changed.
struct TWrite {
    int column;
    TQVObj* value;
    int index;
};
std::uint32_t WriteAll(const char16_t* appName, std::vector<TWrite>& writes) {
    std::vector<const TCmdRecord*> records;
    std::vector<TQVObj*> before;
    std::uint32_t answer = 0;
    // Every column is found and read before anything is written.
    for (const TWrite& w : writes) {
        const TCmdRecord* r = w.value ? ColumnRecord(appName, w.column) : nullptr;
        TQVObj* old = r ? Read(r) : nullptr;
        records.push_back(r);
        before.push_back(old);
        if (!r || !old || ObjIsError(old)) answer = 586;
    }
    std::size_t done = 0;
    if (answer == 0) {
        for (; done < writes.size(); ++done) {
            ObjAddRef(writes[done].value);
            bool ok = Write(records[done], writes[done].value, writes[done].index);
            ObjRelease(writes[done].value);
            if (!ok) {
                answer = 586;
                break;
            }
        }
        if (answer)
            for (std::size_t k = 0; k < done; ++k) Write(records[k], before[k], -1);
    } else {
        for (TWrite& w : writes)
            if (w.value) ObjFreeIfUnused(w.value);
    }
    for (TQVObj* o : before)
        if (o) ObjRelease(o);
    for (const TCmdRecord* r : records)
        if (r) CmdReleaseRecord(r);
    return answer;
}

int CombineRange(const TStreamExperiment& e, int record, std::int64_t from, std::int64_t to,
                 int mode) {
    to = std::max(to, from + 1);
    std::int64_t n = to - from;
    if (mode == 1) return e.Stored(record, std::uint32_t(from));
    std::int64_t sum = 0;
    int lo = 4095, hi = 0;
    for (std::int64_t k = from; k < to; ++k) {
        int v = e.Stored(record, std::uint32_t(k));
        sum += v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (mode == 2) return lo;
    if (mode == 3) return hi;
    return int(sum / n);
}

}  // namespace

bool StreamIsStatApp(const char16_t* appName, bool* oneVar) {
    TAppInstance* app = appName ? SysFindApp(appName) : nullptr;
    if (!app) return false;
    int index = app->m_header.m_appIndex;
    if (oneVar) *oneVar = index == k_stat1VarIndex;
    return index == k_stat1VarIndex || index == k_stat2VarIndex;
}

std::u16string StreamColumnName(const char16_t* appName, bool oneVar, int column) {
    std::u16string name;
    for (const char16_t* p = appName; p && *p; ++p) {
        if (!NameChar(*p)) return std::u16string();
        name.push_back(*p == u' ' ? u'_' : *p);
    }
    if (name.empty() || name.size() > 200 || column < 0 || column > 9) return std::u16string();
    name.push_back(u'.');
    name.push_back(oneVar ? u'D' : u'C');
    name.push_back(char16_t(u'0' + (column + 1) % 10));
    return name;
}

TStreamExportPlan StreamPlanExport(const TStreamExperiment& e, std::int64_t start, std::int64_t end,
                                   int count) {
    TStreamExportPlan plan;
    std::int64_t stored = e.StoredCount(e.CurrentRecord());
    if (stored <= 0) return plan;
    start = std::clamp<std::int64_t>(start, 0, stored - 1);
    end = std::clamp<std::int64_t>(end, start, stored - 1);
    std::int64_t width = end - start;
    std::int64_t n =
        std::max<std::int64_t>(std::min<std::int64_t>({count, k_streamExportMax, width}), 10);
    plan.count = int(n);
    int filter = e.displayFilter == 4 ? e.decimationMode : e.displayFilter;
    for (std::int64_t i = 0; i < n; ++i) {
        std::int64_t centre = std::min(start + (2 * i + 1) * width / (2 * n), stored - 1);
        plan.times.push_back(StreamSeconds(e.SampleTime(std::uint64_t(centre))));
        std::int64_t from = std::min(start + i * width / n, stored - 1);
        std::int64_t to = std::min(start + (i + 1) * width / n, stored);
        for (int r = 0; r < 4; ++r) {
            if (e.Record(r).channel < 0 || e.Record(r).sensor == 255) continue;
            // "As drawn": what the trace shows in the screen column of the part's centre.
            int raw = filter == 5 ? StreamColumnValue(e, r, StreamColumnOfSample(e, centre))
                                  : CombineRange(e, r, from, to, filter);
            if (raw < 0) raw = e.Stored(r, std::uint32_t(centre));
            plan.values[r].push_back(e.ToValue(raw, r));
        }
    }
    return plan;
}

std::uint32_t StreamExportColumns(const TStreamExperiment& e, const char16_t* appName,
                                  const TStreamColumns& columns, const TStreamExportPlan& plan) {
    if (StreamDuplicateColumns(columns)) return 1612;
    std::vector<TWrite> writes;
    if (!columns[0].omitted) writes.push_back({columns[0].column, ListOf(plan.times), -1});
    for (int ch = 0; ch < 4; ++ch) {
        int r = e.RecordOfChannel(ch);
        if (columns[ch + 1].omitted || r < 0 || plan.values[r].empty()) continue;
        writes.push_back({columns[ch + 1].column, ListOf(plan.values[r]), -1});
    }
    return WriteAll(appName, writes);
}

std::uint32_t StreamAddEvent(const TStreamExperiment& e, const char16_t* appName,
                             const TStreamColumns& columns, const TDecimal& entry) {
    if (StreamDuplicateColumns(columns)) return 1612;
    std::vector<TWrite> writes;
    if (!columns[0].omitted) writes.push_back({columns[0].column, ObjNewReal(entry, 0), 0});
    for (int ch = 0; ch < 4; ++ch) {
        int r = e.RecordOfChannel(ch);
        if (columns[ch + 1].omitted || r < 0 || !e.Link().ChannelHasSensor(ch)) continue;
        writes.push_back({columns[ch + 1].column, ObjNewReal(e.ToValue(e.current[ch], r), 0), 0});
    }
    return WriteAll(appName, writes);
}

int StreamColumnSize(const char16_t* appName, int column) {
    const TCmdRecord* r = ColumnRecord(appName, column);
    if (!r) return -1;
    TQVObj* v = Read(r);
    int n = v && ObjIsList(v) ? ObjItemCount(v) : -1;
    if (v) ObjRelease(v);
    CmdReleaseRecord(r);
    return n;
}

bool StreamDuplicateColumns(const TStreamColumns& c) {
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            if (c[a].column == c[b].column) return true;
    return false;
}

std::vector<int> StreamEventColumns(const TStreamExperiment& e, const TStreamColumns& columns) {
    std::vector<int> out;
    if (!columns[0].omitted) out.push_back(columns[0].column);
    for (int ch = 0; ch < 4; ++ch)
        if (!columns[ch + 1].omitted && e.RecordOfChannel(ch) >= 0 && e.Link().ChannelHasSensor(ch))
            out.push_back(columns[ch + 1].column);
    return out;
}

std::uint32_t StreamClearColumns(const char16_t* appName, const std::vector<int>& columns) {
    std::vector<TWrite> writes;
    for (int c : columns) writes.push_back({c, ObjNewList(0), -1});
    return WriteAll(appName, writes);
}

std::vector<std::u16string> StreamStatApps() {
    std::vector<std::u16string> names;
    for (TAppInstance* app : SysAppList()) {
        int index = app->m_header.m_appIndex;
        if (index == k_stat1VarIndex || index == k_stat2VarIndex)
            names.emplace_back(SysAppDisplayName(app));
    }
    return names;
}
