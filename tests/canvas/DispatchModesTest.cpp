/*
 * Checks where the canvas sends a press or a key in its different modes: cropping a picture,
 * editing text, and pressing a merge field or the type tab of an address box. A test puts the
 * canvas into a state, sends Qt events at canvas points, and reads the result from the canvas, the
 * undo manager or the counters of RecordingCanvas. That class overrides the calls in which a crop
 * or a field menu ends, so the tests see which one was reached. The fixture installs it before
 * adding graphics, because they take their page origin from the current canvas.
 */
#include "CanvasMouse.h"

#include "ASImage.h"
#include "ASTextArea.h"
#include "NotificationCenter.h"
#include "StringForms.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"

#include <QKeyEvent>
#include <QMenu>

namespace {

const QColor Blue(40, 60, 200);
const QColor Red(200, 40, 40);

// A canvas whose crop mode and merge-field menu report what reaches them. Finishing a crop records a
// step of its own, named as the test says, and leaves crop mode.
class RecordingCanvas : public ASGraphicView
{
public:
    void finishCroppingImage() override
    {
        ++finished;
        UndoManager *undo = document()->undoManager();
        // The group ties the registered block and the change of crop state into one step, so a
        // single undo takes both back. The name is set while the group is still open so that it
        // belongs to this step; Esc during a recrop goes by that name.
        undo->beginUndoGrouping();
        undo->registerUndo(this, [this] { ++undoneFinishes; });
        setImageGraphicForCrop(nullptr, nullptr, 0, false);
        undo->setActionName(finishName);
        undo->endUndoGrouping();
        setRecropping(false);
    }
    // Leaves crop mode like the finish does, but registers no block and sets no action name, so
    // the two counters tell which way a key or press went.
    void cancelCrop() override
    {
        ++cancelled;
        setImageGraphicForCrop(nullptr, nullptr, 0, false);
    }
    // Keeps the arguments and shows nothing, so a press returns at once and the test can go on to
    // drag and release.
    void displayFieldMenuAtPoint(const QPointF &point, const QString &propertyName) override
    {
        fieldMenus.append({point, propertyName});
    }

    int finished = 0;
    int cancelled = 0;
    int undoneFinishes = 0;
    // Decides how far Esc goes back while recropping: under "Crop" one step is undone, under
    // another name two.
    QString finishName = QStringLiteral("Crop");
    struct FieldMenu {
        QPointF point;
        QString propertyName;
    };
    QList<FieldMenu> fieldMenus;
};

class DispatchModesTest : public CanvasMouseFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because makeCanvas() then replaces the canvas it set up. The
        // view pointer does not own anything; it is the same object as canvas, seen as the
        // recording class.
        CanvasMouseFixture::SetUp();
        auto recording = std::make_unique<RecordingCanvas>();
        view = recording.get();
        makeCanvas(std::move(recording));
    }

    void key(int k)
    {
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &up);
    }

    std::shared_ptr<ASTextArea> addBox(const QRectF &bounds, const AttributedString &text)
    {
        auto box = std::make_shared<ASTextArea>();
        box->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        box->setBounds(bounds);
        box->setContents(text);
        doc->insertGraphic(box, 0, 1, 0);
        doc->undoManager()->removeAllActions();
        return box;
    }

    // Names the font and size outright, so that the layout of the text, and with it the field
    // rectangles, does not hang on a default font.
    static AttributedString sans(const QString &text)
    {
        return AttributedString(text, {{TextAttributes::Font, TextAttributes::makeFont(QStringLiteral("Liberation Sans"), 12)}});
    }

    // An image in crop mode inside a frame, the image selected and the frame not, as entering it leaves them.
    void enterCropMode()
    {
        // May be called again in the same test: it makes a new image and frame, and the members
        // then point to the newest pair.
        image = std::make_shared<ASImage>();
        image->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        image->setBounds(QRectF(60, 50, 100, 80));
        doc->insertGraphic(image, 0, 1, 0);
        // Added after the image, so the frame lies in front of it and takes a press where the two
        // overlap.
        frame = addRectangle(QRectF(80, 60, 50, 50), Blue);
        canvas->selectGraphic(image);
        view->setImageGraphicForCrop(image, frame, 1, false);
        // Starts crop mode with an empty history, so that the steps a test finds are the ones made
        // after entering it.
        doc->undoManager()->removeAllActions();
    }

    RecordingCanvas *view = nullptr;
    std::shared_ptr<ASImage> image;
    std::shared_ptr<ASRectangle> frame;
};

