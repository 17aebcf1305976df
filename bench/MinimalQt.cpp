// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the game's start-up and memory are compared with: the least a Qt Widgets program
// of the same shape does, a main window with a two-item menu bar and a painted 8 x 8 grid.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

class Grid final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        constexpr int kCells = 8;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 192));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        const double w = width() / double(kCells);
        const double h = height() / double(kCells);
        for (int x = 0; x < kCells; ++x) {
            for (int y = 0; y < kCells; ++y) {
                painter.drawEllipse(QRectF(x * w, y * h, w, h));
            }
        }
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addAction("New game");
    window.menuBar()->addAction("Exit", &app, &QApplication::quit);
    window.setCentralWidget(new Grid);
    window.resize(552, 465 + window.menuBar()->sizeHint().height());
    window.setWindowTitle("Minimal");
    window.show();
    return QApplication::exec();
}
