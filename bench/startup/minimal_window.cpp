// The yardstick for the calculator window's start-up: the least a Qt Widgets program does to
// put a window like the calculator's on the screen (a main window with a menu bar holding one
// menu, and a painted client the size of the default skin's picture), reporting its first
// paint the way the calculator window does (a line on standard error) so that
// bench/startup/measure.py times both alike.
#include <cstdio>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

// The default skin's picture (Tavrin.skin's size): the client the calculator paints.
constexpr int k_clientWidth = 600;
constexpr int k_clientHeight = 940;

class CMinimalClient : public QWidget {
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
    QMainWindow window;
    QMenu* menu = window.menuBar()->addMenu("Calculator");
    menu->addAction("Exit", &app, &QApplication::quit);
    auto* client = new CMinimalClient;
    client->setMinimumSize(k_clientWidth, k_clientHeight);
    window.setCentralWidget(client);
    window.resize(k_clientWidth, k_clientHeight + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
