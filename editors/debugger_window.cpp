// The program debugger's window, its keys and the wait for them.

#include "editors/debugger_window.h"

#include <algorithm>

#include "editors/debugger_vars.h"
#include "language/eval.h"
#include "system/cmd_interactive.h"
#include "system/key_handler.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Halts a stepped program inside DebRunStep, which fills one window from the evaluator's view,
// pushes the soft-key bar and runs the event pump until the window's done flag is raised. Soft
// keys and the two direct keys end in the same window actions, which leave their decision on the
// evaluator stack and then raise that flag. s_window links the plain key functions to the window,
// and afterwards tells DebRunStep whether the window still exists.
enum : std::uint32_t {
    k_textSkip = 1362,
    k_textStep = 1363,
    k_textVars = 1364,
    k_textStop = 1365,
    k_textCont = 1366,
};
constexpr int k_menuHeight = 16;
constexpr int k_pairGap = 10;

// The bar stays up until DebRunStep pops it, even when the window went earlier, so the key
// functions test this for null.
CDebWindow* s_window = nullptr;

bool SkipKey(const TSoftKey*, int) {
    if (s_window) s_window->Skip();
    return true;
}
bool StepKey(const TSoftKey*, int) {
    if (s_window) s_window->Step();
    return true;
}
bool VarsKey(const TSoftKey*, int) {
    if (s_window) DebOpenVariables(s_window->Stack());
    return true;
}
bool StopKey(const TSoftKey*, int) {
    if (s_window) s_window->Stop();
    return true;
}
bool ContKey(const TSoftKey*, int) {
    if (s_window) s_window->Continue();
    return true;
}

const TSoftKey k_skipKey{nullptr, k_textSkip, {}, SkipKey, nullptr};
const TSoftKey k_stepKey{nullptr, k_textStep, {}, StepKey, nullptr};
const TSoftKey k_varsKey{nullptr, k_textVars, {}, VarsKey, nullptr};
const TSoftKey k_stopKey{nullptr, k_textStop, {}, StopKey, nullptr};
const TSoftKey k_contKey{nullptr, k_textCont, {}, ContKey, nullptr};
const TMenuBar k_debugBar{
    {&k_skipKey, &k_stepKey, &k_varsKey, &k_stopKey, &k_contKey, nullptr}, 0, nullptr};

// The width shares one word with the other fields, so it is held to 0..510: a negative one, turned
// unsigned, would set the bits above it.
uint32_t LineFormat(int width, int font) {
    return FmtFont(font) | uint32_t(std::clamp(width, 0, 0x1FE)) | FmtTextLevel(3) | FmtMost(127);
}

}  // namespace

// An empty name ends the walk like the end of the list. For the names A and BC and a closing zero,
// n = 2 gives 2 + 3 = 5, and a larger n stays at 5.
std::size_t EditDebugNamesOffset(const char16_t* list, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n && list && list[at]; ++i)
        at += std::char_traits<char16_t>::length(list + at) + 1;
    return at;
}

// A null or empty name is never found, since the loop stops before comparing an empty entry.
bool EditDebugNamesContain(const char16_t* list, int n, const char16_t* name) {
    std::u16string_view wanted(name ? name : u"");
    std::size_t at = 0;
    for (int i = 0; i < n && list && list[at]; ++i) {
        std::u16string_view s(list + at);
        if (s == wanted) return true;
        at += s.size() + 1;
    }
    return false;
}

CDebWindow::CDebWindow(Cbitmap* parent, int x, int y, int w, int h, TEvalStack* stack)
    : Cwindow(parent, x, y, w, h), m_stack(stack) {
    if (m_parent) m_parent->RestackChild(this, 0);
}

// Taken away from outside (a view switch deletes windows), the window still ends the wait:
// the run goes on instead of hanging in the pump.
CDebWindow::~CDebWindow() {
    m_done = 1;
    if (s_window == this) s_window = nullptr;
}

// Copies the texts, so the view need not outlive the call. A variable without a value keeps its
// place in the packed names, because index i must mean the same variable in m_names, m_values and
// m_hasValue.
void CDebWindow::Fill(const TEvalDebugView& view) {
    m_function = view.m_function ? view.m_function : u"";
    m_statement = view.m_statement ? view.m_statement : u"";
    m_block = view.m_next ? view.m_next : u"";
    m_names.clear();
    m_count = std::min(view.m_nameCount, k_evalDebugMaxNames);
    for (int i = 0; i < m_count; ++i) {
        m_names += view.m_names[i] ? view.m_names[i] : u"";
        m_names.push_back(0);
        m_hasValue[i] = view.m_values[i] != nullptr;
        m_values[i] = view.m_values[i] ? view.m_values[i] : u"";
    }
}

