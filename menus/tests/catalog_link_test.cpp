// What the menus register for the layers below them: the App Library refreshed while the
// link deletes and stores an app (no row left naming an app that has gone), and the memory
// box in the title bar of the editors' full-screen catalogs.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "editors/editors_install_lists.h"
#include "editors/editors_install_programs.h"
#include "editors/list_catalog.h"
#include "editors/matrix_catalog.h"
#include "editors/note_catalog.h"
#include "editors/program_catalog.h"
#include "link/tests/link_test_peer.h"
#include "menus/app_library.h"
#include "menus/mem_manager.h"
#include "menus/tests/catalog_fixture.h"
#include "system/catalog_hooks.h"
#include "system/sys_views.h"

using namespace catalog_test;

namespace {

using link_test::Bytes;
using link_test::ObjectPacket;
using sysobj_test::Ascii;

class MenusCatalogLink : public CatalogScreen {
protected:
    int m_peer = -1;

    MenusCatalogLink() {
        EditorsInstallLists();
        EditorsInstallPrograms();
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        LinkPipeAdoptPeer(fds[0]);
        m_peer = fds[1];
    }
    ~MenusCatalogLink() override {
        if (m_peer >= 0) ::close(m_peer);
        LinkClosePipe();
    }

    void Exchange(const Bytes& bytes) {
        ASSERT_EQ(::send(m_peer, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        ASSERT_TRUE(LinkProcessPacket());
    }
    // One reply packet of the length-carrying form.
    Bytes Reply() {
        Bytes out(k_linkHeadBytes);
        EXPECT_EQ(::recv(m_peer, out.data(), out.size(), MSG_WAITALL), ssize_t(out.size()));
        std::size_t n = LinkGetBE32(out.data() + 2);
        out.resize(k_linkHeadBytes + n);
        EXPECT_EQ(::recv(m_peer, out.data() + k_linkHeadBytes, n, MSG_WAITALL), ssize_t(n));
        return out;
    }
    std::vector<std::string> DrawnBy(const Bytes& bytes) {
        std::vector<std::string> drawn;
        GfxSetTextDrawObserver(
            [](const char16_t* t, int n, int, int, Cbitmap*, void* user) {
                static_cast<std::vector<std::string>*>(user)->push_back(
                    Ascii(std::u16string(t, std::size_t(n)).c_str()));
            },
            &drawn);
        Exchange(bytes);
        GfxSetTextDrawObserver(nullptr, nullptr);
        return drawn;
    }
    static bool Has(const std::vector<std::string>& texts, const char* text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The screen's right end of the title bar, where the memory box sits (34 x 14 at x 220).
    std::vector<std::uint8_t> TitleBarEnd() {
        std::vector<std::uint8_t> all = m_screen.Levels();
        std::vector<std::uint8_t> part;
        for (int y = 1; y < 15; ++y)
            for (int x = 220; x < 254; ++x) part.push_back(all[std::size_t(y * 256 + x)]);
        return part;
    }
    std::vector<std::uint8_t> TitleBarEndOf(const TViewRecord* view) {
        SysSetView(view);
        m_screen.Desktop().Repaint(true);
        std::vector<std::uint8_t> part = TitleBarEnd();
        SysShowHomeView();
        return part;
    }
};

// A copy deleted over the link leaves the open library at once, and comes back when the
// peer sends it again; the library is drawn without a row for the app that went.
TEST_F(MenusCatalogLink, TheAppLibraryFollowsAnAppDeletedAndSentBack) {
    TAppInstance* other = nullptr;
    for (TAppInstance* app : SysAppList())
        if (app != SysCurrentApp()) other = app;
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(SysAppSaveAs(other, u"Linked"));
    TAppInstance* copy = SysFindApp(u"Linked");
    ASSERT_NE(copy, nullptr);
    SysAppSave(copy);  // its file, which the link sends

    SysSetView(CatAppLibraryView());
    CChoose* library = DesktopFocusedChoose();
    ASSERT_NE(library, nullptr);
    int rows = library->ItemCount();
    library->Select(rows - 1, false);
    Exchange(ObjectPacket(248, 2, u"Linked", 0, {}));
    Bytes sent = Reply();
    ASSERT_GT(sent.size(), 10u + 12u);

    std::vector<std::string> drawn = DrawnBy(ObjectPacket(235, 2, u"Linked", 0, {}, true));
    EXPECT_EQ(SysFindApp(u"Linked"), nullptr);
    EXPECT_EQ(library->ItemCount(), rows - 1);
    EXPECT_EQ(library->Selected(), rows - 2) << "the selection stays on a row that exists";
    EXPECT_FALSE(Has(drawn, "Linked"));
    EXPECT_TRUE(std::find(CatAppDisplayOrder().begin(), CatAppDisplayOrder().end(), copy) ==
                CatAppDisplayOrder().end());
    m_screen.Desktop().Repaint(true);  // no row may read the app that went

    drawn = DrawnBy(sent);
    ASSERT_NE(SysFindApp(u"Linked"), nullptr);
    EXPECT_EQ(library->ItemCount(), rows);
    EXPECT_TRUE(Has(drawn, "Linked"));
}

// The editors' four catalogs show the same memory box as the Memory Manager, through the
// hook the menus fill; without it their title bars end without one.
TEST_F(MenusCatalogLink, TheEditorsCatalogsShowTheMemoryBox) {
    ASSERT_NE(SysCatalogHooks().memoryBoxIcon, nullptr);
    std::vector<std::uint8_t> box = TitleBarEndOf(CatMemoryManagerView());
    ASSERT_NE(std::count(box.begin(), box.end(), box[0]), std::ptrdiff_t(box.size()))
        << "the box holds a figure";
    const struct {
        const char* name;
        const TViewRecord* view;
    } catalogs[] = {
        {"lists", ListCatalogViewRecord()},
        {"matrices", MatrixCatalogViewRecord()},
        {"programs", ProgramCatalogView()},
        {"notes", NoteCatalogView()},
    };
    for (const auto& c : catalogs) EXPECT_EQ(TitleBarEndOf(c.view), box) << c.name;
    TCaptionIconFn icon = SysCatalogHooks().memoryBoxIcon;
    SysCatalogHooks().memoryBoxIcon = nullptr;
    for (const auto& c : catalogs) EXPECT_NE(TitleBarEndOf(c.view), box) << c.name;
    SysCatalogHooks().memoryBoxIcon = icon;
}

}  // namespace
