#pragma once
// Pieces shared by the drawing, knob and gradient tests: a graphic with a plain outline (rectangle,
// star, upward triangle) built the way shapes build theirs, a canvas to draw into, and helpers that
// render into a picture and read it back.
#include "ASGraphic.h"
#include "AlbumoraResources.h"
#include "FakeEditingHost.h"
#include "FontSubstitutions.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// An outline inside the bounds inset by half the stroke width, carrying the stroke width and dash, as
// every shape's outline does. It can also pose as a text box or a shape holding text, records the
// arrow calls the drawing makes, and offers modifier knobs where a test puts them.
class OutlineGraphic : public ASGraphic
{
public:
    enum class Kind { Rectangle, Star, Triangle };

    explicit OutlineGraphic(Kind kind = Kind::Rectangle) : m_kind(kind) {}

    QString className() const override { return QStringLiteral("OutlineGraphic"); }
    bool isTextBox() const override { return textBox; }
    bool isShapeWithText() const override { return shapeWithText; }

    BezierPath shapeBezierPath() const override { return bezierPathForStrokeWidth(drawsStroke() ? strokeLineWidth() : 0.0); }
    BezierPath bezierPath() const override { return shapeBezierPath(); }
    BezierPath bezierPathForStrokeWidth(double width) const override
    {
        const QRectF r = bounds().adjusted(width / 2, width / 2, -width / 2, -width / 2);
        BezierPath path;
        switch (m_kind) {
        case Kind::Rectangle:
            path.appendRect(r);
            break;
        case Kind::Star: {
            // Five points 144 degrees apart, crossing itself: the middle is inside by the non-zero rule.
            const QPointF c = r.center();
            const double angles[] = {-18, -162, 54, -90, 126};
            QList<QPointF> points;
            for (double a : angles) {
                const double t = a * 3.14159265358979 / 180;
                points << QPointF(c.x() + r.width() / 2 * std::cos(t), c.y() + r.height() / 2 * std::sin(t));
            }
            path.appendPolygon(points);
            break;
        }
        case Kind::Triangle:
            path.appendPolygon({r.bottomLeft(), QPointF(r.center().x(), r.top()), r.bottomRight()});
            break;
        }
        path.setLineWidth(strokeLineWidth());
        if (lineDashCount() > 0) {
            const std::array<double, 4> dash = getLineDashPatternForDrawing();
            path.setLineDash(dash.data(), int(lineDashCount()), 0);
        }
        return path;
    }

    qint64 arrow1Type() const override { return arrowType; }
    void drawArrowsInView(QPainter *, const ASDrawContext &, bool drawShadow) override { arrowCalls.push_back(drawShadow); }

    quint64 knobMask() const override { return ASGraphic::knobMask() | extraKnobs; }
    QPointF modifierKnob1Point() const override { return modifier1; }
    QPointF modifierKnob2Point() const override { return modifier2; }

    // A colour-mask overlay as the colour mask would leave it.
    void setColorMaskOverlay(const QImage &overlay) { m_colorMaskImage = overlay; }

    bool textBox = false;
    bool shapeWithText = false;
    qint64 arrowType = 0;
    std::vector<bool> arrowCalls;
    quint64 extraKnobs = 0;
    QPointF modifier1;
    QPointF modifier2;

protected:
    GraphicPtr newGraphicOfSameClass() const override { return std::make_shared<OutlineGraphic>(m_kind); }

private:
    Kind m_kind;
};

// The canvas of the running drawing test: drawing into it is drawing on screen, drawing with no view
// is drawing for output.
inline FakeEditingHost *&currentCanvas()
{
    static FakeEditingHost *canvas = nullptr;
    return canvas;
}

inline FakeEditingHost *canvasView()
{
    EXPECT_NE(currentCanvas(), nullptr) << "only inside a DrawingTest";
    return currentCanvas();
}

// Named images, the page fonts the drawing looks up, and a canvas to draw into.
class DrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initAlbumoraResources();
        installFontSubstitutions();
        m_canvas = std::make_unique<FakeEditingHost>();
        currentCanvas() = m_canvas.get();
    }
    void TearDown() override
    {
        currentCanvas() = nullptr;
        m_canvas.reset();
    }

private:
    std::unique_ptr<FakeEditingHost> m_canvas;
};

inline QImage blankPicture(int width = 200, int height = 200)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Draws with a fresh antialiased painter scaled by `zoom` (the canvas draws page coordinates that way).
inline QImage renderInto(QImage image, const std::function<void(QPainter &)> &draw, double zoom = 1.0)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(zoom, zoom);
    draw(painter);
    painter.end();
    return image;
}

inline QImage renderGraphic(ASGraphic &graphic, FakeEditingHost *view, int width = 200, int height = 200)
{
    return renderInto(blankPicture(width, height), [&](QPainter &p) { graphic.drawInView(&p, FakeEditingHost::drawContextFor(view), false); });
}

inline QColor pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y).toRgb();
}

inline bool nearColor(const QColor &actual, const QColor &expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

inline ::testing::AssertionResult colorIs(const QImage &image, int x, int y, const QColor &expected, int tolerance = 3)
{
    const QColor actual = pixel(image, x, y);
    if (nearColor(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is rgba(" << actual.red() << ", "
                                         << actual.green() << ", " << actual.blue() << ", " << actual.alpha()
                                         << "), expected rgba(" << expected.red() << ", " << expected.green() << ", "
                                         << expected.blue() << ", " << expected.alpha() << ")";
}

// The box of the pixels that pass the test; null when none does.
inline QRect boxOf(const QImage &image, const std::function<bool(const QColor &)> &test)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(pixel(image, x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The box of the pixels in which two pictures differ.
inline QRect differenceBox(const QImage &a, const QImage &b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}