// ---- Crop mode

TEST_F(DispatchModesTest, APressOnTheCroppedImageOrItsFrameKeepsCropMode)
{
    enterCropMode();
    // The image covers x 60 to 160 and y 50 to 130, the frame x 80 to 130 and y 60 to 110. So (70,
    // 55) hits the image alone, while (100, 80) lies on both.
    click(QPointF(70, 55));  // the image, outside the frame
    EXPECT_EQ(view->finished, 0);
    EXPECT_EQ(canvas->croppingImage(), image);
    click(QPointF(100, 80));  // the frame, in front of the image
    EXPECT_EQ(view->finished, 0);
    EXPECT_EQ(canvas->croppingImage(), image);
    EXPECT_TRUE(canvas->graphicIsSelected(frame.get()));
}

TEST_F(DispatchModesTest, APressAnywhereElseFinishesTheCrop)
{
    auto other = addRectangle(QRectF(200, 150, 30, 30), Red);
    enterCropMode();
    click(QPointF(210, 160));
    EXPECT_EQ(view->finished, 1);
    EXPECT_EQ(canvas->croppingImage(), nullptr);
    // The press that finishes the crop is not used up by it; it goes on to select the graphic
    // under the pointer.
    EXPECT_TRUE(canvas->graphicIsSelected(other.get()));

    enterCropMode();
    click(QPointF(300, 250));  // the empty canvas
    EXPECT_EQ(view->finished, 2);
    EXPECT_EQ(canvas->croppingImage(), nullptr);
}

TEST_F(DispatchModesTest, ADragInCropModeMovesTheImageWithoutSnapping)
{
    // Switches the guides on first, so that finding none afterwards is the doing of crop mode and
    // not of the setting.
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Draw Dynamic Guides"));
    enterCropMode();
    press(QPointF(70, 55));
    drag(QPointF(80.25, 57));
    drag(QPointF(90.5, 62.75), Qt::ShiftModifier);
    release(QPointF(90.5, 62.75), Qt::ShiftModifier);
    // The pointer travels from (70, 55) to (90.5, 62.75), a move of (20.5, 7.75). Added to the
    // origin (60, 50) this gives (80.5, 57.75): the fractions survive, and Shift does not cancel
    // the smaller vertical part.
    EXPECT_EQ(image->bounds(), QRectF(80.5, 57.75, 100, 80)) << "no whole points, no axis lock";
    EXPECT_EQ(frame->bounds(), QRectF(80, 60, 50, 50));
    EXPECT_TRUE(canvas->horizontalDynamicGuides().isEmpty());
    EXPECT_EQ(canvas->croppingImage(), image) << "still in crop mode";
    EXPECT_EQ(view->finished, 0);
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Move"));
}

TEST_F(DispatchModesTest, ReturnFinishesACropAndDoesNothingOutsideCropMode)
{
    // Pressed before crop mode is entered, so the finish must not be called yet.
    key(Qt::Key_Return);
    EXPECT_EQ(view->finished, 0);
    enterCropMode();
    key(Qt::Key_Return);
    EXPECT_EQ(view->finished, 1);
    EXPECT_EQ(view->cancelled, 0);
}

TEST_F(DispatchModesTest, EscCancelsACrop)
{
    key(Qt::Key_Escape);
    EXPECT_EQ(view->cancelled, 0);
    enterCropMode();
    // Without the recropping flag Esc goes to the cancel and never to the finish.
    key(Qt::Key_Escape);
    EXPECT_EQ(view->cancelled, 1);
    EXPECT_EQ(view->finished, 0);
    EXPECT_EQ(canvas->croppingImage(), nullptr);
}

// One row of the table: the name the finish gives its step, and how many steps Esc must then undo.
struct RecropCase {
    const char *name;
    const char *finishName;
    int undone;  // steps taken back: the finish, and the one below it
};

class EscWhileRecroppingTest : public DispatchModesTest, public ::testing::WithParamInterface<RecropCase>
{
};

