// The main window's frame views on their own: the split view's artificial divider (limits, enabled
// dividers, notifications only for real steps), the size button's drag, the zoom strip's pictures,
// and the search field's delayed search, clear button and placeholder.
#include "ASSearchField.h"
#include "ASSliderView.h"
#include "ASSplitView.h"
#include "ASSplitViewSizeButton.h"
#include "ImageButton.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "RunLoop.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counts the will/did pairs a split view announces.
struct ResizeRecorder {
    // Both observers are registered under this object and only for the given split view, so
    // another split view's resizes are not counted. The lambdas capture this, so the recorder must
    // stay where it was built.
    explicit ResizeRecorder(const ASSplitView *split)
    {
        NotificationCenter &center = NotificationCenter::defaultCenter();
        center.addObserver(this, ASSplitView::WillResizeSubviewsNotification, split, [this](const Notification &) { ++will; });
        center.addObserver(this, ASSplitView::DidResizeSubviewsNotification, split, [this](const Notification &) { ++did; });
    }
    // One call drops both observers, since they share this object as their key; without it a later
    // notification would call into a dead recorder.
    ~ResizeRecorder() { NotificationCenter::defaultCenter().removeObserver(this); }
    int will = 0;
    int did = 0;
};

class SplitViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The widths fill the window exactly: 200 + 300 + 198 for the panes plus two dividers of 1
        // point make 700. The panes are added first because setSizes can only size panes that
        // already exist.
        window.resize(700, 400);
        split = new ASSplitView(Qt::Horizontal, &window);
        split->setGeometry(0, 0, 700, 400);
        for (int i = 0; i < 3; ++i)
            split->addWidget(new QWidget);
        split->setUseArtificialDivider(true);
        split->setSizes({200, 300, 198});
    }
    QWidget window;
    // Owned by the window through Qt's parent link, so there is no delete here.
    ASSplitView *split = nullptr;
};

TEST_F(SplitViewTest, PanesAreLaidOutWithThinDividersBetweenThem)
{
    EXPECT_EQ(split->sizes(), (QList<int>{200, 300, 198}));
    EXPECT_EQ(split->widget(1)->x(), 201);
    EXPECT_EQ(split->dividerLineAtIndex(0), QRectF(200, 0, 1, 400));
    // The grab area starts at the trailing pane and is 8 points wide.
    EXPECT_EQ(split->dividerRectAtIndex(0), QRectF(201, 0, 8, 400));
    // Three panes have two dividers, 0 and 1; an index past the last gives a null rectangle.
    EXPECT_EQ(split->dividerRectAtIndex(2), QRectF());
}

TEST_F(SplitViewTest, ADividerDragStopsAHundredPointsFromEitherPane)
{
    // Here to is where the pointer ends, not where the divider lands. The press is at 204, so a
    // pointer at 260 has travelled 56 and the leading pane goes from 200 to 256. A pointer at 650
    // would ask for 646, but the two panes share 500, so the leading one stops at 400.
    struct Case { const char *name; double to; int leading; };
    const Case cases[] = {
        {"towards the left edge", -50, 100},
        {"towards the far side", 650, 400},  // the trailing pane keeps 100 of its 300
        {"in between", 260, 256},
    };
    for (const Case &c : cases) {
        // Each case starts again from the same sizes, as the expected widths are worked out from a
        // leading pane of 200.
        split->setSizes({200, 300, 198});
        split->dividerMouseDown(QPointF(204, 100));
        split->dividerMouseDragged(QPointF(204, 100));
        split->dividerMouseDragged(QPointF(c.to, 100));
        split->dividerMouseUp();
        EXPECT_EQ(split->sizes().at(0), c.leading) << c.name;
        // A divider moves width only between its two neighbours: their sum stays 500 and the third
        // pane keeps its 198.
        EXPECT_EQ(split->sizes().at(0) + split->sizes().at(1), 500) << c.name;
        EXPECT_EQ(split->sizes().at(2), 198) << c.name;
    }
}

