// The main window's tables and the thumbnail cell: the album list's key moves, its approving
// selection (clicks, keys and the controller's own selects all asked first), the delete keys, the
// selection drawn or not as highlighting is on or off; the thumbnail's
// size, placement, backing and shadow.
#include "ASPageThumbnailCell.h"
#include "ASTableView.h"
#include "ASThumbnailCell.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RecordingDelegate : public ASTableView::Delegate
{
public:
    bool approves = true;
    QList<QList<int>> asked;
    int changes = 0;
    int deletes = 0;
    bool tableViewShouldSelectRowIndexes(ASTableView *, const QList<int> &rows, bool) override
    {
        asked.append(rows);
        return approves;
    }
    void tableViewSelectionDidChange(ASTableView *) override { ++changes; }
    void deleteKeyPressedInTableView(ASTableView *) override { ++deletes; }
};

class TableViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table = std::make_unique<ASTableView>();
        table->setColumnCount(1);
        table->setRowCount(4);
        for (int row = 0; row < 4; ++row)
            table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("Album %1").arg(row)));
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        table->setShowGrid(false);
        table->setItemDelegate(new GradientTableView::ItemDelegate(table.get()));
        table->setDelegate(&delegate);
        table->resize(200, 150);
        table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    }
    void TearDown() override { table->setDelegate(nullptr); }
    void key(Qt::Key k) { QTest::keyClick(table.get(), k); }
    QRgb pixelInRow(int row)
    {
        const QImage shot = table->viewport()->grab().toImage();
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        return shot.pixel(rect.right() - 20, rect.center().y());
    }
    RecordingDelegate delegate;
    std::unique_ptr<ASTableView> table;
};

TEST_F(TableViewTest, ArrowsMoveOneRowAndStopAtTheEnds)
{
    struct Case {
        const char *name;
        QList<int> before;
        Qt::Key key;
        QList<int> after;
        bool asks;
    } cases[] = {
        {"down with nothing selected selects the first row", {}, Qt::Key_Down, {0}, true},
        {"down", {1}, Qt::Key_Down, {2}, true},
        {"down on the last row", {3}, Qt::Key_Down, {3}, false},
        {"up", {2}, Qt::Key_Up, {1}, true},
        {"up on the first row", {0}, Qt::Key_Up, {0}, false},
        {"up with nothing selected", {}, Qt::Key_Up, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        table->showSelectedRows(c.before);
        delegate.asked.clear();
        key(c.key);
        EXPECT_EQ(table->selectedRowIndexes(), c.after);
        EXPECT_EQ(!delegate.asked.isEmpty(), c.asks);
    }
}

TEST_F(TableViewTest, ARefusingDelegateKeepsTheSelectionForClicksKeysAndOwnSelects)
{
    table->showSelectedRows({1});
    delegate.approves = false;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(3, 0)).center());
    key(Qt::Key_Down);
    EXPECT_FALSE(table->selectRowIndexes({0, 2}, false));
    EXPECT_EQ(delegate.asked, (QList<QList<int>>{{3}, {2}, {0, 2}}));
    EXPECT_EQ(table->selectedRowIndexes(), QList<int>{1});
    EXPECT_EQ(delegate.changes, 0);

    // Approved, each tells the delegate once; extending keeps what was selected.
    delegate.approves = true;
    EXPECT_TRUE(table->selectRowIndexes({3}, true));
    EXPECT_EQ(delegate.asked.last(), (QList<int>{1, 3}));
    EXPECT_EQ(table->selectedRowIndexes(), (QList<int>{1, 3}));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, table->visualRect(table->model()->index(0, 0)).center());
    EXPECT_EQ(delegate.asked.last(), (QList<int>{0, 1, 3}));
    EXPECT_EQ(delegate.changes, 2);
    // The delegate's own selection shown again asks and tells nothing.
    table->showSelectedRows({2});
    EXPECT_EQ(delegate.changes, 2);
    EXPECT_EQ(table->selectedRowIndexes(), QList<int>{2});
}

TEST_F(TableViewTest, TheDeleteKeysGoToTheDelegateWhenThereIsOne)
{
    key(Qt::Key_Delete);
    key(Qt::Key_Backspace);
    EXPECT_EQ(delegate.deletes, 2);
    table->setDelegate(nullptr);
    table->showSelectedRows({1});
    key(Qt::Key_Delete);
    EXPECT_EQ(table->selectedRowIndexes(), QList<int>{1});
}

