// The Sequence app's Numeric view.
#include "apps/sequence/seq_numeric.h"

#include "apps/graph_apps_common/graph_app_store.h"
#include "apps/sequence/seq_block.h"
#include "apps/sequence/seq_model.h"
#include "apps/sequence/seq_terms.h"
#include "decimal/dec_intparts.h"
#include "decimal/dec_text.h"
#include "graphing/equation_set.h"
#include "graphing/num_view.h"
#include "language/obj.h"
#include "language/obj_access.h"
#include "system/sys_apps.h"
#include "toolkit/menu.h"

namespace {

constexpr std::uint32_t k_titleIndependentN = 1303;

// Links the columns to sequence numbers: SeqEnterNumeric fills it, and Cell, which is told only
// the column, reads it.
int s_columnSequence[10] = {};

// Computes one table cell. A column outside 0..9, an N that is not whole, or a term that is no
// real yields the undefined value.
TDecimal Cell(ABCNumView*, int column, const TDecimal& n) {
    TAppInstance* app = SysCurrentApp();
    if (column < 0 || column >= 10 || n.m_kind != 1) return TDecimal{};
    TDecimal rounded = n;
    if (!DecIsInteger(rounded)) return TDecimal{};
    const long long index = DecToInt64(rounded);
    TQVObj* value = SeqTerm(app, s_columnSequence[column], index);
    TDecimal d{};
    const bool real = ObjIsReal(value) && ObjGetReal(value, &d);
    // The term has been copied into d by now, so its object can be released.
    ObjFreeIfUnused(value);
    return real ? d : TDecimal{};
}

}  // namespace

void SeqEnterNumeric(const TViewRecord*) {
    TAppInstance* app = SysCurrentApp();
    // Fetched before the mask is read below, as the analysis it may run can uncheck sequences.
    TSeqModel* model = SeqModelOf(app);
    const std::uint8_t* block = SeqBlock(app, false);
    if (!model || !block) return;
    TNumSettings* settings = GraphAppNumSettings(app);
    if (!settings) return;
    app->m_flags |= k_appDataChanged;
    const std::uint32_t flags =
        ABCNumView::k_zoomKeys | ABCNumView::k_integersOnly | ABCNumView::k_noNegative;
    CNumView* view = GraphCreateNumView(settings, u"N", k_titleIndependentN, flags);
    if (!view) return;
    const std::uint32_t mask = SeqBlockChecked(block);
    // Room for the columns is made before the sequences are added, and both steps use the same
    // mask.
    view->ResetColumns(GraphCountBits(static_cast<std::uint16_t>(mask & 0x3FF)));
    SeqAddChecked(view->Equations(), model, mask, s_columnSequence);
    // Set after s_columnSequence is filled, because Cell looks up its sequence there.
    view->cellComputer = Cell;
    // The table starts no lower than 1, the first index of a sequence.
    DecFromInt32(1, view->lowerLimit);
    DecParse("9.99999999999E499", view->upperLimit, nullptr, true, '.', 0);
    Cmenu::SetBar(GraphNumViewBar());
    view->Repaint(true);
}
