// SPDX-License-Identifier: GPL-3.0-or-later
#include "splash/frmSplash.h"

#include "platform/Translated.h"
#include "platform/Twips.h"
#include "resources/Images.h"
#include "workarounds/ReadWhole.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace tobrella {

namespace {

using platform::Text;
using platform::Translatable;
using platform::Translated;

// What the splash shows, in English exactly as the players see it. The names stay as they are
// in every language.
constexpr const char* kCompanyProduct = "Quenwick Designs";
constexpr const char* kProductName = "Tobrella";
//: The game's motto under its name on the start-up window; one short line.
constexpr Text kTagline =
    Translatable("frmSplash", "For those fleeting moments of frustration or tedium!");
//: On the start-up window; %1 is the version number, e.g. 1.0.2.
constexpr Text kVersion = Translatable("frmSplash", "Version %1");

// The designed faces first; fontconfig picks the first one installed.
const QStringList kScriptFaces{"Monotype Corsiva", "Z003", "URW Chancery L"};
const QStringList kSansFaces{"Arial", "Liberation Sans"};

// The design, in twips.
constexpr float kClientWidth = 7380;
constexpr float kClientHeight = 3285;
constexpr float kVersionRightEdge = 6855; // within the frame, whatever the text's width
constexpr int kTimer1Interval = 2000;     // ms
// The smallest the tagline gets where a language needs room: still legible on a 96 DPI screen.
constexpr qreal kSmallestTaglinePoints = 7;
constexpr qreal kTaglineStep = 0.5; // points

QFont DesignFont(const QStringList& families, int points, bool italic) {
    QFont font;
    font.setFamilies(families);
    font.setPointSize(points);
    font.setBold(true);
    font.setItalic(italic);
    // Without merging, no fallback list of faces is worked out for the font, a costly
    // fontconfig sort at start-up; the design faces cover the Latin, Greek and Cyrillic texts.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// A text in a script the design face lacks (Japanese, Hebrew...) takes the missing characters
// from other faces.
void AllowFallbackFaces(QLabel& label) {
    const QFontMetricsF metrics(label.font());
    const QList<uint> characters = label.text().toUcs4();
    if (std::ranges::all_of(characters, [&](uint c) { return metrics.inFontUcs4(c); })) {
        return;
    }
    QFont font = label.font();
    font.setStyleStrategy(QFont::PreferDefault);
    label.setFont(font);
}

QString VersionText(platform::AppVersion version) {
    return Translated(kVersion).arg(
        QStringLiteral("%1.%2.%3").arg(version.Major).arg(version.Minor).arg(version.Revision));
}

// A key produces a character when it types something: a printable character or one of the
// control characters a keyboard types (Enter, Escape, Backspace, Tab, Ctrl+letter). Shift+Tab
// types a Tab too, although X11 reports it with no text. Delete and the keys that type nothing
// (arrows, function keys, modifiers alone) do not count.
bool ProducesCharacter(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backtab) {
        return true;
    }
    if (event.text().isEmpty()) {
        return false;
    }
    const QChar first = event.text().front();
    return first.unicode() < 0x20 || first.isPrint();
}

// The tagline keeps the default face, made smaller only as far as it takes to fit its designed
// box: desktop default fonts run wider than the small dialog face the box was drawn for. Each
// size measured loads a font of its own at start-up; widths grow almost in proportion to the
// size, so the first size tried is the one the full size's width points to, and a longer
// language measures no more sizes than English.
void FitToWidth(QLabel& label) {
    QFont font = label.font();
    const qreal fullWidth = QFontMetricsF(font).horizontalAdvance(label.text());
    if (fullWidth > label.width()) {
        const qreal proportional = font.pointSizeF() * label.width() / fullWidth;
        font.setPointSizeF(std::max(std::floor(proportional / kTaglineStep) * kTaglineStep,
                                    kSmallestTaglinePoints));
        while (QFontMetricsF(font).horizontalAdvance(label.text()) > label.width() &&
               font.pointSizeF() > kSmallestTaglinePoints) {
            font.setPointSizeF(font.pointSizeF() - kTaglineStep);
        }
    }
    label.setFont(font);
}

// The picture decoded straight at the size the label stretches it to: the decoder shrinks it
// as it goes, which is cheaper than decoding all of it and shrinking it at the first paint,
// and keeps no full-size copy (a pixmap loaded from a file would stay in the pixmap cache).
QPixmap PictureToFit(const QLabel& label, const char* file) {
    const qreal ratio = label.devicePixelRatioF();
    QImageReader reader(file);
    reader.setScaledSize(label.size() * ratio);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Clicks on a control stay with it instead of reaching the frame underneath.
QLabel* SwallowingClicks(QLabel* label) {
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

} // namespace

void SplashFrame::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void SplashFrame::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release of the left button, both on the frame.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        Q_EMIT Click();
    }
}

