// A shadow keeps the pictures it blurred and uses one again when a drawing casts the same coverage
// with the same blur and colour. One shadow object draws a sequence of pictures; each must equal, pixel
// for pixel, the picture a shadow that has kept nothing draws, and only the steps that cast something
// new may blur.
#include "DrawingTestSupport.h"
#include "Shadow.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Step
{
    const char *name;
    QRectF square;             // in the painter's coordinates
    QColor content;
    QColor shadowColor;
    qreal blurRadius;
    qreal scale;               // of the painter's transform
    bool blurs;                // whether this step must make a new picture
};

QImage drawStep(Shadow &shadow, const Step &step)
{
    shadow.setShadowColor(step.shadowColor);
    shadow.setShadowBlurRadius(step.blurRadius);
    QImage image = transparentImage(120, 120);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(step.scale, step.scale);
    QPainter *p = shadow.startShadow(&painter, step.square.adjusted(-2, -2, 2, 2));
    EXPECT_NE(p, nullptr);
    p->setPen(Qt::NoPen);
    p->setBrush(step.content);
    p->drawEllipse(step.square);
    shadow.stopShadow();
    painter.end();
    return image;
}

const QColor Red(255, 0, 0), Green(0, 160, 0), Shade(0, 0, 80, 90), OtherShade(90, 0, 0, 200);

const Step Steps[] = {
    {"First", QRectF(20, 20, 40, 30), Red, Shade, 6, 1, true},
    {"SameAgain", QRectF(20, 20, 40, 30), Red, Shade, 6, 1, false},
    {"MovedByWholePixels", QRectF(31, 25, 40, 30), Red, Shade, 6, 1, false},
    {"MovedByHalfAPixel", QRectF(31.5, 25, 40, 30), Red, Shade, 6, 1, true},
    {"OtherContentColourSameCoverage", QRectF(31.5, 25, 40, 30), Green, Shade, 6, 1, false},
    {"OtherShadowColour", QRectF(31.5, 25, 40, 30), Green, OtherShade, 6, 1, true},
    {"MoreBlur", QRectF(31.5, 25, 40, 30), Green, OtherShade, 10, 1, true},
    {"Zoomed", QRectF(12.6, 10, 16, 12), Green, OtherShade, 10, 2.5, true},
    {"MoreBlurOnceMore", QRectF(31.5, 25, 40, 30), Green, OtherShade, 10, 1, false},
    // Four pictures are kept; the first has made way for later ones.
    {"FirstOnceMore", QRectF(20, 20, 40, 30), Red, Shade, 6, 1, true},
};

}  // namespace

TEST(ShadowPictureKept, EveryDrawingEqualsOneFromAShadowThatKeptNothing)
{
    Shadow kept(QPointF(4, -4), 6, Shade);
    kept.setBaseScale(1);
    for (const Step &step : Steps) {
        SCOPED_TRACE(step.name);
        const quint64 before = kept.picturesBlurred();
        const QImage reused = drawStep(kept, step);
        Shadow fresh(QPointF(4, -4), 6, Shade);
        fresh.setBaseScale(1);
        const QImage made = drawStep(fresh, step);
        ASSERT_EQ(fresh.picturesBlurred(), 1u);
        EXPECT_TRUE(reused == made);
        EXPECT_EQ(kept.picturesBlurred() - before, step.blurs ? 1u : 0u);
    }
}

TEST(ShadowPictureKept, CopiesStartWithNothingKept)
{
    Shadow original(QPointF(4, -4), 6, Shade);
    original.setBaseScale(1);
    drawStep(original, Steps[0]);
    Shadow copy(original);
    drawStep(copy, Steps[0]);
    EXPECT_EQ(copy.picturesBlurred(), 1u);
}
