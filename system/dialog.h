// Cdialog: the input form of every settings screen. A read-only template per
// page lays out labels, check boxes, choose fields and edit fields; the form
// moves the focus between them, edits on the command line and reports every
// change to the template's callback. Pages form a chain turned by page keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decimal/dec_types.h"
#include "platform/view_state_stream.h"
#include "toolkit/window.h"

class Cdialog;
struct TChooseSource;
struct TSoftKey;
struct TMenuBar;
struct TFormBinding;

inline constexpr int k_formFieldsMax = 32;

// Field groups, and the field ids of the events (index + 0x100 x group for
// choose and edit fields).
enum : int { k_groupCheck = 0, k_groupChoice = 1, k_groupEdit = 2 };
inline constexpr int k_choiceFieldId = 0x100;
inline constexpr int k_editFieldId = 0x200;

// Form events (the callback's event word).
enum : int {
    k_formInitPage = 0,
    k_formPrevPage = 1,
    k_formNextPage = 2,
    k_formChanged = 3,
    k_formOpened = 4,
    k_formClearPage = 5,
    k_formResetField = 6,
    k_formFormatValue = 7,  // value: std::u16string* out, field: index; true = use it
    k_formValidate = 8,     // value: const TDecimal*; false refuses
    k_formKey = 9,          // value: the key code; true consumes it
    k_formPainted = 10,
    k_formEditPressed = 11,  // value: the text about to be sent; true = handled
};

// Template flags.
enum : uint32_t {
    k_formOwnOkCancel = 0x1,  // CANCL and OK keys; ENTER and ON close the form
    k_formStatusIcons = 0x2,
    k_formOkOnAccept = 0x4,  // accepting an edited field also presses OK
};

// Edit field flags.
enum : uint32_t {
    k_editNumber = 0x1,
    k_editExpression = 0x2,
    k_editRightAligned = 0x4,
};

// A label's text: the routine's, else the text id's, else the direct text.
struct TFormText {
    const char16_t* (*textFn)(Cdialog* form, int index) = nullptr;
    uint32_t textId = 0;
    const char16_t* text = nullptr;
};

struct TFormLabel {
    int x = 0, y = 0, width = 0;
    TFormText label;
};

struct TFormChoice {
    int x = 0, y = 0, width = 0;
    int defaultChoice = 0;
    const TChooseSource* source = nullptr;
    bool editable = false;  // typing a value selects an item
    uint32_t promptId = 0;
    TFormText label;
};

// A check box drawn as a picture instead of a frame with a check mark: a black frame
// around rows of text art ('#' ink, anything else paper) for the inside, inverted while
// checked. The box is width x height pixels, frame included.
struct TFormPicture {
    int width = 0, height = 0;
    const char* const* rows = nullptr;  // height - 2 rows of width - 2 characters
};

struct TFormCheck {
    int x = 0, y = 0;
    bool defaultChecked = false;
    uint32_t promptId = 0;
    TFormText label;
    const TFormPicture* picture = nullptr;
};

struct TFormEdit {
    int x = 0, y = 0, width = 0;
    const char16_t* (*defaultTextFn)(int index) = nullptr;
    uint32_t defaultTextId = 0;
    const char16_t* defaultText = nullptr;
    TDecimal defaultValue = {};  // kind 0 (NaN): no value
    uint32_t flags = 0;
    uint32_t promptId = 0;
    TFormText label;
    const char16_t* prompt = nullptr;
};

// (form, event, value, field) -> handled.
using TFormCallback = bool (*)(Cdialog* form, int event, uintptr_t value, int field);

struct TFormTemplate {
    uint32_t flags = 0;
    int labelCount = 0;
    const TFormLabel* labels = nullptr;
    int choiceCount = 0;
    const TFormChoice* choices = nullptr;
    int checkCount = 0;
    const TFormCheck* checks = nullptr;
    int editCount = 0;
    const TFormEdit* edits = nullptr;
    int focusGroup = k_groupCheck, focusIndex = 0;
    const TFormTemplate* prev = nullptr;
    const TFormTemplate* next = nullptr;
    bool (*close)(Cdialog* form, int ok) = nullptr;  // true: the form closes
    TFormCallback callback = nullptr;
    uint32_t titleId = 0;
    const char16_t* (*titleFn)(Cdialog* form, uint32_t titleId) = nullptr;
    int helpId = k_helpInherit;
    bool (*labelPainter)(Cdialog* form, const TFormText* label, int x, int y, int width) = nullptr;
    // The soft-key bar while a field is edited; null: k_formEditBar.
    const TMenuBar* editBar = nullptr;
};

// The state of one page; all pages keep theirs while the form lives.
struct TFormPage {
    uint32_t shownLabels = 0, shownChoices = 0, shownChecks = 0, shownEdits = 0;
    uint32_t checked = 0;
    std::u16string texts[k_formFieldsMax];
    TDecimal values[k_formFieldsMax] = {};
    int32_t choices[k_formFieldsMax] = {};
    int focusGroup = k_groupCheck, focusIndex = 0;
    TFormPage* prev = nullptr;
    TFormPage* next = nullptr;
};

