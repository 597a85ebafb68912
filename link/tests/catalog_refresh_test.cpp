// After an object arrives or goes over the link, the catalog of its kind, when it is the
// current view, is refreshed through the hooks the catalogs register: stand-in catalogs
// (full-screen boxes counting the system's lists) and recording hooks.

#include "link/tests/link_test_peer.h"

#include <string>

#include "language/obj_serialize.h"
#include "system/catalog_hooks.h"
#include "system/sys_apps.h"
#include "system/sys_notes.h"
#include "system/sys_program_list.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/desktop.h"

using namespace link_test;

namespace {

std::string s_log;
int s_paints = 0;
CChoose* s_catalog = nullptr;

int CurrentViewNumber() {
    const TViewRecord* view = SysObject()->m_currentView;
    return view ? view->m_viewNumber : -1;
}

// The rows of the stand-in catalog of the current view, counted as the real ones count them.
int Rows(CChoose*, int, int) {
    switch (CurrentViewNumber()) {
    case k_viewNoteCatalog:
        return SysNoteCount();
    case k_viewProgramCatalog:
        // One row more than there are programs, which is why the cases expect 2 rows with P1
        // stored and 1 after it is deleted.
        return SysProgramCount() + 1;
    case k_viewAppLibrary:
        return int(SysAppList().size());
    default:
        // Lists and matrices get a fixed count, so their cases expect 10 after an arrival and
        // after a deletion alike.
        return 10;
    }
}

bool PaintRow(CChoose*, int, int, int, Cbitmap*, int, int, int, int&, bool) {
    ++s_paints;
    return true;
}

const TChooseSource k_catalogSource = [] {
    TChooseSource s;
    s.countFn = Rows;
    s.itemPaint = PaintRow;
    return s;
}();

const TChooseItem k_popUpRow = [] {
    TChooseItem item;
    item.text[0] = u'x';
    return item;
}();
const TLabelSource* const k_popUpRows[] = {&k_popUpRow};
const TChooseSource k_popUpSource = [] {
    TChooseSource s;
    s.items = k_popUpRows;
    s.count = 1;
    return s;
}();

TViewRecord StandIn(int number) {
    TViewRecord v;
    v.m_appIndex = -1;
    v.m_viewNumber = number;
    v.m_enter = [](const TViewRecord*) {
        s_catalog = new CChoose(g_desktop, &k_catalogSource, false, false, true, nullptr, nullptr,
                                nullptr, false);
    };
    v.m_leave = [](const TViewRecord*) {
        delete s_catalog;
        // Cleared so that the assertion in Open catches a view that built no box, instead of
        // passing on a deleted one.
        s_catalog = nullptr;
    };
    return v;
}

const int k_standInViews[] = {k_viewAppLibrary, k_viewMatrixCatalog, k_viewListCatalog,
                              k_viewProgramCatalog, k_viewNoteCatalog};

class LinkCatalogRefresh : public TLinkPeer {
protected:
    // Registered by address, so these records must stay alive until the destructor has
    // unregistered them.
    TViewRecord m_views[5] = {StandIn(k_viewAppLibrary), StandIn(k_viewMatrixCatalog),
                              StandIn(k_viewListCatalog), StandIn(k_viewProgramCatalog),
                              StandIn(k_viewNoteCatalog)};

