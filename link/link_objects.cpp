// Object transfer over the link: the sender, the receiver, request, delete and directory.

#include "link/link_objects.h"

#include <cstring>
#include <string>
#include <vector>

#include "decimal/dec_intparts.h"
#include "language/obj.h"
#include "language/obj_new.h"
#include "language/obj_serialize.h"
#include "link/link_catalog_refresh.h"
#include "link/link_packet.h"
#include "link/link_port.h"
#include "link/link_protocol.h"
#include "platform/hal_chunked_file.h"
#include "platform/hal_file_names.h"
#include "platform/hal_files.h"
#include "system/sys_apps.h"
#include "system/sys_notes.h"
#include "system/sys_program.h"
#include "system/sys_program_list.h"
#include "system/sys_system.h"
#include "system/sys_vars.h"
#include "system/sys_views.h"
#include "toolkit/desktop.h"

namespace {

// Moves the calculator's objects between the system and the link, as packets of a head, a short
// description and a body whose form depends on the type. LinkSendObject has the description built
// by PutHead and the body by AppendBody, then fills in the length; LinkAnswerRequest goes through
// it, and LinkAnswerDirectory does so for variables. LinkReceiveObject and LinkDeleteObject parse
// the head first, check the name or the slot before changing anything, and then have the catalog
// of that type refreshed. Variables are addressed by index, while programs, notes and apps go by
// name.
constexpr std::uint32_t k_objectTimeoutMs = 1000;
constexpr char16_t k_theta = u'\u03B8';
constexpr int k_thetaIndex = 26;

// While this is null, ProgramInUse answers false and every program may be replaced or deleted.
TLinkProgramInUse g_programInUse = nullptr;

// Closes the remote-key gate for its lifetime.
struct TKeyGate {
    TKeyGate() { LinkSetRemoteKeysOpen(false); }
    // Runs on every way out of the scope. It opens the gate outright instead of restoring an
    // earlier state, so an inner gate would open it too early for an outer one.
    ~TKeyGate() { LinkSetRemoteKeysOpen(true); }
};

bool IsVariableType(int type) {
    return type == k_objTypeReal || type == k_objTypeComplex || type == k_objTypeList ||
           type == k_objTypeMatrix;
}

// Reals are A to Z at 0 to 25 and theta at 26; the other kinds have the digits 0 to 9. A type that
// is no variable also gives 10, so this does not tell whether a type is valid.
int VariableCount(int type) { return type == k_objTypeReal ? 27 : 10; }

// A name that may become a data file name: programs and notes as the editors allow, apps
// as instance names.
bool SafeName(const std::u16string& name, int type) {
    if (name.empty() || name.size() > k_linkMaxNameUnits) return false;
    if (!HalFileNameToUtf8(name.c_str())) return false;
    return type == k_objTypeApp ? SysIsValidInstanceName(name.c_str()) : SysIsValidFileName(name.c_str());
}

// The variable index a name gives: the letter of A-Z and theta, the digit of L3, M3, Z3.
int IndexFromName(const std::u16string& name, int type) {
    if (type == k_objTypeReal) {
        if (name.empty()) return -1;
        if (name[0] == k_theta) return k_thetaIndex;
        return name[0] >= u'A' && name[0] <= u'Z' ? name[0] - u'A' : -1;
    }
    // Only the digit is read: L3 and M3 both give 3, and the type alone decides which kind is
    // meant.
    if (name.size() < 2 || name[1] < u'0' || name[1] > u'9') return -1;
    return name[1] - u'0';
}

std::u16string VariableName(int type, int index) {
    // The reverse of IndexFromName: real 1 gives B, list 3 gives L3. The index is not checked
    // here, so callers must pass one below VariableCount.
    if (type == k_objTypeReal) return index == k_thetaIndex ? u"\u03B8" : std::u16string(1, char16_t(u'A' + index));
    char16_t letter = type == k_objTypeList ? u'L' : type == k_objTypeMatrix ? u'M' : u'Z';
    return {letter, char16_t(u'0' + index)};
}

// The variable's slot (lists and matrices loaded first); null outside the variables.
TQVObj** VariableSlot(int type, int index) {
    CSystem* sys = SysObject();
    // IndexFromName's -1 for an unusable name ends here as a null slot, which LinkDeleteObject
    // relies on.
    if (!sys || index < 0 || index >= VariableCount(type)) return nullptr;
    switch (type) {
    case k_objTypeReal:
        return &sys->m_realVars[index];
    case k_objTypeComplex:
        return &sys->m_complexVars[index];
    case k_objTypeList:
        return SysListVarSlot(index);
    case k_objTypeMatrix:
        return SysMatrixVarSlot(index);
    default:
        return nullptr;
    }
}

void Replace(TQVObj** slot, TQVObj* object) {
    // The new reference is taken before the old one is dropped, so that storing the object the
    // slot already holds does not free it.
    ObjAddRef(object);
    ObjRelease(*slot);
    *slot = object;
}

bool KindMatches(const TQVObj* object, int type) {
    switch (type) {
    case k_objTypeReal:
        return ObjIsReal(object);
    case k_objTypeComplex:
        return ObjIsComplex(object);
    case k_objTypeMatrix:
        return ObjIsMatrix(object);
    case k_objTypeList: {
        // A list variable holds numbers only.
        if (!ObjIsList(object)) return false;
        // One item of another kind, such as a nested list, refuses the whole list; an empty list
        // passes.
        for (int i = 0; i < ObjItemCount(object); ++i) {
            const TQVObj* item = ObjItems(object)[i];
            if (!ObjIsReal(item) && !ObjIsComplex(item)) return false;
        }
        return true;
    }
    default:
        return false;
    }
}

bool ViewIs(int view) {
    CSystem* sys = SysObject();
    // The test for a current view keeps a null current view from matching a system view that is
    // null as well.
    return sys && sys->m_currentView && sys->m_currentView == SysSystemView(view);
}

// An editor showing what is about to change is left for its catalog first, so that it
// stores its text and holds nothing of the old object.
void LeaveEditor(int editor, int catalog) {
    if (!ViewIs(editor)) return;
    SysSetView(SysSystemView(catalog));
    if (g_desktop) g_desktop->RepaintDesktop(true);
}

bool ProgramInUse(const std::u16string& name) { return g_programInUse && g_programInUse(name.c_str()); }

// ---- The sender ----

void PutHead(std::vector<std::uint8_t>& packet, int type, const std::u16string& name, int index) {
    bool named = type == k_objTypeApp || type == k_objTypeNote || type == k_objTypeProgram;
    // The length is 0 for now; LinkSendObject or the directory fills it in once the packet is
    // complete.
    packet = LinkLengthPacket(k_pktObject, 0);
    packet.resize(k_linkHeadBytes);
    packet.push_back(std::uint8_t(type));
    // The name's length is given in bytes, two per UTF-16 unit, and has to fit one byte: a name of
    // 3 units gives 6. Variables send 0 here and their index in the next byte, so L3 goes out as
    // 0, 3.
    packet.push_back(named ? std::uint8_t(2 * name.size()) : 0);
    packet.push_back(named ? 0 : std::uint8_t(index));
    packet.push_back(0);
    if (named) LinkAppendText(packet, name.c_str(), name.size());
}

void PutSize(std::vector<std::uint8_t>& packet, std::size_t size) {
    std::uint8_t word[4];
    LinkPutBE32(word, std::uint32_t(size));
    packet.insert(packet.end(), word, word + 4);
}

std::vector<std::uint8_t> FileBytes(TDataFileType type, const char16_t* name) {
    THalBytes whole;
    std::int64_t size = HalReadFile(type, name, whole);
    // A missing, an empty and an unreadable file all give no bytes, which AppendBody sends as a
    // part of size 0.
    if (size <= 0 || !whole) return {};
    return std::vector<std::uint8_t>(whole.get(), whole.get() + size);
}

// The body of each type after the head; false when there is no such object (the head alone
// goes out, with N = 0).
bool AppendBody(std::vector<std::uint8_t>& packet, int type, const std::u16string& name, int index) {
    if (IsVariableType(type)) {
        TQVObj** slot = VariableSlot(type, index);
        if (!slot || !*slot) return false;
        std::size_t size = ObjSerializedSize(*slot);
        std::size_t at = packet.size();
        // The packet grows first and the write position is taken from data() afterwards, since
        // growing may move the buffer.
        packet.resize(at + size);
        ObjSerializeTo(*slot, packet.data() + at);
        return true;
    }
    if (type == k_objTypeNote) {
        // Done before the lookup, so that text still being edited is stored and the newest version
        // goes out.
        LeaveEditor(k_viewNoteEditor, k_viewNoteCatalog);
        int n = SysFindNote(name.c_str(), 2 * name.size());
        if (n < 0) return false;
        const char16_t* text = SysLoadNote(n);
        LinkAppendText(packet, text, std::u16string_view(text).size());
        return true;
    }
    if (type == k_objTypeProgram) {
        LeaveEditor(k_viewProgramEditor, k_viewProgramCatalog);
        TProgram* program = SysGetProgram(name.c_str(), 2 * name.size());
        if (!program) return false;
        const char16_t* source = program->GetSource();
        // A program without source still counts as present: its description and name go out with a
        // length above 0, unlike the bare head for a program that does not exist.
        if (source) LinkAppendText(packet, source, std::u16string_view(source).size());
        return true;
    }
    if (type == k_objTypeApp) {
        TAppInstance* app = SysFindApp(name.c_str());
        if (!app || !SafeName(name, type)) return false;
        std::vector<std::uint8_t> file = FileBytes(TDataFileType::App, name.c_str());
        std::vector<std::uint8_t> note = FileBytes(TDataFileType::AppNote, name.c_str());
        std::vector<std::uint8_t> source = FileBytes(TDataFileType::AppProgram, name.c_str());
        // The order file, note, source is the one ReceiveApp takes them in. Each part has its size
        // in front even when empty: a 100-byte file, no note and a 20-byte source make 104 + 4 +
        // 24 = 132 bytes.
        for (const auto* part : {&file, &note, &source}) {
            PutSize(packet, part->size());
            packet.insert(packet.end(), part->begin(), part->end());
        }
        return true;
    }
    return false;
}

}  // namespace

