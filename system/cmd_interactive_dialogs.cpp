// CHOOSE and INPUT: a choose box or a one-field form run modally, whose answer is stored
// into the variable named in the call through a `:=` call the evaluator runs afterwards,
// so that the store follows the variable's own rules (locals, indices, app variables).

#include <algorithm>
#include <string>
#include <vector>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "language/eval.h"
#include "language/eval_teller.h"
#include "language/obj_new.h"
#include "platform/sys_texts.h"
#include "system/cmd_interactive_routines.h"
#include "system/dialog.h"
#include "system/key_handler.h"
#include "system/sys_system.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/terminal.h"
#include "toolkit/toolkit_links.h"

namespace {

constexpr int k_itemUnits = 15;     // an item's text is cut to this many units
constexpr int k_helpUnits = 39;     // INPUT's help line
constexpr uint32_t k_textInput = 1338;
constexpr uint32_t k_textEnterValueFor = 1339;
constexpr int k_inputRow = 18;

// Cuts a text to at most n units without splitting a surrogate pair.
std::u16string Cut(const char16_t* text, std::size_t n) {
    std::u16string s(text ? text : u"");
    if (s.size() <= n) return s;
    if (n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    return s.substr(0, n);
}

// The call node's first argument as written (CHOOSE and INPUT evaluate every argument, yet
// store into the variable named, not into its value); null when the frame is not the call.
TQVObj* NamedVariable(EvalTeller& t) {
    TQVObj* node = t.Frame() ? t.Frame()->m_node : nullptr;
    if (!node || !ObjIsCall(node) || ObjCallArgCount(node) != t.Count()) return nullptr;
    TQVObj* target = ObjCallArgs(node)[0];
    return ObjIsCall(target) ? target : nullptr;
}

// Hands the evaluator `target := value`; the frame holds the call while it runs, and the
// routine is called again with the stored value.
TQVObj* StoreInto(EvalTeller& t, TQVObj* target, TQVObj* value) {
    if (!value) return ObjErrorObject(k_errInsufficientMemory);
    TQVObj* call = ObjNewCall2ByName(u":=", target, value);
    if (!call) {
        ObjFreeIfUnused(value);
        return ObjErrorObject(k_errUndefinedNativeCall);
    }
    if (ObjIsError(call)) {
        ObjFreeIfUnused(value);
        return call;
    }
    t.SetSlot(0, call);
    return t.Run(call);
}

void DismissTerminal() {
    CSystem* sys = SysObject();
    if (sys && sys->m_terminal) sys->m_terminal->Dismiss();
}

// ---- CHOOSE ----

// The items of one CHOOSE call, alive for the call.
struct TChooseBlock {
    uint8_t done = 0;
    uint8_t answered = 0;
    int selected = -1;  // 0-based; -1 after Cancel
    std::u16string title;
    std::vector<TChooseItem> items;
    std::vector<const TLabelSource*> entries;
    TChooseSource source;
};

const char16_t* BlockTitle(CChoose* box, int, int, int) {
    auto* block = box ? static_cast<TChooseBlock*>(box->ownedData) : nullptr;
    return block ? block->title.c_str() : u"";
}

uint32_t BlockNotify(CChoose* box, int event, uintptr_t data) {
    auto* block = static_cast<TChooseBlock*>(box->ownedData);
    if (event != k_chooseAccept && event != k_chooseCancel) return 0;
    block->answered = 1;
    block->selected = event == k_chooseAccept ? static_cast<int>(data) : -1;
    delete box;  // the focus goes back to the window below
    return 1;
}

// CHOOSE's box. A box taken away without an answer still ends the wait.
class CProgramChoose : public CChoose {
public:
    explicit CProgramChoose(TChooseBlock* block)
        : CChoose(g_desktop, &block->source, true, true, false, nullptr, nullptr, block, false),
          m_block(block) {}
    ~CProgramChoose() override { m_block->done = 1; }

private:
    TChooseBlock* m_block;
};

// Fills the block from the title and the item arguments (one list argument gives its items).
bool FillBlock(TChooseBlock& block, TQVObj** items, int n) {
    if (n == 1 && ObjIsList(items[0])) {
        n = ObjItemCount(items[0]);
        items = ObjItems(items[0]);
    }
    block.items.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        CmdArgText text(items[i]);
        if (!text.Text()) return false;
        std::u16string cut = Cut(text.Text(), k_itemUnits);
        std::copy(cut.begin(), cut.end(), block.items[i].text);
        block.items[i].helpId = k_helpInherit;
        block.entries.push_back(&block.items[i]);
    }
    block.source.textFn = BlockTitle;
    block.source.helpId = k_helpInherit;
    block.source.items = block.entries.data();
    block.source.count = n;
    block.source.notify = BlockNotify;
    return true;
}

}  // namespace

