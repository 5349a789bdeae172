// The gradient table: selected rows are filled with the focused gradient while the table has the focus
// in the active window, with the other gradient otherwise, and by the style when gradients are off;
// the cells draw no selection panel of their own over the gradient.
#include "GradientTableView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class GradientTableViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table = std::make_unique<GradientTableView>();
        table->setColumnCount(1);
        table->setRowCount(3);
        for (int row = 0; row < 3; ++row)
            table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("Row %1").arg(row)));
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setShowGrid(false);
        table->setItemDelegate(new GradientTableView::ItemDelegate(table.get()));
        table->resize(200, 120);
        table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
        table->selectRow(1);
        // The current row's focus frame stays off the selected row.
        table->selectionModel()->setCurrentIndex(table->model()->index(2, 0), QItemSelectionModel::NoUpdate);
    }
    // A pixel of the row away from its text, and the row's top and bottom lines.
    QColor at(int row, int fromTop)
    {
        const QImage shot = table->viewport()->grab().toImage();
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        return shot.pixelColor(rect.right() - 20, rect.top() + fromTop);
    }
    std::unique_ptr<GradientTableView> table;
};

TEST_F(GradientTableViewTest, TheFocusedGradientRunsTopToBottomUnderALighterLine)
{
    table->activateWindow();
    table->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(table.get()));
    ASSERT_TRUE(table->isFirstResponderInKeyWindow());
    const int height = table->rowHeight(1);
    const QColor line = at(1, 0);
    const QColor nearTop = at(1, 2);
    const QColor nearBottom = at(1, height - 2);
    EXPECT_GT(nearTop.red(), nearBottom.red());
    EXPECT_NEAR(nearTop.red(), table->highlightTopColorWhenFirstResponder().red(), 12);
    EXPECT_NEAR(nearBottom.red(), table->highlightBottomColorWhenFirstResponder().red(), 12);
    const QColor halfway = GradientTableView::blendedHalfway(table->highlightBottomColorWhenFirstResponder(),
                                                             table->highlightTopColorWhenFirstResponder());
    EXPECT_NEAR(line.red(), halfway.red(), 2);
    EXPECT_NEAR(line.blue(), halfway.blue(), 2);
    // The unselected rows keep the base colour.
    EXPECT_EQ(at(0, 5), table->palette().color(QPalette::Base)) << "an unselected row keeps the base colour";
}

TEST_F(GradientTableViewTest, WithoutTheFocusTheOtherGradientAndWithoutGradientsTheStyles)
{
    table->clearFocus();
    ASSERT_FALSE(table->isFirstResponderInKeyWindow());
    const int height = table->rowHeight(1);
    EXPECT_NEAR(at(1, 0).red(), table->highlightTopColorWhenNotFirstResponder().red(), 12);  // no line
    EXPECT_NEAR(at(1, height - 2).red(), table->highlightBottomColorWhenNotFirstResponder().red(), 12);

    table->setDrawsGradients(false);
    const QColor style = at(1, height / 2);
    EXPECT_NE(style, at(0, height / 2));
    EXPECT_EQ(at(1, 1), at(1, height - 2)) << "a flat highlight, not a gradient";
}

}  // namespace
