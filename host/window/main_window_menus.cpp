// The main window's menus: the menu bar, the Skins submenu, the right-button pop-up and the
// commands.

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <map>
#include <memory>

#include "host/window/about_dlg.h"
#include "host/window/calc_commands.h"
#include "host/window/help_docs.h"
#include "host/window/host_reset.h"
#include "host/window/main_window.h"
#include "host/window/screenshot_dlg.h"
#include "host/window/shell_language.h"
#include "host/window/update_check.h"
#include "host/window/window_settings.h"
#include "language/obj_registry.h"
#include "link/link_pipe.h"
#include "link/link_session.h"
#include "platform/hal_language_file.h"
#include "system/sys_settings.h"
#include "system/sys_system.h"
#include "toolkit/desktop.h"

namespace {

// The English texts of the menus, by command.
const std::map<int, const char*>& CommandTexts() {
    // Texts are looked up here by command number whenever the menus are retranslated.
    // QT_TRANSLATE_NOOP only marks a string for translation and yields the same English literal,
    // so the table stays English and HostTr has to be applied at each use. k_cmdLanguage has no
    // action of its own; its text serves as the title of the Language submenu.
    static const std::map<int, const char*> texts = {
        {k_cmdCopyScreen, QT_TRANSLATE_NOOP("CVornel_cDlg", "Copy Screen")},
        {k_cmdCopy, QT_TRANSLATE_NOOP("CVornel_cDlg", "Copy")},
        {k_cmdPaste, QT_TRANSLATE_NOOP("CVornel_cDlg", "Paste")},
        {k_cmdHideTitlebar, QT_TRANSLATE_NOOP("CVornel_cDlg", "Hide Titlebar")},
        {k_cmdReset, QT_TRANSLATE_NOOP("CVornel_cDlg", "Reset")},
        {k_cmdExit, QT_TRANSLATE_NOOP("CVornel_cDlg", "Exit")},
        {k_cmdUsersGuide, QT_TRANSLATE_NOOP("CVornel_cDlg", "QV Tavrin Help")},
        // Named for what it opens: in the Help menu a bare "Help" read as a second copy of
        // the guide's entry.
        {k_cmdEmulatorHelp, QT_TRANSLATE_NOOP("CVornel_cDlg", "Emulator Help")},
        {k_cmdAbout, QT_TRANSLATE_NOOP("CVornel_cDlg", "About")},
        {k_cmdCheckUpdate, QT_TRANSLATE_NOOP("CVornel_cDlg", "Check for Update")},
        {k_cmdLanguage, QT_TRANSLATE_NOOP("CVornel_cDlg", "Language")},
        {k_cmdLinkEcho, QT_TRANSLATE_NOOP("CVornel_cDlg", "Link Echo")},
        {k_cmdRemoteKeys, QT_TRANSLATE_NOOP("CVornel_cDlg", "Remote Keys")},
    };
    return texts;
}

// Titles of submenus that have no command number, and so no place in CommandTexts. They are
// English too and pass through HostTr where the menus are titled.
const char* const k_calculatorTitle = QT_TRANSLATE_NOOP("CVornel_cDlg", "Calculator");
const char* const k_skinsTitle = QT_TRANSLATE_NOOP("CVornel_cDlg", "Skins");
const char* const k_helpTitle = QT_TRANSLATE_NOOP("CVornel_cDlg", "Help");

}  // namespace

// Needs BuildMenus to have run, since the menu pointers are used without a check. An action whose
// number is not in CommandTexts keeps the text it has. The pop-up shares these same action
// objects, so one pass covers both menus.
void CVornel_cDlg::RetranslateMenus() {
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        auto text = CommandTexts().find(it.key());
        if (text != CommandTexts().end()) it.value()->setText(HostTr(text->second));
    }
    m_calculatorMenu->setTitle(HostTr(k_calculatorTitle));
    m_skinsMenu->setTitle(HostTr(k_skinsTitle));
    m_helpMenu->setTitle(HostTr(k_helpTitle));
    // at() throws for a missing key, so the k_cmdLanguage entry must stay in the table although no
    // action uses it.
    m_languageMenu->setTitle(HostTr(CommandTexts().at(k_cmdLanguage)));
}

