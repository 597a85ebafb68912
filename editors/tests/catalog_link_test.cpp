// The editors' catalogs while the link stores or deletes their objects: the note catalog's
// bar, order and rows, the program catalog's order and rows, and the list and matrix
// catalogs drawn again with the new values, each through a peer on the link's socket.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "editors/editors_install_lists.h"
#include "editors/list_catalog.h"
#include "editors/matrix_catalog.h"
#include "editors/note_catalog.h"
#include "editors/program_catalog.h"
#include "editors/tests/editors_fixture.h"
#include "language/obj_serialize.h"
#include "link/tests/link_test_peer.h"
#include "system/sys_notes.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_settings.h"
#include "toolkit/choose.h"

namespace {

using link_test::Bytes;
using link_test::ObjectPacket;
using link_test::Utf16;
using sysobj_test::Ascii;

class CatalogLink : public editors_test::EditorsScreen {
protected:
    int m_peer = -1;

    CatalogLink() {
        EditorsInstallLists();
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        LinkPipeAdoptPeer(fds[0]);
        m_peer = fds[1];
    }
    ~CatalogLink() override {
        if (m_peer >= 0) ::close(m_peer);
        LinkClosePipe();
    }

    void Exchange(const Bytes& bytes) {
        ASSERT_EQ(::send(m_peer, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        ASSERT_TRUE(LinkProcessPacket());
    }
    // The texts the link's packet drew on the screen while it was handled.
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
    std::string Key(int i) { return Ascii(m_screen.Menu().KeyLabel(i)); }
    // The note names down the catalog's rows.
    std::string NoteRows() {
        std::string rows;
        for (int r = 0; r < NoteCatalogBox()->ItemCount(); ++r) {
            TNoteEntry* e = SysNoteAt(NoteCatalogRowIndex(r));
            rows += e ? Ascii(e->m_name.c_str()) : std::string("?");
            rows += ' ';
        }
        return rows;
    }
    std::string ProgramRows() {
        std::string rows;
        for (int r = 1; r < ProgramCatalogBox()->ItemCount(); ++r) {
            TProgram* p = ProgramCatalogRowProgram(r);
            rows += p ? Ascii(p->GetName()) : std::string("?");
            rows += ' ';
        }
        return rows;
    }
};

Bytes Serialized(const char16_t* source) {
    TQVObj* obj = ParseAndEvaluate(source);
    ObjAddRef(obj);
    Bytes out(ObjSerializedSize(obj));
    ObjSerializeTo(obj, out.data());
    ObjRelease(obj);
    return out;
}

Bytes Note(const char16_t* name) { return ObjectPacket(247, 5, name, 0, Utf16(u"from the peer")); }
Bytes Program(const char16_t* name) {
    return ObjectPacket(247, 6, name, 0, Utf16(u"EXPORT F()\nBEGIN\nRETURN 1;\nEND;\n"));
}
Bytes Delete(int type, const char16_t* name) { return ObjectPacket(235, type, name, 0, {}, true); }

TEST_F(CatalogLink, NotesArrivingAndGoingShowInTheCatalogAndItsBar) {
    SysSettings().m_noteSortByName = 1;
    SysSetView(NoteCatalogView());
    ASSERT_NE(NoteCatalogBox(), nullptr);
    EXPECT_EQ(Key(0), "") << "without notes only NEW";
    EXPECT_EQ(Key(1), "NEW");

    Exchange(Note(u"beta"));
    EXPECT_EQ(Key(0), "EDIT");
    EXPECT_EQ(NoteRows(), "beta ");
    // Alphabetical order: the note that sorts first takes row 0.
    std::vector<std::string> drawn = DrawnBy(Note(u"alpha"));
    EXPECT_EQ(NoteRows(), "alpha beta ");
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "alpha"), drawn.end()) << "drawn at once";

    // From the note's editor: the catalog comes back with the note's new text.
    NoteCatalogBox()->Select(1, false);
    Keys({editors_test::k_f1});
    ASSERT_EQ(View(), k_viewNoteEditor);
    Exchange(ObjectPacket(247, 5, u"beta", 0, Utf16(u"replaced")));
    EXPECT_EQ(View(), k_viewNoteCatalog);
    ASSERT_NE(NoteCatalogBox(), nullptr);
    EXPECT_EQ(NoteRows(), "alpha beta ");
    EXPECT_EQ(std::u16string(SysLoadNote(SysFindNote(u"beta", 8))), u"replaced");

    Exchange(Delete(5, u"alpha"));
    EXPECT_EQ(NoteRows(), "beta ");
    Exchange(Delete(5, u"beta"));
    EXPECT_EQ(NoteRows(), "");
    EXPECT_EQ(Key(0), "");
    EXPECT_EQ(Key(1), "NEW");
}

TEST_F(CatalogLink, ProgramsArrivingAndGoingShowInTheirSortedRows) {
    SysSettings().m_programSortByName = 1;
    Exchange(Program(u"Mid"));
    SysSetView(ProgramCatalogView());
    ASSERT_NE(ProgramCatalogBox(), nullptr);
    EXPECT_EQ(ProgramRows(), "Mid ");

    Exchange(Program(u"Zed"));
    Exchange(Program(u"Alf"));
    EXPECT_EQ(ProgramRows(), "Alf Mid Zed ");
    // A program replaced under its name (deleted and added at the list's end) keeps its row.
    ProgramCatalogBox()->Select(2, false);
    Exchange(Program(u"Mid"));
    EXPECT_EQ(ProgramRows(), "Alf Mid Zed ");
    EXPECT_EQ(ProgramCatalogBox()->Selected(), 2);

    // The editor showing it is left for the catalog first, which then shows the new rows.
    Keys({editors_test::k_f1});
    ASSERT_EQ(View(), k_viewProgramEditor);
    Exchange(Program(u"Mid"));
    EXPECT_EQ(View(), k_viewProgramCatalog);
    ASSERT_NE(ProgramCatalogBox(), nullptr);
    EXPECT_EQ(ProgramRows(), "Alf Mid Zed ");

    Exchange(Delete(6, u"Zed"));
    EXPECT_EQ(ProgramRows(), "Alf Mid ");
    Exchange(Delete(6, u"Alf"));
    EXPECT_EQ(ProgramRows(), "Mid ");
}

TEST_F(CatalogLink, ListAndMatrixCatalogsAreDrawnWithWhatArrived) {
    SysSetView(ListCatalogViewRecord());
    std::vector<std::string> drawn = DrawnBy(ObjectPacket(247, 3, u"", 2, Serialized(u"{7,8,9}")));
    // The row of L2 with its three elements.
    auto at = std::find(drawn.begin(), drawn.end(), "L2");
    ASSERT_NE(at, drawn.end());
    ASSERT_NE(at + 1, drawn.end());
    EXPECT_EQ(at[1], "3");

    SysSetView(MatrixCatalogViewRecord());
    drawn = DrawnBy(ObjectPacket(247, 4, u"", 1, Serialized(u"[[1,2,3],[4,5,6]]")));
    at = std::find(drawn.begin(), drawn.end(), "M1");
    ASSERT_NE(at, drawn.end());
    ASSERT_NE(at + 1, drawn.end());
    EXPECT_EQ(at[1], "2*3");
    drawn = DrawnBy(Delete(4, u"M1"));
    at = std::find(drawn.begin(), drawn.end(), "M1");
    ASSERT_NE(at, drawn.end());
    ASSERT_NE(at + 1, drawn.end());
    EXPECT_EQ(at[1], "1*1");
}

}  // namespace
