/*
 * Sends mouse presses to the canvas and checks where each one leads: to a selection, a placeholder
 * announcement, text editing, the menu of a group, or nowhere. The fixture puts one blue rectangle
 * on the page and observes two canvas notifications, appending their names to one list and the
 * placeholder types to another. Tests then click or double-click and compare those lists with the
 * canvas state. Because the lists keep growing, a test that checks in stages clears them in
 * between.
 */
#include "CanvasMouse.h"

#include "ASTextArea.h"
#include "NotificationCenter.h"

#include <QMenu>
#include <QTimer>

namespace {

// Any colour would do here, as the checks concern events and selection, not pixels.
const QColor Blue(40, 60, 200);

// Records the notifications a press posts on the canvas.
class PressDispatchTest : public CanvasMouseFixture
{
protected:
    // The observers are tied to this canvas as sender and registered after the base set-up has
    // made it. The name is captured by copy, since the loop variable is gone by the time a
    // notification arrives.
    void SetUp() override
    {
        CanvasMouseFixture::SetUp();
        shape = addRectangle(QRectF(80, 60, 40, 30), Blue);
        NotificationCenter &center = NotificationCenter::defaultCenter();
        for (const QString &name : {ASGraphicView::MouseDownNotification, ASGraphicView::PlaceholderDoubleClickedNotification})
            center.addObserver(this, name, canvas.get(), [this, name](const Notification &n) {
                posted.append(name);
                if (name == ASGraphicView::PlaceholderDoubleClickedNotification)
                    placeholderTypes.append(n.userInfo().value(QStringLiteral("placeholderTypeStr")).toString());
            });
    }
    // The callbacks write into this fixture's lists, so they are removed while the fixture is
    // still whole.
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(this);
        CanvasMouseFixture::TearDown();
    }

    std::shared_ptr<ASRectangle> shape;
    QStringList posted;
    QStringList placeholderTypes;
};

TEST_F(PressDispatchTest, EveryAcceptedPressIsAnnouncedAndAHiddenPageOrLayerTakesNone)
{
    click(QPointF(90, 70));
    // Comparing the whole list shows that the release adds no announcement of its own.
    EXPECT_EQ(posted, QStringList{ASGraphicView::MouseDownNotification});
    EXPECT_TRUE(canvas->graphicIsSelected(shape.get()));
    canvas->clearSelection();
    posted.clear();

    // The two refusals are tried one at a time: the page is shown again before the layer is
    // hidden. The list is checked once at the end, so it has to stay empty through all three
    // gestures.
    canvas->setPageIsHidden(true, QStringLiteral("No page"));
    click(QPointF(90, 70));
    canvas->setPageIsHidden(false, QString());
    doc->showLayerAtIndex(doc->selectedLayerIndex(), false);
    click(QPointF(90, 70));
    doubleClick(QPointF(90, 70));
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
    EXPECT_FALSE(canvas->isTracking());
}

// One row of the table: what lies under the double-click and which placeholder type must be posted
// for it.
struct PlaceholderCase {
    const char *name;
    bool onShape;          // the double-click lands on the shape, else on the empty page
    bool placeholder;      // the shape is a placeholder
    const char *typeString;  // its type string, null for none
    bool pageBackgroundPlaceholder;
    const char *posted;    // the type posted, null for no notification
};

class PlaceholderDoubleClickTest : public PressDispatchTest, public ::testing::WithParamInterface<PlaceholderCase>
{
};