// Runs each time the Language menu is about to open, so the list and the check mark follow the
// current state. An entry stands for a position in shell.offered, not for a language number.
void CVornel_cDlg::BuildLanguageMenu() {
    HostListLanguages();
    m_languageMenu->clear();
    const TShellLanguage& shell = HostShellLanguage();
    auto* group = new QActionGroup(m_languageMenu);
    for (size_t i = 0; i < shell.offered.size(); ++i) {
        auto* action = new QAction(HostLanguageName(shell.offered[i]), m_languageMenu);
        action->setCheckable(true);
        action->setChecked(shell.offered[i] == shell.current);
        action->setActionGroup(group);
        // The third language (i = 2) gets 28416 + 2 = 28418, which OnLanguageCommand turns back
        // into index 2.
        const int id = k_cmdLanguageFirst + int(i);
        connect(action, &QAction::triggered, this, [this, id] { OnLanguageCommand(id); });
        m_languageMenu->addAction(action);
    }
    m_languageMenu->setEnabled(true);
}

// Switches the shell's language first, then queues the matching work for the calculator. The
// language list is fetched again because the number is only a position in it; a number below the
// first or past the end of the list is ignored.
void CVornel_cDlg::OnLanguageCommand(int id) {
    HostListLanguages();
    const TShellLanguage& shell = HostShellLanguage();
    const size_t i = size_t(id - k_cmdLanguageFirst);
    if (id < k_cmdLanguageFirst || i >= shell.offered.size()) return;
    const int chosen = shell.offered[i];
    // The choice is saved before the language is initialised again. The current language is then
    // read back from HostShellLanguage rather than assumed to be the chosen one.
    HostSaveLanguageId(chosen);
    HostInitLanguage([this] { RetranslateMenus(); });
    m_shellLanguage = HostShellLanguage().current;
    // Zero means that no calculator language belongs to this shell language. Otherwise the number
    // is captured by value, because the queued command may run after this method has returned. It
    // changes the setting and writes the language file before the repaint, so the screen is
    // redrawn with the new setting in place.
    if (const int calcLanguage = HostCalcLanguageOfShellLanguage(chosen)) {
        HostQueueCalcCommand([calcLanguage] {
            if (!SysObject()) return;
            SysSettings().m_language = uint32_t(calcLanguage);
            HalWriteLanguageFile(calcLanguage, SysSettings().m_name);
            SysSetDeferredAction(nullptr, nullptr);
            if (g_desktop) g_desktop->Repaint(true);
        });
    } else {
        // The calculator's language stays; a pending first-start chooser is not shown.
        HostQueueCalcCommand([] {
            if (!SysObject()) return;
            SysSetDeferredAction(nullptr, nullptr);
            if (g_desktop) g_desktop->Repaint(true);
        });
    }
    BuildSkinMenu(m_skinsMenu);
    // In the maximized layout neither the skin nor the title bar may be changed from the menus,
    // and a language change must not make those entries available again.
    if (m_maximizedLayout) {
        for (QAction* a : m_skinsMenu->actions()) a->setEnabled(false);
        Action(k_cmdHideTitlebar)->setEnabled(false);
    }
}

// The action belongs to the window, not to the menu, so it outlives any pop-up that also shows it
// and Action(id) stays usable. A null menu gives an action that can be reached only through
// Action(id). The connection is to triggered, which setChecked does not emit, so setting a mark
// from code never runs the command.
QAction* CVornel_cDlg::AddCommand(QMenu* menu, int id, const QString& text, bool checkable) {
    auto* action = new QAction(text, this);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    if (menu) menu->addAction(action);
    m_actions.insert(id, action);
    return action;
}

// Creates the actions and submenus that RetranslateMenus, BuildPopupMenu and OnCommand rely on, so
// it must come before them. The texts given here are English until RetranslateMenus replaces them.
void CVornel_cDlg::BuildMenus() {
    m_calculatorMenu = menuBar()->addMenu("Calculator");
    AddCommand(m_calculatorMenu, k_cmdCopyScreen, "Copy Screen");
    AddCommand(m_calculatorMenu, k_cmdCopy, "Copy");
    AddCommand(m_calculatorMenu, k_cmdPaste, "Paste");
    m_calculatorMenu->addSeparator();
    AddCommand(m_calculatorMenu, k_cmdHideTitlebar, "Hide Titlebar", true);
    AddCommand(m_calculatorMenu, k_cmdReset, "Reset");
    m_calculatorMenu->addSeparator();
    AddCommand(m_calculatorMenu, k_cmdExit, "Exit");
    m_skinsMenu = menuBar()->addMenu("Skins");
    // Skin files added while the program runs show up the next time the menu opens.
    connect(m_skinsMenu, &QMenu::aboutToShow, this, [this] { BuildSkinMenu(m_skinsMenu); });
    m_languageMenu = menuBar()->addMenu("Language");
    connect(m_languageMenu, &QMenu::aboutToShow, this, [this] { BuildLanguageMenu(); });
    m_helpMenu = menuBar()->addMenu("Help");
    AddCommand(m_helpMenu, k_cmdUsersGuide, "QV Tavrin Help");
    AddCommand(m_helpMenu, k_cmdEmulatorHelp, "Emulator Help");
    AddCommand(m_helpMenu, k_cmdCheckUpdate, "Check for Update");
    AddCommand(m_helpMenu, k_cmdAbout, "About");
    // Commands without a menu entry keep their check marks here.
    AddCommand(nullptr, k_cmdLinkEcho, "Link Echo", true)->setChecked(true);
    // Starts without a mark, in step with m_remoteKeys, which starts false.
    AddCommand(nullptr, k_cmdRemoteKeys, "Remote Keys", true);
}

