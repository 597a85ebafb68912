// The one-field name forms of the program and note catalogs (New, Save As, Rename): the
// field "Name:", OK and CANCL, and an accept routine that judges the typed name. At most
// one such form is open at a time.
#pragma once

#include <cstdint>
#include <string>

#include "editors/program_names.h"

class Cdialog;

struct TNameFormSpec {
    std::uint32_t titleId;
    std::uint32_t promptId;
    int fieldY;
    std::uint32_t takenMessageId;  // shown for TNameVerdict::k_taken
    // Judges the name; on k_ok it acts after the form has closed (and may switch views).
    TNameVerdict (*judge)(const std::u16string& name);
    void (*act)(const std::u16string& name);
};

// Opens the form over the current view with the field holding `initial` (may be null).
Cdialog* EditOpenNameForm(const TNameFormSpec& spec, const char16_t* initial);
// The open name form, or null; CloseNameForm deletes it without acting (a view is left).
Cdialog* EditOpenedNameForm();
void EditCloseNameForm();
