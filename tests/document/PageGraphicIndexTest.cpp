// The page's graphic index gives the same graphic under a point as testing every graphic of the layer
// front to back, for turned, mirrored and grouped graphics and after the page changes.
#include "DocumentFixture.h"

#include "ASCircle.h"
#include "ASLine.h"
#include "ASPageGraphicIndex.h"
#include "ASRectangle.h"
#include "ASStar.h"
#include "ASTriangle.h"

#include <QRandomGenerator>

#include <algorithm>
#include <stdexcept>

namespace {

// What the canvas does without an index: every graphic of the layer, front to back.
GraphicPtr bruteForce(const ASDocument &doc, const QPointF &point, int layer, int page,
                      const QSet<const ASGraphic *> &selected)
{
    for (const GraphicPtr &g : doc.graphicsOnPage(page).value(layer))
        if (g->hitTest(point, selected.contains(g.get())))
            return g;
    return nullptr;
}

class PageGraphicIndexTest : public DocumentFixture
{
protected:
    struct Kind {
        const char *name;
        double rotation;
        bool flipH, flipV;
        double groupRotation;
    };

    // Shapes of several kinds, some turned, mirrored or turned as part of a group, scattered over the
    // page with overlaps.
    void scatter(int count, quint32 seed, int page = 0)
    {
        QRandomGenerator numbers(seed);
        const Kind kinds[] = {
            {"plain", 0, false, false, 0},      {"turned 30", 30, false, false, 0},
            {"turned 90", 90, false, false, 0}, {"mirrored", 0, true, false, 0},
            {"flipped", 0, false, true, 0},     {"turned and mirrored", 45, true, false, 0},
            {"in a turned group", 0, false, false, 20},
        };
        undo()->disableUndoRegistration();
        for (int i = 0; i < count; ++i) {
            GraphicPtr g;
            switch (i % 5) {
            case 0: g = std::make_shared<ASRectangle>(); break;
            case 1: g = std::make_shared<ASCircle>(); break;
            case 2: g = std::make_shared<ASTriangle>(); break;
            case 3: g = std::make_shared<ASStar>(); break;
            default: g = std::make_shared<ASLine>(); break;
            }
            const QRectF b(numbers.bounded(560), numbers.bounded(700), 8 + numbers.bounded(120), 8 + numbers.bounded(90));
            g->setBounds(b);
            const Kind &kind = kinds[i % std::size(kinds)];
            g->setRotation(kind.rotation);
            g->setFlippedHorizontally(kind.flipH);
            g->setFlippedVertically(kind.flipV);
            if (kind.groupRotation != 0) {
                g->setIsGrouped(true);
                g->setGroupBounds(b.adjusted(-40, -30, 40, 30));
                g->setGroupRotation(kind.groupRotation);
            }
            doc->insertGraphic(g, 0, 1, page);
        }
        undo()->enableUndoRegistration();
    }

    // Every point of a coarse grid over the page and a little beyond it.
    void expectSameAnswers(ASPageGraphicIndex &index, const QSet<const ASGraphic *> &selected = {}, int page = 0)
    {
        int hits = 0;
        for (double y = -20; y < 820; y += 7.5)
            for (double x = -20; x < 640; x += 7.5) {
                const QPointF p(x, y);
                const GraphicPtr expected = bruteForce(*doc, p, 1, page, selected);
                ASSERT_EQ(index.graphicUnderPoint(p, 1, page, selected), expected) << x << ", " << y;
                hits += expected != nullptr;
            }
        EXPECT_GT(hits, 0);  // the points do land on graphics
    }
};

TEST_F(PageGraphicIndexTest, AnswersAsTestingEveryGraphicWould)
{
    scatter(150, 7);
    ASPageGraphicIndex index(doc.get(), 32.0);
    expectSameAnswers(index);
}

TEST_F(PageGraphicIndexTest, SelectedGraphicsAnswerForTheirKnobsOutsideTheirArea)
{
    scatter(60, 11);
    ASPageGraphicIndex index(doc.get(), 32.0);
    const GraphicList layer = doc->graphicsOnPage(0).value(1);
    const QSet<const ASGraphic *> selected{layer.at(3).get(), layer.at(17).get(), layer.at(40).get()};
    expectSameAnswers(index, selected);
}

TEST_F(PageGraphicIndexTest, KeepsUpWithMovesRemovalsUndoAndNewPages)
{
    scatter(80, 5);
    ASPageGraphicIndex index(doc.get(), 48.0);
    expectSameAnswers(index);  // builds the grid

    GraphicList layer = doc->graphicsOnPage(0).value(1);
    step([&] { layer.at(2)->moveBy(QPointF(200, 150)); });
    step([&] { layer.at(9)->setRotation(60); });
    step([&] { doc->removeGraphicAtIndex(4, 1, 0); });
    // Stacking changes: the index's kept order must follow the layer's.
    step([&] { doc->moveGraphic(layer.at(40), 0, 1, 0); });
    step([&] { doc->moveGraphic(layer.at(1), 70, 1, 0); });
    step([&] {
        auto big = std::make_shared<ASRectangle>();
        big->setBounds(QRectF(-5000, -5000, 12000, 12000));  // too large to file cell by cell
        doc->insertGraphic(big, 30, 1, 0);
    });
    expectSameAnswers(index);
    undo()->undo();
    undo()->undo();
    expectSameAnswers(index);

    doc->insertPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()}, 0);
    scatter(40, 3, 0);
    expectSameAnswers(index, {}, 0);
    expectSameAnswers(index, {}, 1);  // the old page, now second
}

