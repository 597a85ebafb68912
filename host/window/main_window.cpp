// The main window's start-up, saved settings, skin layout (title bar, maximized layout) and
// its ways out.

#include "host/window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <thread>

#include "host/host_crash.h"
#include "host/host_exit_save.h"
#include "host/host_pump.h"
#include "host/window/build_identity.h"
#include "host/window/calc_commands.h"
#include "host/window/calculator_build.h"
#include "host/window/damaged_file_text.h"
#include "host/window/exit_signals.h"
#include "host/window/host_reset.h"
#include "host/window/key_filter.h"
#include "host/window/shell_language.h"
#include "host/window/skin_picture.h"
#include "host/window/startup_preload.h"
#include "host/window/test_hooks.h"
#include "host/window/update_check.h"
#include "host/window/virtual_lcd.h"
#include "host/window/window_memory.h"
#include "host/window/window_placement.h"
#include "host/window/window_settings.h"
#include "link/link_pipe.h"
#include "link/link_protocol.h"
#include "link/link_session.h"
#include "platform/hal_data_folder.h"
#include "platform/hal_keys.h"
#include "platform/sys_texts_builtin.h"
#include "system/key_layers.h"
#include "system/sys_damaged_files.h"
#include "system/sys_system.h"
#include "toolkit/desktop.h"

namespace {

CVornel_cDlg* s_mainWindow = nullptr;

// The LCD control stops this far short of the keypad in the maximized layout.
constexpr int k_maximizedGap = 15;
// When a shown window is checked for being on screen.
constexpr int k_mapCheckFirstMs = 400;
constexpr int k_mapCheckLastMs = 1500;

// Shifted ON, on the calculator thread: only asks the window, which never waits for it.
void RequestCloseFromCalculator() {
    if (CVornel_cDlg* w = s_mainWindow)
        QMetaObject::invokeMethod(
            w, [w] { w->OnShiftedOn(); }, Qt::QueuedConnection);
}

// A stored file refused at loading, told on the calculator thread in a message of the window
// in its language, worded when shown (a file refused during start-up is told before the
// window's language is set). The system also writes it in English on standard error.
void ShowDamagedFile(const std::u16string& what, const std::string& keptPath) {
    if (CVornel_cDlg* w = s_mainWindow) {
        const QString name = QString::fromStdU16String(what);
        const QString path = QString::fromStdString(keptPath);
        // Not modal, like the window's other messages: the calculator goes on meanwhile.
        QMetaObject::invokeMethod(
            w,
            [w, name, path] {
                auto* box = new QMessageBox(QMessageBox::Warning, "QV Tavrin",
                                            HostDamagedFileText(name, path), QMessageBox::Ok, w);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setModal(false);
                box->show();
            },
            Qt::QueuedConnection);
    }
}

}  // namespace

CVornel_cDlg* HostMainWindow() { return s_mainWindow; }

CVornel_cDlg::CVornel_cDlg(THostWindowOptions options) : m_options(std::move(options)) {
    if (!m_options.startup.build) m_options.startup.build = HostBuildCalculator;
    if (!m_options.saveAllAndExit) {
        // The link's socket goes with the program, so that no peer finds a dead one.
        m_options.saveAllAndExit = [this] {
            SysSaveAll();
            if (m_linkStarted) LinkClosePipe();
            SysExit();
        };
    }
    if (!m_options.exitUnsaved) m_options.exitUnsaved = [] { _exit(0); };
    setWindowTitle("QV Tavrin");
    m_client = new QWidget(this);
    // Black around the skin, on the client only: the menu bar, its menus and the dialogs keep
    // the desktop's own colours.
    QPalette black = m_client->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_client->setPalette(black);
    m_client->setAutoFillBackground(true);
    m_client->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(m_client);
    m_picture = new CSkinPicture(m_client, this);
    m_lcd = new CVirtualLCD(m_client);
    m_lcd->SetSkin(&m_skin);
    m_lcd->SetFrameReader([](TFrameSnapshot& frame) {
        CDesktop* desktop = g_desktop;
        if (!desktop) return false;
        desktop->ReadFrame(frame);
        return true;
    });
    BuildMenus();
}

CVornel_cDlg::~CVornel_cDlg() {
    m_lcd->StopRefresh();
    if (s_mainWindow == this) {
        SysSetCloseRequest(nullptr);
        SysSetDamagedFilePartsHook(nullptr);
        HostSetRestartSettingsSaver(nullptr);
        s_mainWindow = nullptr;
    }
}