TEST_P(EscWhileRecroppingTest, FinishesAndTakesTheRecropBack)
{
    const RecropCase &c = GetParam();
    int undoneBelow = 0;
    UndoManager *undo = doc->undoManager();
    enterCropMode();
    // Puts a step below the one the finish will record. Its block counts whether Esc reaches that
    // far.
    undo->registerUndo(this, [&undoneBelow] { ++undoneBelow; });
    undo->setActionName(QStringLiteral("Uncrop"));
    // With this flag set, Esc finishes the crop first and then undoes, instead of cancelling.
    canvas->setRecropping(true);
    view->finishName = QString::fromLatin1(c.finishName);
    key(Qt::Key_Escape);
    EXPECT_EQ(view->finished, 1);
    EXPECT_EQ(view->cancelled, 0);
    EXPECT_EQ(view->undoneFinishes, 1);
    // The finish has been undone once, as just checked, so the total is 1 plus the step below: 1 +
    // 0 under the name "Crop", 1 + 1 under the other.
    EXPECT_EQ(1 + undoneBelow, c.undone);
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const RecropCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, EscWhileRecroppingTest,
                         ::testing::Values(RecropCase{"CropOnTopUndoesOnce", "Crop", 1},
                                           RecropCase{"AnotherNameUndoesTwice", "Selection Change", 2}));

TEST_F(DispatchModesTest, TheCropStateIsOneUndoableSetting)
{
    enterCropMode();
    // The history is empty when this runs, so the one undo below reverses just this call. It has
    // to bring back the image, the frame and the fill type 1 together.
    view->setImageGraphicForCrop(nullptr, nullptr, 0, false);
    EXPECT_EQ(canvas->croppingImage(), nullptr);
    doc->undoManager()->undo();
    EXPECT_EQ(canvas->croppingImage(), image);
    EXPECT_EQ(canvas->croppingShape(), frame);
    EXPECT_EQ(canvas->origShapeGraphicForCropFillType(), 1);
}

// ---- Modifier keys

TEST_F(DispatchModesTest, ModifierKeysNoteTheCommandKeyAndReachTheWindowController)
{
    // The events carry the modifiers as they were before the key changed: none when Control goes
    // down, and Control still set when it comes up. The canvas has to work the key itself in,
    // which gives Control, then Control and Shift, then Shift alone.
    QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(canvas.get(), &control);
    EXPECT_TRUE(canvas->commandKeyDown());
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier);
    QApplication::sendEvent(canvas.get(), &shift);
    QKeyEvent controlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(canvas.get(), &controlUp);
    EXPECT_FALSE(canvas->commandKeyDown());
    EXPECT_EQ(host.flags, (QList<Qt::KeyboardModifiers>{Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier,
                                                         Qt::ShiftModifier}));
}

// ---- Text mode

TEST_F(DispatchModesTest, InTextModeAPressOnTheEditedTextPutsTheInsertionPointAtItsEnd)
{
    auto box = addBox(QRectF(60, 50, 150, 40), sans(QStringLiteral("Hello there")));
    canvas->selectGraphic(box);
    canvas->startEditingGraphic(box.get(), nullptr, true);
    // Stops the test here if editing did not start, before the editor is fetched and used.
    ASSERT_EQ(canvas->editingGraphic(), box.get());
    TextView *editor = box->textEditor();
    ASSERT_NE(editor, nullptr);
    host.text = true;
    click(QPointF(70, 60));
    EXPECT_EQ(canvas->editingGraphic(), box.get());
    // The text has 11 characters, so 11 is the position after the last one. The press was near the
    // upper left corner of the box, which shows that its place inside the text does not matter
    // here.
    EXPECT_EQ(editor->selectedRange().location, 11);
    EXPECT_EQ(editor->selectedRange().length, 0);
}

TEST_F(DispatchModesTest, InTextModeAPressElsewhereEndsTheEditingAndGoesOnToSelect)
{
    auto box = addBox(QRectF(60, 50, 150, 40), sans(QStringLiteral("Hello there")));
    auto other = addRectangle(QRectF(200, 150, 30, 30), Red);
    canvas->selectGraphic(box);
    canvas->startEditingGraphic(box.get(), nullptr, false);
    host.text = true;
    int stopped = 0;
    // Listens for this canvas alone. The block writes to a local variable, so the observer is
    // removed by its token right after the click.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASGraphicView::StopEditingTextDuringDragNotification, canvas.get(),
        [&stopped](const Notification &) { ++stopped; });
    click(QPointF(210, 160));
    NotificationCenter::defaultCenter().removeObserver(token);
    // One press does three things: it ends the editing, announces that once, and moves the
    // selection from the box to the rectangle.
    EXPECT_EQ(canvas->editingGraphic(), nullptr);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(canvas->graphicIsSelected(box.get()));
    EXPECT_TRUE(canvas->graphicIsSelected(other.get()));
}

