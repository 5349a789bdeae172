// What a drag with smart guides asks to be repainted, and what that repaint draws: only the guide lines
// and what moved are marked (a graphic a guide crosses is drawn again inside the line's band, not
// wholly), and painting the marked region over the previous frame gives the picture a full redraw
// gives.
#include "CanvasMouse.h"

#include <QRegion>

namespace {

const QColor Blue(40, 60, 200);
const QColor Green(30, 160, 60);
const QColor Red(200, 40, 40);

class DragRedrawTest : public CanvasMouseFixture
{
protected:
    void SetUp() override
    {
        CanvasMouseFixture::SetUp();
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Draw Dynamic Guides"));
    }

    QImage blank() const
    {
        QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    // The whole canvas drawn afresh.
    QImage fullDrawing()
    {
        QImage image = blank();
        QPainter painter(&image);
        canvas->paintRegion(&painter, QRegion(canvas->rect()));
        return image;
    }
    // The largest difference of any channel between two pictures.
    static int largestDifference(const QImage &a, const QImage &b)
    {
        int worst = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                worst = std::max({worst, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                  std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
        }
        return worst;
    }
};

TEST_F(DragRedrawTest, EachStepRepaintsTheGuidesAndWhatMovedAndMatchesAFullRedraw)
{
    // The tall graphic stands between the dragged one and the one it lines up with, so every
    // horizontal guide crosses it.
    const auto tall = addRectangle(QRectF(160, 45, 15, 140), Green);
    addRectangle(QRectF(200, 100, 30, 20), Blue);
    const auto dragged = addRectangle(QRectF(110, 150, 20, 20), Red);
    QImage frame = fullDrawing();
    // A point of the tall graphic far from every guide band and from the dragged graphic's path.
    const QPoint farOnTall = canvas->rectToPixels(QRectF(167, 50, 1, 1)).toAlignedRect().topLeft();
    canvas->display();

    press(QPointF(120, 160));
    const struct {
        const char *name;
        QPointF to;
        bool guides;  // horizontal guides shown after the step
    } steps[] = {
        {"its top near the other's top", QPointF(120, 111.5), true},
        {"away from every line", QPointF(140, 140), false},
        {"its middle near the page's middle", QPointF(121, 115.5), true},
        {"its bottom near the tall one's bottom", QPointF(118, 175.4), true},
    };
    for (const auto &s : steps) {
        drag(s.to);
        EXPECT_EQ(!canvas->horizontalDynamicGuides().isEmpty(), s.guides) << s.name;
        const QRegion marked = canvas->pendingDisplayRegion();
        EXPECT_FALSE(marked.isEmpty()) << s.name;
        EXPECT_FALSE(marked.contains(farOnTall)) << s.name << ": the crossed graphic is marked only in the band";
        {
            QPainter painter(&frame);
            canvas->paintRegion(&painter, marked);
        }
        EXPECT_TRUE(canvas->pendingDisplayRegion().isEmpty()) << s.name;
        EXPECT_LE(largestDifference(frame, fullDrawing()), 2) << s.name;
    }
    release(steps[std::size(steps) - 1].to);
    {
        QPainter painter(&frame);
        canvas->paintRegion(&painter, canvas->pendingDisplayRegion());
    }
    EXPECT_TRUE(canvas->horizontalDynamicGuides().isEmpty());
    EXPECT_LE(largestDifference(frame, fullDrawing()), 2) << "after the release";
    EXPECT_NE(dragged->bounds().topLeft(), QPointF(110, 150));
    EXPECT_EQ(tall->bounds(), QRectF(160, 45, 15, 140));
}

}  // namespace
