// The kit browser end to end in a small host window that plays the graphics drawer's part (its builder
// records what it is handed, its window holds the controller's view), driven with mouse and keys as a
// user would: import generated kits with the add segment, browse Colors → Red → a kit → a type,
// search, double-click and drag graphics out, go back by the breadcrumb, preview a kit, delete it
// into the sandboxed Trash, and find it gone after a restart.
#include "KitBrowserFixture.h"
#include "Pasteboard.h"

#include "KVDeleteSheet.h"
#include "KVActionSegments.h"
#include "KVImageBrowser.h"
#include "KVImageBrowserView.h"
#include "KVNamesModel.h"
#include "KVPathControl.h"
#include "KVSearchField.h"
#include "KVTessakitModel.h"
#include "OpenPanel.h"

#include <QAbstractItemModel>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

namespace K = KVTessakitModel::Kit;
namespace O = KVTessakitModel::Object;

class KitBrowserHostWindow : public KitBrowserTest
{
protected:
    void clickRow(QTableView *table, const QString &text)
    {
        QAbstractItemModel *model = table->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == text) {
                table->scrollTo(model->index(row, 0));
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(model->index(row, 0)).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    static QPoint cellCenter(KVImageBrowser *grid, int row)
    {
        grid->scrollTo(grid->model()->index(row, 0));
        return grid->visualRect(grid->model()->index(row, 0)).center();
    }
    void clickKit(const QString &name)
    {
        KVImageBrowser *grid = controller->outlets().imageBrowserK;
        const int row = int(names(controller->kitsArray()).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, row));
    }
    void clickBreadcrumb(KVPathControl *bar, int segment)
    {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->segmentCenter(segment));
    }
    QStringList graphicNames() const
    {
        QStringList list;
        for (int i = 0; i < controller->objectsArray().size(); ++i)
            list.append(controller->objectsArray().at(i)->text(O::name));
        return list;
    }
};