TEST_F(TableViewTest, WithHighlightingOffSelectedRowsLookLikeTheOthers)
{
    table->showSelectedRows({1});
    // The current row's focus frame stays out of the rows compared.
    table->selectionModel()->setCurrentIndex(table->model()->index(3, 0), QItemSelectionModel::NoUpdate);
    EXPECT_NE(pixelInRow(1), pixelInRow(2));
    table->setDrawHighlighting(false);
    EXPECT_EQ(pixelInRow(1), pixelInRow(2));
    // Also with gradients off, where the style would draw the selection.
    table->setDrawsGradients(false);
    EXPECT_EQ(pixelInRow(1), pixelInRow(2));
    table->setDrawHighlighting(true);
    EXPECT_NE(pixelInRow(1), pixelInRow(2));
}

// ---- The thumbnail cell

QImage solid(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

TEST(ThumbnailCellTest, ImagesShrinkToTheMaximumSizeAndNeverGrow)
{
    struct Case {
        QSize image;
        double maxSize;
        QSizeF drawn;
    } cases[] = {
        {{200, 100}, 80, {80, 40}},
        {{50, 100}, 80, {40, 80}},
        {{60, 30}, 80, {60, 30}},    // smaller: its own size
        {{300, 200}, 0, {300, 200}}, // 0: no limit
    };
    for (const Case &c : cases) {
        ASThumbnailCell cell;
        cell.setImage(solid(c.image, Qt::red));
        cell.setMaxImageSize(c.maxSize);
        EXPECT_EQ(cell.drawnImageSize(), c.drawn) << c.image.width() << "x" << c.image.height() << " at " << c.maxSize;
    }
    // Centred across, centred down and raised 9 points; the title band 19 points above the bottom.
    ASThumbnailCell cell;
    cell.setImage(solid({40, 20}, Qt::red));
    EXPECT_EQ(cell.imageFrameForCellFrame(QRectF(10, 100, 100, 112)), QRectF(40, 100 + 46 - 9, 40, 20));
    EXPECT_EQ(ASThumbnailCell::textFrameForCellFrame(QRectF(10, 100, 100, 112)), QRectF(10, 193, 100, 14));
}

TEST(ThumbnailCellTest, TheWhiteBackingCastsAShadowDownwardUnlessTheBackgroundIsOff)
{
    // A half-transparent picture shows its backing: white where it is, the page colour where not.
    QImage picture = solid({40, 20}, QColor(255, 0, 0, 0));
    auto draw = [&picture](bool background) {
        QImage page = solid({100, 112}, QColor(200, 200, 255));
        QPainter painter(&page);
        ASThumbnailCell cell;
        cell.setImage(picture);
        cell.setDrawsBackground(background);
        cell.drawWithFrame(&painter, QRectF(0, 0, 100, 112));
        painter.end();
        return page;
    };
    const QImage backed = draw(true);
    EXPECT_EQ(QColor(backed.pixel(50, 37)), QColor(Qt::white));
    // Image rectangle 30..70 × 37..57: the shadow darkens below its bottom edge more than above its top.
    const QColor below(backed.pixel(50, 58));
    const QColor above(backed.pixel(50, 35));
    EXPECT_LT(below.blue(), 250);
    EXPECT_LT(below.lightness(), above.lightness());
    const QImage bare = draw(false);
    EXPECT_EQ(QColor(bare.pixel(50, 45)), QColor(200, 200, 255));
    EXPECT_EQ(QColor(bare.pixel(50, 58)), QColor(200, 200, 255));
}

TEST(ThumbnailCellTest, APageCellWithoutAnImageDrawsNothingAndShowsOneDropLine)
{
    QImage page = solid({100, 112}, Qt::gray);
    {
        QPainter painter(&page);
        ASPageThumbnailCell cell;
        cell.setSelected(true);
        cell.setTitle(QStringLiteral("Nothing"));
        cell.setDrawLeftDropLine(true, true, false, false);
        cell.drawWithFrame(&painter, QRectF(0, 0, 100, 112));
    }
    EXPECT_EQ(page, solid({100, 112}, Qt::gray));
    {
        QPainter painter(&page);
        ASPageThumbnailCell cell;
        cell.setImage(solid({40, 20}, Qt::red));
        // Left and top both set: only the left line is drawn.
        cell.setDrawLeftDropLine(true, true, false, false);
        cell.drawWithFrame(&painter, QRectF(0, 0, 100, 112));
    }
    EXPECT_EQ(QColor(page.pixel(0, 60)), QColor(Qt::white));
    EXPECT_EQ(QColor(page.pixel(2, 60)), ASPageThumbnailCell::DropLineBlue);
    EXPECT_EQ(QColor(page.pixel(50, 2)), QColor(Qt::gray));
}

}  // namespace
