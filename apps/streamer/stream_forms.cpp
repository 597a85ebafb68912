// The streamer's number forms, all laid out by one template builder, and the confirmation
// picture.

#include "apps/streamer/stream_forms.h"

#include <algorithm>
#include <memory>

#include "apps/streamer/stream_data.h"
#include "apps/streamer/stream_experiment.h"
#include "decimal/dec_intparts.h"
#include "system/dialog.h"
#include "system/key_handler.h"
#include "system/sys_views.h"
#include "toolkit/bitmap.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr std::uint32_t k_textInvalid = 611;
// Capture lengths above a day are held at a day: the deadline stays far from overflow.
constexpr std::uint64_t k_maxCaptureMs = 24ULL * 3600 * 1000;

// A form of up to three number fields, one under the other.
struct TNumberForm {
    TFormEdit edits[3];
    TFormTemplate form;
};

void Build(TNumberForm& f, std::uint32_t titleId, int count, const std::uint32_t* labels,
           const std::uint32_t* prompts, bool (*close)(Cdialog*, int), TFormCallback callback) {
    for (int i = 0; i < count; ++i) {
        TFormEdit& e = f.edits[i];
        e.x = 80;
        e.y = 20 + 16 * i;
        e.width = 160;
        e.flags = k_editNumber;
        e.label.textId = labels[i];
        e.promptId = prompts[i];
    }
    f.form.flags = k_formOwnOkCancel;
    f.form.editCount = count;
    f.form.edits = f.edits;
    f.form.focusGroup = k_groupEdit;
    f.form.close = close;
    f.form.callback = callback;
    f.form.titleId = titleId;
}

void Open(const TFormTemplate* form) {
    if (CCommandLine* line = ToolkitLinks().commandLine) line->Hide();
    CdialogCreate(form, nullptr);
}

bool NotNegative(const TDecimal& v) {
    TDecimal zero;
    DecFromInt32(0, zero);
    return DecIsFinite(v) && !DecLess(v, zero);
}

// The field checks of the forms; a refusal leaves "ER: Invalid input" for the form to show.
bool Refuse(Cdialog* form) {
    form->SetMessageId(k_textInvalid);
    return false;
}

TStreamExperiment* E() { return g_streamExperiment; }

std::int64_t LastStored(const TStreamExperiment& e) {
    return std::max<std::int64_t>(0, std::int64_t(e.StoredCount(e.CurrentRecord())) - 1);
}

// ---- Experiment ----

bool ExperimentEvent(Cdialog* form, int event, uintptr_t value, int field) {
    if (event == k_formInitPage || event == k_formClearPage) {
        TStreamAppData d =
            event == k_formInitPage ? StreamCurrentData() : StreamReadData(StreamDataDefaults());
        form->SetFieldValue(0, d.length);
        form->SetFieldValue(1, d.samples);
        return true;
    }
    if (event == k_formValidate) {
        const TDecimal& v = *reinterpret_cast<const TDecimal*>(value);
        bool length = (field - k_editFieldId) == 0;
        return (length ? StreamValidLength(v) : StreamValidSamples(v)) || Refuse(form);
    }
    return false;
}

bool CloseExperiment(Cdialog* form, int ok) {
    TStreamExperiment* e = E();
    if (ok) {
        TDecimal length = form->FieldValue(0), samples = form->FieldValue(1);
        if (!StreamValidLength(length) || !StreamValidSamples(samples)) {
            SysShowMessage(k_textInvalid, nullptr, nullptr, false);
            return false;
        }
        TStreamAppData d = StreamCurrentData();
        d.length = length;
        d.samples = samples;
        StreamSaveCurrentData(d);
        if (e) {
            e->captureLength = std::clamp<std::uint64_t>(StreamMillis(length), 1, k_maxCaptureMs);
            e->armedExportCount = DecToInt32(samples);
            e->exportCount = e->armedExportCount;
            e->captureOn = true;
        }
    } else if (e) {
        e->captureOn = false;
        e->armedExportCount = 0;
    }
    form->DestroyAndDelete();
    SysOpenAppView(1, nullptr);
    return false;
}

// ---- Export Sampling ----

void (*s_done)() = nullptr;
void (*s_store)(const TDecimal&) = nullptr;
TDecimal s_suggested;

void Finish(Cdialog* form) {
    form->DestroyAndDelete();
    if (s_done) s_done();
}

bool SamplingEvent(Cdialog* form, int event, uintptr_t value, int field) {
    TStreamExperiment* e = E();
    if ((event == k_formInitPage || event == k_formClearPage) && e) {
        TDecimal count;
        DecFromInt32(
            std::clamp(e->exportCount ? e->exportCount : 100, k_streamExportMin, k_streamExportMax),
            count);
        form->SetFieldValue(0, count);
        form->SetFieldValue(1, StreamSeconds(e->SampleTime(std::uint64_t(e->exportStart))));
        form->SetFieldValue(2, StreamSeconds(e->SampleTime(std::uint64_t(e->exportEnd))));
        return true;
    }
    if (event == k_formValidate) {
        const TDecimal& v = *reinterpret_cast<const TDecimal*>(value);
        bool ok = field == k_editFieldId ? StreamValidSamples(v) : NotNegative(v);
        return ok || Refuse(form);
    }
    return false;
}