TEST_F(KitBrowserHostWindow, ImportBrowseSearchHandOverPreviewDeleteAndRestart)
{
    RecordingBuilder builder;
    KVTessakitController &c = start(&builder);
    QStringList paths;
    for (const auto &kit : KitSpecs::fiveKits())
        paths.append(writeKit(kit));

    // The add segment: the scripted panel chooses the kit folders as files.
    {
        ScriptedOpenPanels panels;
        panels.answer(paths);
        ScriptedAlerts alerts;
        QTest::mouseClick(c.outlets().plusMinusControl->segment(0), Qt::LeftButton);
        QTRY_COMPARE(c.mode(), 1);
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(c.outlets().pathControlK->labelForSegment(1), QStringLiteral("Last Import"));
        EXPECT_EQ(c.outlets().itemCountFieldK->text(), QStringLiteral("5 items"));
    }

    // Home by the breadcrumb, then Colors → Red → a kit → a type.
    clickBreadcrumb(c.outlets().pathControlK, 0);
    ASSERT_EQ(c.mode(), 0);
    clickRow(c.outlets().tableViewH, QStringLiteral("Colors"));
    ASSERT_EQ(c.mode(), 15);
    clickRow(c.outlets().tableViewC, QStringLiteral("Red"));
    ASSERT_EQ(c.mode(), 16);
    clickKit(QStringLiteral("Autumn Leaves"));
    ASSERT_EQ(c.mode(), 17);
    clickRow(c.outlets().tableViewI, QStringLiteral("ALL TYPES"));
    ASSERT_EQ(c.mode(), 18);
    EXPECT_EQ(graphicNames(), (QStringList{QStringLiteral("Rose Leaf"), QStringLiteral("Red Maple")}));

    // Search "rose".
    QTest::keyClicks(c.outlets().searchFieldG, QStringLiteral("rose"));
    QTest::keyClick(c.outlets().searchFieldG, Qt::Key_Return);
    ASSERT_EQ(graphicNames(), QStringList{QStringLiteral("Rose Leaf")});
    c.outlets().searchFieldG->clear();
    QTest::keyClick(c.outlets().searchFieldG, Qt::Key_Return);
    ASSERT_EQ(graphicNames().size(), 2);

    // Double-click one graphic: the builder gets its path and size, no flag for an embellishment.
    KVImageBrowserView *grid = c.outlets().imageBrowserG;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1));
    ASSERT_EQ(builder.inserts.size(), 1);
    EXPECT_TRUE(builder.inserts[0].paper);  // Red Maple is a paper, chosen alone
    EXPECT_EQ(builder.inserts[0].files.size(), 1);
    EXPECT_TRUE(builder.inserts[0].files[0].endsWith(QStringLiteral("/Images/red-maple.png")));

    // Drag both out: Ctrl-click adds the second; a press and a move past 4 points starts the drag.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(grid, 0));
    ASSERT_EQ(grid->selectionIndexes(), (QList<int>{0, 1}));
    QStringList dragged;
    QStringList types;
    KVImageBrowserView::setDragPerformer([&](QDrag *drag) {
        for (const QUrl &url : drag->mimeData()->urls())
            dragged.append(url.toLocalFile());
        types = drag->mimeData()->formats();
        EXPECT_FALSE(drag->pixmap().isNull());
        return Qt::CopyAction;
    });
    const QPoint press = cellCenter(grid, 0);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, press);
    QMouseEvent move(QEvent::MouseMove, press + QPoint(6, 0), grid->viewport()->mapToGlobal(press + QPoint(6, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, press + QPoint(6, 0));
    KVImageBrowserView::setDragPerformer({});
    ASSERT_EQ(dragged.size(), 2);
    EXPECT_TRUE(types.contains(Pasteboard::mimeTypeForType(QStringLiteral("ZEMRA Print Line 1"))));
    EXPECT_TRUE(types.contains(QStringLiteral("text/uri-list")));
    ASSERT_EQ(builder.pastes.size(), 1);
    EXPECT_FALSE(builder.pastes[0].paper);
    EXPECT_EQ(builder.pastes[0].sizes.size(), 2);

    // Back to Colors by the breadcrumb.
    clickBreadcrumb(c.outlets().pathControlG, 1);
    ASSERT_EQ(c.mode(), 15);

    // Right-click a kit for its preview.
    clickBreadcrumb(c.outlets().pathControlC, 0);
    clickRow(c.outlets().tableViewH, QStringLiteral("Kits"));
    ASSERT_EQ(c.mode(), 1);
    KVImageBrowser *kits = c.outlets().imageBrowserK;
    const int candy = int(names(c.kitsArray()).indexOf(QStringLiteral("Candy")));
    QTest::mouseClick(kits->viewport(), Qt::RightButton, {}, cellCenter(kits, candy));
    ASSERT_TRUE(c.previewWindow());
    EXPECT_EQ(c.mode(), 1);

    // Delete it through the delete sheet.
    clickBreadcrumb(c.outlets().pathControlK, 0);
    EXPECT_FALSE(c.previewWindow());
    QTest::mouseClick(c.outlets().plusMinusControl->segment(1), Qt::LeftButton);
    KVDeleteSheet *sheet = c.deleteSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_FALSE(sheet->deleteButton()->isEnabled());
    c.deleteTickClicked(int(names(c.allKitsArray()).indexOf(QStringLiteral("Candy"))));
    ASSERT_TRUE(sheet->deleteButton()->isEnabled());
    {
        ScriptedAlerts alerts;
        QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
        QTRY_COMPARE(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("The selected kit was deleted."));
    }
    EXPECT_TRUE(QFileInfo(trashFolder() + QStringLiteral("/Candy.tessakit")).isDir());

    // Restart: the kit is gone from the grid.
    start(&builder);
    clickRow(controller->outlets().tableViewH, QStringLiteral("Kits"));
    EXPECT_EQ(names(controller->kitsArray()), (QStringList{QStringLiteral("All Kits"), QStringLiteral("Autumn Leaves"),
                                                           QStringLiteral("Beach Day"), QStringLiteral("Denim"),
                                                           QStringLiteral("Évora")}));
}

}  // namespace
