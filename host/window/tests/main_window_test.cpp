// The main window offscreen over a real calculator thread: keys by mouse and PC keyboard,
// typed and pasted text, the saved settings, the hidden title bar, the maximized layout and
// the ways out.
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "host/window/calc_commands.h"
#include "host/window/frame_image.h"
#include "host/window/screenshot_dlg.h"
#include "host/window/skin_picture.h"
#include "host/window/tests/window_fixture.h"
#include "host/window/virtual_lcd.h"
#include "host/window/window_settings.h"
#include "platform/hal_file_names.h"
#include "platform/hal_keys.h"
#include "system/sys_notes.h"
#include "toolkit/desktop.h"
#include "toolkit/event_queue.h"
#include "toolkit/font.h"
#include "toolkit/pixel_format.h"

using namespace window_test;

// The system's font configuration keeps a cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// A calculator window that counts the text events it is given.
class CTextCounter : public Cwindow {
public:
    using Cwindow::Cwindow;
    bool OnText(const TEvent& event) override {
        ++m_count;
        m_last = event.Text();
        return true;
    }
    std::atomic<int> m_count{0};
    std::u16string m_last;
};

class MainWindow : public WindowFixture {
protected:
    void Click(const TKeyCentre& k) {
        QTest::mouseClick(m_window->Picture(), Qt::LeftButton, {}, QPoint(k.x, k.y));
        HostWaitIdle();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(m_window.get(), key, modifiers);
        HostWaitIdle();
    }
    // Puts a text counter in the focus (on the calculator thread).
    CTextCounter* FocusCounter() {
        auto* counter = new CTextCounter(nullptr, 0, 0, 10, 10);
        HostQueueCalcCommand([counter] { g_desktop->FocusWindow(counter); });
        HostWaitIdle();
        return counter;
    }
    void DropCounter(CTextCounter* counter) {
        HostQueueCalcCommand([counter] {
            g_desktop->ForgetWindow(counter);
            delete counter;
        });
        HostWaitIdle();
    }
};

TEST_F(MainWindow, OnePlusTwoByMouse) {
    Start();
    EXPECT_EQ(m_window->Skin().Name(), "Test");
    for (const TKeyCentre& k : {k_key1, k_keyPlus, k_key2, k_keyEnter}) Click(k);
    EXPECT_EQ(AnsText(), "3");
    EXPECT_EQ(m_window->PressedCode(), -1);  // each click released its key
}

TEST_F(MainWindow, OnePlusTwoByPcKeys) {
    Start();
    Key(Qt::Key_1);
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    Key(Qt::Key_2, Qt::KeypadModifier);  // VK_NUMPAD2, listed beside '2'
    Key(Qt::Key_Return);
    EXPECT_EQ(AnsText(), "3");
}

TEST_F(MainWindow, TypedTextReachesTheHomeCommandLine) {
    Start();
    Key(Qt::Key_6);  // no skin key lists '6': typed as text
    m_window->OnChar("*7");
    HostWaitIdle();
    Key(Qt::Key_Return);
    EXPECT_EQ(AnsText(), "42");
}

TEST_F(MainWindow, AKeyIsPressedUntilReleasedAndInvertedMeanwhile) {
    Start();
    QTest::mousePress(m_window->Picture(), Qt::LeftButton, {}, QPoint(k_key2.x, k_key2.y));
    EXPECT_EQ(m_window->PressedCode(), 43);
    EXPECT_TRUE(HalIsKeyDown(43));
    const TSkinRegion& inverted = m_window->Picture()->Inverted();
    EXPECT_TRUE(inverted.valid);
    EXPECT_EQ(inverted.left, 50);
    EXPECT_EQ(inverted.bottom, 229);
    QTest::mouseRelease(m_window->Picture(), Qt::LeftButton, {}, QPoint(k_key2.x, k_key2.y));
    EXPECT_EQ(m_window->PressedCode(), -1);
    EXPECT_FALSE(HalIsKeyDown(43));
    EXPECT_FALSE(m_window->Picture()->Inverted().valid);
    // The right button on a key presses the skin's right-button key, without a region.
    QTest::mousePress(m_window->Picture(), Qt::RightButton, {}, QPoint(k_key1.x, k_key1.y));
    EXPECT_EQ(m_window->PressedCode(), 51);
    EXPECT_FALSE(m_window->Picture()->Inverted().valid);
    QTest::mouseRelease(m_window->Picture(), Qt::LeftButton, {}, QPoint(k_key1.x, k_key1.y));
    HostWaitIdle();
}