frmSplash::frmSplash(const platform::Services& services, std::function<void()> showBoardWindow,
                     QWidget* parent)
    : DialogFrame(parent), services_(services), showBoardWindow_(std::move(showBoardWindow)),
      Frame1_(new SplashFrame(&ClientArea())), imgLogo_(SwallowingClicks(new QLabel(Frame1_))),
      lblCompanyProduct_(SwallowingClicks(new QLabel(kCompanyProduct, Frame1_))),
      lblProductName_(SwallowingClicks(new QLabel(kProductName, Frame1_))),
      Label1_(SwallowingClicks(new QLabel(Translated(kTagline), Frame1_))),
      lblVersion_(SwallowingClicks(new QLabel(Frame1_))), Timer1_(new QTimer(this)) {
    workarounds::ReadDialogWhole(*this,
                                 {lblCompanyProduct_, lblProductName_, Label1_, lblVersion_});
    setFocusPolicy(Qt::StrongFocus);
    SetFixedClientSize(ToPixels(0, 0, kClientWidth, kClientHeight).size());

    Frame1_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1_->setGeometry(ToPixels(150, 60, 7080, 3075));

    imgLogo_->setGeometry(ToPixels(240, 360, 1815, 2385));
    imgLogo_->setScaledContents(true);
    imgLogo_->setPixmap(PictureToFit(*imgLogo_, resources::kSplashPicture));

    lblCompanyProduct_->setFont(DesignFont(kScriptFaces, 18, true));
    lblCompanyProduct_->setGeometry(ToPixels(2520, 720, 2790, 420));
    lblCompanyProduct_->adjustSize();

    lblProductName_->setFont(DesignFont(kScriptFaces, 48, true));
    lblProductName_->setGeometry(ToPixels(2520, 1140, 3960, 1185));
    lblProductName_->adjustSize();

    Label1_->setAlignment(Qt::AlignCenter);
    Label1_->setGeometry(ToPixels(2280, 2160, 4575, 255));
    FitToWidth(*Label1_);

    lblVersion_->setFont(DesignFont(kSansFaces, 12, false));
    lblVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion_->setGeometry(ToPixels(5970, 2700, 885, 285));

    // A coarse timer may fire up to 5 % early; the splash stays its full two seconds.
    Timer1_->setTimerType(Qt::PreciseTimer);
    Timer1_->setInterval(kTimer1Interval);
    connect(Timer1_, &QTimer::timeout, this, &frmSplash::HandOver);
    connect(Frame1_, &SplashFrame::Click, this, &frmSplash::HandOver);
}

void frmSplash::setVisible(bool visible) {
    if (visible && !loaded_) {
        loaded_ = true;
        HandleLoad();
    }
    DialogFrame::setVisible(visible);
}

void frmSplash::HandleLoad() {
    lblVersion_->setText(VersionText(services_.appInfo.Version()));
    AllowFallbackFaces(*lblVersion_);
    const int rightEdge = ToPixels(kVersionRightEdge, 0, 0, 0).left();
    lblVersion_->adjustSize();
    // A taller face, as for Japanese, rises rather than run out of the frame.
    const int top =
        std::min(lblVersion_->y(), Frame1_->contentsRect().bottom() + 1 - lblVersion_->height());
    lblVersion_->move(rightEdge - lblVersion_->width(), top);

    move(QGuiApplication::primaryScreen()->geometry().center() - rect().center());
    // What screen readers say as the window appears: the product, then the rest of its texts.
    setAccessibleName(lblProductName_->text());
    setAccessibleDescription(
        QStringList{lblCompanyProduct_->text(), Label1_->text(), lblVersion_->text()}.join(
            QLatin1Char('\n')));
    Timer1_->start();
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    if (ProducesCharacter(*event)) {
        HandOver();
    } else {
        DialogFrame::keyPressEvent(event);
    }
}

bool frmSplash::focusNextPrevChild(bool) {
    return false;
}

void frmSplash::closeEvent(QCloseEvent* event) {
    Timer1_->stop();
    DialogFrame::closeEvent(event);
    if (!handedOver_) {
        services_.programEnd.End();
    }
}

void frmSplash::HandOver() {
    // The board window's load asks a modal question, and input can still reach the splash
    // while it is open; only the first trigger counts.
    if (handedOver_) {
        return;
    }
    handedOver_ = true;
    Timer1_->stop();
    showBoardWindow_();
    close();
}

QRect frmSplash::ToPixels(float left, float top, float width, float height) const {
    using platform::TwipsToWholePixels;
    const float x = services_.screen.TwipsPerPixelX();
    const float y = services_.screen.TwipsPerPixelY();
    const QPoint topLeft(TwipsToWholePixels(left, x), TwipsToWholePixels(top, y));
    const QPoint end(TwipsToWholePixels(left + width, x), TwipsToWholePixels(top + height, y));
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

} // namespace tobrella