void LinkSetProgramInUseCheck(TLinkProgramInUse check) { g_programInUse = check; }

bool LinkSendObject(const char16_t* name, int type, std::uint32_t timeoutMs, bool first) {
    std::u16string text = name ? name : u"";
    if (text.size() > k_linkMaxNameUnits) return false;
    int index = 0;
    if (IsVariableType(type)) {
        index = IndexFromName(text, type);
        // A name that denotes no variable sends nothing at all, whereas a valid variable that is
        // unset is still answered with a bare head.
        if (index < 0 || index >= VariableCount(type)) return false;
    } else if (type != k_objTypeApp && type != k_objTypeNote && type != k_objTypeProgram) {
        return false;
    }
    std::vector<std::uint8_t> packet;
    PutHead(packet, type, text, index);
    if (AppendBody(packet, type, text, index)) {
        if (packet.size() - k_linkHeadBytes > k_linkMaxPayload) return false;
        // The length counts everything after the head, the four description bytes included: a
        // variable that serializes to 20 bytes gives 24.
        LinkPutBE32(packet.data() + 2, std::uint32_t(packet.size() - k_linkHeadBytes));
    } else {
        // Type and name are cut off again and the length is still the 0 from PutHead, so the
        // partner gets a definite answer instead of waiting for its timeout. The result is then
        // true if this head was sent.
        packet.resize(k_linkHeadBytes);
    }
    return LinkSend(packet.data(), packet.size(), timeoutMs, first) == 0;
}