TEST_F(SplitViewTest, OnlyEnabledDividersAndRealMovesResize)
{
    ResizeRecorder recorder(split);
    // A mouse-down off every grab area starts nothing.
    split->dividerMouseDown(QPointF(100, 100));
    // The point x = 100 lies inside the first pane, well short of the grab area that begins at
    // 201.
    split->dividerMouseDragged(QPointF(100, 100));
    split->dividerMouseDragged(QPointF(150, 100));
    split->dividerMouseUp();
    EXPECT_EQ(recorder.did, 0);
    EXPECT_EQ(split->sizes().at(0), 200);

    // A drag that ends where it began announces nothing.
    split->dividerMouseDown(QPointF(204, 100));
    split->dividerMouseDragged(QPointF(204, 100));
    // Only y changes here, and a side-by-side split has no use for vertical travel, so the divider
    // stays put.
    split->dividerMouseDragged(QPointF(204, 300));
    split->dividerMouseUp();
    EXPECT_EQ(recorder.will, 0);
    EXPECT_EQ(recorder.did, 0);

    // Each step is one will/did pair.
    split->dividerMouseDown(QPointF(204, 100));
    split->dividerMouseDragged(QPointF(204, 100));
    // The drag call before this one repeats the press point and adds nothing to the counts, so
    // three calls give two pairs. The steps of 10 leave the leading pane at 220, which puts the
    // grab area at 221 to 229 for the next block.
    split->dividerMouseDragged(QPointF(214, 100));
    split->dividerMouseDragged(QPointF(224, 100));
    split->dividerMouseUp();
    EXPECT_EQ(recorder.will, 2);
    EXPECT_EQ(recorder.did, 2);

    // A divider left out of the enabled list has no grab area and cannot be dragged.
    split->setDividerEnabledArray(QList<int>{1});
    EXPECT_TRUE(split->dividerRectAtIndex(0).isEmpty());
    const QList<int> before = split->sizes();
    // With the leading pane at 220, x = 224 would hit divider 0 if it were still enabled; only the
    // list of enabled dividers keeps this press from starting a drag.
    split->dividerMouseDown(QPointF(224, 100));
    split->dividerMouseDragged(QPointF(224, 100));
    split->dividerMouseDragged(QPointF(300, 100));
    split->dividerMouseUp();
    EXPECT_EQ(split->sizes(), before);
    // The point 227 is within the 8 points the grab area would cover, so finding the pane itself
    // shows that nothing lies over it any more.
    EXPECT_EQ(split->childAt(QPoint(224 + 3, 100)), split->widget(1));
}

TEST_F(SplitViewTest, TheGrabAreaTakesTheMouse)
{
    window.show();
    const QPoint grip = split->dividerRectAtIndex(0).center().toPoint();
    QWidget *grab = split->childAt(grip);
    // An assertion rather than an expectation, because the lines below dereference the widget.
    ASSERT_NE(grab, nullptr);
    EXPECT_NE(grab, split->widget(1));
    EXPECT_EQ(grab->cursor().shape(), Qt::SizeHorCursor);
    const QPoint local = grab->mapFrom(split, grip);
    QTest::mousePress(grab, Qt::LeftButton, {}, local);
    // A single move is sent, so the travel has to count from the press point: 200 - 40 = 160. The
    // release is sent at the old local point and must not pull the divider back.
    QTest::mouseMove(grab, local + QPoint(-40, 0));
    QTest::mouseRelease(grab, Qt::LeftButton, {}, local);
    EXPECT_EQ(split->sizes().at(0), 160);
}

TEST(SplitViewSizeButtonTest, DragsItsDividerFifteenPointsShortOfEitherPane)
{
    QWidget window;
    window.resize(200, 400);
    auto *split = new ASSplitView(Qt::Vertical, &window);
    split->setGeometry(0, 0, 200, 400);
    split->addWidget(new QWidget);
    split->addWidget(new QWidget);
    split->setSizes({100, 299});
    // Declared after the window, its parent, so it is destroyed first and takes itself off the
    // window's child list; the other order would have the window delete an object on the stack.
    ASSplitViewSizeButton button(&window);
    button.setSplitView(split);
    button.setTag(0);
    ResizeRecorder recorder(split);
    // Window points grow upward: y = 400 - the y measured down.
    struct Case { const char *name; double downTo; int upper; };
    // The panes share 399 points beside the 1-point divider. Dragging from 100 to 130 measured
    // down adds 30 to the upper pane; the limits are 15 at the top and 399 - 15 = 384 at the
    // bottom.
    const Case cases[] = {
        {"down a little", 130, 130},
        {"up past the top", -100, 15},
        {"down past the bottom", 900, 384},  // the lower pane keeps 15 of its 299 + 100
    };
    for (const Case &c : cases) {
        split->setSizes({100, 299});
        button.beginPass();
        button.dragToWindowPoint(QPointF(50, 400 - 100));
        button.dragToWindowPoint(QPointF(50, 400 - c.downTo));
        EXPECT_EQ(split->sizes().at(0), c.upper) << c.name;
        EXPECT_EQ(split->sizes().at(0) + split->sizes().at(1), 399) << c.name;
    }
    // Only the balance is checked, not a fixed number, since the recorder also listens while
    // setSizes puts the panes back for each case.
    EXPECT_EQ(recorder.will, recorder.did);
    EXPECT_EQ(button.cursor().shape(), Qt::SizeVerCursor);
}