// Fills the given menu and rebuilds m_skinItems with it, so the numbers in that map are those of
// the menu built last. Numbers count down from 65535 while entries are put in at the top: files A,
// B, C get 65535, 65534, 65533 and the menu reads C, B, A.
void CVornel_cDlg::BuildSkinMenu(QMenu* menu) {
    if (!menu) return;
    menu->clear();
    m_skinItems.clear();
    int id = k_cmdSkinTop;
    // The skin's name has no extension, while the listed files do; adding it lets the two be
    // compared for the check mark.
    const std::string current = m_skin.Name() + ".skin";
    SkinEnumerateFiles(
        [](const std::string&, const std::string& file, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(file);
            return false;
        },
        &m_skinFiles);
    for (const std::string& file : m_skinFiles) {
        // Drops the five characters of ".skin": "Blue.skin" has nine, so the first four remain. A
        // listed file is expected to end that way.
        const QString name = QString::fromStdString(file.substr(0, file.size() - 5));
        auto* action = new QAction(name, menu);
        action->setCheckable(true);
        action->setChecked(file == current);
        action->setEnabled(!m_maximizedLayout);
        const int itemId = id--;
        connect(action, &QAction::triggered, this, [this, itemId] { OnSkinCommand(itemId); });
        m_skinItems.insert(itemId, name);
        // Each inserted at the top: the menu lists the files in reverse order.
        menu->insertAction(menu->actions().isEmpty() ? nullptr : menu->actions().first(), action);
    }
    // The list is only working space. The callback appends to it, so it has to be empty again
    // before the next call or entries would appear twice.
    m_skinFiles.clear();
}

// Returns true for any number in the Skins menu, even when that skin is already loaded and nothing
// is applied. A click on the current skin still flips its check mark, which the next BuildSkinMenu
// puts right.
bool CVornel_cDlg::OnSkinCommand(int id) {
    auto it = m_skinItems.find(id);
    if (it == m_skinItems.end()) return false;
    const bool checked = m_skin.Name() == it.value().toStdString();
    if (!checked) ApplySkin(it.value().toStdString());
    return true;
}

// Every menu of the menu bar: with the title bar hidden, the menu bar is cut away by the
// window's outline and this pop-up is the only way to them.
QMenu* CVornel_cDlg::BuildPopupMenu(QWidget* parent) {
    // The caller owns the result. Deleting it also deletes the Calculator and Skins submenus made
    // here, but not the shared actions, which belong to the window, nor the Language and Help
    // menus, which belong to the menu bar.
    auto* popup = new QMenu(parent);
    QMenu* calculator = popup->addMenu(HostTr(k_calculatorTitle));
    for (int id :
         {k_cmdCopyScreen, k_cmdCopy, k_cmdPaste, k_cmdHideTitlebar, k_cmdReset, k_cmdExit})
        calculator->addAction(Action(id));
    // A click flips the mark by itself, so it is set again from the real state before the menu is
    // shown.
    Action(k_cmdHideTitlebar)->setChecked(m_titleHidden);
    Action(k_cmdHideTitlebar)->setEnabled(!m_maximizedLayout);
    QMenu* skins = popup->addMenu(HostTr(k_skinsTitle));
    // From here on m_skinItems describes this submenu and no longer the menu bar's; ShowPopupMenu
    // restores it.
    BuildSkinMenu(skins);
    // The menu bar's own submenus: their texts, check marks and fill-in on opening are shared.
    popup->addMenu(m_languageMenu);
    popup->addMenu(m_helpMenu);
    return popup;
}