bool CVornel_cDlg::OnInitDialog() {
    s_mainWindow = this;
    SysSetDamagedFilePartsHook(ShowDamagedFile);
    HostSetRestartSettingsSaver([this] { SaveSettings(); });
    m_minimized = false;
    // Before the link is up: a peer may end the program by signal as soon as it can reach it.
    HostInstallExitSignals(this, [this] { OnExit(); });
    HostInstallTestHooks(this);
    // The calculator boots on its own thread while this one lays out the window and loads
    // the fonts of its menus: neither needs the other, and the first frame comes sooner.
    HalInitKeys();
    if (m_options.startLink) {
        LinkSetBuildId(k_hostBuildId);
        LinkStartUp(HostSignalLinkEvent);
        m_linkStarted = true;
    }
    // The link's instance has fixed the data folder: after a crash in an earlier start the
    // crash handling sets its files aside before the calculator reads them.
    const std::optional<std::string> folder = HalMakePath(TDataFileType::Plain, nullptr);
    const THostCrashNote note = HostTakeCrashNote(folder ? *folder : std::string());
    StartCalculator();
    // The window takes its place, size and frame, and is shown: the window manager maps it
    // while its memory is touched on a helper thread (the first paint waits for it) and the
    // rest starts. The menus' language comes after: it changes their titles, not the window's
    // height, and the first paint shows the translated titles.
    const bool placed = LoadSettings();
    if (!placed) ApplySkin("");
    if (m_skin.Name().empty()) {
        // No skin at all: the screen alone, at twice its size.
        m_client->resize(2 * k_screenWidth, 2 * k_screenHeight);
        m_lcd->setGeometry(0, 0, 2 * k_screenWidth, 2 * k_screenHeight);
        resize(2 * k_screenWidth, 2 * k_screenHeight + menuBar()->sizeHint().height());
    }
    m_memoryWarmer = std::make_unique<CWindowMemoryWarmer>(this);
    show();
    if (placed) EnsureMapped();
    CheckTextTables();
    HostInitLanguage([this] { RetranslateMenus(); });
    m_shellLanguage = HostShellLanguage().current;
    if (m_options.checkForUpdates) HostStartUpdateChecks(m_shellLanguage);
    HostInstallKeyFilter(this);
    // A skin that loaded has listed the skins already.
    if (m_skin.Name().empty()) BuildSkinMenu(m_skinsMenu);
    if (note.crashed && !note.message.empty()) ShowMessage(QString::fromStdString(note.message));
    return true;
}

void CVornel_cDlg::CheckTextTables() {
    const char16_t* last = SysGetBuiltinString(1, k_sysTextCount - 1);
    for (int language = 2; language <= k_languageCount; ++language) {
        const char16_t* text = SysGetBuiltinString(language, k_sysTextCount - 1);
        if (text && last && std::u16string_view(text) != std::u16string_view(last))
            ShowMessage("There is a misalignement in the language strings! Please fix it!");
    }
}

void CVornel_cDlg::StartCalculator() {
    HostInstallCalcCommands(m_linkStarted);
    SysSetCloseRequest(RequestCloseFromCalculator);
    if (m_options.startCalculator) {
        m_calculatorStarted = HostStartCalculatorThread(m_options.startup);
        if (!m_calculatorStarted) ShowMessage("The calculator could not be started.");
    }
    m_lcd->StartRefresh();
}