const char16_t* CDebWindow::ValueText(int n) const {
    return n >= 0 && n < m_count && m_hasValue[n] ? m_values[n].c_str() : nullptr;
}

void CDebWindow::Paint() {
    DrawRect(0, 0, m_width, m_height, 0, 0);
    int lh = GfxGetFont(1).lineHeight;
    DrawText(TDrawText{m_function.c_str(), 0, 0, LineFormat(m_width, 1), nullptr});
    DrawText(TDrawText{m_statement.c_str(), 0, lh, LineFormat(m_width, 1), nullptr});
    DrawText(TDrawText{m_block.c_str(), 0, 2 * lh, LineFormat(m_width, 1), nullptr});
    DrawHLine(0, m_width - 1, 3 * lh + 1, 3);
    int x = 0, y = 3 * lh + 3;
    const char16_t* name = m_names.c_str();
    for (int i = 0; i < m_count; ++i, name += std::char_traits<char16_t>::length(name) + 1) {
        if (!m_hasValue[i]) continue;
        std::u16string pair = std::u16string(name) + u": " + m_values[i];
        int width = 0;
        GfxMeasureText(pair.c_str(), &width, nullptr, 1, 1 << 20, 127);
        // In a width of 320, pairs of 150 and 100 start at 0 and 160; a third of 80 would reach
        // 270 + 80 = 350, so it wraps. The x > 0 test keeps a pair wider than the window from
        // leaving an empty line above it.
        if (x > 0 && x + width > m_width) {
            x = 0;
            y += lh;
        }
        if (y + lh > m_height) break;
        DrawText(TDrawText{pair.c_str(), x, y, LineFormat(m_width - x, 1), nullptr});
        x += width + k_pairGap;
    }
}

bool CDebWindow::OnKey(const TEvent& event) {
    switch (event.KeyCode()) {
        case 10:
            Step();
            return true;
        case 15:
            Skip();
            return true;
        default:
            break;
    }
    if (Cwindow::OnKey(event)) return true;
    if (Cmenu* menu = ToolkitLinks().menu; menu && menu->HandleKey(event)) return true;
    SysBeep();
    return true;
}

// The statement's call runs without stopping inside it and the run stops again before the
// block's next statement; a control statement (IF, loops) is stepped into instead.
void CDebWindow::Skip() {
    if (m_stack && m_stack->m_current) {
        m_stack->m_current->m_localCount |= k_frameStepNext;
        if (!(m_stack->m_flags & k_evalFlagControlShown)) m_stack->m_stepFlag = 0;
    }
    m_done = 1;
}

void CDebWindow::Step() { m_done = 1; }

void CDebWindow::Stop() {
    m_stop = true;
    // DebRunStep reads this flag on the stack, not m_stop, as the window may be gone when the pump
    // returns.
    if (m_stack) m_stack->m_flags |= k_evalFlagStop;
    m_done = 1;
}

void CDebWindow::Continue() {
    if (m_stack) m_stack->m_stepFlag = 0;
    m_done = 1;
}

CDebWindow* DebCurrentWindow() { return s_window; }

bool DebRunStep(TEvalStack* stack, const TEvalDebugView& view) {
    auto pump = CmdInteractiveHost().runEventPump;
    // A call while a window is already up is turned down too, so one window and one pump exist at
    // a time.
    if (!g_desktop || !pump || s_window) return false;
    int height = g_desktop->Height() - k_menuHeight;
    auto* window = new CDebWindow(g_desktop, 0, 0, g_desktop->Width(), height, stack);
    window->Fill(view);
    // Cleared by the toolkit when that window goes away meanwhile.
    window->previousFocus = g_desktop->Focus();
    s_window = window;
    Cmenu* menu = ToolkitLinks().menu;
    if (menu) menu->SetMenu(&k_debugBar, true);
    g_desktop->SetFocus(window);
    window->Repaint(true);
    pump(window->DoneFlag());
    bool stop = (stack->m_flags & k_evalFlagStop) != 0;
    DebCloseVariables();
    Cwindow* back = nullptr;
    // Only the pointer is compared: a window deleted during the pump has cleared s_window, and
    // reading its previousFocus would touch freed memory. back then stays null and the focus is
    // left alone.
    if (s_window == window) {
        back = window->previousFocus;
        s_window = nullptr;
        delete window;
    }
    if (menu) menu->PopMenu(true);
    if (back && g_desktop && g_desktop->Focus() != back) g_desktop->SetFocus(back);
    return stop;
}
