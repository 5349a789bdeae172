// The outline view's keys: Up and Down move the one selected row over the visible rows, children of
// an open item included and those of a closed one skipped; Down with nothing selected takes the first
// row; the delete keys reach the delegate, and do nothing without one.
#include "ASOutlineView.h"

#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct RecordingDelegate : ASOutlineView::Delegate {
    int deletes = 0;
    void deleteKeyPressedInOutlineView(ASOutlineView *) override { ++deletes; }
};

class OutlineViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "Mine" (open) with "Standard" and "Trips", then "Shared" (closed) with "Old".
        auto *mine = new QStandardItem(QStringLiteral("Mine"));
        mine->appendRow(new QStandardItem(QStringLiteral("Standard")));
        mine->appendRow(new QStandardItem(QStringLiteral("Trips")));
        auto *shared = new QStandardItem(QStringLiteral("Shared"));
        shared->appendRow(new QStandardItem(QStringLiteral("Old")));
        model.appendRow(mine);
        model.appendRow(shared);
        outline.setModel(&model);
        outline.expand(model.index(0, 0));
        outline.resize(200, 200);
        outline.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&outline));
    }
    QString selectedTitle() const
    {
        const QModelIndexList rows = outline.selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().data().toString() : QStringLiteral("<%1 rows>").arg(rows.size());
    }

    QStandardItemModel model;
    ASOutlineView outline;
};

TEST_F(OutlineViewTest, ArrowsWalkTheVisibleRowsOneAtATime)
{
    struct Step {
        Qt::Key key;
        const char *selected;
    } steps[] = {
        {Qt::Key_Down, "Mine"},  {Qt::Key_Down, "Standard"}, {Qt::Key_Down, "Trips"}, {Qt::Key_Down, "Shared"},
        {Qt::Key_Down, "Shared"}, {Qt::Key_Up, "Trips"},     {Qt::Key_Up, "Standard"}, {Qt::Key_Up, "Mine"},
        {Qt::Key_Up, "Mine"},
    };
    for (const Step &s : steps) {
        QTest::keyClick(&outline, s.key);
        EXPECT_EQ(selectedTitle(), QString::fromLatin1(s.selected));
    }
}

TEST_F(OutlineViewTest, TheDeleteKeysGoToTheDelegate)
{
    QTest::keyClick(&outline, Qt::Key_Delete);  // no delegate: nothing happens
    RecordingDelegate delegate;
    outline.setDelegate(&delegate);
    QTest::keyClick(&outline, Qt::Key_Delete);
    QTest::keyClick(&outline, Qt::Key_Backspace);
    EXPECT_EQ(delegate.deletes, 2);
}

} // namespace