// CHOOSE (variable, title, item1, item2, ...): the chosen position (0 after Cancel) is
// stored into the variable and is the result.
TQVObj* CmdChoose(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller t(args, count);
    if (t.IsReentry()) return t.TakeSlot();
    if (CmdNoInteraction()) return ObjErrorObject(k_errNoInput);
    int64_t position = 0;
    if (!ObjGetInt64(args[0], &position, false)) return ObjErrorObject(k_errInvalidInput);
    if (!ObjIsString(args[1])) return ObjErrorObject(k_errBadArgumentType);
    TQVObj* target = NamedVariable(t);
    if (!target) return ObjErrorObject(k_errBadArgumentType);
    TChooseBlock block;
    block.title = ObjStringText(args[1]);
    if (!FillBlock(block, args + 2, count - 2)) return ObjErrorObject(k_errInsufficientMemory);
    const int n = block.source.count;
    if (n == 0) return ObjErrorObject(k_errInvalidInput);
    if (!g_desktop) return ObjErrorObject(k_errUndefinedNativeCall);
    position = std::clamp<int64_t>(position, 1, n);
    DismissTerminal();
    auto* box = new CProgramChoose(&block);  // deleted by its answer or from outside
    box->Select(static_cast<int>(position - 1), false);
    box->Repaint(true);
    CmdInteractiveHost().runEventPump(&block.done);
    if (!block.answered) return ObjStaticInterrupted();
    return StoreInto(t, target, ObjNewRealFromInt(block.selected + 1));
}

// ---- INPUT ----

namespace {

// The state of one INPUT call.
struct TInputState {
    uint8_t done = 0;
    uint8_t answered = 0;
    uint8_t accepted = 0;
    TDecimal value{};
    std::u16string title, label, help;
};

// INPUT's form: one number field. A form taken away without an answer still ends the wait.
class CInputForm : public Cdialog {
public:
    CInputForm(const TFormTemplate* form, TInputState* state)
        : Cdialog(k_defaultFormRect, form, nullptr), m_state(state) {}
    ~CInputForm() override { m_state->done = 1; }
    TInputState* State() const { return m_state; }

private:
    TInputState* m_state;
};

TInputState* StateOf(Cdialog* form) {
    auto* input = dynamic_cast<CInputForm*>(form);
    return input ? input->State() : nullptr;
}

const char16_t* InputTitle(Cdialog* form, uint32_t) {
    TInputState* state = StateOf(form);
    return state ? state->title.c_str() : u"";
}

// OK keeps a finite value and closes; NaN or an infinity is refused and the form stays.
bool InputClose(Cdialog* form, int ok) {
    TInputState* state = StateOf(form);
    if (!state) return true;
    // The value the field holds, not its text read back: a number shown in a fixed format
    // keeps every digit that was entered.
    const TDecimal value = form->Page().values[0];
    if (ok && !DecIsFinite(value)) {
        SysBeep();
        return false;
    }
    state->answered = 1;
    state->accepted = ok ? 1 : 0;
    state->value = value;
    return true;
}

// The command line's text, cursor and flags across the form, which edits its field on the
// line and hides it. The line's own state slot is not used: the field edits take it for
// themselves and it holds one state only.
class TLineKeeper {
public:
    explicit TLineKeeper(CCommandLine* line) : m_line(line) {
        if (!m_line) return;
        m_text = m_line->Text();
        m_cursor = m_line->Cursor();
        m_flags = m_line->Flags();
    }
    ~TLineKeeper() {
        if (!m_line) return;
        m_line->SetText(m_text.c_str());
        m_line->SetCursor(m_cursor);
        m_line->SetFlags(m_flags);
    }
    TLineKeeper(const TLineKeeper&) = delete;
    TLineKeeper& operator=(const TLineKeeper&) = delete;

private:
    CCommandLine* m_line;
    std::u16string m_text;
    int m_cursor = 0;
    uint32_t m_flags = 0;
};

int TextWidth(const char16_t* text) {
    int w = 0;
    GfxMeasureText(text, &w, nullptr, 1, 1 << 20, 127);
    return w;
}

// The texts of the form from the arguments; 0 or the error code.
int InputTexts(TInputState& s, TQVObj** args, int count, const TQVObj* target) {
    if (count >= 3) {
        if (!ObjIsString(args[2])) return k_errBadArgumentType;
        s.label = ObjStringText(args[2]);
    } else {
        char16_t* text = ObjToText(target);
        if (!text) return k_errInsufficientMemory;
        s.label = text;
        ObjFreeText(text);
    }
    if (count >= 4) {
        if (!ObjIsString(args[3])) return k_errBadArgumentType;
        s.help = ObjStringText(args[3]);
    } else {
        const char16_t* lead = SysGetString(k_textEnterValueFor);
        s.help = Cut((std::u16string(lead ? lead : u"") + u" " + s.label).c_str(), k_helpUnits);
    }
    if (count >= 2) {
        if (!ObjIsString(args[1])) return k_errBadArgumentType;
        s.title = ObjStringText(args[1]);
    } else {
        const char16_t* title = SysGetString(k_textInput);
        s.title = title ? title : u"";
    }
    return 0;
}

}  // namespace