// The layer's n-th graphic of a kind, front to back.
template <class Kind>
Kind &nth(const GraphicList &layer, int n)
{
    for (const GraphicPtr &g : layer)
        if (auto *kind = dynamic_cast<Kind *>(g.get()); kind && n-- == 0)
            return *kind;
    throw std::logic_error("the layer holds too few of the kind");
}

// A rubber band asks for the graphics whose bounds meet a rectangle: the index's answer must hold every
// one of them, in the layer's order, whatever the rectangle's size and place.
TEST_F(PageGraphicIndexTest, RectanglesFindEveryGraphicTheyMeet)
{
    scatter(150, 13);
    ASPageGraphicIndex index(doc.get(), 32.0);
    const struct {
        const char *name;
        QRectF rect;
    } cases[] = {
        {"a small band", QRectF(100, 100, 40, 30)},
        {"a thin line", QRectF(0, 300, 640, 0)},
        {"a tall band", QRectF(250, -10, 6, 830)},
        {"most of the page", QRectF(-10, -10, 700, 850)},
        {"drawn right to left", QRectF(400, 400, -120, -90)},
        {"off the page", QRectF(2000, 2000, 50, 50)},
    };
    for (int round = 0; round < 2; ++round) {
        const GraphicList layer = doc->graphicsOnPage(0).value(1);
        for (const auto &c : cases) {
            const std::vector<ASGraphic *> found = index.candidatesInRect(c.rect, 1, 0);
            qsizetype previous = -1;
            for (ASGraphic *g : found) {
                const auto in = std::find_if(layer.cbegin(), layer.cend(), [g](const GraphicPtr &p) { return p.get() == g; });
                ASSERT_NE(in, layer.cend()) << c.name << ": a graphic of the layer";
                const qsizetype at = in - layer.cbegin();
                ASSERT_GT(at, previous) << c.name << ": in the layer's order";
                previous = at;
            }
            const QRectF r = c.rect.normalized();
            std::vector<ASGraphic *> band;  // what a rubber band takes: the canvas's own test, graphic by graphic
            for (const GraphicPtr &g : layer) {
                if (g->drawingBounds().intersects(r) || g->rotatedBounds().intersects(r)) {
                    EXPECT_NE(std::find(found.begin(), found.end(), g.get()), found.end()) << c.name << ": " << layer.indexOf(g);
                }
                if (g->rotatedBounds().intersects(c.rect))
                    band.push_back(g.get());
            }
            EXPECT_EQ(index.graphicsWithRotatedBoundsInRect(c.rect, 1, 0), band) << c.name << ", round " << round;
        }
        // Moved, turned, resized, restacked and removed graphics are found where they are now, by
        // the rotated bounds they have now (a circle's and a line's are not those of their box).
        step([&] { layer.at(5)->moveBy(QPointF(-90, 120)); });
        step([&] { nth<ASCircle>(layer, 2).setRotation(33); });
        step([&] { nth<ASLine>(layer, 1).setBounds(QRectF(380, 390, 200, 3)); });  // now across several bands
        step([&] {
            ASLine &line = nth<ASLine>(layer, 3);
            line.setArrow1Type(1);
            line.setArrow1Size(40);
        });
        step([&] { doc->moveGraphic(layer.at(60), 0, 1, 0); });
        step([&] { doc->removeGraphicAtIndex(7, 1, 0); });
    }
}

TEST_F(PageGraphicIndexTest, TheIndexOutlivesItsDocumentHarmlessly)
{
    scatter(10, 1);
    auto index = std::make_unique<ASPageGraphicIndex>(doc.get());
    doc.reset();
    EXPECT_EQ(index->graphicUnderPoint(QPointF(10, 10), 1, 0), nullptr);
    index.reset();
}

} // namespace
