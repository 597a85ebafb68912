// CCharChooser: the character palette (key 67). It shows every character the screen font
// has a glyph for, page by page, collects a string with ECHO and types it into the focused
// window with OK; letters switch it to the syllable input, which offers the characters of
// a typed syllable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/window.h"

class CLabelString;
struct TGlyphRangeList;

class CCharChooser : public Cwindow {
public:
    static constexpr int k_maxCollected = 127;
    static constexpr int k_cellWidth = 16;
    static constexpr int k_gridTop = 16;
    static constexpr int k_helpId = 558;

    CCharChooser();
    ~CCharChooser() override;

    bool CopyText(char16_t* buffer, int size) override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    // Actions of the soft keys (also used by the keys 50 and 46).
    void Echo();
    void Ok();
    void Cancel();
    bool PreviousPage();
    bool NextPage();
    void OpenOther();
    void ChooseRange(int index);

    // Reading.
    char16_t SelectedCode() const { return m_code; }
    uint16_t PageStart() const { return m_first; }
    uint16_t PageEnd() const { return m_last; }
    bool InSyllableMode() const { return m_syllableMode; }
    const std::u16string& Letters() const { return m_letters; }
    int SyllableRow() const { return m_row; }
    int CandidateCount() const { return m_candCount; }
    int SelectedCandidate() const { return m_candSel; }
    const std::u16string& Collected() const { return m_collected; }
    // Codes shown in the grid (characters or candidates), row by row.
    const std::vector<char16_t>& Cells() const { return m_cells; }
    int Columns() const;
    int Font() const { return m_font; }
    int Rows() const;
    // The palette's own bottom: above the command line where that line shows over it.
    int Bottom() const { return m_bottom; }

    // The one open palette, null when none.
    static CCharChooser* Active();

private:
    void Layout();
    bool HasGlyph(char16_t c) const;
    int SelectedCell() const;
    void SelectCell(int cell);
    void MoveVertical(int delta);
    void KeyNormal(int code);
    void KeySyllable(int code);
    void Letter(char16_t c);
    void LookUp();
    void LeaveSyllableMode();
    void ShowBar();
    void Refresh();

    char16_t m_code = 32;
    uint16_t m_first = 32, m_last = 32;
    int m_candFirst = 0, m_candSel = 0;
    int m_row = -1;
    int m_candCount = 0;
    int m_step = 96;
    int m_font = 1;
    int m_bottom = 0;
    bool m_syllableMode = false;
    std::u16string m_collected;
    std::u16string m_letters;
    CLabelString* m_label = nullptr;
    bool m_somethingCollected = false;
    bool m_letterTyped = false;
    TGlyphRangeList* m_ranges = nullptr;
    std::vector<char16_t> m_cells;
};

// Opens the palette over the focused window (which must take typed text); null otherwise.
CCharChooser* CatOpenCharChooser();
