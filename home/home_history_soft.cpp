// The home soft keys (STO, COPY and SHOW on the selected item) and the title bar's icons.

#include <memory>

#include "home/home_history.h"
#include "home/home_history_keys.h"
#include "home/home_history_list.h"
#include "home/home_history_show.h"
#include "system/key_handler.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace {

// Supplies the home screen's soft-key bar and its title-bar icons, both driven by the current
// history list. The key labels and actions look up the list and its selection again each time they
// run, so nothing here has to be told when the selection moves. Copying inserts the selected row's
// text into the command line, while showing builds a CHomeShow that takes over the focus. The
// icons are drawn on first use and kept in static storage, and callers receive a borrowed pointer
// with a packed width and position.
constexpr std::uint32_t k_textCopy = 39;
constexpr std::uint32_t k_textShow = 40;
constexpr int k_modeIconHeight = 14;
constexpr int k_modeIconX = 15;
constexpr int k_triangleWidth = 7;
constexpr int k_triangleHeight = 12;
constexpr int k_olderX = 200;
constexpr int k_newerX = 220;

bool HasSelection() {
    Clist* list = HomeCurrentList();
    // A negative m_selected means that no row is selected.
    return list && list->m_selected >= 0;
}

// A null label stands for no text while nothing is selected; the action stays attached and makes
// its own check.
const char16_t* CopyLabel(const TSoftKey*) { return HasSelection() ? TkString(k_textCopy) : nullptr; }
const char16_t* ShowLabel(const TSoftKey*) { return HasSelection() ? TkString(k_textShow) : nullptr; }
bool CopyAction(const TSoftKey*, int) { return HomeSoftCopy(), true; }
bool ShowAction(const TSoftKey*, int) { return HomeSoftShow(), true; }

const TSoftKey k_copyKey{CopyLabel, 0, {}, CopyAction, nullptr};
const TSoftKey k_showKey{ShowLabel, 0, {}, ShowAction, nullptr};

TMenuBar MakeHomeBar() {
    TMenuBar bar;
    // Fills every slot first, so that the ones not assigned below point at the blank key and not
    // at nothing.
    for (auto& k : bar.keys) k = &k_blankKey;
    bar.keys[0] = &k_storeKey;
    bar.keys[3] = &k_copyKey;
    bar.keys[4] = &k_showKey;
    return bar;
}
const TMenuBar k_homeBar = MakeHomeBar();

// A filled triangle, 7 wide and 12 high, pointing up or down.
std::unique_ptr<Cbitmap> MakeTriangle(bool up) {
    auto image = Cbitmap::CbitmapRoot(k_triangleWidth, k_triangleHeight);
    image->DrawRect(0, 0, k_triangleWidth, k_triangleHeight, 0, 0);
    for (int r = 0; r < 4; ++r) {
        // Row r is 2r + 1 pixels wide. Pointing up, r = 0 is the tip at y = 4 and r = 3 spans x 0
        // to 6 at y = 7; pointing down, the tip is at y = 7 and the base at y = 4.
        int y = up ? 4 + r : 7 - r;
        image->DrawHLine(3 - r, 3 + r, y, 7);
    }
    return image;
}

// The mode icons: the angle unit's letter, and "i" beside it while complex results are on.
std::unique_ptr<Cbitmap> MakeModeIcon(bool degrees, bool complex) {
    int width = complex ? 16 : 10;
    auto image = Cbitmap::CbitmapRoot(width, k_modeIconHeight);
    image->DrawRect(0, 0, width, k_modeIconHeight, 0, 0);
    uint32_t f = FmtFont(1) | FmtTextLevel(3) | FmtMost(127) | std::uint32_t(width);
    image->DrawText(TDrawText{degrees ? u"D" : u"R", 1, 1, f, nullptr});
    if (complex) image->DrawText(TDrawText{u"i", 11, 1, f, nullptr});
    return image;
}

}  // namespace

const TMenuBar* HomeSoftKeyBar() { return &k_homeBar; }

void HomeSoftCopy() {
    Clist* list = HomeCurrentList();
    CCommandLine* line = SysObject()->m_commandLine;
    // Stays null without a list or a selection, so one test below covers these cases and a row
    // without text.
    const char16_t* text = list && list->m_selected >= 0 ? list->RowText(list->m_selected) : nullptr;
    if (!text || !line) {
        SysBeep();
        return;
    }
    line->InsertText(text);
    line->Repaint(false);
}

void HomeSoftShow() {
    Clist* list = HomeCurrentList();
    CSystem* sys = SysObject();
    int i = list ? list->m_selected : -1;
    const char16_t* text = i >= 0 ? list->RowText(i) : nullptr;
    const std::uint32_t* flags = i >= 0 ? list->Callbacks().itemFlags(i) : nullptr;
    if (!text || !flags || !g_desktop) {
        SysBeep();
        return;
    }
    // The view ends where the menu begins, which keeps the soft keys visible; without a menu it
    // takes the whole desktop height.
    int height = sys->m_menu ? sys->m_menu->Y() : g_desktop->Height();
    // No owner keeps this pointer: the constructor gives the view the focus, and its Close deletes
    // it.
    auto* show = new CHomeShow(g_desktop, g_desktop->Width(), height, text,
                               list->Callbacks().itemObject(i), HomeFlagMode(*flags));
    show->Repaint(true);
}

std::int32_t HomeGetModeIcon(Cbitmap** image) {
    static std::unique_ptr<Cbitmap> icons[4];
    bool degrees = SysGetAngleMode(SysCurrentAppModes()) != 0;
    bool complex = SysGetComplexMode(SysCurrentAppModes());
    // One slot for each pair of modes: degrees with complex results on is 2 + 1 = 3, radians with
    // them off is 0.
    int k = (degrees ? 2 : 0) + (complex ? 1 : 0);
    if (!icons[k]) icons[k] = MakeModeIcon(degrees, complex);
    *image = icons[k].get();
    // The width goes in the high 16 bits and x in the low ones: a 10-pixel icon gives 10 * 65536 +
    // 15 = 655375.
    return (icons[k]->Width() << 16) + k_modeIconX;
}

std::int32_t HomeGetIndicator(Cbitmap** image, int index, int) {
    static std::unique_ptr<Cbitmap> up, down;
    Clist* list = HomeCurrentList();
    switch (index) {
    case 0:
        return HomeGetModeIcon(image);
    case 1:
        // Returns 0 and leaves *image untouched when the list has nothing further in this
        // direction.
        if (!list || !list->m_moreOlder) return 0;
        if (!up) up = MakeTriangle(true);
        *image = up.get();
        return (k_triangleWidth << 16) + k_olderX;
    case 2:
        if (!list || !list->m_moreNewer) return 0;
        if (!down) down = MakeTriangle(false);
        *image = down.get();
        return (k_triangleWidth << 16) + k_newerX;
    default:
        // Differs from the 0 of a hidden triangle: -1 answers an index outside 0 to 2.
        return -1;
    }
}