    LinkCatalogRefresh() {
        for (const TViewRecord& v : m_views) SysRegisterSystemView(v.m_viewNumber, &v);
        TCatalogHooks& hooks = SysCatalogHooks();
        hooks.refreshNoteCatalog = [] { s_log += "bar "; };
        hooks.sortNoteCatalog = [] { s_log += "notes "; };
        hooks.sortProgramCatalog = [] { s_log += "programs "; };
        hooks.sortAppList = [](CChoose* box) {
            // The box passed in must be the current catalog's own; a different one changes the
            // logged word and fails the comparison.
            s_log += box == s_catalog ? "apps " : "apps(wrong box) ";
        };
        s_log.clear();
    }
    ~LinkCatalogRefresh() override {
        SysShowHomeView();
        for (int n : k_standInViews) SysRegisterSystemView(n, nullptr);
        SysCatalogHooks() = TCatalogHooks{};
    }
    void Open(int view) {
        SysSetView(SysSystemView(view));
        ASSERT_NE(s_catalog, nullptr);
        s_log.clear();
        s_paints = 0;
    }
};

Bytes Serialized(const char16_t* source) {
    TQVObj* obj = ParseAndEvaluate(source);
    // The reference is held across both serializer calls: the first gives the size of the buffer
    // that the second fills.
    ObjAddRef(obj);
    Bytes out(ObjSerializedSize(obj));
    ObjSerializeTo(obj, out.data());
    ObjRelease(obj);
    return out;
}

Bytes Program(const char16_t* name) {
    return ObjectPacket(247, 6, name, 0, Utf16(u"EXPORT F()\nBEGIN\nRETURN 1;\nEND;\n"));
}

// Each kind while its own catalog is current: the hooks in their order, and the box shows
// the new count (and is drawn again).
TEST_F(LinkCatalogRefresh, EachKindRefreshesItsOwnCatalog) {
    struct TCase {
        int view;
        Bytes packet;
        const char* log;
        int rowsAfter;
    };
    // The order matters, because the cases build on each other: N1 arrives and gives 1 row, then
    // its deletion gives 0, and P1 goes from 2 rows back to 1. The last case deletes an app name
    // that is not expected to exist, so the row count stays at the size taken here while the sort
    // hook must still run.
    const TCase cases[] = {
        {k_viewNoteCatalog, ObjectPacket(247, 5, u"N1", 0, Utf16(u"text")), "bar notes ", 1},
        {k_viewNoteCatalog, ObjectPacket(235, 5, u"N1", 0, {}, true), "bar notes ", 0},
        {k_viewProgramCatalog, Program(u"P1"), "programs ", 2},
        {k_viewProgramCatalog, ObjectPacket(235, 6, u"P1", 0, {}, true), "programs ", 1},
        {k_viewListCatalog, ObjectPacket(247, 3, u"", 2, Serialized(u"{1,2}")), "", 10},
        {k_viewListCatalog, ObjectPacket(235, 3, u"", 2, {}, true), "", 10},
        {k_viewMatrixCatalog, ObjectPacket(247, 4, u"", 1, Serialized(u"[[1]]")), "", 10},
        {k_viewMatrixCatalog, ObjectPacket(235, 4, u"", 1, {}, true), "", 10},
        {k_viewAppLibrary, ObjectPacket(235, 2, u"Nothing", 0, {}, true), "apps ",
         int(SysAppList().size())},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << ", packet " << int(c.packet[0]));
        Open(c.view);
        // Taken before the packet and asked for its count afterwards, so the refresh has to update
        // this same box rather than put a new one in its place.
        CChoose* box = s_catalog;
        ASSERT_TRUE(Exchange(c.packet));
        EXPECT_EQ(s_log, c.log);
        EXPECT_EQ(box->ItemCount(), c.rowsAfter);
        // An empty catalog has no row to paint, so painting is checked only where rows are
        // expected.
        if (c.rowsAfter > 0) {
            EXPECT_GT(s_paints, 0) << "the catalog is drawn again";
        }
    }
}

// Another view current: no catalog hook runs.
TEST_F(LinkCatalogRefresh, OtherViewsAreLeftAlone) {
    const Bytes packets[] = {
        ObjectPacket(247, 5, u"N2", 0, Utf16(u"text")), Program(u"P2"),
        ObjectPacket(247, 3, u"", 4, Serialized(u"{3}")),
        ObjectPacket(235, 2, u"Nothing", 0, {}, true),
    };
    // The list packet does match this view, yet it logs nothing either, since the fixture records
    // no hook for lists.
    Open(k_viewListCatalog);
    for (const Bytes& p : packets) ASSERT_TRUE(Exchange(p));
    EXPECT_EQ(s_log, "");
    SysShowHomeView();
    // The same packets go out again with the home view current, so the note, the program and the
    // list now arrive under names already used.
    for (const Bytes& p : packets) ASSERT_TRUE(Exchange(p));
    EXPECT_EQ(s_log, "");
}

// A pop-up over the note catalog keeps its bar: only the order and the rows follow.
TEST_F(LinkCatalogRefresh, ANoteUnderAPopUpLeavesTheBarAlone) {
    Open(k_viewNoteCatalog);
    CChoose* popUp = CChoose::Create(&k_popUpSource);
    // Makes sure the pop-up really has the focus, since that is what sets this case apart from the
    // plain note case, which logs the bar as well.
    ASSERT_EQ(DesktopFocusedChoose(), popUp);
    ASSERT_TRUE(Exchange(ObjectPacket(247, 5, u"N3", 0, Utf16(u"text"))));
    EXPECT_EQ(s_log, "notes ");
    // The catalog underneath must count the new note even though it is not the focused box.
    EXPECT_EQ(s_catalog->ItemCount(), 1);
    EXPECT_EQ(popUp->ItemCount(), 1) << "the pop-up keeps its own rows";
    // Deleted here, before the fixture's destructor leaves the note catalog beneath it.
    delete popUp;
}

}  // namespace
