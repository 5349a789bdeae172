/*
 * Drives the canvas's dynamic guides through a 20 x 20 selection box, curve control points and
 * hand-made guide rectangles, and then the ruler lines that accompany a move. The guide tests
 * place graphics, ask the canvas for a corrected point, and read both that point and the
 * horizontal guide list the canvas keeps afterwards. Pull and guides depend on a user preference,
 * so it is switched on before each test body. The ruler test takes the canvas out of the fixture,
 * puts it in a scroll view and follows one move from begin through continue to stop.
 */
#include "CanvasFixture.h"

#include "ASCurvedLine.h"
#include "ASRulerView.h"
#include "ASZoomScrollView.h"
#include "StringForms.h"

namespace {

const QColor Blue(40, 60, 200);

class SmartGuidesTest : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // Set for every test, so none depends on what another one, such as the test that turns the
        // preference off, left in the shared defaults.
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Draw Dynamic Guides"));
    }
    // Guides for a 20 x 20 selection with its origin at `origin` (the point is the origin itself).
    QPointF check(const QPointF &origin, double sensitivity = 4.0, const GraphicList &ignore = {})
    {
        return canvas->checkDynamicGuidesAtPoint(origin, QPointF(0, 0), QSizeF(20, 20), sensitivity, ignore);
    }
    static QList<QRectF> rects(const QStringList &list)
    {
        // The canvas keeps its guides as strings; parsing them lets the tests compare numbers
        // instead of text formatting.
        QList<QRectF> out;
        for (const QString &s : list)
            out.append(rectFromString(s));
        return out;
    }
};

TEST_F(SmartGuidesTest, SameSizedObjectsAlignedByTheirTopsShowThreeHorizontalGuides)
{
    addRectangle(QRectF(160, 70, 20, 20), Blue);
    // The tops are 2 apart (72 and 70), within the sensitivity of 4. Equal heights make middles
    // and bottoms meet too, giving lines at 70, 80 and 90, each from x 100 to the rectangle's
    // right edge at 180.
    const QPointF p = check(QPointF(100.4, 72.0));
    EXPECT_EQ(p.y(), 70.0);
    EXPECT_EQ(rects(canvas->horizontalDynamicGuides()),
              (QList<QRectF>{{100, 70, 80, 1}, {100, 80, 80, 1}, {100, 90, 80, 1}}));
}

TEST_F(SmartGuidesTest, ThePageIsAskedOnlyForAxesTheGraphicsLeftUnmatched)
{
    // Page (50, 40, 200, 150): its left edge is 2 points from the selection's left.
    addRectangle(QRectF(160, 70, 30, 30), Blue);
    EXPECT_EQ(check(QPointF(52, 71)), QPointF(50, 70)) << "the graphic takes y, the page x";
    // A graphic matching both axes keeps the page out: x stays with the graphic's left edge.
    addRectangle(QRectF(53, 130, 40, 40), Blue);
    EXPECT_EQ(check(QPointF(52, 71)).x(), 53.0);
}

TEST_F(SmartGuidesTest, HiddenLayersAndIgnoredGraphicsMakeNoGuides)
{
    const auto ignored = addRectangle(QRectF(120, 72, 20, 20), Blue);
    // Both rectangles have their top at 72, 1.5 from the selection's 70.5, so either one would
    // pull y if it were considered.
    const auto hidden = addRectangle(QRectF(160, 72, 20, 20), Blue, 0);
    doc->showLayerAtIndex(0, false);
    EXPECT_EQ(check(QPointF(100.5, 70.5), 4.0, {ignored}), QPointF(100.5, 70.5));
    EXPECT_TRUE(canvas->horizontalDynamicGuides().isEmpty());
}

TEST_F(SmartGuidesTest, ASecondGuideOnTheSameLineExtendsTheFirst)
{
    canvas->addDynamicGuide(QRectF(100, 70, 30, 1), true);
    // At y 70 the spans 100 to 130 and 80 to 110 join into 80 to 130, a width of 50; the guide at
    // y 90 stays separate.
    canvas->addDynamicGuide(QRectF(80, 70, 30, 1), true);
    canvas->addDynamicGuide(QRectF(60, 90, 10, 1), true);
    EXPECT_EQ(rects(canvas->horizontalDynamicGuides()), (QList<QRectF>{{80, 70, 50, 1}, {60, 90, 10, 1}}));
    canvas->resetDynamicGuides();
    EXPECT_TRUE(canvas->horizontalDynamicGuides().isEmpty());
}