TEST(SliderViewTest, TheZoomPicturesSitAtTheStripsEnds)
{
    ASSliderView strip;
    strip.resize(150, 30);
    const QRectF left = strip.zoomLeftRect();
    const QRectF right = strip.zoomRightRect();
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(right.isEmpty());
    EXPECT_EQ(left.x(), 0);
    // For a QRectF bottom() is y plus height, without the one-off of QRect, so the picture ends
    // exactly 5 points above the strip's lower edge.
    EXPECT_EQ(left.bottom(), 30 - 5);
    EXPECT_EQ(right.x(), 150 - 14);
    EXPECT_EQ(right.bottom(), 30 - 3);
}

// ---- The search field

class SearchFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 100);
        field = new ASSearchField(&window);
        field->setGeometry(10, 10, 200, ASSearchField::FieldHeight);
        other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(10, 60, 50, 20);
        window.show();
        // Qt gives keyboard focus only within the active window, and these tests depend on the
        // field gaining and losing it.
        window.activateWindow();
        NotificationCenter::defaultCenter().addObserver(this, ASSearchField::ProcessSearchStringNotification, field,
                                                        [this](const Notification &n) {
                                                            searches.append(n.userInfo().value(ASSearchField::SearchTextKey).toString());
                                                        });
    }
    // The callback appends to searches, which is destroyed before the window and its field, so the
    // observer has to go while the fixture is still whole.
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }
    void focusField()
    {
        field->makeFirstResponder();
        // Lets the events that follow the focus change run before a test types or looks at the
        // field.
        QApplication::processEvents();
    }
    // Time moves only when a test calls advance, so delays are checked to the millisecond without
    // waiting. Declared before the window, it outlives the field.
    RunLoop::ManualClock clock;
    QWidget window;
    ASSearchField *field = nullptr;
    QWidget *other = nullptr;
    QStringList searches;
};

TEST_F(SearchFieldTest, ThreeQuickKeysGiveOneSearchHalfASecondAfterTheLast)
{
    focusField();
    QTest::keyClick(field->searchText(), Qt::Key_C);
    clock.advance(200);
    QTest::keyClick(field->searchText(), Qt::Key_A);
    clock.advance(200);
    QTest::keyClick(field->searchText(), Qt::Key_T);
    // The keys fall at 0, 200 and 400 ms, so this reaches 899. A delay counted from the first key
    // would have run out at 500; counted from the last it ends at 900, one step further on.
    clock.advance(499);
    EXPECT_TRUE(searches.isEmpty());
    clock.advance(1);
    EXPECT_EQ(searches, QStringList{QStringLiteral("cat")});
    // Announced once: the timer does not fire again.
    clock.advance(2000);
    EXPECT_EQ(searches.size(), 1);
    EXPECT_FALSE(field->searchPending());
}