class Cdialog : public Cwindow {
public:
    Cdialog(const TRectSpec& placement, const TFormTemplate* form, void* ownedData);
    ~Cdialog() override;

    // Pages.
    void InitPage(int event);
    void RefreshAllFields(int event);
    bool PrevPage();
    bool NextPage();
    void GoToPage(int n);
    int PageNumber() const;  // 1-based
    int PageCount() const;

    // Fields.
    void SetCurrentField(int group, int index);
    int FocusGroup() const { return m_page->focusGroup; }
    int FocusIndex() const { return m_page->focusIndex; }
    bool CurrentFieldEditable() const;
    static bool FocusedFieldEditable();
    void SetCheck(int state);
    bool Checked(int index) const { return (m_page->checked >> index) & 1; }
    void SetChoice(int item);
    int Choice(int index) const { return m_page->choices[index]; }
    bool StepCurrentChoice(int direction);
    // The same wrap-around step for rows that keep their own index: false when it wrapped.
    static bool StepChoice(int direction, int (*current)(), int (*count)(), void (*set)(int index));
    void SetFieldText(int index, const char16_t* text);
    void SetCurrentFieldText(const char16_t* text);
    const std::u16string& FieldText(int index) const { return m_page->texts[index]; }
    void SetFieldValue(int index, const TDecimal& value);
    TDecimal FieldValue(int index) const;
    bool CommitEdit(const TDecimal& value);
    void ResetField();
    void NextEditField();
    void OpenChoiceList();
    void SetMessageId(uint32_t id) { m_messageId = id; }
    void SetCopyMask(uint32_t mask) { m_copyMask = mask; }
    bool Resetting() const { return m_resetting; }
    // Shows the message id a validator left (or "Invalid input") and clears it.
    void ShowRefusal();

    // Editing on the command line.
    bool BeginEdit(int firstKey, const char16_t* firstText) override;
    bool BeginFieldEdit(bool fromEditKey, const char16_t* firstText);
    bool Editing() const { return m_editing; }
    void AcceptEdit();
    void CancelEdit();
    static bool EditKeyHook(Cwindow* line, const TEvent& event);

    void Ok();
    void Cancel();

    bool CopyText(char16_t* buffer, int size) override;
    int GetHelpId() override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;
    bool OnText(const TEvent& event) override;
    void Serialize(TSerialStream& stream);
    // The form's part of a view's saved state, as bytes.
    std::vector<uint8_t> SaveState();
    void RestoreState(const std::vector<uint8_t>& state);

    // Ties edit fields 0..count-1 to slots of the current app's data block
    // (system/form_app_data.h); app form callbacks call it with their events.
    bool BindAppData(int event, uintptr_t value, int field, int count, const TFormBinding* bindings,
                     bool changedFlag1Only);

    const TFormTemplate* Template() const { return m_template; }
    TFormPage& Page() { return *m_page; }
    // The template's callback (false without one).
    bool Notify(int event, uintptr_t value, int field);

private:
    struct TRect {
        int x, y, w, h;
    };
    // The first page's template.
    const TFormTemplate* FirstTemplate() const;
    // Whether the templates close in a ring, so that paging turns round.
    bool TurnsRound() const;
    bool FieldShown(int group, int index) const;
    TRect FieldRect(int group, int index) const;
    int ScoreFor(int direction, const TRect& a, const TRect& c) const;
    void MoveFocus(int direction);
    void FocusEdge(bool top);
    static uint32_t MoveRepeat(Cwindow* window, uintptr_t direction, uintptr_t key);
    static uint32_t StepRepeat(Cwindow* window, uintptr_t direction, uintptr_t key);
    void EndEdit();
    std::u16string PresentText() const;
    void UpdateTypedTextFlag();
    std::u16string FieldPrompt() const;
    void PaintField(int group, int index);
    void PaintPicture(const TFormPicture& picture, int x, int y, bool checked);
    void PaintLabel(const TFormText& label, int x, int y, int width, bool own, int index);

    const TFormTemplate* m_template;
    TFormPage* m_page;
    TFormPage m_firstPage;
    std::vector<TFormPage> m_otherPages;
    bool m_resetting = false;
    bool m_editing = false;
    uint32_t m_messageId = 0;
    uint32_t m_copyMask = 0;
    char16_t m_prefix[8] = {};
    uint32_t m_prefixTime = 0;
};

Cdialog* CdialogCreate(const TFormTemplate* form, void* ownedData);

// Caption icon routine of titles with status icons: the home screen's mode icon,
// through the routine the home screen registers at start-up (none before).
int32_t GfxTitleBarIcons(Cbitmap** image, int index, int width);
// modeIcon (out image) -> (icon width << 16) | icon x.
void SysSetTitleBarModeIcon(int32_t (*modeIcon)(Cbitmap** image));

// The form bars.
extern const TMenuBar k_formBar;
extern const TMenuBar k_formEditBar;
