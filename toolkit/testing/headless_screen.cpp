// The headless screen harness.
#include "toolkit/testing/headless_screen.h"

#include <atomic>
#include <cstdlib>

#include "toolkit/pixel_format.h"
#include "toolkit/testing/png_grey.h"
#include "toolkit/toolkit_links.h"

namespace {

// The lambdas installed in the toolkit links capture nothing, so what they read and record lives
// here, outside the screen object. It is shared by the whole process, so two harnesses cannot be
// used side by side.
struct HarnessState {
    int font = 1;
    int beeps = 0;
    // Stays -1 until help is opened.
    int helpId = -1;
    std::u16string clipboard;
    std::map<uint32_t, std::u16string> strings;
};

HarnessState& State() {
    static HarnessState s;
    return s;
}

// The clock and the keys held down: a driver on another thread may press a key or move the
// clock while the calculator computes and reads them.
struct TSharedInput {
    std::atomic<uint32_t> now{1000};
    std::atomic<uint64_t> keysDown{0};
};

// Kept apart from HarnessState, whose fields are not atomic and so must not be touched from
// another thread while the calculator runs. Atomics cannot be assigned as a whole struct, which is
// why the constructor resets the two members one by one.
TSharedInput& Shared() {
    static TSharedInput s;
    return s;
}

// English texts of the ids the toolkit itself shows.
const std::map<uint32_t, std::u16string> k_toolkitTexts = {
    {3, u"STO \u25BA"}, {5, u"CANCL"}, {6, u"OK"},     {39, u"COPY"},
    {345, u"END"},      {377, u"ALL"}, {494, u"BEGIN"}, {1335, u"CUT"},
};

}  // namespace

// Resets the shared state, fills the links and installs the queue and timer list before any window
// is built. The desktop comes first, being the parent of the terminal and the command line. The
// window links are set last, once the objects exist.
THeadlessScreen::THeadlessScreen() {
    State() = HarnessState{};
    Shared().now = 1000;
    Shared().keysDown = 0;
    State().strings = k_toolkitTexts;
    TToolkitLinks& links = ToolkitLinks();
    links = TToolkitLinks{};
    links.ticks = [] { return Shared().now.load(); };
    links.isKeyDown = [](int k) {
        // The range test comes before the shift, because shifting a 64-bit value by 64 or more is
        // undefined.
        return k >= 0 && k < 64 && ((Shared().keysDown.load() >> k) & 1) != 0;
    };
    links.settingsFont = [] { return State().font; };
    links.getString = [](uint32_t id) -> const char16_t* {
        // Just the low 24 bits of the id select the text, and an unknown id yields an empty string
        // rather than null. The pointer returned is good until SetString changes that text or a
        // new harness resets the table.
        auto it = State().strings.find(id & 0xFFFFFF);
        return it == State().strings.end() ? u"" : it->second.c_str();
    };
    links.beep = [] { ++State().beeps; };
    links.openHelp = [](int id) { State().helpId = id; };
    links.copyToClipboard = [](const char16_t* t) { State().clipboard = t; };

    g_eventQueue = &m_queue;
    g_timerList = &m_timers;
    m_desktop = std::make_unique<CDesktop>();
    g_desktop = m_desktop.get();
    m_terminal = std::make_unique<CTerminal>(m_desktop.get(), 0, 0, k_screenWidth, k_screenHeight);
    m_commandLine = std::make_unique<CCommandLine>(m_desktop.get(), 0, k_screenHeight - 20, k_screenWidth, 4);
    m_commandLine->Relayout();
    m_menu = std::make_unique<Cmenu>(k_menuRect);
    links.menu = m_menu.get();
    links.commandLine = m_commandLine.get();
    links.terminal = m_terminal.get();
}

THeadlessScreen::~THeadlessScreen() {
    // The links go first, so that they never point at destroyed windows. The windows follow,
    // children before the desktop, while the global queue and timer pointers are still set.
    ToolkitLinks() = TToolkitLinks{};
    m_menu.reset();
    m_commandLine.reset();
    m_terminal.reset();
    m_desktop.reset();
    g_desktop = nullptr;
    g_eventQueue = nullptr;
    g_timerList = nullptr;
}

uint32_t THeadlessScreen::Now() { return Shared().now.load(); }

void THeadlessScreen::SetNow(uint32_t ms) { Shared().now = ms; }

// Moves the clock from one due timer to the next instead of jumping, so that timers fire at their
// own time. With the clock at 1000, a call for 100 ms and a timer due in 30, the timer sees 1030
// and 70 ms remain.
void THeadlessScreen::Advance(uint32_t ms) {
    uint32_t end = Shared().now + ms;
    for (int guard = 0; guard < 100000; ++guard) {
        int32_t next = m_timers.NextDue();
        // The signed difference stays right when the clock wraps: from 0xFFFFFFFB to 5 it is 10.
        int32_t left = static_cast<int32_t>(end - Shared().now);
        if (next < 0 || next > left) break;
        Shared().now += static_cast<uint32_t>(next);
        while (m_timers.NextDue() == 0) m_timers.Fire(-m_timers.NextDueWord());
    }
    // Covers the rest of the interval after the last timer; the run that follows handles events
    // the timers have posted.
    Shared().now = end;
    RunUntilIdle();
}