bool CloseSampling(Cdialog* form, int ok) {
    TStreamExperiment* e = E();
    if (!ok || !e) {
        form->DestroyAndDelete();
        return false;
    }
    TDecimal count = form->FieldValue(0), start = form->FieldValue(1), end = form->FieldValue(2);
    std::int64_t last = LastStored(*e);
    std::int64_t from = std::min(e->SampleAt(StreamMillis(start)), last);
    std::int64_t to = std::min(e->SampleAt(StreamMillis(end)), last);
    // The range holds at least as many samples as the export takes at its fewest.
    if (!StreamValidSamples(count) || !NotNegative(start) || !NotNegative(end) ||
        to - from < k_streamExportMin) {
        SysShowMessage(k_textInvalid, nullptr, nullptr, false);
        return false;
    }
    e->exportCount = DecToInt32(count);
    e->exportStart = from;
    e->exportEnd = to;
    e->exportShown = true;
    e->cursor = e->exportMoving == 2 ? to : from;
    Finish(form);
    return false;
}

// ---- Jump to ----

bool JumpEvent(Cdialog* form, int event, uintptr_t value, int) {
    TStreamExperiment* e = E();
    if ((event == k_formInitPage || event == k_formClearPage) && e) {
        form->SetFieldValue(
            0, StreamSeconds(e->SampleTime(std::uint64_t(std::max<std::int64_t>(0, e->cursor)))));
        return true;
    }
    if (event == k_formValidate)
        return NotNegative(*reinterpret_cast<const TDecimal*>(value)) || Refuse(form);
    return false;
}

bool CloseJump(Cdialog* form, int ok) {
    TStreamExperiment* e = E();
    if (!ok || !e) {
        form->DestroyAndDelete();
        return false;
    }
    TDecimal time = form->FieldValue(0);
    if (!NotNegative(time)) {
        SysShowMessage(k_textInvalid, nullptr, nullptr, false);
        return false;
    }
    e->cursor = std::min(e->SampleAt(StreamMillis(time)), LastStored(*e));
    // The window follows the cursor when it lies outside.
    std::int64_t visible = std::max<std::int64_t>(1, e->visible);
    std::int64_t first = e->firstColumn * visible / 256;
    if (e->cursor < first || e->cursor >= first + visible)
        e->firstColumn = std::max<std::int64_t>(0, e->cursor - visible / 2) * 256 / visible;
    Finish(form);
    return false;
}

// ---- Event to statistics ----

bool EntryEvent(Cdialog* form, int event, uintptr_t value, int) {
    if (event == k_formInitPage || event == k_formClearPage) {
        form->SetFieldValue(0, s_suggested);
        return true;
    }
    if (event == k_formValidate)
        return DecIsFinite(*reinterpret_cast<const TDecimal*>(value)) || Refuse(form);
    return false;
}

bool CloseEntry(Cdialog* form, int ok) {
    TDecimal entry = form->FieldValue(0);
    if (ok && !DecIsFinite(entry)) {
        SysShowMessage(k_textInvalid, nullptr, nullptr, false);
        return false;
    }
    form->DestroyAndDelete();
    if (ok && s_store) s_store(entry);
    return false;
}

const TFormTemplate* Template(int which) {
    static TNumberForm forms[4];
    static bool made = false;
    if (!made) {
        const std::uint32_t experiment[2] = {879, 881}, experimentPrompts[2] = {880, 882};
        const std::uint32_t sampling[3] = {881, 884, 886}, samplingPrompts[3] = {882, 885, 887};
        const std::uint32_t jump[1] = {877}, jumpPrompts[1] = {878};
        const std::uint32_t entry[1] = {893}, entryPrompts[1] = {898};
        Build(forms[0], 863, 2, experiment, experimentPrompts, CloseExperiment, ExperimentEvent);
        // A field's own reset gives the form's defaults too.
        DecFromInt32(5, forms[0].edits[0].defaultValue);
        DecFromInt32(100, forms[0].edits[1].defaultValue);
        Build(forms[1], 883, 3, sampling, samplingPrompts, CloseSampling, SamplingEvent);
        Build(forms[2], 876, 1, jump, jumpPrompts, CloseJump, JumpEvent);
        Build(forms[3], 899, 1, entry, entryPrompts, CloseEntry, EntryEvent);
        made = true;
    }
    return &forms[which].form;
}

}  // namespace

void StreamOpenExperimentForm() { Open(Template(0)); }

void StreamOpenSamplingForm(void (*done)()) {
    s_done = done;
    Open(Template(1));
}

void StreamOpenJumpForm(void (*done)()) {
    s_done = done;
    Open(Template(2));
}

void StreamOpenEntryForm(const TDecimal& suggested, void (*store)(const TDecimal& entry)) {
    s_suggested = suggested;
    s_store = store;
    Open(Template(3));
}

void StreamFlashConfirmation() {
    constexpr int k_size = 30, k_white = 0, k_grey = 4, k_dark = 7;
    std::unique_ptr<Cbitmap> b = Cbitmap::CbitmapRoot(k_size, k_size);
    b->DrawRect(0, 0, k_size, k_size, k_white, k_white);
    b->DrawRect(0, 0, k_size - 2, k_size - 2, k_dark, k_white);
    b->DrawRect(k_size - 2, 2, 2, k_size - 2, k_grey, k_grey);
    b->DrawRect(2, k_size - 2, k_size - 2, 2, k_grey, k_grey);
    // A check mark, three pixels thick.
    for (int t = 0; t < 3; ++t) {
        b->DrawLine(6, 13 + t, 11, 18 + t, k_dark);
        b->DrawLine(11, 18 + t, 21, 7 + t, k_dark);
    }
    SysFlashBitmap(b.get());
}
