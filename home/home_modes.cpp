// The Home Modes form: page 1 (angle, number format and digits, decimal mark, language,
// complex results) and page 2 (font size, device name, textbook display). Every change is
// written at once; a field the current app overrides gives way to a "See Symbolic Setup"
// label.

#include "home/home_modes.h"

#include <algorithm>
#include <string>

#include "platform/hal_language_file.h"
#include "system/dialog.h"
#include "system/form_view.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "system/view_state_chunks.h"
#include "toolkit/choose.h"
#include "toolkit/command_line.h"
#include "toolkit/desktop.h"

namespace {

// Page 1 fields.
enum : int { k_angle = 0, k_format = 1, k_digits = 2, k_mark = 3, k_language = 4 };
// Each field enum counts within its own group of choices, checks, labels or edits, so the same
// number may occur in several. The numbers index the template arrays and also give the bit
// positions in the page's masks, so the enums and arrays must change together.
enum : int { k_complex = 0 };
enum : int { k_angleLabel = 0, k_formatLabel = 1, k_complexLabel = 2 };
// Page 2 fields.
enum : int { k_fontSize = 0 };
enum : int { k_deviceName = 0 };
enum : int { k_textbook = 0 };

// Language numbers in chooser order: row 0 is language 4 and row 1 is language 1. Reordering it
// also changes which language the default row 1 of page 1 selects.
constexpr int k_languages[k_homeLanguageRows] = {4, 1, 5, 3, 7, 6, 2};
constexpr int k_english = 1;
constexpr int k_homeModesHelp = 77;

TChooseItem ItemOf(std::uint32_t id) {
    TChooseItem item;
    item.messageId = id;
    return item;
}
TChooseItem DigitItem(int n) {
    TChooseItem item;
    // Handles 0 to 19 only: 7 becomes "7", and 11 becomes "1" followed by '0' + 1.
    std::u16string text = n < 10 ? std::u16string(1, char16_t(u'0' + n))
                                 : std::u16string{u'1', char16_t(u'0' + n - 10)};
    text.copy(item.text, k_labelUnits - 1);
    return item;
}

const TChooseItem k_radians = ItemOf(18), k_degrees = ItemOf(19);
const TChooseItem k_standard = ItemOf(21), k_fixed = ItemOf(22), k_scientific = ItemOf(23),
                  k_engineering = ItemOf(24);
const TChooseItem k_dot = ItemOf(29), k_comma = ItemOf(30);
const TChooseItem k_small = ItemOf(1016), k_large = ItemOf(1015);
const TChooseItem k_system = ItemOf(789), k_on = ItemOf(790), k_off = ItemOf(791);
const TChooseItem k_digitItems[12] = {DigitItem(0), DigitItem(1), DigitItem(2),  DigitItem(3),
                                      DigitItem(4), DigitItem(5), DigitItem(6),  DigitItem(7),
                                      DigitItem(8), DigitItem(9), DigitItem(10), DigitItem(11)};

// Row order carries meaning here, because the row number itself is what gets stored: choosing
// degrees passes 1 to SysSetAngleMode. The same holds for the format, mark and digit rows.
const TLabelSource* const k_angleRows[] = {&k_radians, &k_degrees};
const TLabelSource* const k_formatRows[] = {&k_standard, &k_fixed, &k_scientific, &k_engineering};
const TLabelSource* const k_markRows[] = {&k_dot, &k_comma};
const TLabelSource* const k_fontRows[] = {&k_small, &k_large};
const TLabelSource* const k_digitRows[] = {&k_digitItems[0], &k_digitItems[1],  &k_digitItems[2],
                                           &k_digitItems[3], &k_digitItems[4],  &k_digitItems[5],
                                           &k_digitItems[6], &k_digitItems[7],  &k_digitItems[8],
                                           &k_digitItems[9], &k_digitItems[10], &k_digitItems[11]};
// The override lists put the system row first, so their values sit one above those of page 1:
// radians is 1 and degrees 2, while 0 means that the app overrides nothing.
const TLabelSource* const k_overrideAngleRows[] = {&k_system, &k_radians, &k_degrees};
const TLabelSource* const k_overrideFormatRows[] = {&k_system, &k_standard, &k_fixed, &k_scientific,
                                                    &k_engineering};
const TLabelSource* const k_overrideComplexRows[] = {&k_system, &k_on, &k_off};

TChooseSource Source(const TLabelSource* const* rows, int count) {
    TChooseSource s;
    s.items = rows;
    s.count = count;
    return s;
}

TFormText Id(std::uint32_t id) {
    TFormText t;
    t.textId = id;
    return t;
}

TFormChoice Choice(int x, int y, int width, int defaultChoice, const TChooseSource* source,
                   std::uint32_t prompt, std::uint32_t label) {
    TFormChoice c;
    c.x = x;
    c.y = y;
    c.width = width;
    c.defaultChoice = defaultChoice;
    c.source = source;
    c.promptId = prompt;
    // A label of 0 leaves the field without one, as for the digits, which stand on the same line
    // as the number format.
    if (label) c.label = Id(label);
    return c;
}

TFormCheck Check(int x, int y, bool on, std::uint32_t prompt, std::uint32_t label) {
    TFormCheck c;
    c.x = x;
    c.y = y;
    c.defaultChecked = on;
    c.promptId = prompt;
    c.label = Id(label);
    return c;
}

TFormLabel Label(int y, std::uint32_t id) {
    TFormLabel l;
    l.x = 2;
    l.y = y;
    l.width = 250;
    l.label = Id(id);
    return l;
}

const TChooseSource k_angleSource = Source(k_angleRows, 2);
const TChooseSource k_formatSource = Source(k_formatRows, 4);
const TChooseSource k_digitSource = Source(k_digitRows, 12);
const TChooseSource k_markSource = Source(k_markRows, 2);
const TChooseSource k_fontSource = Source(k_fontRows, 2);
const TChooseSource k_overrideAngleSource = Source(k_overrideAngleRows, 3);
const TChooseSource k_overrideFormatSource = Source(k_overrideFormatRows, 5);
const TChooseSource k_overrideComplexSource = Source(k_overrideComplexRows, 3);

// The order must follow k_angle to k_language. The fourth argument is the default row: degrees,
// standard, 4 digits, dot, and language row 1. The language source is defined in another
// translation unit, but only its address is taken here, so it need not be initialized yet.
const TFormChoice k_page1Choices[] = {
    Choice(121, 18, 88, 1, &k_angleSource, 20, 14),
    Choice(121, 34, 88, 0, &k_formatSource, 27, 15),
    Choice(226, 34, 42, 4, &k_digitSource, 28, 0),
    Choice(121, 50, 88, 0, &k_markSource, 31, 16),
    Choice(121, 66, 88, 1, &k_homeLanguageSource, 37, 38),
};
const TFormCheck k_page1Checks[] = {Check(121, 82, false, 32, 17)};
const TFormLabel k_page1Labels[] = {Label(18, 1284), Label(34, 1285), Label(82, 1286)};

const TFormChoice k_page2Choices[] = {Choice(121, 18, 88, 1, &k_fontSource, 1017, 1020)};
const TFormCheck k_page2Checks[] = {Check(121, 50, false, 1075, 1076)};

const char16_t* StoredDeviceName(int) {
    // One buffer serves all calls, so a returned pointer shows the newest read, and a caller that
    // needs the older text must copy it.
    static char16_t name[k_languageNameUnits] = {};
    HalReadLanguageFile(name);
    return name;
}

TFormEdit DeviceNameEdit() {
    TFormEdit e;
    e.x = 121;
    e.y = 34;
    e.width = 88;
    e.defaultTextFn = StoredDeviceName;
    e.promptId = 1018;
    e.label = Id(1019);
    return e;
}
const TFormEdit k_page2Edits[] = {DeviceNameEdit()};

bool Page1(Cdialog* form, int event, uintptr_t value, int field);
bool Page2(Cdialog* form, int event, uintptr_t value, int field);

TFormTemplate Page1Template();
TFormTemplate Page2Template();
// Declared ahead because the two pages point at each other. The template functions only take these
// addresses, so it does no harm that k_page2 is not yet initialized while k_page1 is being built.
extern const TFormTemplate k_page1;
extern const TFormTemplate k_page2;

TFormTemplate Page1Template() {
    TFormTemplate t;
    t.labelCount = 3;
    t.labels = k_page1Labels;
    t.choiceCount = 5;
    t.choices = k_page1Choices;
    t.checkCount = 1;
    t.checks = k_page1Checks;
    t.focusGroup = k_groupChoice;
    t.focusIndex = k_angle;
    // With two pages, going back and going forward both lead to the other one.
    t.prev = &k_page2;
    t.next = &k_page2;
    t.callback = Page1;
    t.titleId = 33;
    t.helpId = k_homeModesHelp;
    return t;
}

TFormTemplate Page2Template() {
    TFormTemplate t;
    t.choiceCount = 1;
    t.choices = k_page2Choices;
    t.checkCount = 1;
    t.checks = k_page2Checks;
    t.editCount = 1;
    t.edits = k_page2Edits;
    t.focusGroup = k_groupChoice;
    t.focusIndex = k_fontSize;
    t.prev = &k_page1;
    t.next = &k_page1;
    t.callback = Page2;
    t.titleId = 33;
    t.helpId = k_homeModesHelp;
    return t;
}

const TFormTemplate k_page1 = Page1Template();
const TFormTemplate k_page2 = Page2Template();

void SetBit(std::uint32_t& mask, int bit, bool on) {
    // Changes one bit and keeps the rest: mask 5 with bit 1 switched on becomes 7, and with bit 0
    // switched off becomes 4.
    mask = on ? mask | 1u << bit : mask & ~(1u << bit);
}

void WriteDeviceName(const char16_t* text) {
    TCalcSettings& s = SysSettings();
    // The text is copied before m_name is cleared below, so a caller may even pass m_name itself;
    // a null text gives an empty name.
    std::u16string name(text ? text : u"");
    name.resize(std::min<std::size_t>(name.size(), k_homeDeviceNameUnits));
    std::fill(std::begin(s.m_name), std::end(s.m_name), u'\0');
    // std::u16string::copy writes no terminator. The zero fill above and the unit held back here
    // keep m_name terminated, also after a shorter name replaces a longer one.
    name.copy(s.m_name, std::min<std::size_t>(name.size(), k_settingsNameUnits - 1));
    HalWriteLanguageFile(int(s.m_language), s.m_name);
}

// What the current app overrides replaces the field with its label.
void ShowOverrides(Cdialog* form) {
    TFormPage& p = form->Page();
    // Without a current app, or with all its words 0, nothing is overridden and the plain fields
    // are shown.
    const TAppModeWords* app = SysCurrentAppModes();
    bool angle = app && app->m_angle != 0;
    bool format = app && app->m_format != 0;
    bool complex = app && app->m_complex != 0;
    SetBit(p.shownChoices, k_angle, !angle);
    SetBit(p.shownLabels, k_angleLabel, angle);
    SetBit(p.shownChoices, k_format, !format);
    // Digits need two conditions: the app leaves the format alone, and the chosen format is not
    // row 0, the standard one. This reads the page's choice, so the page must be filled before
    // this function runs.
    SetBit(p.shownChoices, k_digits, !format && p.choices[k_format] != 0);
    SetBit(p.shownLabels, k_formatLabel, format);
    SetBit(p.shownChecks, k_complex, !complex);
    SetBit(p.shownLabels, k_complexLabel, complex);
}

void ReadPage1(Cdialog* form) {
    TFormPage& p = form->Page();
    const TAppModeWords* app = SysCurrentAppModes();
    const TCalcSettings& s = SysSettings();
    p.choices[k_angle] = SysGetAngleMode(app) ? 1 : 0;
    // The clamps keep an unexpected stored value inside the lists, which have 4 format rows and 12
    // digit rows; a format of 9 would show as row 3.
    p.choices[k_format] = std::clamp(SysGetNumberFormat(app), 0, 3);
    p.choices[k_digits] = std::clamp(SysGetDigits(app), 0, 11);
    p.choices[k_mark] = s.m_decimalComma ? 1 : 0;
    p.choices[k_language] = HomeRowOfLanguage(int(s.m_language));
    SetBit(p.checked, k_complex, s.m_complex != 0);
}

// The page's fields (as the reset left them) become the settings.
void WritePage1(Cdialog* form) {
    TFormPage& p = form->Page();
    // The other way round from ReadPage1: here the page is the source and the settings follow it.
    SysSetAngleMode(p.choices[k_angle]);
    SysSetNumberFormat(p.choices[k_format]);
    SysSetDigits(p.choices[k_digits]);
    SysSettings().m_decimalComma = std::uint32_t(p.choices[k_mark]);
    SysSetComplexMode((p.checked >> k_complex) & 1);
    // The language is set outright instead of being read from the page, and the field is then set
    // to match, so the list and the settings agree after a reset.
    HomeWriteLanguage(k_english);
    p.choices[k_language] = HomeRowOfLanguage(k_english);
}

void Changed1(Cdialog* form, uintptr_t value, int field) {
    int item = int(value);
    // A choice reports its index plus k_choiceFieldId, while a check box reports its bare index.
    // That offset keeps k_angle and k_complex, both 0, apart in this switch.
    switch (field) {
        case k_angle + k_choiceFieldId:
            SysSetAngleMode(item);
            break;
        case k_format + k_choiceFieldId:
            SysSetNumberFormat(item);
            break;
        case k_digits + k_choiceFieldId:
            SysSetDigits(item);
            break;
        case k_mark + k_choiceFieldId:
            SysSettings().m_decimalComma = std::uint32_t(item);
            break;
        case k_language + k_choiceFieldId:
            // For a choice the value is a row, so it is turned into a language number first: row 3
            // writes language 3, but row 4 writes language 7.
            HomeWriteLanguage(HomeLanguageOfRow(item));
            // A new language affects texts beyond this form, so the whole desktop is painted
            // again.
            if (g_desktop) g_desktop->Repaint(true);
            break;
        case k_complex:
            SysSetComplexMode(value ? 1 : 0);
            break;
        default:
            break;
    }
    (void)form;
}

bool Page1(Cdialog* form, int event, uintptr_t value, int field) {
    if (event == k_formInitPage) ReadPage1(form);
    if (event == k_formClearPage) WritePage1(form);
    if (event == k_formChanged) Changed1(form, value, field);
    // Runs after the handlers above because it depends on the format they may have just changed:
    // moving from standard to fixed has to bring up the digits field at once. The two excluded
    // events leave the masks alone.
    if (event != k_formFormatValue && event != k_formPainted) ShowOverrides(form);
    return false;
}

bool Page2(Cdialog* form, int event, uintptr_t value, int field) {
    TFormPage& p = form->Page();
    TCalcSettings& s = SysSettings();
    // Either pointer may be null, so each relayout after a font change is guarded.
    CCommandLine* line = SysObject() ? SysObject()->m_commandLine : nullptr;
    if (event == k_formInitPage) {
        // The setting counts from 1 and the rows from 0. Small is 1 and row 0; a value other than
        // 1 shows as large. The change branch adds the 1 back.
        p.choices[k_fontSize] = s.m_font == 1 ? 0 : 1;
        SetBit(p.checked, k_textbook, s.m_textbookDisplay != 0);
        form->SetFieldText(k_deviceName, s.m_name);
    } else if (event == k_formClearPage) {
        s.m_textbookDisplay = 0;
        s.m_font = 2;
        if (line) line->Relayout();
        form->SetFieldText(k_deviceName, StoredDeviceName(0));
    } else if (event == k_formChanged && field == k_fontSize + k_choiceFieldId) {
        s.m_font = std::uint32_t(value) + 1;
        if (line) line->Relayout();
    } else if (event == k_formChanged && field == k_deviceName + k_editFieldId) {
        // For the edit field the value carries a pointer to its text, not a number.
        WriteDeviceName(reinterpret_cast<const char16_t*>(value));
        // Puts back the name as kept, so that a text longer than k_homeDeviceNameUnits appears cut
        // to what was really stored.
        form->SetFieldText(k_deviceName, s.m_name);
    } else if (event == k_formChanged && field == k_textbook) {
        s.m_textbookDisplay = value ? 1 : 0;
    }
    return false;
}

// ---- An app's mode overrides ----

enum : int { k_overAngle = 0, k_overFormat = 1, k_overDigits = 2, k_overComplex = 3 };

const TFormChoice k_overrideChoices[] = {
    Choice(121, 18, 88, 0, &k_overrideAngleSource, 20, 14),
    Choice(121, 34, 88, 0, &k_overrideFormatSource, 27, 15),
    Choice(226, 34, 42, 0, &k_digitSource, 28, 0),
    Choice(121, 50, 88, 0, &k_overrideComplexSource, 32, 17),
};

// Maps a field of the override form to the app's word for it, so that reading, clearing and
// changing can share one indexed access. The numbers match the order of k_overrideChoices, and
// anything beyond the digits lands on m_complex, so callers must stay within 0 to 3.
std::int32_t* OverrideWord(TAppModeWords* app, int field) {
    switch (field) {
        case k_overAngle:
            return &app->m_angle;
        case k_overFormat:
            return &app->m_format;
        case k_overDigits:
            return &app->m_digits;
        default:
            return &app->m_complex;
    }
}

bool Overrides(Cdialog* form, int event, uintptr_t value, int field) {
    TFormPage& p = form->Page();
    TAppModeWords* app = SysCurrentAppModes();
    // The form edits the current app's words in place; without an app there is nothing to read or
    // write, and the page is left as it is.
    if (!app) return false;
    if (event == k_formInitPage) {
        // A negative word is shown as row 0, though the stored word itself is not changed.
        for (int k = 0; k < 4; ++k) p.choices[k] = std::max(0, *OverrideWord(app, k));
    } else if (event == k_formClearPage) {
        // Zero selects the system row for angle, format and complex results, so clearing the page
        // removes these overrides.
        for (int k = 0; k < 4; ++k) *OverrideWord(app, k) = 0;
        // Called after all four words are written, so that it works from the new values and not
        // from a half-cleared set.
        SysSyncCasSettings();
    } else if (event == k_formChanged && field >= k_choiceFieldId && field < k_choiceFieldId + 4) {
        *OverrideWord(app, field - k_choiceFieldId) = std::int32_t(value);
        SysSyncCasSettings();
    }
    // Rows 0 and 1 are system and standard, which take no digits; fixed is row 2, so the field
    // appears from there on. On page 1, which has no system row, the same limit lies one lower.
    SetBit(p.shownChoices, k_overDigits, p.choices[k_overFormat] > 1);
    return false;
}

const char16_t* OverrideTitle(Cdialog*, std::uint32_t id) { return SysExpandAppTitle(id); }

TFormTemplate OverrideTemplate() {
    TFormTemplate t;
    t.choiceCount = 4;
    t.choices = k_overrideChoices;
    t.focusGroup = k_groupChoice;
    t.focusIndex = k_overAngle;
    t.callback = Overrides;
    t.titleId = 1280;
    t.titleFn = OverrideTitle;
    t.helpId = 76;
    return t;
}
const TFormTemplate k_overrideForm = OverrideTemplate();

// ---- The view ----

void EnterHomeModes(const TViewRecord*) {
    // Remembers the language in force when the form opens. The language list goes back to this
    // value when it is cancelled, so it has to be stored before the user can browse.
    if (CSystem* sys = SysObject())
        sys->m_fallbackLanguage = std::int32_t(SysSettings().m_language);
    CdialogCreate(&k_page1, nullptr);
}

void SerializeForm(TSerialStream& s, void* window) { static_cast<Cdialog*>(window)->Serialize(s); }

void SaveHomeModes(const TViewRecord* view, std::vector<std::uint8_t>& out) {
    TViewIdentity id{view->m_appIndex, view->m_viewNumber};
    auto* form = g_desktop ? dynamic_cast<Cdialog*>(g_desktop->Focus()) : nullptr;
    // Stores the full form state only when the form itself has the focus and saving it works;
    // otherwise just the view's identity is written, which still tells which view was open.
    if (!form || !SysSaveWindowState(id, SerializeForm, form, out)) SysSaveViewIdentity(id, out);
}

bool RestoreHomeModes(const TViewRecord*, std::size_t count, const std::uint8_t* data) {
    auto* form = g_desktop ? dynamic_cast<Cdialog*>(g_desktop->Focus()) : nullptr;
    // Having no focused form counts as success, with the data ignored; only a failed restore into
    // an existing form returns false.
    return !form || SysRestoreWindowState(count, data, SerializeForm, form);
}

TViewRecord MakeModesView() {
    TViewRecord view;
    view.m_enter = EnterHomeModes;
    view.m_leave = SysLeaveFormView;
    view.m_saveState = SaveHomeModes;
    view.m_restoreState = RestoreHomeModes;
    // A negative app index marks a system view; the language list relies on this to tell Home and
    // Home Modes from an app's view.
    view.m_appIndex = -1;
    view.m_viewNumber = k_viewHomeModes;
    view.m_titleId = 33;
    view.m_helpId = k_homeModesHelp;
    return view;
}
const TViewRecord k_modesView = MakeModesView();

}  // namespace

