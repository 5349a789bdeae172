// The inspector's text field, combo box, pop-up buttons and the title-bar pop-up: the first click
// after a field takes the focus selects all, typing arrives a keystroke at a time, a combo box's
// arrow takes presses near its right edge, pop-up titles are shortened to fit, and the title-bar
// pop-up fits its frame to its title.
#include "HUDComboBox.h"
#include "HUDPopUpButton.h"
#include "HUDTestSupport.h"
#include "HUDTextField.h"
#include "HUDTextPopUpButton.h"
#include "HUDWindow.h"
#include "ImageDrawing.h"
#include "NamedImage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace hudtest;

// A field on its own window, shown and active, as on a panel the user works in.
template <class Field> struct Shown {
    // Shows the window and leaves the focus on the other line edit, so that a test's first click
    // is what brings the focus to the field. EXPECT is used because googletest's ASSERT macros
    // return from the function and cannot stand in a constructor.
    Shown()
    {
        window.resize(200, 40);
        field = new Field(&window);
        field->setGeometry(10, 10, 120, 19);
        other = new QLineEdit(&window);
        other->setGeometry(10, 30, 50, 10);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // Lets the event loop handle the activation before the focus is set.
        QTest::qWait(10);
        other->setFocus();
    }
    // Owns field and other as its children; the two pointers are valid as long as this struct
    // lives.
    QWidget window;
    Field *field = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(HUDControlTest, TheFirstClickIntoATextFieldSelectsItAllAndTheSecondPlacesTheCursor)
{
    Shown<HUDTextField> shown;
    HUDTextField *field = shown.field;
    field->setText(QStringLiteral("12.5 in"));
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 9));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), QStringLiteral("12.5 in"));
    // The first press uses the flag up, which is why the second click places the cursor instead of
    // selecting.
    EXPECT_FALSE(field->selectsAllOnNextPress());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 9));
    EXPECT_TRUE(field->selectedText().isEmpty());
    EXPECT_GT(field->cursorPosition(), 0);

    // Tabbed into, the field selects all, and the next click selects all again.
    shown.other->setFocus();
    // QLineEdit selects all by itself on a tab focus, but the flag has to be set as well, or the
    // following click would drop the selection.
    field->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(field->selectsAllOnNextPress());
    // Clears the selection made by the tab, so the one found after the click can come from the
    // click alone.
    field->deselect();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 9));
    EXPECT_EQ(field->selectedText(), QStringLiteral("12.5 in"));
}

TEST_F(HUDControlTest, TypingInAFieldIsEditedAKeystrokeAtATimeInWhite)
{
    Shown<HUDTextField> shown;
    HUDTextField *field = shown.field;
    // textEdited is sent for the user's edits and not for setText, so three typed characters give
    // three signals.
    QSignalSpy edited(field, &QLineEdit::textEdited);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, 9));
    QTest::keyClicks(field, QStringLiteral("3.5"));
    EXPECT_EQ(field->text(), QStringLiteral("3.5"));
    EXPECT_EQ(edited.count(), 3);
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(field->palette().color(QPalette::Highlight), QColor(Qt::black));

    Shown<HUDComboBox> combo;
    QSignalSpy comboEdited(combo.field, &HUDComboBox::textEdited);
    // Clicks and keys go to the line edit inside the combo box, as they would from a user; the
    // combo box has to pass the edits on as its own signal and text.
    QTest::mouseClick(combo.field->lineEdit(), Qt::LeftButton, {}, QPoint(10, 8));
    QTest::keyClicks(combo.field->lineEdit(), QStringLiteral("45"));
    EXPECT_EQ(combo.field->currentText(), QStringLiteral("45"));
    EXPECT_EQ(comboEdited.count(), 2);
}

TEST_F(HUDControlTest, AComboBoxSelectsAllOnItsFirstClickAndItsArrowTakesPressesNearTheRightEdge)
{
    Shown<HUDComboBox> shown;
    HUDComboBox *combo = shown.field;
    combo->addItems({QStringLiteral("0º"), QStringLiteral("45º"), QStringLiteral("90º")});
    combo->setCurrentIndex(1);
    // In a 120 by 19 frame the text leaves 20 points at the right for the arrow and starts one
    // point down.
    EXPECT_EQ(combo->textRect(), QRect(0, 1, 100, 16));
    EXPECT_EQ(combo->lineEdit()->geometry(), combo->textRect());
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("45º"));
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_TRUE(combo->lineEdit()->selectedText().isEmpty());

    // Distances from the right edge of a 120 wide box: 117 and 101 lie beyond the text's 100
    // points and open the list, while 90 falls on the text and does not.
    struct Case {
        int x;
        bool opens;
    } cases[] = {{120 - 3, true}, {120 - 19, true}, {120 - 30, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        // QTest delivers a click to the widget it is given, without looking for the one under the
        // point. The child there is found first, or the combo box itself if there is none, and the
        // point is mapped into its coordinates.
        QWidget *under = combo->childAt(c.x, 9);
        QWidget *target = under ? under : combo;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(combo, QPoint(c.x, 9)));
        EXPECT_EQ(combo->view()->isVisible(), c.opens);
        EXPECT_EQ(combo->isHighlighted(), c.opens);
        // Each case starts with the list closed; one left open would spoil the last case, which
        // expects it hidden.
        combo->hidePopup();
    }
}

