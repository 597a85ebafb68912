// The "Screen Shot" dialog: a capture of the calculator's screen, framed by a border of
// 0-8 pixels and zoomed 1-3 times, copied to the clipboard or saved as a picture file.
#pragma once

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <cstdint>
#include <functional>

struct TFrameSnapshot;
class QLabel;
class QPushButton;
class QSlider;

struct TScreenShotSource {
    std::function<bool(TFrameSnapshot&)> readFrame;  // false: no desktop yet
    uint32_t foreBgr = 0, backBgr = 0xFFFFFF;        // skin colours, 0x00BBGGRR
    int captureWidth = 256, captureHeight = 127;     // the skin's MATRIX= capture size
    QStringList
        texts;  // texts 106-112: "Border","Capture","Size","Copy","Save","Close","Screen Shot"
};

class CScreenShotDlg : public QDialog {
public:
    CScreenShotDlg(QWidget* parent, TScreenShotSource source);

    // Takes a new picture of the screen (also the Capture button).
    void Capture();
    // The framed, zoomed picture, composed from the capture (never read back from the display).
    QImage MakeOutput() const;
    // Writes MakeOutput in the format the path names; false on failure (the Save button then
    // says so).
    bool SaveTo(const QString& path) const;

    // Where the save dialog opens: the pictures folder at first, then the last folder saved to.
    void SetSaveFolder(const QString& folder) { m_saveFolder = folder; }

    int Border() const { return m_border; }
    int Zoom() const { return m_zoom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnBorderSlider(int position);
    void OnCopy();
    void OnSave();
    QString Text(int index) const;
    QPoint PreviewOrigin() const;

    TScreenShotSource m_source;
    QImage m_capture;
    QString m_saveFolder;
    int m_border = 0;  // pixels: twice the border slider's position
    int m_zoom = 1;
    QSlider* m_sizeSlider = nullptr;
    QSlider* m_borderSlider = nullptr;
};
