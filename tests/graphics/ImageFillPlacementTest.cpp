// Where a shape cut from a picture shows that picture (crop scaling, mode 2): the part that lay under
// the shape at cutting time, however the picture and the shape were turned then, and turning along with
// the shape when it is turned afterwards. Checked at chosen pixels of the drawn page.
#include "ASRectangle.h"
#include "GraphicDrawingSupport.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The picture graphic the shape was cut from, and the shape's bounds at that moment, in page points.
// The shape lies off the picture's centre, so that turning about one centre or the other tells.
const QRectF PictureBounds(10, 20, 240, 140);
const QRectF ShapeBounds(60, 55, 100, 50);

// A picture, one pixel a point, that tells where each of its pixels is: red counts columns, green rows.
QImage positionPicture()
{
    QImage image(240, 140, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x + 8, y + 8, 128));
    return image;
}

QPointF picturePositionOf(const QColor &color)
{
    return QPointF(color.red() - 8, color.green() - 8);
}

// A turn about a centre as page drawing turns: positive angles turn clockwise on the y-down page.
QPointF turned(const QPointF &point, double degrees, const QPointF &centre)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t.map(point);
}

struct CutCase {
    const char *name;
    double pictureRotation;  // the picture graphic's rotation when the shape was cut
    double cutRotation;      // the shape's rotation at that moment
    double rotation;         // the shape's rotation now
};

class ImageFillPlacement : public DrawingTest, public ::testing::WithParamInterface<CutCase>
{
};

TEST_P(ImageFillPlacement, ShowsThePartThatWasUnderTheShape)
{
    const CutCase &c = GetParam();
    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(ShapeBounds);
    shape->setDrawsStroke(false);
    shape->setRotation(c.rotation);
    shape->setImage(positionPicture(), ASGraphic::FillImage);
    shape->setCropImageBounds(PictureBounds, ShapeBounds);
    shape->setFillImageScaling(2);
    shape->setFillImageRotation(c.pictureRotation, false, false);
    shape->setOrigShapeRotation(c.cutRotation, false, false);

    QImage page(260, 200, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    shape->drawInView(&painter, ASDrawContext::output(), false);
    painter.end();

    const QPointF centre = ShapeBounds.center();
    for (const double dx : {-35.0, 0.0, 35.0}) {
        for (const double dy : {-15.0, 0.0, 15.0}) {
            // A point of the shape as it is drawn now, and where that point lay on the page at cutting
            // time (the shape has turned by rotation - cutRotation since), inside the picture as it was
            // drawn then.
            const QPointF onPage = turned(centre + QPointF(dx, dy), c.rotation, centre);
            const QPointF atCut = turned(onPage, c.cutRotation - c.rotation, centre);
            const QPointF inPicture = turned(atCut, -c.pictureRotation, PictureBounds.center()) - PictureBounds.topLeft();
            const QPoint pixel(int(std::floor(onPage.x())), int(std::floor(onPage.y())));
            const QPointF shown = picturePositionOf(page.pixelColor(pixel)) + QPointF(0.5, 0.5);
            EXPECT_NEAR(shown.x(), inPicture.x(), 2.5) << c.name << " at " << dx << ", " << dy;
            EXPECT_NEAR(shown.y(), inPicture.y(), 2.5) << c.name << " at " << dx << ", " << dy;
        }
    }
}

const CutCase cutCases[] = {
    {"CutUnrotated", 0, 0, 0},
    {"CutAt30", 0, 30, 30},
    {"CutAt30FromAPictureAt20", 20, 30, 30},
    {"CutAt30TurnedTo60Since", 0, 30, 60},
    {"CutUnrotatedTurnedTo45Since", 0, 0, 45},
    {"CutAtMinus30TurnedBackTo0", 0, -30, 0},
};

// Printed as its name, which ctest then names the case by.
void PrintTo(const CutCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Crop, ImageFillPlacement, ::testing::ValuesIn(cutCases));

}  // namespace