TEST_F(HUDControlTest, AClickOnAFieldLetsItsInspectorWindowTakeTheKeyboard)
{
    QWidget main;
    main.resize(100, 100);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The main window has to be active first, or there would be no keyboard focus for the
    // inspector to leave alone.
    main.activateWindow();
    HUDWindow window;
    window.resize(200, 60);
    auto *field = new HUDTextField(&window);
    field->setGeometry(10, 20, 100, 19);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Gives a wrongly requested activation time to arrive, so the next checks do not pass merely
    // by being early.
    QTest::qWait(20);
    // Shown, it leaves the keyboard where it was.
    EXPECT_FALSE(window.acceptsKeyboard());
    EXPECT_EQ(QApplication::activeWindow(), &main);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, 9));
    QTest::qWait(20);
    // The click switches the window to accepting the keyboard, and activation and field focus
    // follow from that.
    EXPECT_TRUE(window.acceptsKeyboard());
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_TRUE(field->hasFocus());
    // Back to the main window: the inspector refuses the keyboard again.
    main.activateWindow();
    QTest::qWait(20);
    EXPECT_FALSE(window.acceptsKeyboard());
}

TEST_F(HUDControlTest, APopUpButtonDrawsATitleOfTwoCharactersOrMoreInWhiteShortenedToFit)
{
    HUDPopUpButton popup;
    popup.resize(80, 19);
    popup.addItems({QStringLiteral("Solid Color"), QStringLiteral("A"), QStringLiteral("Gradient fill with a long name")});
    // "A" has one character, so no title is drawn for it; the other two are long enough, and the
    // last has to be shortened for an 80 wide button.
    struct Case {
        int index;
        bool white;
    } cases[] = {{0, true}, {1, false}, {2, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        popup.setCurrentIndex(c.index);
        EXPECT_EQ(popup.drawnTitle().isEmpty(), !c.white);
        // Left of the arrows of the right part.
        const QImage image = drawn(popup).copy(0, 0, 60, 19);
        const Extent text = extentOf(image, bright);
        if (c.white) {
            EXPECT_GE(text.left, 11);
            EXPECT_LE(text.right, 11 + 80 - 26);
        }
    }
    // Its first item, "Actions", is long enough for a pop-up's title, so the empty result comes
    // from the pull-down flag.
    HUDPopUpButton pullDown(true);
    pullDown.addItems({QStringLiteral("Actions"), QStringLiteral("One")});
    EXPECT_TRUE(pullDown.drawnTitle().isEmpty());
    EXPECT_EQ(HUDPopUpButton::buttonImages(true, false).right.cacheKey(),
              NamedImage::image(QStringLiteral("HUDPullDownButtonRight0")).cacheKey());
}

TEST_F(HUDControlTest, TheTitleBarPopUpFitsItsFrameToItsTitleKeepingItsCentre)
{
    // The fitted width is title + 7 + arrow, cut to whole points: 60 + 7 + 7 = 74, and 60.5 gives
    // 74 too. The left edge moves by half the difference, rounded towards zero: 120 − 74 = 46
    // moves it 23 to the right, an excess of 47 also 23, and a shortfall of 33 moves it 16 to the
    // left, to 84.
    struct Case {
        const char *name;
        QRect frame;
        double titleWidth, arrowWidth;
        QRect fitted;
    } cases[] = {
        {"narrower", {100, 2, 120, 16}, 60, 7, {123, 2, 74, 16}},
        {"an odd excess", {100, 2, 121, 16}, 60, 7, {123, 2, 74, 16}},
        {"wider", {100, 2, 40, 16}, 60.5, 7, {83, 2, 74, 16}},
        {"an odd shortfall", {100, 2, 41, 16}, 60, 7, {84, 2, 74, 16}},
        {"already fitted", {100, 2, 74, 16}, 60, 7, {100, 2, 74, 16}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HUDTextPopUpButton::fittedFrame(c.frame, c.titleWidth, c.arrowWidth), c.fitted);
    }

    QWidget bar;
    bar.resize(300, 20);
    auto *popup = new HUDTextPopUpButton(false, &bar);
    // Centred on 150, the point the frame has to keep when the title changes its width.
    popup->setGeometry(100, 2, 100, 16);
    // An empty title draws nothing and keeps the frame.
    EXPECT_EQ(extentOf(drawn(*popup), [](QRgb p) { return qAlpha(p) > 0; }).top, -1);
    EXPECT_EQ(popup->geometry(), QRect(100, 2, 100, 16));
    popup->addItem(QStringLiteral("Dimensions"));
    const double arrow = ImageDrawing::naturalSize(popup->arrowImage()).width();
    // Measured from the title font in use instead of a fixed number, since the advance depends on
    // the fonts installed; int cuts the fraction as fittedFrame does.
    const int width = int(QFontMetricsF(HUDTextPopUpButton::titleFont()).horizontalAdvance(QStringLiteral("Dimensions")) + 7 + arrow);
    EXPECT_EQ(popup->width(), width);
    // One point of play, because an odd difference in width cannot be split evenly and QRect's
    // centre is in whole points.
    EXPECT_LE(std::abs(popup->geometry().center().x() - 150), 1);

    // The tag moves the title down.
    const Extent plain = extentOf(drawn(*popup), bright);
    // Set after the first picture is taken, so both show the same title in the same frame and
    // differ by the tag: 2 moves the lowest bright row down by 2.
    popup->setTag(2);
    const Extent moved = extentOf(drawn(*popup), bright);
    EXPECT_EQ(moved.bottom, plain.bottom + 2);
}

}  // namespace