void LinkAnswerRequest(const std::uint8_t* packet, std::size_t size) {
    TLinkObjectHead head;
    if (!LinkParseObjectHead(packet, size, false, head)) return;
    std::u16string name = head.name;
    if (name.empty() && IsVariableType(head.type)) {
        // Checked here because VariableName would build a meaningless name from an index out of
        // range.
        if (head.index >= VariableCount(head.type)) return;
        name = VariableName(head.type, head.index);
    }
    LinkSendObject(name.c_str(), head.type, k_objectTimeoutMs, true);
}

void LinkAnswerDirectory() {
    static const int k_order[] = {k_objTypeReal, k_objTypeComplex, k_objTypeList, k_objTypeMatrix};
    // Variables go out complete with their values, unset ones as bare heads. Programs and notes
    // follow with their names only.
    for (int type : k_order) {
        for (int i = 0; i < VariableCount(type); ++i) {
            LinkSendObject(VariableName(type, i).c_str(), type, k_objectTimeoutMs, true);
        }
    }
    auto nameOnly = [](int type, const std::u16string& name) {
        std::vector<std::uint8_t> packet;
        PutHead(packet, type, name, 0);
        // The length covers the description and the name, so a two-unit name gives 4 + 4 = 8 and
        // the entry cannot be mistaken for an absent object.
        LinkPutBE32(packet.data() + 2, std::uint32_t(packet.size() - k_linkHeadBytes));
        LinkSend(packet.data(), packet.size(), k_objectTimeoutMs, true);
    };
    for (int i = 0; i < SysProgramCount(); ++i) nameOnly(k_objTypeProgram, SysProgramAt(i)->GetName());
    for (int i = 0; i < SysNoteCount(); ++i) nameOnly(k_objTypeNote, SysNoteAt(i)->m_name);
    // The end: 249, 1, a length of 0 and four zero bytes.
    static const std::uint8_t k_end[10] = {k_pktDirectory, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    LinkSend(k_end, sizeof k_end, k_objectTimeoutMs, true);
}

namespace {

void ReceiveVariable(const TLinkObjectHead& head) {
    TQVObj** slot = VariableSlot(head.type, head.index);
    if (!slot) return;
    std::size_t remaining = head.bodySize;
    const std::uint8_t* cursor = head.body;
    // The object is read completely and its kind checked before the slot is touched, so a damaged
    // or mismatched body leaves the old value in place.
    TQVObj* object = ObjReadFromStream(&remaining, &cursor);
    if (!object) return;
    if (!KindMatches(object, head.type)) {
        ObjFreeIfUnused(object);
        return;
    }
    Replace(slot, object);
}

void ReceiveProgram(const TLinkObjectHead& head) {
    if (!SafeName(head.name, k_objTypeProgram) || ProgramInUse(head.name)) return;
    std::size_t bytes = 2 * head.name.size();
    int old = SysFindProgram(head.name.c_str(), bytes);
    if (old >= 0) {
        // The editor has to go while the old program still exists, since leaving it stores the
        // edited text.
        LeaveEditor(k_viewProgramEditor, k_viewProgramCatalog);
        SysDeleteProgram(old, false);
    }
    auto* program = new TProgram(head.name.c_str(), true);
    SysAddProgram(program);
    std::u16string source = LinkTextFromBytes(head.body, head.bodySize);
    if (!source.empty()) program->SetSource(source.c_str(), false);
}

void ReceiveNote(const TLinkObjectHead& head) {
    if (!SafeName(head.name, k_objTypeNote)) return;
    LeaveEditor(k_viewNoteEditor, k_viewNoteCatalog);
    std::u16string text = LinkTextFromBytes(head.body, head.bodySize);
    int n = SysFindNote(head.name.c_str(), 2 * head.name.size());
    // An existing note keeps its entry and only gets new text. A new one is added first and then
    // looked up again, because the text is set by index.
    if (n < 0) {
        SysAddNoteFile(head.name.c_str());
        n = SysFindNote(head.name.c_str(), 2 * head.name.size());
    }
    SysSetNoteText(n, text);
}

// One part of an app body: a big-endian size and that many bytes, inside the body.
bool TakePart(const std::uint8_t*& at, std::size_t& left, const std::uint8_t*& part, std::size_t& size) {
    if (left < 4) return false;
    size = LinkGetBE32(at);
    // Compared with left - 4, which cannot go below zero after the test above, rather than size +
    // 4, which could wrap where size_t has 32 bits. With 10 bytes left a size of 6 just fits and 7
    // is refused; a refusal moves neither the position nor the count.
    if (size > left - 4) return false;
    part = at + 4;
    at += 4 + size;
    left -= 4 + size;
    return true;
}

void ReceiveApp(const TLinkObjectHead& head) {
    if (!SafeName(head.name, k_objTypeApp)) return;
    const std::uint8_t* at = head.body;
    std::size_t left = head.bodySize;
    const std::uint8_t *file, *note, *source;
    std::size_t fileSize, noteSize, sourceSize;
    // All three parts are measured before the installed app is deleted, so a cut-off body does it
    // no harm. The note and the source may be empty, but the app file may not.
    if (!TakePart(at, left, file, fileSize) || !TakePart(at, left, note, noteSize) ||
        !TakePart(at, left, source, sourceSize) || fileSize == 0) {
        return;
    }
    TAppInstance* old = SysFindApp(head.name.c_str());
    // The current app keeps running: it is never replaced under its own feet.
    if (old && old == SysCurrentApp()) return;
    // Asked before the delete, after which old is not used again. The answer decides whether a new
    // entry is added to the app list below.
    bool builtIn = old && SysIsBuiltInApp(old);
    if (old) SysAppDelete(old);
    const char16_t* name = head.name.c_str();
    // The app file comes first because SysAppFromFile works from its name; if it cannot be
    // written, no list entry, note or source follows.
    if (HalWriteFile(TDataFileType::App, name, file, std::int64_t(fileSize), nullptr, nullptr) != 0) return;
    if (!builtIn) {
        if (TAppInstance* app = SysAppFromFile(name)) SysAppList().push_back(app);
    }
    // An empty part creates no file, and FileBytes turns a missing file back into size 0 when the
    // app is sent on.
    if (noteSize) HalWriteFile(TDataFileType::AppNote, name, note, std::int64_t(noteSize), nullptr, nullptr);
    if (sourceSize) {
        HalWriteFile(TDataFileType::AppProgram, name, source, std::int64_t(sourceSize), nullptr, nullptr);
    }
}

}  // namespace

void LinkReceiveObject(const std::uint8_t* packet, std::size_t size) {
    TLinkObjectHead head;
    // A head-only packet (N = 0: the sender had no such object) carries nothing to store.
    if (!LinkParseObjectHead(packet, size, false, head)) return;
    // Held until the function returns, so remote keys stay shut out during the catalog's refresh
    // as well as the storing.
    TKeyGate gate;
    switch (head.type) {
    case k_objTypeReal:
    case k_objTypeComplex:
    case k_objTypeList:
    case k_objTypeMatrix:
        ReceiveVariable(head);
        break;
    case k_objTypeProgram:
        ReceiveProgram(head);
        break;
    case k_objTypeNote:
        ReceiveNote(head);
        break;
    case k_objTypeApp:
        ReceiveApp(head);
        break;
    default:
        break;
    }
    // The catalog of that kind, when current, shows what came (also after a refusal, which
    // may have left an app deleted before its file could be written).
    LinkRefreshCatalog(head.type);
}

void LinkDeleteObject(const std::uint8_t* packet, std::size_t size) {
    TLinkObjectHead head;
    if (!LinkParseObjectHead(packet, size, true, head)) return;
    int type = head.type;
    if (IsVariableType(type)) {
        // A name takes precedence over the index byte, which counts only when the name is empty.
        int index = head.name.empty() ? head.index : IndexFromName(head.name, type);
        TQVObj** slot = VariableSlot(type, index);
        if (!slot) return;
        if (type == k_objTypeList) {
            // The file goes as well as the value in memory; with the file left behind, the next
            // load of the slot could bring the list back.
            HalDeleteFile(TDataFileType::List, VariableName(type, index).c_str());
            SysClearListVar(index);
        } else if (type == k_objTypeMatrix) {
            HalDeleteFile(TDataFileType::Matrix, VariableName(type, index).c_str());
            SysClearMatrixVar(index);
        } else if (type == k_objTypeReal) {
            // Deleting a real or complex variable means setting it to zero, so its slot goes on
            // holding a number.
            Replace(slot, ObjNewRealFromInt(0));
        } else {
            TDecComplex zero;
            DecFromInt32(0, zero.m_re);
            DecFromInt32(0, zero.m_im);
            Replace(slot, ObjNewComplex(zero, 0));
        }
        LinkRefreshCatalog(type);
        return;
    }
    if (!SafeName(head.name, type)) return;
    const char16_t* name = head.name.c_str();
    if (type == k_objTypeApp) {
        TAppInstance* app = SysFindApp(name);
        // The running app, like a program in use further down, is left alone without any answer to
        // the partner; the refresh still follows.
        if (app && app != SysCurrentApp()) SysAppDelete(app);
    } else if (type == k_objTypeNote) {
        SysDeleteNoteByName(name);
    } else if (type == k_objTypeProgram && !ProgramInUse(head.name)) {
        SysDeleteProgramByName(name);
    }
    LinkRefreshCatalog(type);
}