void CVornel_cDlg::ShowMessage(const QString& text) {
    if (m_options.message) {
        m_options.message(text);
        return;
    }
    // Not modal: a message shown during start-up must not hold the calculator back.
    auto* box = new QMessageBox(QMessageBox::Critical, "Error", text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void CVornel_cDlg::SaveSettings() {
    auto settings = HostWindowSettings();
    const QRect frame = frameGeometry();
    settings->setValue("left", QString::number(frame.left()));
    settings->setValue("top", QString::number(frame.top()));
    settings->setValue("Titlebar", QString::number(m_titleHidden ? 1 : 0));
    settings->setValue("Skin", QString::fromStdString(m_skin.Name()));
    settings->sync();
}

bool CVornel_cDlg::LoadSettings() {
    auto settings = HostWindowSettings();
    if (!HostHasWindowSettings(*settings)) return false;
    int left = settings->value("left", "0").toString().toInt();
    int top = settings->value("top", "0").toString().toInt();
    m_titleHidden = settings->value("Titlebar", "0").toString().toInt() != 0;
    const bool hidden = m_titleHidden;
    m_titleHidden = false;  // ApplySkin lays out with the title bar shown
    ApplySkin(HostSavedSkinName(*settings));
    const QSize client = m_client->size();
    if (left < -client.width()) left = 0;
    if (top < -client.height()) top = 0;
    move(left, top);
    KeepOnScreen();
    // The hidden title bar is set before the window first shows: changing the frame of a
    // shown window unmaps and maps it again, which a window manager may leave unmapped.
    if (hidden) ApplyTitleBar(true);
    if (QAction* a = Action(k_cmdHideTitlebar)) a->setChecked(m_titleHidden);
    return true;
}

bool CVornel_cDlg::ApplySkin(const std::string& name) {
    const bool wasMaximized = LeaveMaximizedLayout();
    const bool wasHidden = m_titleHidden;
    if (wasHidden) ToggleTitleBar();
    // Read into a new skin: a skin that fails to load leaves the one shown in use.
    TSkin next;
    if (!HostTakePreloadedSkin(name, next) && !next.Load(name)) {
        if (next.Error() != 0)
            ShowMessage(QString("Error while loading skin (%1)").arg(next.Error()));
        return false;
    }
    m_skin = std::move(next);
    m_lcd->ResetForSkin();
    PlaceForSkin();
    KeepOnScreen();
    BuildSkinMenu(m_skinsMenu);
    if (wasMaximized) EnterMaximizedLayout();
    if (wasHidden) ToggleTitleBar();
    return true;
}

void CVornel_cDlg::PlaceForSkin() {
    m_picture->SetInverted(TSkinRegion{});
    m_pressedRegion = TSkinRegion{};
    m_picture->SetImage(m_skin.Picture());
    m_picture->setGeometry(0, 0, m_skin.Picture().width(), m_skin.Picture().height());
    const TSkinRect& s = m_skin.Screen();
    m_lcd->setGeometry(s.x, s.y, s.width, s.height);
    if (!isMaximized()) {
        const QSize client(std::max(0, m_skin.Width()), std::max(0, m_skin.Height()));
        m_client->setMinimumSize(client);
        // The window's minimum follows the client's only when its layout runs: run it now,
        // or a smaller skin is held at the largest size shown so far.
        if (layout()) layout()->activate();
        m_client->resize(client);
        resize(client.width(), client.height() + menuBar()->sizeHint().height());
    }
}

// A wider skin or a position saved on a larger screen can leave keys off the screen, and a
// window without title bar could not be dragged back.
void CVornel_cDlg::KeepOnScreen() {
    if (isMaximized() || isMinimized()) return;
    const QRect frame = frameGeometry();
    const QRect kept = HostClampToArea(frame, HostAvailableAreaFor(*this));
    if (kept.topLeft() != frame.topLeft()) move(kept.topLeft());
}

bool CVornel_cDlg::ApplyTitleBar(bool hide) {
    if (!hide) {
        setWindowFlag(Qt::FramelessWindowHint, false);
        clearMask();
        m_titleHidden = false;
        return true;
    }
    if (m_skin.Border().empty()) return false;
    // The outline in window coordinates: below the menu bar, which the mask cuts away.
    const int menuHeight = menuBar()->sizeHint().height();
    QPolygon outline;
    for (const TSkinPoint& p : m_skin.Border()) outline << QPoint(p.x, p.y + menuHeight);
    setWindowFlag(Qt::FramelessWindowHint, true);
    setMask(QRegion(outline, Qt::OddEvenFill));
    m_titleHidden = true;
    return true;
}

void CVornel_cDlg::ToggleTitleBar() {
    const bool visible = isVisible();
    if (!ApplyTitleBar(!m_titleHidden)) return;
    // The frame change hid the window: shown again, and looked after until it is mapped.
    if (visible) {
        show();
        EnsureMapped();
    }
    if (QAction* a = Action(k_cmdHideTitlebar)) a->setChecked(m_titleHidden);
}

// A window manager may drop the map of a window that was unmapped and mapped again in quick
// succession: a shown window that is still not on screen a moment later is shown again.
void CVornel_cDlg::EnsureMapped() {
    for (int delayMs : {k_mapCheckFirstMs, k_mapCheckLastMs}) {
        QTimer::singleShot(delayMs, this, [this] {
            QWindow* window = windowHandle();
            if (!isVisible() || isMinimized() || !window || window->isExposed()) return;
            ++m_remaps;
            hide();
            show();
        });
    }
}

void CVornel_cDlg::EnterMaximizedLayout() {
    m_maximizedLayout = true;
    m_skin.SetMaximizedActive(true);
    const int W = m_client->width(), H = m_client->height();
    const TSkinRect& max = m_skin.Maximized();
    const int w = max.width, h = max.height;
    m_keypadPos = QPoint(W - w, (H - h) / 2);
    m_picture->setGeometry(m_keypadPos.x(), m_keypadPos.y(), w, h);
    m_lcd->setGeometry(0, 0, std::max(0, W - w - k_maximizedGap), H);
    const QImage& picture = m_skin.Picture();
    if (!m_skin.TwoPiece()) {
        m_keypad = picture.copy(max.x, max.y, w, h);
    } else {
        const TSkinRect& a = m_skin.Piece(0).rect;
        const TSkinRect& b = m_skin.Piece(1).rect;
        m_keypad = QImage(std::max(0, w), std::max(0, h), QImage::Format_RGB32);
        m_keypad.fill(Qt::black);
        QPainter p(&m_keypad);
        p.drawImage(QPoint(0, 0), picture, QRect(a.x, a.y, w, a.height));
        p.drawImage(QPoint(0, a.height), picture, QRect(b.x, b.y, w, b.height));
    }
    m_picture->SetInverted(TSkinRegion{});
    m_picture->SetImage(m_keypad);
    m_lcd->ResetForSkin();
}

bool CVornel_cDlg::LeaveMaximizedLayout() {
    if (!m_maximizedLayout) return false;
    m_maximizedLayout = false;
    m_skin.SetMaximizedActive(false);
    m_keypadPos = QPoint();
    m_picture->setGeometry(0, 0, std::max(0, m_skin.Width()), std::max(0, m_skin.Height()));
    const TSkinRect& s = m_skin.Screen();
    m_lcd->setGeometry(s.x, s.y, s.width, s.height);
    m_picture->SetInverted(TSkinRegion{});
    m_picture->SetImage(m_skin.Picture());
    m_keypad = QImage();
    m_lcd->ResetForSkin();
    return true;
}

void CVornel_cDlg::OnSize(Qt::WindowStates state) {
    if (state & Qt::WindowMinimized) {
        m_minimized = true;
    } else if (state & Qt::WindowMaximized) {
        if (QAction* a = Action(k_cmdHideTitlebar)) a->setEnabled(false);
        for (QAction* a : m_skinsMenu->actions()) a->setEnabled(false);
        EnterMaximizedLayout();
    } else {
        m_minimized = false;
        for (QAction* top : menuBar()->actions()) {
            if (QMenu* sub = top->menu())
                for (QAction* a : sub->actions()) a->setEnabled(true);
        }
        LeaveMaximizedLayout();
    }
}

void CVornel_cDlg::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) OnSize(windowState());
}

