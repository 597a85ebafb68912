/*
 * Takes a still picture of the calculator's screen and lets the user copy or save it with a chosen
 * border and size. The picture is kept bare in m_capture; border and zoom are added afresh for
 * each paint, copy or save, so moving a slider needs no new capture. The first capture is made by
 * the constructor and later ones by the Capture button, each through the source's readFrame. The
 * preview shows the border but not the zoom, which affects only what is copied or saved.
 */
#include "host/window/screenshot_dlg.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "host/window/frame_image.h"
#include "host/window/image_save.h"
#include "toolkit/desktop.h"

namespace {

constexpr int k_maxBorder = 8;    // pixels; the border slider runs 0-4 in steps of two
constexpr int k_previewTop = 20;  // the preview's top edge in the dialog
constexpr int k_frameLine = 2;    // the white line around the capture inside the border
constexpr int k_sideMargin = 16;
constexpr int k_minWidth = 360;

// Texts 106-112 in the order the source lists them.
enum TText {
    // Positions in both m_source.texts and k_defaultTexts, so the three orders must be changed
    // together.
    k_textBorder,
    k_textCapture,
    k_textSize,
    k_textCopy,
    k_textSave,
    k_textClose,
    k_textCaption
};
const char* const k_defaultTexts[] = {"Border", "Capture", "Size",       "Copy",
                                      "Save",   "Close",   "Screen Shot"};

// The capture inside its frame, one pixel per pixel: a black border with a white line
// around the capture, or the capture alone when there is no border.
QImage FramedCapture(const QImage& capture, int border) {
    // The border is added on both sides: a 320 x 240 capture with border 4 becomes 328 x 248.
    QImage framed(capture.width() + 2 * border, capture.height() + 2 * border,
                  QImage::Format_RGB32);
    framed.fill(Qt::black);
    QPainter painter(&framed);
    if (border > 0) {
        // With border 4 the white area starts at 2, leaving two black pixels outside it. With
        // border 2 it starts at 0, so the whole border is white. The limit keeps the line from
        // reaching beyond the image.
        const int line = std::min(k_frameLine, border);
        painter.fillRect(border - line, border - line, capture.width() + 2 * line,
                         capture.height() + 2 * line, Qt::white);
    }
    painter.drawImage(border, border, capture);
    return framed;
}

}  // namespace

CScreenShotDlg::CScreenShotDlg(QWidget* parent, TScreenShotSource source)
    : QDialog(parent), m_source(std::move(source)) {
    // An image of zero width or height cannot be painted on, so each side is at least one pixel.
    m_source.captureWidth = std::max(1, m_source.captureWidth);
    m_source.captureHeight = std::max(1, m_source.captureHeight);
    m_saveFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the pictures folder is unknown or does not exist.
    if (m_saveFolder.isEmpty() || !QDir(m_saveFolder).exists()) m_saveFolder = QDir::homePath();
    setModal(false);
    setWindowTitle(Text(k_textCaption));

    auto* borderLabel = new QLabel(Text(k_textBorder), this);
    auto* sizeLabel = new QLabel(Text(k_textSize), this);
    m_borderSlider = new QSlider(Qt::Horizontal, this);
    m_borderSlider->setObjectName("borderSlider");
    // Positions 0 to 4; OnBorderSlider doubles them to a border of 0 to 8 pixels.
    m_borderSlider->setRange(0, k_maxBorder / 2);
    m_borderSlider->setPageStep(1);
    m_borderSlider->setTickPosition(QSlider::TicksBelow);
    m_sizeSlider = new QSlider(Qt::Horizontal, this);
    m_sizeSlider->setObjectName("sizeSlider");
    // Raising the minimum to 1 moves the slider from 0 to 1. The signal is not connected yet, so
    // m_zoom is not written by it.
    m_sizeSlider->setRange(1, 3);
    m_sizeSlider->setPageStep(1);
    m_sizeSlider->setTickPosition(QSlider::TicksBelow);

    auto* capture = new QPushButton(Text(k_textCapture), this);
    capture->setObjectName("captureButton");
    auto* copy = new QPushButton(Text(k_textCopy), this);
    copy->setObjectName("copyButton");
    auto* save = new QPushButton(Text(k_textSave), this);
    save->setObjectName("saveButton");
    auto* close = new QPushButton(Text(k_textClose), this);
    close->setObjectName("closeButton");
    close->setDefault(true);

    auto* sliders = new QGridLayout;
    sliders->addWidget(borderLabel, 0, 0);
    sliders->addWidget(m_borderSlider, 0, 1);
    sliders->addWidget(sizeLabel, 1, 0);
    sliders->addWidget(m_sizeSlider, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {capture, copy, save, close}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    // The preview is painted straight on the dialog above the controls, with room for the
    // widest border.
    layout->setContentsMargins(
        k_sideMargin, k_previewTop + m_source.captureHeight + k_maxBorder + 12, k_sideMargin, 12);
    layout->addLayout(sliders);
    layout->addLayout(buttons);
    setMinimumWidth(std::max(k_minWidth, m_source.captureWidth + 2 * (k_maxBorder + k_sideMargin)));
    setFixedSize(sizeHint());

    connect(m_borderSlider, &QSlider::valueChanged, this, &CScreenShotDlg::OnBorderSlider);
    // No repaint is needed, because the preview is always drawn at its natural size.
    connect(m_sizeSlider, &QSlider::valueChanged, this,
            [this](int position) { m_zoom = position; });
    connect(capture, &QPushButton::clicked, this, [this] {
        Capture();
        update();
    });
    connect(copy, &QPushButton::clicked, this, &CScreenShotDlg::OnCopy);
    connect(save, &QPushButton::clicked, this, &CScreenShotDlg::OnSave);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);

    // Gives m_capture a picture before the dialog can be painted, copied or saved.
    Capture();
}