TEST_F(MainWindow, TypedAndPastedTextArriveAsOneTextEventEach) {
    Start();
    CTextCounter* counter = FocusCounter();
    Key(Qt::Key_X);  // no skin key carries 'x'
    EXPECT_EQ(counter->m_count.load(), 1);
    EXPECT_EQ(counter->m_last, u"x");
    EXPECT_EQ(m_window->PressedCode(), -1);
    const QString pasted(300, QChar('7'));
    QGuiApplication::clipboard()->setText(pasted);
    m_window->OnCommand(k_cmdPaste);
    HostWaitIdle();
    EXPECT_EQ(counter->m_count.load(), 2);
    EXPECT_EQ(counter->m_last, std::u16string(300, u'7'));
    // Escape, which no skin key lists, neither types nor ends the program.
    Key(Qt::Key_Escape);
    EXPECT_EQ(counter->m_count.load(), 2);
    EXPECT_FALSE(m_savedAndExited.load());
    EXPECT_FALSE(m_exitedUnsaved.load());
    DropCounter(counter);
}

TEST_F(MainWindow, CopyPutsTheCommandLineOnTheClipboardAndNothingWhenEmpty) {
    Start();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("keep");
    m_window->OnCommand(k_cmdCopy);
    HostWaitIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboard->text(), "keep");
    Key(Qt::Key_1);
    Key(Qt::Key_2);
    m_window->OnCommand(k_cmdCopy);
    HostWaitIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboard->text(), "12");
}

TEST_F(MainWindow, AClickOnTheScreenCopiesItsPictureAndPressesNoKey) {
    Start();
    QGuiApplication::clipboard()->setText("text");
    // Over the LCD, a key of the skin would lie at this point of the picture if the click
    // went through: the LCD takes it.
    CVirtualLCD* lcd = m_window->Lcd();
    QTest::mouseClick(lcd, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m_window->PressedCode(), -1);
    QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(256, 127));
}