TEST_F(SmartGuidesTest, WithThePreferenceOffNothingIsPulledAndNoGuideIsShown)
{
    UserDefaults::standardUserDefaults().setBool(false, QStringLiteral("Draw Dynamic Guides"));
    addRectangle(QRectF(160, 70, 20, 20), Blue);
    EXPECT_EQ(check(QPointF(100.5, 71)), QPointF(100.5, 71));
    canvas->addDynamicGuide(QRectF(100, 70, 30, 1), true);
    EXPECT_TRUE(canvas->horizontalDynamicGuides().isEmpty());
}

TEST_F(SmartGuidesTest, ACurvePointSnapsToAnotherSelectedCurvesPointOnTheSameLine)
{
    auto makeCurve = [this](const QList<QPointF> &points, double rotation) {
        auto curve = std::make_shared<ASCurvedLine>();
        curve->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        curve->setBounds(QRectF(60, 60, 150, 100));
        for (const QPointF &p : points)
            curve->addControlPointAndModifiersAtPoint(p);
        curve->setRotation(rotation);
        doc->insertGraphic(curve, 0, 1, 0);
        canvas->selectGraphic(curve);
        return curve;
    };
    const auto a = makeCurve({{70, 70}, {90, 150}}, 0.0);
    const auto b = makeCurve({{200, 72}}, 0.0);
    // Read back from the curve, so the expected line is where the curve really holds its point.
    const QPointF q = b->controlPointAtIndex(0, true);
    const QPointF moved = canvas->checkBezierGuidesAtPoint(QPointF(120, q.y() + 2.0), 4.0, a.get(), 0);
    EXPECT_EQ(moved.y(), q.y());
    EXPECT_EQ(canvas->horizontalDynamicGuides().size(), 1);
    // Once b is rotated, the same query gets its y back unchanged.
    b->setRotation(10.0);
    EXPECT_EQ(canvas->checkBezierGuidesAtPoint(QPointF(120, q.y() + 2.0), 4.0, a.get(), 0).y(), q.y() + 2.0);
}

TEST_F(SmartGuidesTest, TheRulersEchoTheLeftCentreAndRightAndTheTopMiddleAndBottom)
{
    ASRulerView::installAsRulerClass();
    auto scroll = std::make_unique<ASZoomScrollView>();
    scroll->resize(500, 400);
    scroll->setHasHorizontalRuler(true);
    scroll->setHasVerticalRuler(true);
    scroll->setRulersVisible(true);
    // The fixture's pointer is empty from here on, so the rest of the test goes through `view`.
    ASGraphicView *view = canvas.release();
    scroll->setDocumentView(view);
    auto *horizontal = static_cast<ASRulerView *>(scroll->horizontalRulerView());
    auto *vertical = static_cast<ASRulerView *>(scroll->verticalRulerView());
    view->beginEchoingMoveToRulers(QRectF(100, 80, 40, 20));
    ASSERT_EQ(horizontal->rulerlines().size(), 3);
    ASSERT_EQ(vertical->rulerlines().size(), 3);
    const QList<double> h0 = horizontal->rulerlines();
    // Left, centre and right are 100, 120 and 140; comparing differences keeps the ruler's own
    // origin out of the check.
    EXPECT_EQ(h0[1] - h0[0], 20.0);
    EXPECT_EQ(h0[2] - h0[0], 40.0);
    view->continueEchoingMoveToRulers(QRectF(110, 90, 40, 20));
    QList<double> h1 = horizontal->rulerlines();
    std::sort(h1.begin(), h1.end());
    EXPECT_EQ(h1, (QList<double>{h0[0] + 10, h0[1] + 10, h0[2] + 10})) << "each line moves, none is left behind";
    EXPECT_EQ(vertical->rulerlines().size(), 3);
    view->stopEchoingMoveToRulers();
    EXPECT_TRUE(horizontal->rulerlines().isEmpty());
    EXPECT_TRUE(vertical->rulerlines().isEmpty());
    EXPECT_TRUE(view->horizontalRulerLineRect().isNull());
    scroll.reset();
    // The maker is shared by all scroll views and would otherwise outlast this test.
    ScrollView::setRulerViewMaker(nullptr);
}

}  // namespace