// Keys outside 0..63 are ignored. The atomic bit operations keep a change made to another key by
// another thread at the same moment.
void THeadlessScreen::SetKeyDown(int key, bool down) {
    if (key < 0 || key >= 64) return;
    if (down) Shared().keysDown.fetch_or(uint64_t{1} << key);
    else Shared().keysDown.fetch_and(~(uint64_t{1} << key));
}

bool THeadlessScreen::PostKey(int code, Cwindow* target) {
    TEvent e;
    e.kind = k_eventKey;
    e.data = static_cast<uintptr_t>(code);
    return m_queue.Post(target, e);
}

// The event carries the pointer, not the characters, so the text must stay valid until the queue
// has handled it.
bool THeadlessScreen::PostText(const char16_t* text, Cwindow* target) {
    TEvent e;
    e.kind = k_eventText;
    e.data = reinterpret_cast<uintptr_t>(text);
    return m_queue.Post(target, e);
}

// The key counts as held while its event runs, so code that polls isKeyDown sees it. Without
// release it stays down, and a following Advance runs timers with the key still held.
void THeadlessScreen::Press(int code, bool release) {
    SetKeyDown(PhysicalKey(code), true);
    PostKey(code);
    RunUntilIdle();
    if (release) SetKeyDown(PhysicalKey(code), false);
}

void THeadlessScreen::Type(const char16_t* text) {
    PostText(text);
    RunUntilIdle();
}

// Repaints, fires due timers and runs the queue until no event is left. The clock is not moved
// here, so later timers wait for Advance or SetNow. The limit of 1000 rounds stops events that
// keep posting new ones from looping forever.
void THeadlessScreen::RunUntilIdle() {
    for (int guard = 0; guard < 1000; ++guard) {
        m_desktop->Repaint(false);
        while (m_timers.NextDue() == 0) m_timers.Fire(-m_timers.NextDueWord());
        // Tested after the timers have fired, so that events they post are still handled.
        if (m_queue.IsEmpty()) break;
        // Cleared before each run, so the flag does not carry over from one run of the queue to
        // the next.
        m_desktop->SetFlags(m_desktop->Flags() & ~CDesktop::k_directDrawing);
        m_desktop->SetAnnunciatorBits(k_annBusy);
        m_queue.Run(nullptr);
        m_desktop->ClearAnnunciatorBits(k_annBusy);
    }
    // Timers fired in the last round may have changed the picture after its repaint.
    m_desktop->Repaint(false);
}

// The lookup masks ids to 24 bits, so a larger id stored here would not be found.
void THeadlessScreen::SetString(uint32_t id, const std::u16string& text) { State().strings[id] = text; }
int THeadlessScreen::BeepCount() const { return State().beeps; }
const std::u16string& THeadlessScreen::Clipboard() const { return State().clipboard; }
int THeadlessScreen::LastHelpId() const { return State().helpId; }
void THeadlessScreen::SetSettingsFont(int font) { State().font = font; }

// Publishes the frame and reads it back, then turns each grey into a level 0..3, row by row from
// the top: pixel (x, y) is at y * k_screenWidth + x.
std::vector<uint8_t> THeadlessScreen::Levels() {
    auto frame = std::make_unique<TFrameSnapshot>();
    m_desktop->PublishFrame();
    m_desktop->ReadFrame(*frame);
    std::vector<uint8_t> levels(k_screenWidth * k_screenHeight);
    for (int y = 0; y < k_screenHeight; ++y) {
        for (int x = 0; x < k_screenWidth; ++x) {
            levels[y * k_screenWidth + x] =
                static_cast<uint8_t>(TakeGrey(frame->pixels + y * k_frameBytesPerRow, x) >> 1);
        }
    }
    return levels;
}

uint32_t THeadlessScreen::FrameHash() {
    uint32_t h = 2166136261u;  // FNV-1a over the levels
    for (uint8_t v : Levels()) h = (h ^ v) * 16777619u;
    return h;
}

bool THeadlessScreen::WritePng(const std::string& path) {
    return WriteLevelsPng(path, Levels(), k_screenWidth, k_screenHeight);
}

// Compares the screen with a stored picture and reports the number of differing pixels through
// diff, which may be null. With QV_UPDATE_GOLDEN set to 1 it writes the picture instead, and the
// result tells whether that worked.
bool THeadlessScreen::MatchesGolden(const std::string& dir, const std::string& name, int* diff) {
    std::string path = dir + "/" + name + ".png";
    std::vector<uint8_t> now = Levels();
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        if (diff) *diff = 0;
        return WriteLevelsPng(path, now, k_screenWidth, k_screenHeight);
    }
    std::vector<uint8_t> want;
    int w = 0, h = 0;
    bool read = ReadLevelsPng(path, want, w, h) && w == k_screenWidth && h == k_screenHeight;
    // A picture that is unreadable or of another size counts as differing in all pixels, so it can
    // never pass.
    int differing = read ? 0 : static_cast<int>(now.size());
    for (size_t i = 0; read && i < now.size(); ++i) differing += now[i] != want[i];
    if (diff) *diff = differing;
    // The actual screen is written relative to the working directory, not into dir, so the stored
    // picture stays as it was.
    if (differing) WriteLevelsPng(name + ".actual.png", now, k_screenWidth, k_screenHeight);
    return differing == 0;
}