TEST_F(MainWindow, SettingsRoundTrip) {
    {
        auto s = HostWindowSettings();
        // On the screen (offscreen: 800 x 600); a place off it is moved back (window_placement).
        s->setValue("left", "321");
        s->setValue("top", "123");
        s->setValue("Titlebar", "1");
        s->setValue("Skin", "Test");
    }
    Start(false);
    EXPECT_EQ(m_window->frameGeometry().topLeft(), QPoint(321, 123));
    EXPECT_TRUE(m_window->TitleBarHidden());
    EXPECT_TRUE(m_window->Action(k_cmdHideTitlebar)->isChecked());
    EXPECT_TRUE(m_window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(m_window->mask().isEmpty());
    m_window->move(1400, 800);
    m_window->SaveSettings();
    {
        auto s = HostWindowSettings();
        EXPECT_EQ(s->value("left").toString(), "1400");
        EXPECT_EQ(s->value("top").toString(), "800");
        EXPECT_EQ(s->value("Titlebar").toString(), "1");
        EXPECT_EQ(s->value("Skin").toString(), "Test");
    }
    m_window->ToggleTitleBar();
    EXPECT_FALSE(m_window->TitleBarHidden());
    EXPECT_TRUE(m_window->mask().isEmpty());
    m_window->SaveSettings();
    EXPECT_EQ(HostWindowSettings()->value("Titlebar").toString(), "0");
}

TEST_F(MainWindow, AFarOffPositionComesBackOnScreenAndASkinWithoutOutlineKeepsItsTitleBar) {
    std::string noBorder = k_testSkin;
    noBorder.erase(noBorder.find("border="),
                   noBorder.find("MAXIMIZED=") - noBorder.find("border="));
    WriteSkin(m_skins, "Plain", noBorder);
    {
        auto s = HostWindowSettings();
        s->setValue("left", "-5000");
        s->setValue("top", "20");
        s->setValue("Titlebar", "1");
        s->setValue("Skin", "Plain");
    }
    Start(false);
    EXPECT_EQ(m_window->Skin().Name(), "Plain");
    EXPECT_EQ(m_window->frameGeometry().topLeft(), QPoint(0, 20));
    EXPECT_FALSE(m_window->TitleBarHidden());
    EXPECT_FALSE(m_window->Action(k_cmdHideTitlebar)->isChecked());
}

TEST_F(MainWindow, WithoutSettingsTheFirstSkinIsUsedAndABadSkinKeepsTheOldOne) {
    Start(false);
    EXPECT_EQ(m_window->Skin().Name(), "Test");
    EXPECT_EQ(m_window->Picture()->Image().size(), QSize(400, 300));
    WriteSkin(m_skins, "Broken", "picture=pic.bmp\nfoo=1\nkey=1,0,0,1,1\n");
    EXPECT_FALSE(m_window->ApplySkin("Broken"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Error while loading skin (33)");
    EXPECT_EQ(m_window->Skin().Name(), "Test");
    EXPECT_EQ(m_window->Skin().Keys().size(), 6u);
    // The Skins submenu lists both files when it opens, the current one checked.
    emit m_window->SkinsMenu()->aboutToShow();
    QStringList names;
    for (QAction* a : m_window->SkinsMenu()->actions()) {
        names << a->text();
        EXPECT_EQ(a->isChecked(), a->text() == "Test");
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"Broken", "Test"}));
}

TEST_F(MainWindow, TheMaximizedLayoutGreysSkinsAndTitleBarAndRestoringEnablesAll) {
    Start(false);
    m_window->resize(1000, 700);
    m_window->OnSize(Qt::WindowMaximized);
    EXPECT_TRUE(m_window->MaximizedLayout());
    EXPECT_FALSE(m_window->Action(k_cmdHideTitlebar)->isEnabled());
    for (QAction* a : m_window->SkinsMenu()->actions()) EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(m_window->Action(k_cmdCopy)->isEnabled());
    // Keypad crop 400 x 100 at the right, vertically centred; the LCD takes the rest.
    const QSize client = m_window->centralWidget()->size();
    EXPECT_EQ(m_window->Picture()->geometry(),
              QRect(client.width() - 400, (client.height() - 100) / 2, 400, 100));
    EXPECT_EQ(m_window->Lcd()->geometry(), QRect(0, 0, client.width() - 415, client.height()));
    EXPECT_EQ(m_window->Picture()->Image().size(), QSize(400, 100));
    // The keypad's key 1 sits at rows 0-29 of the crop.
    EXPECT_EQ(m_window->Skin().HitTest(30, 15).code, 42);
    m_window->OnSize(Qt::WindowNoState);
    EXPECT_FALSE(m_window->MaximizedLayout());
    EXPECT_TRUE(m_window->Action(k_cmdHideTitlebar)->isEnabled());
    for (QAction* a : m_window->SkinsMenu()->actions()) EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(m_window->Picture()->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(m_window->Lcd()->geometry(), QRect(20, 20, 256, 127));
}

TEST_F(MainWindow, ATwoPieceKeypadIsComposedAndHitTestedPieceByPiece) {
    // Rows 200-229 (keys 1, 2, +, ENTER) above rows 240-269 (shift, ON), cut apart at 230.
    std::string wide = k_testSkin;
    wide.replace(
        wide.find("MAXIMIZED=0,200,400,100"), std::string("MAXIMIZED=0,200,400,100").size(),
        "MAXIMIZED=0,0,400,70\nMAXIMIZED1=0,200,400,30,0,200\nMAXIMIZED2=0,240,400,40,0,240");
    WriteSkin(m_skins, "Wide", wide);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(40, 50, 60));
    for (int y = 240; y < 280; ++y)
        for (int x = 0; x < 400; ++x) picture.setPixel(x, y, qRgb(200, 0, 0));
    picture.save(QString::fromStdString(m_skins + "pic.bmp"), "BMP");
    {
        auto s = HostWindowSettings();
        s->setValue("Skin", "Wide");
    }
    Start();
    ASSERT_TRUE(m_window->Skin().TwoPiece());
    m_window->resize(1000, 700);
    m_window->OnSize(Qt::WindowMaximized);
    const QImage& keypad = m_window->Picture()->Image();
    ASSERT_EQ(keypad.size(), QSize(400, 70));
    EXPECT_EQ(keypad.pixel(5, 29), qRgb(40, 50, 60));  // the first piece
    EXPECT_EQ(keypad.pixel(5, 30), qRgb(200, 0, 0));   // the second piece from row 30
    // Keypad row 45 is picture row 255: the shift key.
    QTest::mousePress(m_window->Picture(), Qt::LeftButton, {}, QPoint(30, 45));
    EXPECT_EQ(m_window->PressedCode(), 41);
    EXPECT_EQ(m_window->Picture()->Inverted().top, 30);
    QTest::mouseRelease(m_window->Picture(), Qt::LeftButton, {}, QPoint(30, 45));
    QTest::mousePress(m_window->Picture(), Qt::LeftButton, {}, QPoint(70, 15));
    EXPECT_EQ(m_window->PressedCode(), 43);
    QTest::mouseRelease(m_window->Picture(), Qt::LeftButton, {}, QPoint(70, 15));
    HostWaitIdle();
}

TEST_F(MainWindow, ShiftedOnSavesSettingsAndAllOnTheCalculatorThread) {
    Start();
    m_window->move(321, 123);
    Click(k_keyShift);
    Click(k_keyOn);
    for (int i = 0; i < 200 && !m_savedAndExited.load(); ++i) {
        QCoreApplication::processEvents();
        HostWaitIdle();
    }
    EXPECT_TRUE(m_savedAndExited.load());
    EXPECT_EQ(HostWindowSettings()->value("left").toString(), "321");
}

TEST_F(MainWindow, ExitStopsAnEndlessProgramAndSaves) {
    Start();
    m_window->OnChar("WHILE 1 DO END");
    HostWaitIdle();
    // ENTER starts the endless loop; the calculator does not come back to its pump.
    QTest::mouseClick(m_window->Picture(), Qt::LeftButton, {}, QPoint(k_keyEnter.x, k_keyEnter.y));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    m_window->OnCommand(k_cmdExit);
    HostWaitIdle();
    EXPECT_TRUE(m_savedAndExited.load());
    EXPECT_FALSE(m_exitedUnsaved.load());
}

// A computation that never looks at ON holds the calculator past Exit's wait: the window
// writes what the calculator held before that computation (the changed note, calc.settings),
// ends the program, and the calculator, when it comes back, saves nothing over it.
TEST_F(MainWindow, ExitDuringAComputationThatIgnoresOnWritesTheStateFromBeforeIt) {
    m_exitWait = std::chrono::milliseconds(300);
    Start();
    {
        std::lock_guard hold(HostGlobalMutex());
        SysInsertNote(0, TNoteEntry{u"Kept", 0, u"received text", true, true});
    }
    std::atomic<bool> computing{false}, release{false};
    HostQueueCalcCommand([&] {
        computing.store(true);
        for (int i = 0; i < 1000 && !release.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    while (!computing.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_window->OnCommand(k_cmdExit);
    for (int i = 0; i < 500 && !m_exitedUnsaved.load(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(m_exitedUnsaved.load());
    const std::optional<std::string> note = HalMakePath(TDataFileType::Note, u"Kept");
    const std::optional<std::string> settings = HalMakePath(TDataFileType::Plain, u"calc.settings");
    ASSERT_TRUE(note && settings);
    std::ifstream in(*note, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("r\0e\0c\0e\0i\0v\0e\0d\0 \0t\0e\0x\0t\0", 26));
    EXPECT_TRUE(std::filesystem::exists(*settings));
    release.store(true);
    HostWaitIdle();
    EXPECT_FALSE(m_savedAndExited.load());
}

}  // namespace

namespace {

TEST_F(MainWindow, CopyScreenOpensANewScreenShotOfTheSkinsCaptureSizeEachTime) {
    Start();
    m_window->OnCommand(k_cmdCopyScreen);
    m_window->OnCommand(k_cmdCopyScreen);
    QCoreApplication::processEvents();
    const QList<CScreenShotDlg*> dialogs = m_window->findChildren<CScreenShotDlg*>();
    ASSERT_EQ(dialogs.size(), 2);
    for (CScreenShotDlg* dialog : dialogs) {
        EXPECT_EQ(dialog->windowTitle(), "Screen Shot");
        EXPECT_EQ(dialog->Border(), 0);
        // MATRIX= asks for 256 x 127; the picture is the calculator's screen in the test
        // skin's colours (black on white).
        const QImage out = dialog->MakeOutput();
        ASSERT_EQ(out.size(), QSize(256, 127));
        auto frame = std::make_unique<TFrameSnapshot>();
        g_desktop->ReadFrame(*frame);
        const QImage screen = HostFrameToImage(*frame, 0x000000, 0xFFFFFF);
        int differ = 0;
        for (int y = 0; y < 127; ++y)
            for (int x = 0; x < 256; ++x) differ += out.pixel(x, y) != screen.pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace

namespace {

struct TDrawnText {
    int x, y;
    std::u16string text;
};

void ObserveText(const char16_t* text, int length, int x, int y, Cbitmap* root, void* user) {
    if (root == g_desktop)
        static_cast<std::vector<TDrawnText>*>(user)->push_back(
            {x, y, std::u16string(text, size_t(length))});
}

// The level (0-3) of a pixel of a frame.
int Level(const TFrameSnapshot& frame, int x, int y) {
    return TakeGrey(frame.pixels + y * k_frameBytesPerRow, x) / 2;
}

// The frame the window shows after ENTER holds the answer: where a full repaint draws "3"
// (the answer of 1+2, at the right of the history), the published frame has the same
// pixels, dark ones among them.
TEST_F(MainWindow, TheFrameAfterEnterShowsTheAnswerAtOnce) {
    Start();
    for (const TKeyCentre& k : {k_key1, k_keyPlus, k_key2}) Click(k);
    auto before = std::make_unique<TFrameSnapshot>();
    g_desktop->ReadFrame(*before);
    Click(k_keyEnter);
    auto shown = std::make_unique<TFrameSnapshot>();
    g_desktop->ReadFrame(*shown);
    // What the LCD control draws is that frame.
    m_window->Lcd()->Refresh();
    EXPECT_TRUE(m_window->Lcd()->HasFrame());

    std::vector<TDrawnText> drawn;
    auto full = std::make_unique<TFrameSnapshot>();
    {
        std::lock_guard hold(HostGlobalMutex());
        GfxSetTextDrawObserver(ObserveText, &drawn);
        g_desktop->Repaint(true);
        GfxSetTextDrawObserver(nullptr, nullptr);
        g_desktop->ReadFrame(*full);
    }
    const TDrawnText* answer = nullptr;
    for (const TDrawnText& d : drawn)
        if (d.text == u"3" && d.x > k_screenWidth / 2) answer = &d;
    ASSERT_NE(answer, nullptr) << "no answer drawn by a full repaint";
    int dark = 0, differ = 0, changed = 0;
    for (int y = answer->y; y < answer->y + 10 && y < k_screenHeight; ++y) {
        for (int x = answer->x; x < answer->x + 6 && x < k_screenWidth; ++x) {
            dark += Level(*full, x, y) == 3;
            differ += Level(*shown, x, y) != Level(*full, x, y);
            changed += Level(*shown, x, y) != Level(*before, x, y);
        }
    }
    EXPECT_GT(dark, 0);
    EXPECT_EQ(differ, 0) << "the window shows another picture where the answer is";
    EXPECT_GT(changed, 0);
}

// The Help menu names each document once, and the right-button pop-up (the only way to the
// menus while the title bar is hidden) offers every menu of the menu bar.
TEST_F(MainWindow, HelpItemsAreDistinctAndThePopUpOffersEveryMenu) {
    Start(false);
    std::vector<std::string> help;
    for (QAction* a : m_window->HelpMenu()->actions())
        if (!a->isSeparator()) help.push_back(a->text().toStdString());
    EXPECT_EQ(help, (std::vector<std::string>{"QV Tavrin Help", "Emulator Help", "Check for Update",
                                              "About"}));
    std::unique_ptr<QMenu> popup(m_window->BuildPopupMenu(nullptr));
    std::vector<std::string> titles;
    for (QAction* a : popup->actions())
        if (a->menu()) titles.push_back(a->menu()->title().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Calculator", "Skins", "Language", "Help"}));
    for (QAction* a : popup->actions()) {
        if (!a->menu() || a->menu()->title() != "Skins") continue;
        ASSERT_FALSE(a->menu()->actions().isEmpty());
        EXPECT_EQ(a->menu()->actions().first()->text(), "Test");
    }
}

// The window's black is the skin's surround only: the menu bar, its menus and the window's
// dialogs have the desktop's colours, so their texts can be read.
TEST_F(MainWindow, MenusAndDialogsKeepTheDesktopsColours) {
    Start(false);
    const QPalette desktop = QApplication::palette();
    QMenuBar* bar = m_window->menuBar();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{bar, m_window->CalculatorMenu(), m_window->SkinsMenu()}) {
        SCOPED_TRACE(widget->metaObject()->className());
        EXPECT_EQ(widget->palette().color(QPalette::Window), desktop.color(QPalette::Window));
        EXPECT_EQ(widget->palette().color(QPalette::WindowText),
                  desktop.color(QPalette::WindowText));
        EXPECT_NE(widget->palette().color(QPalette::Window),
                  widget->palette().color(QPalette::WindowText));
    }
    m_window->OnCommand(k_cmdCopyScreen);
    CScreenShotDlg* dialog = m_window->findChild<CScreenShotDlg*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->palette().color(QPalette::Window), desktop.color(QPalette::Window));
    // Around the skin the window stays black.
    EXPECT_EQ(m_window->centralWidget()->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(m_window->centralWidget()->autoFillBackground());
}

// Each skin sizes the window to itself: larger and smaller again.
TEST_F(MainWindow, EachSkinSizesTheWindowLargerAndSmaller) {
    std::string big = k_testSkin;
    big.replace(big.find("size=400,300"), 12, "size=700,520");
    WriteSkin(m_skins, "Big", big);
    {
        auto s = HostWindowSettings();
        s->setValue("Skin", "Test");
    }
    Start(false);
    const int menu = m_window->menuBar()->sizeHint().height();
    const struct {
        const char* skin;
        QSize client;
    } steps[] = {
        {"Test", {400, 300}}, {"Big", {700, 520}}, {"Test", {400, 300}}, {"Big", {700, 520}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.skin);
        if (m_window->Skin().Name() != step.skin) {
            ASSERT_TRUE(m_window->ApplySkin(step.skin));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(m_window->centralWidget()->size(), step.client);
        EXPECT_EQ(m_window->size(), QSize(step.client.width(), step.client.height() + menu));
    }
}

// A start with the title bar hidden shows the window once, already without its frame: a
// frame change after showing unmaps and maps it again, which a window manager may drop.
TEST_F(MainWindow, AStartWithoutTitleBarShowsTheWindowOnceFrameless) {
    {
        auto s = HostWindowSettings();
        s->setValue("Titlebar", "1");
        s->setValue("Skin", "Test");
    }
    class CShowCounter : public QObject {
    public:
        int shows = 0, hides = 0;
        bool framelessAtFirstShow = false;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && event->type() == QEvent::Show) {
                if (shows++ == 0)
                    framelessAtFirstShow = widget->windowFlags() & Qt::FramelessWindowHint;
            }
            if (widget && widget->isWindow() && event->type() == QEvent::Hide) ++hides;
            return false;
        }
    } counter;
    THostWindowOptions o = Options();
    o.startCalculator = false;
    m_window = std::make_unique<CVornel_cDlg>(o);
    m_window->installEventFilter(&counter);
    m_window->OnInitDialog();
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_window->TitleBarHidden());
    EXPECT_FALSE(m_window->mask().isEmpty());
    EXPECT_EQ(counter.shows, 1);
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(counter.framelessAtFirstShow);
    // The window is on screen a moment later and was not shown again for it.
    QTest::qWait(1700);
    ASSERT_NE(m_window->windowHandle(), nullptr);
    EXPECT_TRUE(m_window->windowHandle()->isExposed());
    EXPECT_EQ(m_window->Remaps(), 0);
    m_window->removeEventFilter(&counter);
}

// SIGTERM (a logout, kill) and SIGINT end the program as Exit does: settings and the
// calculator's state saved, also while a program runs for ever.
TEST_F(MainWindow, TermAndIntSignalsExitAndSave) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        Start();
        m_window->move(222, 111);
        m_window->OnChar("WHILE 1 DO END");
        HostWaitIdle();
        QTest::mouseClick(m_window->Picture(), Qt::LeftButton, {},
                          QPoint(k_keyEnter.x, k_keyEnter.y));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_savedAndExited.store(false);
        ASSERT_EQ(raise(signal), 0);
        for (int i = 0; i < 300 && !m_savedAndExited.load(); ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(m_savedAndExited.load());
        EXPECT_FALSE(m_exitedUnsaved.load());
        EXPECT_EQ(HostWindowSettings()->value("left").toString(), "222");
        StopCalculator();
    }
}

}  // namespace
