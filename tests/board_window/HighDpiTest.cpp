// SPDX-License-Identifier: GPL-3.0-or-later
// Sharp on every screen: clicks at 120 DPI (12 twips per pixel) and at the right edge up to 480
// DPI, and the drawing at a device pixel ratio of 2; LayoutTest opens the window at 120 DPI. CTest
// also runs the pixel-ratio cases with QT_SCALE_FACTOR=2.

#include "tests/board_window/Form1Fixture.h"

#include <QPainter>

namespace tobrella::testing {
namespace {

using platform::MsgBoxResult;

TEST(At120DpiTest, ClicksFindTheirColumns) {
    ShownOnScreen shown(120); // 12 twips per pixel
    Form1& form = shown.form;

    // Pixel 86 starts at 1032 twips, inside column 0; pixel 87 at 1044, in column 1.
    const std::pair<int, std::int16_t> clicks[] = {{0, 0}, {86, 0}, {87, 1}};
    for (const auto& [pixel, column] : clicks) {
        QTest::mouseClick(&form.ClientArea(), Qt::LeftButton, Qt::NoModifier, QPoint(pixel, 10));
        EXPECT_EQ(form.Rules().LastColumn, column) << "pixel " << pixel;
    }
}

// On a dense screen a cell's width in twips may round to less than an eighth of the client area,
// so that the right-most pixels lie past the eighth cell; they are still the last column's.
TEST(DenseScreenTest, TheRightMostPixelColumnIsInTheLastColumnAtEveryWidth) {
    for (const int dotsPerInch : {96, 120, 144, 192, 288, 360, 480}) {
        SCOPED_TRACE(::testing::Message() << dotsPerInch << " DPI");
        ShownOnScreen shown(dotsPerInch);
        Form1& form = shown.form;
        // Column 7 alone takes every disc, which alternate in colour: no line, no question.
        std::vector<int> lostWidths;
        for (int width = 100; width <= 1200; ++width) {
            form.ClientArea().resize(width, 100);
            QTest::mouseClick(&form.ClientArea(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(width - 1, 50));
            if (form.Rules().LastColumn != kColumns - 1) {
                lostWidths.push_back(width);
            }
        }
        EXPECT_EQ(lostWidths, std::vector<int>{});
        EXPECT_EQ(form.Rules().Board[kColumns - 1][0], kPlayer2) << "the column filled up";
    }
}

// The view drawn at the pixel ratio of the screen it is on, and into an image at ratio 2
// whatever the screen.
class PixelRatioTest : public Form1Fixture {
protected:
    void SetUp() override {
        Open(MsgBoxResult::No);
        ClickColumns("3001122"); // red and yellow in the three columns on the left, red in 3
    }

    QImage RenderedAt(double ratio) {
        QImage image(form.ClientArea().size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        form.ClientArea().render(&image);
        return image;
    }

    // The colour at a point given in the view's own (logical) pixels.
    static QColor At(const QImage& image, QPointF logical) {
        return image.pixelColor((logical * image.devicePixelRatio()).toPoint());
    }

    void ExpectBoard(const QImage& image) {
        const double ratio = image.devicePixelRatio();
        EXPECT_EQ(image.size(), form.ClientArea().size() * ratio);
        EXPECT_EQ(At(image, CircleAt(form, 3, 7).center()), QColor(255, 0, 0));
        EXPECT_EQ(At(image, CircleAt(form, 0, 7).center()), QColor(255, 255, 0));
        EXPECT_EQ(At(image, CircleAt(form, 0, 6).center()), QColor(255, 0, 0));
        EXPECT_EQ(At(image, CircleAt(form, 7, 0).center()), QColor(255, 255, 255));
        EXPECT_EQ(At(image, QPointF(0.25, 0.25)), QColor(0, 0, 192)) << "between the discs";
        // The outline is one device pixel: two device pixels inside the circle is the fill.
        const QRectF red = CircleAt(form, 3, 7);
        const QPointF inside(red.left() + 2.5 / ratio, red.center().y());
        EXPECT_EQ(At(image, inside), QColor(255, 0, 0));
    }
};

TEST_F(PixelRatioTest, AGrabHasTheScreensPixelRatioAndTheDiscsInPlace) {
    const double ratio = form.ClientArea().devicePixelRatioF();
    if (qgetenv("QT_SCALE_FACTOR") == "2") {
        EXPECT_EQ(ratio, 2.0);
    }
    const QPixmap grab = form.ClientArea().grab();
    EXPECT_EQ(grab.devicePixelRatio(), ratio);
    ExpectBoard(grab.toImage());
}

TEST_F(PixelRatioTest, RenderingAtRatioTwoDrawsEveryDiscAtFullResolution) {
    ExpectBoard(RenderedAt(2));
}

} // namespace
} // namespace tobrella::testing