TEST_F(DispatchModesTest, InTextModeADoubleClickGoesToTheTextNotToTheDoubleClickActions)
{
    auto box = addBox(QRectF(60, 50, 150, 40), sans(QStringLiteral("Hello there")));
    host.text = true;
    // Outside text mode this would be a matter for the double-click actions. Here nothing is being
    // edited beforehand and nothing may be afterwards, though the box is still selected by the
    // press.
    doubleClick(QPointF(70, 60));
    EXPECT_EQ(canvas->editingGraphic(), nullptr) << "a double-click in text mode starts no editing of its own";
    EXPECT_TRUE(canvas->graphicIsSelected(box.get()));
}

// ---- Merge fields

class MergeFieldPressTest : public DispatchModesTest
{
protected:
    void SetUp() override
    {
        DispatchModesTest::SetUp();
        // Counting from 0, DATE starts at 5 and TOWN at 13, both four characters long, which gives
        // the two ranges below. The first carries a date format and a property name, the second
        // neither.
        AttributedString text = sans(QStringLiteral("Born DATE in TOWN"));
        text.addAttribute(ASTextArea::MergeFieldAttributeName,
                          QVariantMap{{QStringLiteral("ASDateFormatIndex"), 1}, {QStringLiteral("ASPropertyName"), QStringLiteral("Birthday")}},
                          5, 4);
        text.addAttribute(ASTextArea::MergeFieldAttributeName, QVariantMap{{QStringLiteral("IncludeZeros"), 1}}, 13, 4);
        box = addBox(QRectF(60, 50, 250, 40), text);
        const QVariantList *records = box->fieldRolloverArray();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use fieldRects without checking that it holds both fields.
        ASSERT_NE(records, nullptr);
        ASSERT_EQ(records->size(), 2);
        // The recorded rectangles are strings, measured from where the text starts. Adding the
        // corner of the box and the shift from its block alignment puts them on the canvas. The
        // first rectangle of each record is the one used.
        const QSizeF delta = box->blockAlignmentDelta();
        for (const QVariant &record : *records)
            fieldRects.append(rectFromString(record.toMap().value(QStringLiteral("ASRolloverRectArray")).toList().first().toString())
                                  .translated(box->bounds().topLeft() + QPointF(delta.width(), delta.height())));
    }
    std::shared_ptr<ASTextArea> box;
    QList<QRectF> fieldRects;  // on the canvas: the date field, the field without a format
};

TEST_F(MergeFieldPressTest, APressOnAFormattedFieldOpensItsMenuAndStartsNoDrag)
{
    const QPointF inside = fieldRects.at(0).center();
    press(inside);
    // The menu is asked for on the press, before any release. It is placed at the corner of the
    // field and not at the pointer, which was at the field's centre.
    ASSERT_EQ(view->fieldMenus.size(), 1);
    EXPECT_EQ(view->fieldMenus.first().point, fieldRects.at(0).topLeft());
    EXPECT_EQ(view->fieldMenus.first().propertyName, QStringLiteral("Birthday"));
    EXPECT_EQ(canvas->targetTextObject(), box.get());
    EXPECT_EQ(canvas->fieldMenuRolloverDict().value(QStringLiteral("ASFieldRange")).toString(),
              stringFromRange(TextRange{5, 4}));
    EXPECT_TRUE(canvas->graphicIsSelected(box.get())) << "the press selects the box first";
    // The canvas keeps no press to continue, so the drag and release that follow find nothing to
    // move and the box stays where it was.
    EXPECT_FALSE(canvas->hasDownEvent());
    drag(inside + QPointF(30, 0));
    release(inside + QPointF(30, 0));
    EXPECT_EQ(box->bounds(), QRectF(60, 50, 250, 40));
}

TEST_F(MergeFieldPressTest, AFieldWithoutAFormatTakesThePressWithoutAMenu)
{
    const QPointF inside = fieldRects.at(1).center();
    press(inside);
    EXPECT_TRUE(view->fieldMenus.isEmpty());
    // The press is still used up, as no press is kept for a drag, but the box does not become the
    // target of a menu.
    EXPECT_EQ(canvas->targetTextObject(), nullptr);
    EXPECT_FALSE(canvas->hasDownEvent());
    release(inside);
}