void HomeWriteLanguage(int language) {
    TCalcSettings& s = SysSettings();
    // Updates the setting and writes the file together, with the device name passed along because
    // the file holds both. Nothing is repainted here; Changed1 does that itself after the call.
    s.m_language = std::uint32_t(language);
    HalWriteLanguageFile(language, s.m_name);
}

int HomeLanguageOfRow(int row) {
    // Row 2 gives language 5; a row outside 0 to 6 gives English, so the table is never read out
    // of bounds.
    return row >= 0 && row < k_homeLanguageRows ? k_languages[row] : k_english;
}

// Searches the same table backwards: language 5 is found at row 2. An unknown number gives row 0,
// which stands for language 4, so the two functions undo each other only for numbers in the table.
int HomeRowOfLanguage(int language) {
    for (int k = 0; k < k_homeLanguageRows; ++k)
        if (k_languages[k] == language) return k;
    return 0;
}

const TViewRecord* HomeModesViewRecord() { return &k_modesView; }

// The view record is not needed, since the form finds the app through SysCurrentAppModes; the
// parameter is there to fit the signature of an enter routine.
void HomeOpenModeOverrides(const TViewRecord*) { CdialogCreate(&k_overrideForm, nullptr); }

void OpenHomeModes() { SysSetView(&k_modesView); }
