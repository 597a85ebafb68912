// The graphing apps' Symbolic view.
#include "apps/graph_apps_common/graph_symbolic_view.h"

#include <map>
#include <memory>

#include "editors/eq_list.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "system/sys_apps.h"
#include "system/sys_views.h"

namespace {

// GraphOpenSymbolicView sets this before it creates the list; the callbacks below read it because
// they receive only the list, row and column. It keeps its value after the view is left, and an
// app that opens its own list through GraphOpenEqList does not change it.
const TGraphSymbolicSpec* s_spec = nullptr;
// The open list: the view's leave routine destroys it.
CEQList* s_list = nullptr;

const char16_t* Title(CEQList*, std::uint32_t titleId) { return SysExpandAppTitle(titleId); }

// Index of each part's expression column; its label sits one lower. Part 0 takes 0 and 1, the
// check takes 2, and part 1 takes 5 and 6, which is why PartOfColumn splits at 5.
constexpr int k_partColumn[2] = {1, 6};

int PartOfColumn(int column) { return column >= 5 ? 1 : 0; }

// Slots lie equation by equation, parts side by side: with two parts, row 3 column 6 is slot 3 * 2
// + 1 = 7; with one part the column is ignored and row 3 is slot 3. A non-null result also means
// that there is a current app.
TEquationSlot* Slot(int row, int column) {
    TAppInstance* app = SysCurrentApp();
    if (!s_spec || !app || !SysAppGetData(app)) return nullptr;
    const int parts = s_spec->layout->partsPerEquation;
    return &GraphAppSide(app).slots[row * parts + (parts == 2 ? PartOfColumn(column) : 0)];
}

const char16_t* Text(CEQList*, int row, int column, int) {
    TEquationSlot* slot = Slot(row, column);
    return slot && slot->Text() ? slot->Text() : u"";
}

const char16_t* CheckText(CEQList*, int row, int, int) {
    return (GraphAppCheckedMask(SysCurrentApp()) >> row) & 1 ? u"1" : u"";
}

// Returns false if there is no slot or the slot rejects the value; the checked mask then stays as
// it was.
bool Store(CEQList*, int row, int column, TQVObj* value) {
    TEquationSlot* slot = Slot(row, column);
    if (!slot) return false;
    // A non-null return is the error object. It is released here, so the caller learns only that
    // the store failed.
    if (TQVObj* error = slot->StoreObject(value)) {
        ObjFreeIfUnused(error);
        return false;
    }
    TAppInstance* app = SysCurrentApp();
    // The result is discarded: the call is made only for its effect, ahead of the mask update.
    SysAppGetDataForWrite(app);
    // With two parts, filling the first while the second is empty leaves the check alone; filling
    // the second then sets the row's bit.
    if (GraphEquationDefined(*s_spec->layout, row))
        GraphAppSetCheckedMask(app, GraphAppCheckedMask(app) | (1u << row));
    return true;
}

// Clearing one part unchecks the whole equation, since a checked row must have all its parts
// defined.
void Clear(CEQList*, int row, int column) {
    TAppInstance* app = SysCurrentApp();
    TEquationSlot* slot = Slot(row, column);
    if (!slot) return;
    slot->Clear();
    GraphAppSetCheckedMask(app, GraphAppCheckedMask(app) & ~(1u << row));
}

void Toggle(CEQList*, int row, int) {
    if (s_spec) GraphToggleCheck(*s_spec->layout, row);
}

// The list source holds pointers to these columns, so the object must stay at one address while
// the source is in use.
struct TColumns {
    TEqColumn label[2], expression[2], check;
};

TColumns MakeColumns(const TGraphSymbolicSpec& spec) {
    TColumns c;
    for (int part = 0; part < spec.layout->partsPerEquation; ++part) {
        // Label, expression and check lie side by side: 2 to 48, 50 to 214, 220 to 232.
        c.label[part] = GraphLabelColumn(spec.labels[part], 2, 46);
        c.expression[part] = GraphExpressionColumn(50, 164, Text, Store, Clear);
        c.expression[part].textId = spec.promptId;
    }
    c.check = GraphCheckColumn(220, CheckText);
    return c;
}

// Source points into columns of the same object, so a copied or moved TBuilt would still refer to
// the old one; the map therefore holds it by unique_ptr.
struct TBuilt {
    TColumns columns;
    TEqListSource source;
};

// Builds a source the first time a spec is opened and keeps it, keyed by the spec's address. Later
// changes to a spec's contents have no effect on its list.
const TEqListSource* SourceFor(const TGraphSymbolicSpec* spec) {
    static std::map<const TGraphSymbolicSpec*, std::unique_ptr<TBuilt>> built;
    std::unique_ptr<TBuilt>& b = built[spec];
    if (!b) {
        b = std::make_unique<TBuilt>();
        b->columns = MakeColumns(*spec);
        TEqListSource& s = b->source;
        s = GraphEqListSource(spec->helpId, Toggle);
        s.titleId = spec->titleId;
        for (int part = 0; part < spec->layout->partsPerEquation; ++part) {
            s.columns[k_partColumn[part] - 1] = &b->columns.label[part];
            s.columns[k_partColumn[part]] = &b->columns.expression[part];
        }
        s.columns[2] = &b->columns.check;
    }
    return &b->source;
}

}  // namespace