// INPUT (variable[, title[, label[, help[, default]]]]): 1 when a value was entered and
// stored into the variable, 0 when cancelled (the variable keeps its value).
TQVObj* CmdInput(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller t(args, count);
    if (t.IsReentry()) {
        ObjFreeIfUnused(t.TakeSlot());
        return ObjStaticOne();
    }
    if (CmdNoInteraction()) return ObjErrorObject(k_errNoInput);
    TQVObj* target = NamedVariable(t);
    if (!target) return ObjErrorObject(k_errBadArgumentType);
    TInputState state;
    if (int code = InputTexts(state, args, count, target)) return ObjErrorObject(code);
    TDecimal current{}, fallback{};
    DecFromInt32(0, fallback);
    if (!ObjGetReal(args[0], &current)) return ObjErrorObject(k_errBadArgumentType);
    if (count >= 5 && !ObjGetReal(args[4], &fallback)) return ObjErrorObject(k_errBadArgumentType);
    if (!g_desktop) return ObjErrorObject(k_errUndefinedNativeCall);

    const int screen = g_desktop->Width();
    const int column = std::min(TextWidth(state.label.c_str()) + 6, screen * 2 / 3);
    TFormEdit edit;
    edit.x = column;
    edit.y = k_inputRow;
    edit.width = screen - column - 4;
    edit.defaultValue = fallback;
    edit.flags = k_editNumber;
    edit.label.text = state.label.c_str();
    edit.prompt = state.help.c_str();
    TFormTemplate form;
    form.flags = k_formOwnOkCancel | k_formOkOnAccept;
    form.editCount = 1;
    form.edits = &edit;
    form.focusGroup = k_groupEdit;
    form.focusIndex = 0;
    form.close = InputClose;
    form.titleFn = InputTitle;

    CSystem* sys = SysObject();
    {
        TLineKeeper keep(sys ? sys->m_commandLine : nullptr);
        DismissTerminal();
        auto* dialog = new CInputForm(&form, &state);  // deleted by its close or from outside
        dialog->SetFieldValue(0, current);
        dialog->Repaint(true);
        CmdInteractiveHost().runEventPump(&state.done);
    }
    if (!state.answered) return ObjStaticInterrupted();
    if (!state.accepted) return ObjStaticZero();
    return StoreInto(t, target, ObjNewRealNormalized(state.value));
}
