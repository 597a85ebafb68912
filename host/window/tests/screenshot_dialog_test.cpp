/*
 * Drives a CScreenShotDlg through its named sliders and buttons and checks the image it produces,
 * its preview, the clipboard and the files it saves. A fake desktop supplies the screen: it paints
 * a computed pattern of grey levels, so the colour due at each capture pixel can be worked out
 * from its coordinates. The fixture builds the dialog around a callback into that desktop, and a
 * test changes the desktop's state either before or after building, depending on whether the first
 * picture should see the change. Tests that open modal dialogs must arm a polling timer before the
 * click, because the click blocks until the dialog closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "host/window/screenshot_dlg.h"
#include "host/window/tests/window_fixture.h"
#include "toolkit/desktop.h"
#include "toolkit/pixel_format.h"

namespace {

void EnsureApplication() { window_test::App(); }

// Skin colours as 0x00BBGGRR and the colours they must show as.
constexpr uint32_t k_fore = 0x00332211, k_back = 0x00DDEEFF;
// Indexed by grey level / 2, so two neighbouring levels share a colour: 0 and 1 give the
// background, 6 and 7 the foreground, and the two greys between do not depend on the skin. The
// ends are k_back and k_fore with their bytes swapped: 0x00DDEEFF holds blue DD, green EE, red FF,
// hence qRgb(0xFF, 0xEE, 0xDD).
const QRgb k_screen[4] = {qRgb(0xFF, 0xEE, 0xDD), qRgb(0xAA, 0xAA, 0xAA), qRgb(0x55, 0x55, 0x55),
                          qRgb(0x11, 0x22, 0x33)};

// Grey level of the test screen at (x, y): bands over all eight levels.
int Level(int x, int y, int shift) { return (x / 5 + y / 3 + shift) % 8; }

struct TFakeDesktop {
    bool exists = true;
    int shift = 0;
    // Returns false and leaves the frame untouched when there is no desktop; otherwise it
    // overwrites every pixel of the screen.
    bool Read(TFrameSnapshot& frame) const {
        if (!exists) return false;
        for (int y = 0; y < k_screenHeight; ++y)
            for (int x = 0; x < k_screenWidth; ++x)
                PutGrey(frame.pixels + y * k_frameBytesPerRow, x, Level(x, y, shift));
        return true;
    }
};

class ScreenShotDialog : public ::testing::Test {
protected:
    // Qt widgets need an application object before the first one is constructed.
    static void SetUpTestSuite() { EnsureApplication(); }

    // Builds a parentless dialog that the caller owns. An empty text list selects the dialog's
    // English defaults.
    std::unique_ptr<CScreenShotDlg> Make(int captureWidth = 256, int captureHeight = 127,
                                         QStringList texts = {}) {
        TScreenShotSource source;
        // Holds the fixture, not a copy of the desktop, so each later read sees the current
        // m_desktop. The dialog must therefore not outlive the fixture; as a local of the test
        // body it does not.
        source.readFrame = [this](TFrameSnapshot& frame) { return m_desktop.Read(frame); };
        source.foreBgr = k_fore;
        source.backBgr = k_back;
        source.captureWidth = captureWidth;
        source.captureHeight = captureHeight;
        source.texts = texts;
        return std::make_unique<CScreenShotDlg>(nullptr, source);
    }

    // Looks the slider up by object name and yields null if there is none. The tests dereference
    // the result directly, so these names must stay in step with the dialog's.
    static QSlider* Slider(QWidget* dialog, const char* name) {
        return dialog->findChild<QSlider*>(name);
    }
    static QPushButton* Button(QWidget* dialog, const char* name) {
        return dialog->findChild<QPushButton*>(name);
    }

    TFakeDesktop m_desktop;
};

// The output pixel where capture pixel (x, y) lands, sampled in the middle of its zoomed block.
QRgb OutputPixel(const QImage& out, int border, int zoom, int x, int y) {
    // With border 8 and zoom 2, capture pixel (-1, 10) is read at ((8 - 1) * 2 + 1, (8 + 10) * 2 +
    // 1) = (15, 37). Negative coordinates down to -border reach into the frame.
    return out.pixel((border + x) * zoom + zoom / 2, (border + y) * zoom + zoom / 2);
}

TEST_F(ScreenShotDialog, ANewDialogStartsUnframedAtZoomOneWithItsTexts) {
    // The order of the texts matters: border label, capture button, size label, copy, save, close,
    // window title.
    auto dialog =
        Make(256, 127, {"Rand", "Aufnahme", "Größe", "Kopie", "Sichern", "Schließen", "Bild"});
    EXPECT_EQ(dialog->windowTitle(), "Bild");
    EXPECT_EQ(dialog->Border(), 0);
    EXPECT_EQ(dialog->Zoom(), 1);
    EXPECT_EQ(Slider(dialog.get(), "borderSlider")->value(), 0);
    EXPECT_EQ(Slider(dialog.get(), "sizeSlider")->value(), 1);
    const struct {
        const char* button;
        const char* text;
    } buttons[] = {{"captureButton", "Aufnahme"},
                   {"copyButton", "Kopie"},
                   {"saveButton", "Sichern"},
                   {"closeButton", "Schließen"}};
    for (const auto& b : buttons) EXPECT_EQ(Button(dialog.get(), b.button)->text(), b.text);
    QStringList labels;
    for (QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains("Rand") && labels.contains("Größe"))
        << labels.join(",").toStdString();

    auto english = Make();
    EXPECT_EQ(english->windowTitle(), "Screen Shot");
    EXPECT_EQ(Button(english.get(), "closeButton")->text(), "Close");
}

// The dialog is never shown here: the output comes from the capture, not from the display.
TEST_F(ScreenShotDialog, OutputIsTheCaptureFramedAndZoomed) {
    const struct {
        int captureWidth, captureHeight, borderPosition, sizePosition;
        int width, height;  // (capture + 2 x border) x zoom, worked out by hand
    } cases[] = {
        {256, 127, 0, 1, 256, 127}, {256, 127, 4, 2, 544, 286}, {256, 127, 1, 3, 780, 393},
        {256, 127, 3, 1, 268, 139}, {200, 100, 2, 2, 416, 216},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.captureWidth << "x" << c.captureHeight << " border "
                                        << c.borderPosition << " size " << c.sizePosition);
        auto dialog = Make(c.captureWidth, c.captureHeight);
        Slider(dialog.get(), "borderSlider")->setValue(c.borderPosition);
        Slider(dialog.get(), "sizeSlider")->setValue(c.sizePosition);
        // One slider step adds two border pixels on each side. For position 4 and size 2 the width
        // is (256 + 2 * 8) * 2 = 544.
        const int border = 2 * c.borderPosition, zoom = c.sizePosition;
        EXPECT_EQ(dialog->Border(), border);
        EXPECT_EQ(dialog->Zoom(), zoom);
        const QImage out = dialog->MakeOutput();
        ASSERT_EQ(out.size(), QSize(c.width, c.height));
        // Mismatches are counted and checked once, so a wrong image gives one failure instead of
        // thousands.
        int wrong = 0;
        for (int y = 0; y < c.captureHeight; y += 7)
            for (int x = 0; x < c.captureWidth; x += 3)
                wrong += OutputPixel(out, border, zoom, x, y) != k_screen[Level(x, y, 0) / 2];
        EXPECT_EQ(wrong, 0);
        if (border > 0) {
            // A white line two pixels wide hugs the capture.
            EXPECT_EQ(OutputPixel(out, border, zoom, -1, 10), qRgb(255, 255, 255));
            EXPECT_EQ(OutputPixel(out, border, zoom, -2, 10), qRgb(255, 255, 255));
            EXPECT_EQ(OutputPixel(out, border, zoom, c.captureWidth + 1, 10), qRgb(255, 255, 255));
            // A border of 2 is all white line, so black can only be expected from 4 upwards.
            if (border > 2) {  // outside the line the frame is black
                EXPECT_EQ(OutputPixel(out, border, zoom, -3, 10), qRgb(0, 0, 0));
                EXPECT_EQ(out.pixel(0, 0), qRgb(0, 0, 0));
            }
        }
    }
}

TEST_F(ScreenShotDialog, CaptureSizeFromTheSkinBeyondTheScreenIsBlack) {
    auto dialog = Make(300, 140);
    const QImage out = dialog->MakeOutput();
    ASSERT_EQ(out.size(), QSize(300, 140));
    // The last pixel inside the screen: 51 + 42 = 93, level 5, colour k_screen[2].
    EXPECT_EQ(out.pixel(255, 126), k_screen[Level(255, 126, 0) / 2]);
    // x = 280 lies to the right of the screen, and y = 135 in the next check lies below it.
    EXPECT_EQ(out.pixel(280, 20), qRgb(0, 0, 0));
    EXPECT_EQ(out.pixel(20, 135), qRgb(0, 0, 0));
}

TEST_F(ScreenShotDialog, WithoutADesktopTheCaptureIsABlankScreen) {
    // Has to precede Make(), which already takes the first picture.
    m_desktop.exists = false;
    auto dialog = Make();
    const QImage out = dialog->MakeOutput();
    ASSERT_EQ(out.size(), QSize(256, 127));
    for (QPoint p : {QPoint(0, 0), QPoint(128, 60), QPoint(255, 126)})
        EXPECT_EQ(out.pixel(p), k_screen[0]);
}

TEST_F(ScreenShotDialog, CaptureButtonTakesANewPicture) {
    auto dialog = Make();
    // Changed after Make(), so the old picture must remain until the button is clicked. A shift of
    // 3 moves (0, 0) from level 0 to 3, from k_screen[0] to k_screen[1]; a shift of 1 would show
    // no difference.
    m_desktop.shift = 3;
    EXPECT_EQ(dialog->MakeOutput().pixel(0, 0), k_screen[Level(0, 0, 0) / 2]);
    Button(dialog.get(), "captureButton")->click();
    EXPECT_EQ(dialog->MakeOutput().pixel(0, 0), k_screen[Level(0, 0, 3) / 2]);
}

class CPaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false passes the event on, so the dialog still paints while being counted.
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(ScreenShotDialog, EveryBorderChangeRepaintsThePreviewAtOnce) {
    auto dialog = Make();
    dialog->show();
    // Lets the paints caused by show() happen before counting starts.
    QCoreApplication::processEvents();
    CPaintCounter counter;
    dialog->installEventFilter(&counter);
    QSlider* slider = Slider(dialog.get(), "borderSlider");
    // Just left of the capture, on the white line once there is a border.
    const QPoint besideCapture((dialog->width() - 256) / 2 - 1, 20 + 50);
    // Each position differs from the one before, starting from 0, because a slider set to its
    // present value signals no change.
    for (int position : {1, 2, 3, 4, 3, 2, 1, 0}) {
        SCOPED_TRACE(position);
        // Read afresh each round so that painting caused by the previous grab() does not count.
        const int before = counter.paints;
        slider->setValue(position);
        EXPECT_GT(counter.paints, before);  // no event loop turn in between
        const QRgb shown = dialog->grab().toImage().pixel(besideCapture);
        if (position > 0)
            EXPECT_EQ(shown, qRgb(255, 255, 255));
        else
            EXPECT_NE(shown, qRgb(255, 255, 255));
    }
    dialog->removeEventFilter(&counter);
}

TEST_F(ScreenShotDialog, CopyPutsTheOutputOnTheClipboard) {
    auto dialog = Make();
    Slider(dialog.get(), "borderSlider")->setValue(1);
    Slider(dialog.get(), "sizeSlider")->setValue(3);
    // Removes any earlier image that could make the test pass without a copy.
    QGuiApplication::clipboard()->clear();
    Button(dialog.get(), "copyButton")->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(780, 393));
    // QImage comparison also compares formats, and the clipboard may hand back another one than
    // was put in.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              dialog->MakeOutput().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ScreenShotDialog, CloseOnlyHides) {
    auto dialog = Make();
    dialog->show();
    Slider(dialog.get(), "borderSlider")->setValue(2);
    Button(dialog.get(), "closeButton")->click();
    EXPECT_FALSE(dialog->isVisible());
    dialog->show();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Border(), 4);
}

// Runs `act` on the first modal widget of type T once one is open (polling the event loop),
// and closes any modal widget left open after a few seconds so that a fault cannot hang.
template <typename T>
void WhenModal(std::function<void(T*)> act) {
    // Must be called before the action that opens the dialog: the timer then fires inside the
    // dialog's own event loop. At 10 ms a try, it gives up after about five seconds.
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before `act` runs, since `act` may spin an event loop in which the timer
            // would fire again. Deletion is deferred because this code runs inside the timer's own
            // signal.
            timer->deleteLater();
            timer->stop();
            act(widget);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal widget came up";
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
        }
    });
    timer->start(10);
}

TEST_F(ScreenShotDialog, SaveAsksForAFileAndWritesPngByDefault) {
    QTemporaryDir dir;
    auto dialog = Make();
    dialog->show();
    dialog->SetSaveFolder(dir.path());
    Slider(dialog.get(), "sizeSlider")->setValue(2);
    WhenModal<QFileDialog>([&](QFileDialog* files) {
        EXPECT_EQ(files->defaultSuffix(), "png");
        EXPECT_EQ(files->nameFilters().size(), 5);
        files->selectFile(dir.filePath("shot"));
        // accept() is protected in QFileDialog but public in QDialog; the virtual call still
        // reaches the file dialog's version. The name "shot" has no extension, so the default
        // suffix makes it shot.png.
        static_cast<QDialog*>(files)->accept();
    });
    Button(dialog.get(), "saveButton")->click();
    QFile saved(dir.filePath("shot.png"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.read(4), QByteArray("\x89PNG", 4));
    saved.close();
    QImage back(dir.filePath("shot.png"));
    EXPECT_EQ(back.size(), QSize(512, 254));
}

TEST_F(ScreenShotDialog, AFailedSaveSaysSo) {
    QTemporaryDir dir;
    auto dialog = Make();
    dialog->SetSaveFolder(dir.path());
    dialog->show();
    QString message;
    WhenModal<QFileDialog>([&](QFileDialog* files) {
        // A folder that does not exist.
        files->selectFile(dir.filePath("missing/shot.png"));
        // Armed before accept(), because the message box blocks in its turn. While the file dialog
        // is still the active modal widget, the cast fails and the timer simply tries again.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            box->accept();
        });
        static_cast<QDialog*>(files)->accept();
    });
    Button(dialog.get(), "saveButton")->click();
    EXPECT_EQ(message, "Failed to save.");
}

}  // namespace
