// SPDX-License-Identifier: GPL-3.0-or-later
// The splash's frame, drawn by the window itself, on the offscreen platform.

#include "splash/DialogFrame.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tobrella {
namespace {

TEST(DialogFrameTest, DrawsAThinBorderOnEverySideAroundAnUnchangedClientArea) {
    DialogFrame frame;
    frame.SetFixedClientSize(QSize(492, 219));
    // The window manager is asked for no decoration, so no title bar: the border is the window's.
    // Message boxes tell the splash by it too, and leave it out as their owner.
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(frame.ClientArea().geometry(), QRect(2, 2, 492, 219));
    EXPECT_EQ(frame.size(), QSize(496, 223));
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());

    const QImage image = frame.grab().toImage();
    const auto role = [&frame](QPalette::ColorRole r) { return frame.palette().color(r).rgb(); };
    ASSERT_NE(role(QPalette::Shadow), role(QPalette::Window));
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint outer : {QPoint(0, 100), QPoint(right, 100), QPoint(200, 0),
                               QPoint(200, bottom), QPoint(0, 0), QPoint(right, bottom)}) {
        EXPECT_EQ(image.pixel(outer), role(QPalette::Shadow)) << outer.x() << ", " << outer.y();
    }
    // Raised: light on the top and left, dark on the bottom and right, inside the edge.
    EXPECT_EQ(image.pixel(1, 100), role(QPalette::Light));
    EXPECT_EQ(image.pixel(200, 1), role(QPalette::Light));
    EXPECT_EQ(image.pixel(right - 1, 100), role(QPalette::Dark));
    EXPECT_EQ(image.pixel(200, bottom - 1), role(QPalette::Dark));
    EXPECT_EQ(image.pixel(2, 100), role(QPalette::Window)) << "the client area starts inside";
}

// On a screen scaled by 2 (a Wayland output at scale 2, say) every line of the border is two
// device pixels wide and the outer one reaches the very edge on all four sides.
TEST(DialogFrameTest, KeepsItsBorderAtTheEdgesAtTwiceThePixels) {
    DialogFrame frame;
    frame.SetFixedClientSize(QSize(492, 219));
    QImage image(frame.size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    frame.render(&image);
    const auto role = [&frame](QPalette::ColorRole r) { return frame.palette().color(r).rgb(); };
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    const struct {
        QPoint pixel;
        QPalette::ColorRole role;
    } expected[] = {
        {{0, 200}, QPalette::Shadow},        {{1, 200}, QPalette::Shadow},
        {{2, 200}, QPalette::Light},         {{3, 200}, QPalette::Light},
        {{400, 0}, QPalette::Shadow},        {{400, 3}, QPalette::Light},
        {{right, 200}, QPalette::Shadow},    {{right - 1, 200}, QPalette::Shadow},
        {{right - 2, 200}, QPalette::Dark},  {{right - 3, 200}, QPalette::Dark},
        {{400, bottom}, QPalette::Shadow},   {{400, bottom - 1}, QPalette::Shadow},
        {{400, bottom - 3}, QPalette::Dark}, {{4, 200}, QPalette::Window},
    };
    for (const auto& [pixel, colour] : expected) {
        EXPECT_EQ(image.pixel(pixel), role(colour)) << pixel.x() << ", " << pixel.y();
    }
}

} // namespace
} // namespace tobrella
