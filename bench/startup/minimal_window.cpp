// The yardstick for the calculator window's start-up: the least a Qt Widgets program does to
// put one painted window on the screen, reporting its first paint the way the calculator
// window does (a line on standard error) so that bench/startup/measure.py times both alike.
#include <cstdio>

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class CMinimalWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::darkGray);
        if (m_painted) return;
        m_painted = true;
        std::fputs("first-frame\n", stderr);
        std::fflush(stderr);
    }

private:
    bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CMinimalWindow window;
    window.resize(360, 720);  // smaller than the calculator's 600 x 959: see results.md
    window.show();
    return app.exec();
}
