// The Finance app's amortization table.
#include "apps/finance/fin_amort_view.h"

#include "apps/finance/fin_amort_setup.h"
#include "apps/finance/fin_data.h"
#include "apps/finance/fin_plot_model.h"
#include "decimal/num_value.h"
#include "system/sys_apps.h"
#include "system/sys_settings.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace financeapp {

namespace {

constexpr int k_helpId = 50;
constexpr std::uint32_t k_headers[3] = {553, 554, 1307};
constexpr std::uint32_t k_textTvm = 576;
constexpr int k_keyClose = 46, k_keyNumSetup = 59;

CAmortView* s_table = nullptr;
// The table's settings while it is open; written back into the data when it closes.
TNumSettings s_settings;

bool CloseAction(const TSoftKey*, int) {
    FinCloseAmortTable();
    return true;
}

const TSoftKey k_tvmKey{nullptr, k_textTvm, {}, CloseAction, nullptr};

// The numeric views' bar with its first and fifth keys blank and TVM as its sixth.
const TMenuBar* TableBar() {
    static TMenuBar bar;
    bar = *GraphNumViewBar();
    bar.keys[0] = &k_blankKey;
    bar.keys[4] = &k_blankKey;
    bar.keys[5] = &k_tvmKey;
    return &bar;
}

}  // namespace

CAmortView::CAmortView(const TRectSpec& placement, TNumSettings* settings, int places)
    : ABCNumView(placement, settings, u"P", 0, k_integersOnly), m_places(places) {
    s_table = this;
    SetHelpId(k_helpId);
    lowerLimit = num::k_one;
    if (const std::uint8_t* block = FinBlock(FinCurrentApp(), false))
        upperLimit = FinAmortLastRow(block);
}

CAmortView::~CAmortView() {
    if (s_table == this) s_table = nullptr;
    if (Cmenu* menu = ToolkitLinks().menu) menu->PopMenu(true);
    if (g_desktop && previousFocus) {
        g_desktop->CancelBlink();
        g_desktop->SetFocus(previousFocus);
    }
}

std::u16string CAmortView::GetColumnHeader(int i) {
    return i >= 0 && i < 3 ? TkString(k_headers[i]) : u"";
}

TDecimal CAmortView::ComputeCell(int i, const TDecimal& value) {
    std::uint8_t* block = FinBlock(FinCurrentApp(), false);
    if (!block || num::IsNaN(value)) return num::k_nan;
    return m_rows.Cell(block, value, i, m_places);
}

void CAmortView::Regroup() {
    m_rows.Clear();
    if (const std::uint8_t* block = FinBlock(FinCurrentApp(), false))
        upperLimit = FinAmortLastRow(block);
    settings->start = num::k_one;
    rowOffset = 0;
    cursorRow = 0;
    Repaint(true);
}

bool CAmortView::OnKey(const TEvent& event) {
    if (event.KeyCode() == k_keyClose && !Editing()) {
        FinCloseAmortTable();
        return true;
    }
    // Num Setup: the table's own setup form (the group size).
    if (event.KeyCode() == k_keyNumSetup && !Editing()) {
        FinOpenAmortSetup();
        return true;
    }
    return ABCNumView::OnKey(event);
}

}  // namespace financeapp

using financeapp::CAmortView;

CAmortView* FinAmortTable() { return financeapp::s_table; }

void FinOpenAmortTable(Cwindow* form) {
    std::uint8_t* block = FinBlock(FinCurrentApp(), true);
    if (!g_desktop || !block) return;
    FinCloseAmortTable();
    TAppInstance* app = FinCurrentApp();
    TAppModeWords* modes = app ? &app->m_header.m_modes : nullptr;
    const int places = FinAmortPlaces(SysGetNumberFormat(modes), SysGetDigits(modes));
    // The table opens on its first row; the digits it rounds to are kept with the data.
    financeapp::s_settings = FinTableSettings(block);
    financeapp::s_settings.start = num::k_one;
    FinSet(block, k_finDigits, num::FromInt(places));
    static const TRectSpec k_place{DesktopParent, 0, 0, 256, 111};
    auto* table = new CAmortView(k_place, &financeapp::s_settings, places);
    table->previousFocus = form;
    // New windows join their parent at the back: the table goes in front of the form.
    if (Cbitmap* parent = table->Parent()) parent->RestackChild(table, 0);
    GraphSetCurrentNumView(table);
    Cmenu::PushBar(financeapp::TableBar());
    g_desktop->CancelBlink();
    g_desktop->SetFocus(table);
    table->Repaint(true);
}

void FinCloseAmortTable() {
    CAmortView* table = FinAmortTable();
    if (!table) return;
    FinCloseAmortSetup();
    delete table;  // saves the scrolled start into the settings
    if (std::uint8_t* block = FinBlock(FinCurrentApp(), true))
        FinSetTableSettings(block, financeapp::s_settings);
}
