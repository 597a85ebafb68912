// CVornel_cDlg: the program's main window: the skin picture with the virtual LCD on its
// screen rectangle, the menus, the saved position, title-bar choice and skin, the hidden
// title bar clipped to the skin's outline, the maximized layout, the mouse and PC keyboard
// as calculator keys, typed and pasted text, and the ways out (Exit, shifted ON, Reset).
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QMap>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host_thread.h"
#include "host/window/skin.h"

class QAction;
class QMenu;
class QKeyEvent;
class CVirtualLCD;
class CSkinPicture;
class CWindowMemoryWarmer;

// Menu command identifiers.
enum : int {
    k_cmdReset = 32771,
    k_cmdCopyScreen = 32783,
    k_cmdExit = 32791,
    k_cmdCopy = 32800,
    k_cmdPaste = 32801,
    k_cmdUsersGuide = 32808,
    k_cmdWebSite = 32809,
    k_cmdAbout = 32810,
    k_cmdHideTitlebar = 32811,
    k_cmdNothing1 = 32815,
    k_cmdLinkEcho = 32817,
    k_cmdCheckUpdate = 32819,
    k_cmdLinkClient = 32827,
    k_cmdLinkOff = 32828,
    k_cmdLinkServer = 32830,
    k_cmdRemoteKeys = 32832,
    k_cmdNothing2 = 32833,
    k_cmdObjectCheck = 32834,
    k_cmdLanguage = 32836,
    k_cmdEmulatorHelp = 32839,
    k_cmdLanguageFirst = 28416,
    k_cmdLanguageLast = 28671,
    k_cmdSkinTop = 0xFFFF,
};

// How the window starts the calculator, and what its final steps do (tests replace them).
struct THostWindowOptions {
    THostStartup startup;   // build defaults to HostBuildCalculator
    bool startLink = true;  // the link port (socket, USB devices)
    bool startCalculator = true;
    bool checkForUpdates = true;  // the automatic update check at start-up
    // Shifted ON and Exit end with this on the calculator thread (default: save-all, exit).
    std::function<void()> saveAllAndExit;
    // When the calculator does not come back in time after Exit (default: end the process);
    // what the calculator held before its latest input has been written by then.
    std::function<void()> exitUnsaved;
    // How long Exit waits for the calculator to stop a computation and save by itself.
    std::chrono::milliseconds exitWait{3000};
    // The message boxes (default: a modal box); tests record them.
    std::function<void(const QString& text)> message;
};

class CVornel_cDlg : public QMainWindow {
public:
    explicit CVornel_cDlg(THostWindowOptions options = {});
    ~CVornel_cDlg() override;

    // The start-up sequence; true when the window is up.
    bool OnInitDialog();

    void SaveSettings();
    // Places the window as saved (skin, position, title bar) without showing it; false when
    // nothing is saved.
    bool LoadSettings();
    bool ApplySkin(const std::string& name);
    void ToggleTitleBar();
    // Shows (false) or hides (true) the title bar without showing the window; false when
    // the skin has no outline to hide it with.
    bool ApplyTitleBar(bool hide);
    // Times a shown window had to be shown again because it never reached the screen.
    int Remaps() const { return m_remaps; }
    void EnterMaximizedLayout();
    bool LeaveMaximizedLayout();
    // The window-state change of OnSize: minimized, restored or maximized.
    void OnSize(Qt::WindowStates state);

    // Input: the key under the region pressed (-1 releases).
    void PressSkinKey(const TSkinHit& hit);
    void ReleaseKey() { PressSkinKey(TSkinHit{}); }
    // PC key-down, key-up and typed characters; true when consumed.
    bool PreTranslateKey(QKeyEvent* event);
    // The skin key that lists the virtual key, or whose label is the character; false: none.
    bool PressPcKey(int virtualKey);
    bool PressCharKey(char16_t character);
    void OnChar(const QString& text);
    void OnPaste();
    void OnCopy();
    void OnCopyScreen();
    // Mouse on the picture control, in its coordinates.
    void OnPictureMouse(QMouseEvent* event);
    void OnPictureLeave();

    // Menus.
    void OnCommand(int id);
    bool OnSkinCommand(int id);
    void BuildSkinMenu(QMenu* menu);
    void ShowPopupMenu(const QPoint& globalPos);
    // The right-button pop-up (owned by `parent`): Calculator, Skins, Language and Help.
    QMenu* BuildPopupMenu(QWidget* parent);
    void OnExit();
    void OnShiftedOn();
    void OnReset();
    // Shell languages: the menus' texts in the current language, the Language submenu, and
    // the choice of a language (command 28416 + its place in the submenu).
    void RetranslateMenus();
    void BuildLanguageMenu();
    void OnLanguageCommand(int id);
    QMenu* LanguageMenu() const { return m_languageMenu; }
    QMenu* CalculatorMenu() const { return m_calculatorMenu; }
    QMenu* HelpMenu() const { return m_helpMenu; }
    int ShellLanguage() const { return m_shellLanguage; }

    // State for tests and the start-up measurement.
    const TSkin& Skin() const { return m_skin; }
    CVirtualLCD* Lcd() const { return m_lcd; }
    CSkinPicture* Picture() const { return m_picture; }
    QAction* Action(int id) const { return m_actions.value(id, nullptr); }
    QMenu* SkinsMenu() const { return m_skinsMenu; }
    bool TitleBarHidden() const { return m_titleHidden; }
    bool MaximizedLayout() const { return m_maximizedLayout; }
    int PressedCode() const { return m_pressedCode; }
    QPoint KeypadPosition() const { return m_keypadPos; }
    bool RemoteKeys() const { return m_remoteKeys; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    QAction* AddCommand(QMenu* menu, int id, const QString& text, bool checkable = false);
    void ShowMessage(const QString& text);
    void PlaceForSkin();
    void CheckTextTables();
    void StartCalculator();
    void EchoKey(int code);
    void SetPictureImage(const QImage& image, const QRect& geometry);
    void UpdateMenuEnabling();
    void EnsureMapped();
    void QueueSaveAllAndExit();
    void KeepOnScreen();
    void FinishExitWithoutCalculator();

    THostWindowOptions m_options;
    TSkin m_skin;
    QWidget* m_client = nullptr;
    CSkinPicture* m_picture = nullptr;
    CVirtualLCD* m_lcd = nullptr;
    // Touches the window's memory at start-up; inert once the first paint has come.
    std::unique_ptr<CWindowMemoryWarmer> m_memoryWarmer;
    QImage m_keypad;
    QMap<int, QAction*> m_actions;
    QMenu* m_calculatorMenu = nullptr;
    QMenu* m_skinsMenu = nullptr;
    QMenu* m_languageMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QMap<int, QString> m_skinItems;  // the Skins submenu's identifiers and names
    std::vector<std::string> m_skinFiles;
    int m_shellLanguage = 1033;
    bool m_titleHidden = false;
    bool m_maximizedLayout = false;
    bool m_minimized = false;
    bool m_modifier = false;  // never set: PC keys of 1000 and above are not matched
    bool m_remoteKeys = false;
    bool m_linkStarted = false;
    bool m_calculatorStarted = false;
    bool m_exiting = false;
    QPoint m_keypadPos;
    int m_pressedCode = -1;
    TSkinRegion m_pressedRegion;
    bool m_charKeyDown = false;
    int m_remaps = 0;
};

// The main window of the process (null before its start-up).
CVornel_cDlg* HostMainWindow();