void CVornel_cDlg::ShowPopupMenu(const QPoint& globalPos) {
    std::unique_ptr<QMenu> popup(BuildPopupMenu(this));
    // Blocks in its own event loop until the menu closes. The pop-up is deleted before the menu
    // bar's Skins menu is rebuilt.
    popup->exec(globalPos);
    popup.reset();
    BuildSkinMenu(m_skinsMenu);  // the identifiers are those of the menu bar again
}

// Receives the number of each action made by AddCommand. Entries of the Language and Skins menus
// call their own handlers directly, but their numbers are accepted here as well.
void CVornel_cDlg::OnCommand(int id) {
    switch (id) {
        case k_cmdReset:
            OnReset();
            break;
        case k_cmdCopyScreen:
            OnCopyScreen();
            break;
        case k_cmdExit:
            OnExit();
            break;
        case k_cmdCheckUpdate:
            HostCheckForUpdate(false, m_shellLanguage);
            break;
        case k_cmdCopy:
            OnCopy();
            break;
        case k_cmdPaste:
            OnPaste();
            break;
        case k_cmdUsersGuide:
        case k_cmdEmulatorHelp:
            if (!HostOpenHelp(id == k_cmdUsersGuide, m_shellLanguage))
                QMessageBox::information(this, "QV Tavrin", "The help file pdf was not found");
            break;
        case k_cmdAbout: {
            CAboutDlg about(this);
            about.exec();
            break;
        }
        case k_cmdHideTitlebar:
            ToggleTitleBar();
            break;
        case k_cmdLinkEcho: {
            QAction* mark = Action(k_cmdLinkEcho);
            // The flag is flipped later, when the queued command runs and finds a system object;
            // the check mark changes at once, without waiting for it.
            HostQueueCalcCommand([] {
                if (CSystem* sys = SysObject()) sys->m_linkEcho = sys->m_linkEcho ? 0 : 1;
            });
            mark->setChecked(!mark->isChecked());
            break;
        }
        case k_cmdLinkClient:
        case k_cmdLinkOff:
        case k_cmdLinkServer:
            // Mode commands do nothing until the link has been started. Only three numbers reach
            // this point, so the one that is neither client nor off is the server.
            if (m_linkStarted)
                LinkChooseMode(id == k_cmdLinkClient ? k_linkModeClient
                               : id == k_cmdLinkOff  ? k_linkModeOff
                                                     : k_linkModeServer);
            break;
        case k_cmdRemoteKeys:
            // Unlike the echo flag, this one belongs to the window and is read by EchoKey, so it
            // changes directly and not through the queue.
            m_remoteKeys = !m_remoteKeys;
            Action(k_cmdRemoteKeys)->setChecked(m_remoteKeys);
            break;
        case k_cmdObjectCheck:
            HostQueueCalcCommand([] {
                TDumpText dump;
                ObjDebugWalkAll(dump);
            });
            break;
        default:
            // The language range is tested before the skins. A number that belongs to neither ends
            // in OnSkinCommand, which ignores what it does not find.
            if (id >= k_cmdLanguageFirst && id <= k_cmdLanguageLast) {
                OnLanguageCommand(id);
                break;
            }
            OnSkinCommand(id);
            break;
    }
}

void CVornel_cDlg::OnCopyScreen() {
    TScreenShotSource source;
    // Called by the dialog for each capture, not only now. False tells it that there is no desktop
    // to read, and it then shows a blank screen.
    source.readFrame = [](TFrameSnapshot& frame) {
        if (!g_desktop) return false;
        g_desktop->ReadFrame(frame);
        return true;
    };
    // Colours and size are taken once, so a dialog already open keeps those of the skin it was
    // opened with.
    source.foreBgr = Skin().ScreenFore();
    source.backBgr = Skin().ScreenBack();
    if (Skin().HasMatrix()) {
        source.captureWidth = Skin().CaptureWidth();
        source.captureHeight = Skin().CaptureHeight();
    }
    // The order must match TText in the dialog, which picks texts by position: 0 is "Border", 6
    // the caption.
    for (const char* text : {"Border", "Capture", "Size", "Copy", "Save", "Close", "Screen Shot"})
        source.texts << HostTr(text);
    // A new dialog each time; closing only hides it, and the window deletes it with itself.
    (new CScreenShotDlg(this, std::move(source)))->show();
}
