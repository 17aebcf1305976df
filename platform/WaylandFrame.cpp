#include "platform/WaylandFrame.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>

namespace tobrella::platform {

namespace {

// A plain one-pixel box over the window's outermost pixels, kept the window's size. It takes no
// clicks: those reach the window underneath, as on a window manager's border.
class OwnBorder final : public QFrame {
public:
    explicit OwnBorder(QWidget& window) : QFrame(&window) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setForegroundRole(QPalette::Dark);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window.rect());
        lower();
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        return false;
    }
};

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void FrameWithoutTitleBarOnWayland(QWidget& window) {
    if (!OnWayland()) {
        return;
    }
    window.setWindowFlag(Qt::FramelessWindowHint);
    new OwnBorder(window);
}

} // namespace tobrella::platform