TEST_F(SearchFieldTest, TheClearButtonAnnouncesAnEmptySearchAtOnce)
{
    focusField();
    QTest::keyClicks(field->searchText(), QStringLiteral("dog"));
    EXPECT_EQ(field->pieceImageNames().at(3), QStringLiteral("SearchFieldRightXNH|SearchFieldRightXHH"));
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    // The clock has not moved since the typing, so this search comes straight from the click. It
    // is also the only entry: the delayed search for "dog" was dropped, as the pending check below
    // confirms.
    EXPECT_EQ(searches, QStringList{QString()});
    EXPECT_EQ(field->searchText()->text(), QString());
    EXPECT_FALSE(field->searchPending());
    EXPECT_EQ(field->pieceImageNames().at(3), QStringLiteral("SearchFieldRightH|SearchFieldRightH"));
    // With nothing typed the button does nothing.
    searches.clear();
    // Once the focus has left, the empty field shows its grey word, so this also checks that the
    // word does not count as text to clear.
    other->setFocus();
    QApplication::processEvents();
    field->deleteSearchTextAction();
    EXPECT_TRUE(searches.isEmpty());
}

TEST_F(SearchFieldTest, ThePlaceholderIsGreyAndNeverTheSearchText)
{
    // Looked up in the same way as the text on screen, so the test does not depend on the language
    // in use.
    const QString word = LocalizedString(QStringLiteral("Search"), QStringLiteral("ClipArt"));
    struct Step { const char *name; bool focus; const char *type; QString shown; QString searchStr; bool grey; };
    // The steps build on each other and their order matters: "left with text" expects the "owl"
    // typed in the step before.
    const Step steps[] = {
        {"new field", false, "", word, QString(), true},
        {"focused", true, "", QString(), QString(), false},
        {"typed", true, "owl", QStringLiteral("owl"), QStringLiteral("owl"), false},
        {"left with text", false, "", QStringLiteral("owl"), QStringLiteral("owl"), false},
    };
    for (const Step &s : steps) {
        if (s.focus)
            focusField();
        else if (field->searchText()->hasFocus()) {
            other->setFocus();
            QApplication::processEvents();
        }
        // An empty string sends no keys, so the steps without typing can pass through here as
        // well.
        QTest::keyClicks(field->searchText(), QString::fromLatin1(s.type));
        EXPECT_EQ(field->searchText()->text(), s.shown) << s.name;
        EXPECT_EQ(field->searchStr(), s.searchStr) << s.name;
        // The comparison is itself compared with the flag, so typed text that stayed grey fails
        // just as a placeholder that is not grey does.
        EXPECT_EQ(field->searchText()->palette().color(QPalette::Text) == QColor(Qt::gray), s.grey) << s.name;
    }
    EXPECT_EQ(field->pieceImageNames().mid(0, 3),
              (QStringList{QStringLiteral("SearchFieldLeftN"), QStringLiteral("SearchFieldTopN"), QStringLiteral("SearchFieldBottomN")}));
    // Emptied and left: the placeholder comes back.
    focusField();
    EXPECT_EQ(field->pieceImageNames().at(0), QStringLiteral("SearchFieldLeftH"));
    field->searchText()->selectAll();
    QTest::keyClick(field->searchText(), Qt::Key_Backspace);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->searchText()->text(), word);
    EXPECT_EQ(field->searchStr(), QString());
}

// An owner restoring a search sets the text field's text itself: the text then counts as typed, and
// clearing it while the field is not focused shows the grey word again; neither announces a search.
TEST_F(SearchFieldTest, TextTheOwnerSetsCountsAsTypedAndItsClearingShowsThePlaceholder)
{
    const QString word = LocalizedString(QStringLiteral("Search"), QStringLiteral("ClipArt"));
    field->searchText()->setText(QStringLiteral("owl"));
    // The field has not been focused and no key was sent, so the text counts through setText
    // alone.
    EXPECT_EQ(field->searchStr(), QStringLiteral("owl"));
    EXPECT_NE(field->searchText()->palette().color(QPalette::Text), QColor(Qt::gray));
    EXPECT_EQ(field->pieceImageNames().at(3), QStringLiteral("SearchFieldRightXNN|SearchFieldRightXHN"));
    field->searchText()->setText(QString());
    // The owner set an empty string, yet the field now holds the word: it put that in itself, and
    // searchStr must still report nothing.
    EXPECT_EQ(field->searchText()->text(), word);
    EXPECT_EQ(field->searchStr(), QString());
    EXPECT_EQ(field->searchText()->palette().color(QPalette::Text), QColor(Qt::gray));
    // Twice the half-second delay, enough for a search started by either setText to have been
    // announced.
    clock.advance(1000);
    EXPECT_TRUE(searches.isEmpty());
}

}  // namespace