TEST_F(MergeFieldPressTest, ALockedBoxOrAPressBesideTheFieldsStartsAnOrdinaryPress)
{
    // Fifteen units left of DATE is still on the line of text but off the field, so the press is
    // kept for a possible drag. It is released before the second half starts.
    press(QPointF(fieldRects.at(0).left() - 15, fieldRects.at(0).center().y()));
    EXPECT_TRUE(view->fieldMenus.isEmpty());
    EXPECT_TRUE(canvas->hasDownEvent());
    release(QPointF(fieldRects.at(0).left() - 15, fieldRects.at(0).center().y()));
    // The same spot that opens the menu on an unlocked box must open none once the box is locked.
    box->setLocked(true);
    click(fieldRects.at(0).center());
    EXPECT_TRUE(view->fieldMenus.isEmpty());
}

// ---- The type tab of an address box

class TextTabTest : public DispatchModesTest
{
protected:
    void SetUp() override
    {
        DispatchModesTest::SetUp();
        box = addBox(QRectF(60, 80, 150, 60), sans(QStringLiteral("Address")));
        // The type has to be set before the tab is measured. An empty rectangle would make its
        // centre meaningless as a place to click, so that stops the setup.
        box->setTextBoxType(2);
        tab = box->textTabBounds();
        ASSERT_FALSE(tab.isEmpty());
    }
    std::shared_ptr<ASTextArea> box;
    QRectF tab;
};

TEST_F(TextTabTest, APressOnTheTabOfTheOneSelectedAddressBoxOpensTheTypeMenu)
{
    canvas->selectGraphic(box);
    click(tab.center());
    QMenu *menu = canvas->textTypeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(canvas->targetTextObject(), box.get());
    const QList<QAction *> items = menu->actions();
    // The separator at index 8 divides the twelve entries into eight layouts above it and three
    // below.
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("Name"));
    EXPECT_TRUE(items.at(8)->isSeparator());
    EXPECT_EQ(items.at(11)->text(), QStringLiteral("Wedding Invitation"));
    EXPECT_FALSE(items.at(0)->isEnabled()) << "choosing a layout changes nothing in the box yet";
    // Takes down the menu and also clears the target text object, which would otherwise keep
    // pointing at this box.
    canvas->removeTextPopupButton();
    EXPECT_EQ(canvas->textTypeMenu(), nullptr);
    EXPECT_EQ(canvas->targetTextObject(), nullptr);
}

TEST_F(TextTabTest, ASendersOwnAddressBoxOffersItsOwnLayouts)
{
    box->setTextBoxType(1);
    // Measured again because the rectangle from SetUp was taken for the other box type.
    tab = box->textTabBounds();
    canvas->selectGraphic(box);
    click(tab.center());
    ASSERT_NE(canvas->textTypeMenu(), nullptr);
    EXPECT_EQ(canvas->textTypeMenu()->actions().at(0)->text(), QStringLiteral("MyName"));
    canvas->removeTextPopupButton();
}

TEST_F(TextTabTest, WithTwoGraphicsSelectedTheTabOpensNothing)
{
    auto other = addRectangle(QRectF(250, 150, 20, 20), Red);
    canvas->selectGraphic(box);
    // The box is still selected and the click lands on the same spot, so the second selected
    // graphic is what keeps the menu away.
    canvas->selectGraphic(other);
    click(tab.center());
    EXPECT_EQ(canvas->textTypeMenu(), nullptr);
}

TEST_F(TextTabTest, TheTabOfARotatedBoxHitsInsideTheTurnedOutlineToo)
{
    box->setRotation(90.0);
    canvas->selectGraphic(box);
    // The tab above the box, turned a quarter about the box's centre (135, 110), lies to its right.
    const QPointF c = box->bounds().center();
    const QPointF rel = tab.center() - c;
    // A quarter turn takes an offset (x, y) to (-y, x), so a tab straight above the centre, say at
    // (0, -40), ends up at (40, 0).
    const QPointF turned = c + QPointF(-rel.y(), rel.x());
    EXPECT_TRUE(canvas->textTabUnderPoint(tab.center())) << "the unturned rectangle still hits";
    // Clears the popup between the two questions, so the second hit does not rest on what the
    // first one left behind.
    canvas->removeTextPopupButton();
    EXPECT_TRUE(canvas->textTabUnderPoint(turned));
    canvas->removeTextPopupButton();
    // The quarter turn the other way, (y, -x), puts the point on the left of the box, where
    // neither the plain nor the turned tab lies.
    EXPECT_FALSE(canvas->textTabUnderPoint(c + QPointF(rel.y(), -rel.x())));
}

}  // namespace
