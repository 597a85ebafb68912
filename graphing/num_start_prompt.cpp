// The "PLOT→" prompt.
#include "graphing/num_start_prompt.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sys_texts.h"
#include "system/dialog.h"
#include "system/sys_apps.h"
#include "toolkit/desktop.h"
#include "toolkit/text_builder.h"

namespace {

// Offers the Plot view's start and step in a message box and, once accepted, writes both into the
// app's data block and the open form. GraphAskNumStartFromPlot only builds the box; nothing is
// stored until GraphSetNumStartFromPlot runs with answer 1. Each of them calls the start and step
// functions afresh, so the stored values are those at acceptance, not the text shown.
enum : uint32_t { k_textNumStart = 241, k_textNumStep = 244 };
constexpr std::size_t k_promptChars = 99;

void AppendValue(std::u16string& text, const TDecimal& v) {
    char16_t buffer[31];
    GfxFormatReal(buffer, 31, v, 150u | 1u << 8);
    text += buffer;
}

// Writes the value part of a cell, keeping its header bytes.
void StoreCell(uint8_t* data, uint32_t offset, const TDecimal& v) {
    // The cell goes through a local copy because a byte offset need not be aligned for a TDecimal.
    TDecimal cell;
    std::memcpy(&cell, data + offset, sizeof cell);
    DecSetValue(cell, v.m_kind, v.m_exp, v.m_mant, v.m_flags);
    std::memcpy(data + offset, &cell, sizeof cell);
}

}  // namespace

CMessageBox* GraphAskNumStartFromPlot(TGraphValueFn start, TGraphValueFn step,
                                      TMessageBoxFn accept) {
    if (!start || !step || !g_desktop) return nullptr;
    std::u16string text = SysGetString(static_cast<TTextId>(k_textNumStart));
    AppendValue(text, start());
    text += u'\n';
    text += SysGetString(static_cast<TTextId>(k_textNumStep));
    AppendValue(text, step());
    if (text.size() > k_promptChars) text.resize(k_promptChars);
    return new CMessageBox(g_desktop, text.c_str(), nullptr, nullptr, accept, true, false);
}

bool GraphSetNumStartFromPlot(Cwindow* previousFocus, int answer, uint32_t startOffset,
                              uint32_t stepOffset, TGraphValueFn start, TGraphValueFn step) {
    if (answer != 1 || !start || !step) return false;
    auto* form = dynamic_cast<Cdialog*>(previousFocus);
    // The box may have been opened from a window that is not the form, so the desktop's present
    // focus gets a second try.
    if (!form && g_desktop) form = dynamic_cast<Cdialog*>(g_desktop->Focus());
    if (!form) return false;
    TAppInstance* app = SysCurrentApp();
    uint8_t* data = SysAppGetData(app);
    // The farther cell decides: with 16-byte decimals, offsets 0 and 16 need a block of at least
    // 32 bytes.
    const uint32_t end = std::max(startOffset, stepOffset) + sizeof(TDecimal);
    if (!data || app->m_dataSize < end) return false;
    // Both values are computed before either cell changes, so neither callback can see a
    // half-updated block.
    const TDecimal a = start(), b = step();
    StoreCell(data, startOffset, a);
    StoreCell(data, stepOffset, b);
    form->SetFieldValue(0, a);
    form->SetFieldValue(1, b);
    return true;
}