TEST_P(PlaceholderDoubleClickTest, ADoubleClickOnAPlaceholderOrThePaperAnnouncesItsType)
{
    const PlaceholderCase &c = GetParam();
    shape->setIsPlaceholder(c.placeholder);
    if (c.typeString)
        shape->setPlaceholderTypeString(QString::fromLatin1(c.typeString));
    doc->setHasBackgroundPlaceholder(c.pageBackgroundPlaceholder);
    // The shape spans 80 to 120 by 60 to 90, so (90, 70) is on it and (200, 150) is clear of it.
    doubleClick(c.onShape ? QPointF(90, 70) : QPointF(200, 150));
    if (c.posted) {
        EXPECT_EQ(placeholderTypes, QStringList{QString::fromLatin1(c.posted)});
    } else {
        EXPECT_TRUE(placeholderTypes.isEmpty());
    }
    // A double-click consists of two presses. The count stays 2 whether or not a placeholder type
    // is posted too.
    EXPECT_EQ(posted.count(ASGraphicView::MouseDownNotification), 2) << "both presses are announced";
    EXPECT_EQ(canvas->editingGraphic(), nullptr);
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const PlaceholderCase &c, std::ostream *os)
{
    *os << c.name;
}

// Covers the fallback to "Photo" for a placeholder without a type string, and the empty page,
// which answers "Paper" only with a background placeholder.
INSTANTIATE_TEST_SUITE_P(
    Table, PlaceholderDoubleClickTest,
    ::testing::Values(PlaceholderCase{"TypedPlaceholder", true, true, "Alphabet", false, "Alphabet"},
                      PlaceholderCase{"UntypedPlaceholderIsAPhoto", true, true, nullptr, false, "Photo"},
                      PlaceholderCase{"EmptyPageWithABackgroundPlaceholderIsPaper", false, false, nullptr, true, "Paper"},
                      PlaceholderCase{"EmptyPageWithoutOne", false, false, nullptr, false, nullptr}));

TEST_F(PressDispatchTest, ADoubleClickOnAnEditableGraphicStartsEditingAndNoDrag)
{
    auto box = std::make_shared<ASTextArea>();
    box->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
    box->setBounds(QRectF(150, 100, 80, 40));
    box->setContents(QStringLiteral("Text"));
    doc->insertGraphic(box, 0, 1, 0);
    doubleClick(QPointF(160, 110));
    EXPECT_EQ(canvas->editingGraphic(), box.get());
    // With no press held, the drag that follows has nothing to move; otherwise going from (160,
    // 110) to (200, 130) would shift the box by (40, 20).
    EXPECT_FALSE(canvas->hasDownEvent());
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Start Editing"));
    drag(QPointF(200, 130));
    release(QPointF(200, 130));
    EXPECT_EQ(box->bounds().topLeft(), QPointF(150, 100));
    canvas->endEditing();
}

TEST_F(PressDispatchTest, ADoubleClickOnAGroupPopsUpTheMenuOfTheGraphicsUnderThePoint)
{
    auto other = addRectangle(QRectF(100, 70, 40, 30), Blue);
    // The union of the two members: 80 to 140 across and 60 to 100 down.
    const QRectF frame(80, 60, 60, 40);
    for (const auto &g : {other, shape}) {
        g->setIsGrouped(true);
        g->setGroupBounds(frame);
    }
    // The newer rectangle lies in front and acts as the group's parent, which carries the number
    // of its other members.
    other->setGroupedChildrenCount(1);
    doc->undoManager()->removeAllActions();
    QStringList rows;
    // The menu is modal: read it and close it from the event loop it runs.
    QTimer::singleShot(0, [&rows] {
        // If no menu is up, rows stays empty and the comparison below fails.
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                rows.append(action->text());
            // Closing the menu ends its event loop, without which doubleClick() would not return.
            menu->close();
        }
    });
    doubleClick(QPointF(110, 80));
    QStringList expected;
    // The expected rows come from the canvas's own builder for the same point, (110, 80), which
    // lies inside both members.
    for (const ASGraphicView::HitMenuRow &row : canvas->buildMenuOfGraphicsUnderPoint(QPointF(110, 80)))
        expected.append(row.title);
    EXPECT_GE(expected.size(), 2) << "the group and its members under the point";
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(canvas->editingGraphic(), nullptr);
}

}  // namespace
