// Sending an operation once per element, also when the operation changes the container walked.
#include "ASGraphicView.h"
#include "ASPerformExtras.h"
#include "ASRectangle.h"

#include <gtest/gtest.h>

namespace {

// Records the values handed to it. With walked set it also strips all occurrences of the value
// from that list, so the container shrinks during its own walk.
struct Collector {
    QList<int> seen;
    QList<int> *walked = nullptr;
    void take(int value)
    {
        seen.append(value);
        if (walked)
            walked->removeAll(value);
    }
};

TEST(PerformExtrasTest, EachElementOnceInOrderEvenWhenTheOperationRemovesIt)
{
    QList<int> list{3, 1, 4, 1, 5};
    Collector collector;
    ASPerformExtras::performSelector(collector, &Collector::take, list);
    EXPECT_EQ(collector.seen, (QList<int>{3, 1, 4, 1, 5}));

    // The duplicate is the telling case: the first 1 removes both 1s from list, yet seen must
    // still show 1 twice.
    Collector removing;
    removing.walked = &list;
    ASPerformExtras::performSelector(removing, &Collector::take, list);
    EXPECT_EQ(removing.seen, (QList<int>{3, 1, 4, 1, 5}));
    EXPECT_TRUE(list.isEmpty());
}

TEST(PerformExtrasTest, EachElementOfASetOnce)
{
    const QSet<int> set{7, 8, 9};
    Collector collector;
    ASPerformExtras::performSelector(collector, &Collector::take, set);
    // A set has no fixed order, so the contents are compared as sets; the size check then catches
    // a repeated delivery, which that comparison would hide.
    EXPECT_EQ(QSet<int>(collector.seen.begin(), collector.seen.end()), set);
    EXPECT_EQ(collector.seen.size(), 3);
}

TEST(PerformExtrasTest, DeselectingEveryGraphicOfTheSelectionEmptiesIt)
{
    ASGraphicView canvas;
    for (int i = 0; i < 4; ++i)
        canvas.selectGraphic(std::make_shared<ASRectangle>());
    ASPerformExtras::performSelector(canvas, &ASGraphicView::deselectGraphicPtr, canvas.selectedGraphics());
    EXPECT_TRUE(canvas.selectedGraphics().isEmpty());
}

}  // namespace