void CVornel_cDlg::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (m_maximizedLayout) EnterMaximizedLayout();
}

void CVornel_cDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    OnExit();
}

// Exit: the screen stops, the settings are saved, a running computation is interrupted as ON
// interrupts it, and save-all runs on the calculator thread when it comes back. The window
// keeps answering meanwhile. When the calculator is still busy after the wait, it saves here
// if the calculator is waiting elsewhere (a timed WAIT), and otherwise writes what the
// calculator held before its latest input (which the running computation cannot change), so
// that nothing received or edited until then is lost; then the program ends.
void CVornel_cDlg::OnExit() {
    if (m_exiting) return;
    m_exiting = true;
    m_lcd->StopRefresh();
    SaveSettings();
    HostStopUpdateDownloads();
    if (!m_calculatorStarted) {
        m_options.exitUnsaved();
        return;
    }
    QueueSaveAllAndExit();
    HostNoteKeyDown(k_keyOn);
    const auto deadline = std::chrono::steady_clock::now() + m_options.exitWait;
    auto* poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [this, poll, deadline] {
        // Taken: the calculator saves and ends the program.
        if (!HostCalcCommandsPending()) {
            poll->stop();
            return;
        }
        if (std::chrono::steady_clock::now() < deadline) return;
        poll->stop();
        FinishExitWithoutCalculator();
    });
    poll->start();
}

void CVornel_cDlg::QueueSaveAllAndExit() {
    HostQueueCalcCommand([this] {
        // Lost to the window's own save: leave its files alone.
        if (HostClaimExitSave()) m_options.saveAllAndExit();
    });
}

void CVornel_cDlg::FinishExitWithoutCalculator() {
    std::unique_lock hold(HostGlobalMutex(), std::try_to_lock);
    if (hold.owns_lock() && HostRunCalcCommands() > 0) return;
    if (hold.owns_lock()) hold.unlock();
    if (HostClaimExitSave()) {
        HostWriteExitSnapshot();
        if (m_linkStarted) LinkClosePipe();
    }
    m_options.exitUnsaved();
}

void CVornel_cDlg::OnShiftedOn() {
    if (m_exiting) return;
    m_exiting = true;
    m_lcd->StopRefresh();
    SaveSettings();
    QueueSaveAllAndExit();
}

void CVornel_cDlg::OnReset() {
    if (!HostResetCalculator(HostSavedLanguageId()))
        ShowMessage("Reset refused: the data folder is not the calculator's own.");
}
