// The Finance app's amortization table: a numeric view whose row column ("P") counts the
// groups of payments and whose three columns show each row's principal, interest and
// balance. It opens over the Time Value of Money form and closes back to it.
#pragma once

#include <string>

#include "apps/finance/fin_amort.h"
#include "graphing/num_view.h"

namespace financeapp {

class CAmortView : public ABCNumView {
public:
    // The table on `settings` (which outlive it), rounding the payments to `places`.
    CAmortView(const TRectSpec& placement, TNumSettings* settings, int places);
    ~CAmortView() override;

    int GetColumnCount() override { return 3; }
    std::u16string GetColumnHeader(int i) override;
    TDecimal ComputeCell(int i, const TDecimal& value) override;
    bool OnKey(const TEvent& event) override;

    int Places() const { return m_places; }
    // After the group size changed: the rows computed so far are dropped, the last row follows
    // the new size and the table shows its first row again.
    void Regroup();

private:
    int m_places;
    CFinAmortRows m_rows;
};

}  // namespace financeapp

// Opens the table over `form` (the focus returns there when it closes).
void FinOpenAmortTable(Cwindow* form);
void FinCloseAmortTable();
// For the tests: the open table (null when closed).
financeapp::CAmortView* FinAmortTable();