// Falls back for each text separately, when the list is too short or the entry is empty. The index
// must be a TText value, as the default table is read without a check.
QString CScreenShotDlg::Text(int index) const {
    if (index < m_source.texts.size() && !m_source.texts[index].isEmpty())
        return m_source.texts[index];
    return QString::fromLatin1(k_defaultTexts[index]);
}

// Replaces m_capture but does not repaint. The image starts black, so any part the frame does not
// cover stays black. A missing readFrame is treated like one that returns false.
void CScreenShotDlg::Capture() {
    QImage capture(m_source.captureWidth, m_source.captureHeight, QImage::Format_RGB32);
    capture.fill(Qt::black);
    QPainter painter(&capture);
    auto frame = std::make_unique<TFrameSnapshot>();
    if (m_source.readFrame && m_source.readFrame(*frame)) {
        painter.drawImage(0, 0, HostFrameToImage(*frame, m_source.foreBgr, m_source.backBgr));
    } else {
        // No desktop yet: a blank screen.
        painter.fillRect(0, 0, k_screenWidth, k_screenHeight, HostSkinColour(m_source.backBgr));
    }
    // Painting has to end before the assignment; an image still being painted on is copied in full
    // instead of shared.
    painter.end();
    m_capture = capture;
}

// Zoom is applied after framing, so the border grows too: 328 pixels wide at size 3 gives 984,
// with a border of 12 instead of 4.
QImage CScreenShotDlg::MakeOutput() const {
    const QImage framed = FramedCapture(m_capture, m_border);
    if (m_zoom == 1) return framed;
    // Whole pixels repeated, as the preview would look under a magnifier.
    return framed.scaled(framed.width() * m_zoom, framed.height() * m_zoom, Qt::IgnoreAspectRatio,
                         Qt::FastTransformation);
}

bool CScreenShotDlg::SaveTo(const QString& path) const {
    return ScreenshotSave(MakeOutput(), path);
}

// Places the bare capture, without its border: a 320-pixel capture in a dialog 360 wide starts at
// x = 20.
QPoint CScreenShotDlg::PreviewOrigin() const {
    return QPoint((width() - m_source.captureWidth) / 2, k_previewTop);
}

void CScreenShotDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    const QPoint origin = PreviewOrigin();
    // Moving the framed picture back by the border keeps the capture in place while the border
    // grows outwards. Its top edge is then at least 20 - 8 = 12.
    painter.drawImage(origin - QPoint(m_border, m_border), FramedCapture(m_capture, m_border));
}

void CScreenShotDlg::OnBorderSlider(int position) {
    const int border = 2 * position;
    if (border == m_border) return;
    m_border = border;
    repaint();
}

void CScreenShotDlg::OnCopy() { QGuiApplication::clipboard()->setImage(MakeOutput()); }

// Cancelling or a failed save leaves m_saveFolder as it was; only after a successful save does the
// next dialog open in the folder used.
void CScreenShotDlg::OnSave() {
    QFileDialog dialog(this, QString(), m_saveFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one, so "shot" becomes "shot.png".
    dialog.setDefaultSuffix("png");
    dialog.setNameFilters({"PNG(*.png)", "BMP(*.bmp)", "JPEG(*.jpg)", "GIF(*.gif)", "TIFF(*.tif)"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    if (!SaveTo(path)) {
        QMessageBox::warning(this, Text(k_textCaption), QStringLiteral("Failed to save."),
                             QMessageBox::Ok);
        return;
    }
    m_saveFolder = QFileInfo(path).absolutePath();
}