bool GraphEquationDefined(const TGraphAppLayout& layout, int n) {
    TAppInstance* app = SysCurrentApp();
    if (!app || !SysAppGetData(app) || n < 0 || n >= 10) return false;
    TGraphAppSide& side = GraphAppSide(app);
    for (int part = 0; part < layout.partsPerEquation; ++part) {
        // Null and empty texts both count as undefined. Equation 4 of a two-part layout needs
        // slots 8 and 9.
        const char16_t* text = side.slots[n * layout.partsPerEquation + part].Text();
        if (!text || !*text) return false;
    }
    return true;
}

// Clearing needs no definition, so a check can be removed even from an equation that has become
// incomplete.
void GraphToggleCheck(const TGraphAppLayout& layout, int n) {
    TAppInstance* app = SysCurrentApp();
    const std::uint32_t mask = GraphAppCheckedMask(app);
    if (mask & (1u << n))
        GraphAppSetCheckedMask(app, mask & ~(1u << n));
    else if (GraphEquationDefined(layout, n))
        GraphAppSetCheckedMask(app, mask | (1u << n));
}

void GraphOpenSymbolicView(const TGraphSymbolicSpec* spec) {
    s_spec = spec;
    GraphOpenEqList(SourceFor(spec));
}

// At most one list is open: the previous one is destroyed before its successor is created.
CEQList* GraphOpenEqList(const TEqListSource* source) {
    if (s_list) s_list->DestroyAndDelete();
    s_list = CEQList::Create(source, true);
    return s_list;
}

CEQList* GraphSymbolicList() { return s_list; }

TEqColumn GraphLabelColumn(const char16_t* text, int x, int width) {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellLabel, false, x, width);
    c.labelText = text;
    return c;
}

TEqColumn GraphExpressionColumn(int x, int width, const char16_t* (*text)(CEQList*, int, int, int),
                                bool (*store)(CEQList*, int, int, TQVObj*),
                                void (*clear)(CEQList*, int, int)) {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellExpression, true, x, width);
    c.text = text;
    c.store = store;
    c.clear = clear;
    return c;
}

TEqColumn GraphCheckColumn(int x, const char16_t* (*text)(CEQList*, int, int, int)) {
    TEqColumn c;
    c.kind = EqColumnKind(k_eqCellCheck, true, x, 12);
    c.text = text;
    return c;
}

TEqListSource GraphEqListSource(int helpId, void (*toggle)(CEQList*, int, int)) {
    TEqListSource s;
    // A default title; SourceFor replaces it with the spec's. The columns are left for the caller
    // to fill in.
    s.titleId = 1277;
    s.title = Title;
    s.helpId = helpId;
    s.rowCount = 10;
    s.toggleCheck = toggle;
    return s;
}

void GraphLeaveSymbolicView(const TViewRecord*) {
    CEQList* list = s_list;
    // Cleared first, so GraphSymbolicList answers null while the list is being torn down and a
    // second call does nothing. A running edit must end before the list is destroyed.
    s_list = nullptr;
    if (!list) return;
    if (list->Editing()) list->EndEdit();
    list->DestroyAndDelete();
}
