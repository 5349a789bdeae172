// The canvas's right-click menu: the main inspector's tools for the selection and the graphics
// under the pointer, as rows of a table.
#include "CanvasFixture.h"

#include "ASGraphicViewClient.h"
#include "ASInspectorClients.h"

#include <QMenu>

namespace {

const QColor Grey(120, 120, 120);

// A main inspector with two tools in its menu.
class ToolsInspector : public ASGraphicViewClient
{
public:
    ToolsInspector()
    {
        menu.addAction(QStringLiteral("Size & Position"));
        menu.addAction(QStringLiteral("Rotate & Flip"));
    }
    ASGraphicView *selectedGraphicView() const override { return view; }
    void setSelectedGraphicView(ASGraphicView *v) override { view = v; }
    // Hands out its own member, not a copy, so the canvas must neither delete this menu nor add
    // rows to it.
    QMenu *contextualMenuForView(QWidget *) override { return &menu; }
    QMenu menu;
    ASGraphicView *view = nullptr;
};

class ContextMenuTest : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        lower = addRectangle(QRectF(80, 60, 40, 30), Grey);
        upper = addRectangle(QRectF(100, 70, 40, 30), Grey);  // in front, over the lower one's corner
        // The registry keeps a plain pointer to a member of this fixture, so TearDown has to clear
        // it before the inspector is destroyed.
        ASInspectorClients::current().main = &inspector;
    }
    void TearDown() override
    {
        ASInspectorClients::current().main = nullptr;
        CanvasFixture::TearDown();
    }
    // The menu's item titles, a submenu's as "title>" followed by its own rows in brackets.
    static QStringList titles(const QMenu *menu)
    {
        // Flattens a menu into strings that can be compared in one check. Submenus are handled by
        // calling itself, so one holding A and B under the title T becomes "T>[A,B]". A null menu
        // gives the single row "(no menu)", which lets a table row expect that no menu appears.
        QStringList rows;
        if (!menu)
            return {QStringLiteral("(no menu)")};
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                rows.append(QStringLiteral("-"));
            else if (action->menu())
                rows.append(action->text() + QStringLiteral(">[") + titles(action->menu()).join(QLatin1Char(',')) + QLatin1Char(']'));
            else
                rows.append(action->text());
        }
        return rows;
    }
    QString rowsUnder(const QPointF &point)
    {
        // Takes the titles from the canvas itself, so the tests need not spell out how it names a
        // graphic.
        QStringList rows;
        for (const ASGraphicView::HitMenuRow &row : canvas->buildMenuOfGraphicsUnderPoint(point))
            rows.append(row.title);
        return rows.join(QLatin1Char(','));
    }

    std::shared_ptr<ASRectangle> lower, upper;
    ToolsInspector inspector;
};

TEST_F(ContextMenuTest, TheMenuIsTheInspectorsToolsWithTheGraphicsUnderThePointAsASubmenu)
{
    // The lower rectangle spans 80 to 120 across and 60 to 90 down, the upper 100 to 140 and 70 to
    // 100. So (110, 80) lies in both, (85, 65) only in the lower, and (10, 10) in neither.
    const QPointF overlap(110, 80), lowerOnly(85, 65), empty(10, 10);
    const QString both = rowsUnder(overlap);
    // Titles are joined with commas, so one comma means two rows.
    ASSERT_EQ(both.count(QLatin1Char(',')), 1) << "two graphics lie under the overlap";
    const QStringList tools{QStringLiteral("Size & Position"), QStringLiteral("Rotate & Flip")};
    // With nothing selected, the menu is the bare list of graphics, and appears only when there
    // are two to choose from. With a selection, the inspector's tools come first, and the list is
    // added as a submenu under the same condition.
    struct Case {
        const char *name;
        bool selectUpper;
        QPointF point;
        QStringList rows;
    } cases[] = {
        {"nothing selected, two graphics", false, overlap, {both.split(QLatin1Char(','))}},
        {"nothing selected, one graphic", false, lowerOnly, {QStringLiteral("(no menu)")}},
        {"nothing selected, no graphic", false, empty, {QStringLiteral("(no menu)")}},
        {"a selection, one graphic", true, lowerOnly, tools},
        {"a selection, two graphics", true, overlap,
         tools + QStringList{QStringLiteral("-"), QStringLiteral("Graphics Under Mouse>[") + both + QLatin1Char(']')}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        canvas->clearSelection();
        if (c.selectUpper)
            canvas->selectGraphic(upper);
        // The table's points are in canvas units while the event position is in pixels, hence the
        // zoom.
        const std::unique_ptr<QMenu> menu = canvas->menuForEvent(c.point * host.zoom);
        EXPECT_EQ(titles(menu.get()), c.rows);
    }
    // The separator and submenu went into a menu of the canvas's own; had they been added to the
    // inspector's, its count would have grown past 2.
    EXPECT_EQ(inspector.menu.actions().size(), 2) << "the inspector's own menu is left as it was";
}

TEST_F(ContextMenuTest, ChoosingTheLowerGraphicSelectsIt)
{
    const std::unique_ptr<QMenu> menu = canvas->menuForEvent(QPointF(110, 80));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions().at(1)->trigger();  // front to back: the lower one is second
    // Nothing was selected beforehand, so the lower graphic must be the whole selection, although
    // the upper one covers it at that point.
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{lower});
}

TEST_F(ContextMenuTest, AHiddenPageOrAMissingInspectorGivesNoMenu)
{
    // With a selection and an inspector a menu would normally appear, so the null result below
    // comes from the hidden page.
    canvas->selectGraphic(upper);
    canvas->setPageIsHidden(true, QStringLiteral("Hidden"));
    EXPECT_EQ(canvas->menuForEvent(QPointF(110, 80)), nullptr);
    // Shows the page again, so that the second null can come only from the missing inspector.
    canvas->setPageIsHidden(false, QString());
    ASInspectorClients::current().main = nullptr;
    EXPECT_EQ(canvas->menuForEvent(QPointF(110, 80)), nullptr) << "with a selection the menu is the inspector's";
}

}  // namespace
