// The background setters of a page: undo and redo, whether they mark the page edited, when they ask
// the page views to redraw, the ones that skip unchanged values, and the placeholder colour.
#include "DocumentFixture.h"

#include "NotificationCenter.h"

#include <QColor>
#include <QVariant>

namespace {

// Runs the background setters through tables of cases, each pairing a setter with the effects it
// should have on a new page. The fixture counts the redraw notifications sent by its current
// document, and fresh() swaps in a new document and restarts the count, so one case cannot
// influence the next. Effects are measured in two ways: with undo registration off, to see what a
// setter does by itself, and inside step(), to see what undo and redo bring back. The placeholder
// colour has tests of its own because it also changes the background colour and whether that is
// drawn.
class BackgroundSettingsTest : public DocumentFixture
{
protected:
    void SetUp() override { fresh(); }
    // A new page with the redraw requests of that page counted from zero.
    void fresh()
    {
        // The old observer goes before the fixture is set up again. Otherwise each call within a
        // test would add another callback to the same counter.
        NotificationCenter::defaultCenter().removeObserver(this);
        DocumentFixture::SetUp();
        redraws = 0;
        // The observer is tied to this document's address, so it must be registered after SetUp()
        // has made the page. Notifications from other documents are not counted.
        NotificationCenter::defaultCenter().addObserver(this, ASDocument::RedrawGraphicViewsNotification, doc.get(),
                                                        [this](const Notification &) { ++redraws; });
    }
    void TearDown() override
    {
        // The callback captures this test object, so it must be gone from the shared notification
        // centre before the object is destroyed.
        NotificationCenter::defaultCenter().removeObserver(this);
        DocumentFixture::TearDown();
    }

    int redraws = 0;
};

// A setter, the getter that reads its value back, and its expected effects. The getter returns a
// QVariant so that colours, flags, numbers and texts fit in one table. The redraw count is exact
// and belongs to a single call with undo registration off.
struct SetterCase {
    const char *name;
    std::function<void(ASDocument &)> set;
    std::function<QVariant(const ASDocument &)> get;
    QVariant changed;
    bool edits;
    int redraws;
};

// The same-value cases further down pass these starting values again, so a changed default here
// would turn their unchanged values into real changes.
TEST_F(BackgroundSettingsTest, NewPageHasRedBackgroundThatIsNotDrawn)
{
    EXPECT_EQ(doc->backgroundColor(), QColor(Qt::red));
    EXPECT_FALSE(doc->drawBackgroundColor());
    EXPECT_FALSE(doc->printBackgroundColor());
    EXPECT_EQ(doc->backgroundImageScaling(), 1);
    EXPECT_DOUBLE_EQ(doc->backgroundImageTransparency(), 1.0);
    EXPECT_FALSE(doc->hasBackgroundPlaceholder());
    EXPECT_FALSE(doc->placeholderColor().isValid());
    EXPECT_TRUE(doc->backgroundImage().isNull());
}

TEST_F(BackgroundSettingsTest, EachSetterUndoesRedoesEditsAndRedrawsAsItShould)
{
    // Turning on the placeholder flag is the one change in this table that does not mark the page
    // edited. Printing the colour is an edit but does not show on screen, so it asks for no
    // redraw.
    const SetterCase cases[] = {
        // The colour alone is not shown while it is not drawn, so nothing needs redrawing.
        {"background colour", [](ASDocument &d) { d.setBackgroundColor(Qt::blue); },
         [](const ASDocument &d) { return QVariant(d.backgroundColor()); }, QColor(Qt::blue), true, 0},
        {"draw colour", [](ASDocument &d) { d.setDrawBackgroundColor(true); },
         [](const ASDocument &d) { return QVariant(d.drawBackgroundColor()); }, true, true, 1},
        {"print colour", [](ASDocument &d) { d.setPrintBackgroundColor(true); },
         [](const ASDocument &d) { return QVariant(d.printBackgroundColor()); }, true, true, 0},
        {"scaling", [](ASDocument &d) { d.setBackgroundImageScaling(3); },
         [](const ASDocument &d) { return QVariant(d.backgroundImageScaling()); }, qint64(3), true, 1},
        {"transparency", [](ASDocument &d) { d.setBackgroundImageTransparency(0.25); },
         [](const ASDocument &d) { return QVariant(d.backgroundImageTransparency()); }, 0.25, true, 1},
        {"has placeholder", [](ASDocument &d) { d.setHasBackgroundPlaceholder(true); },
         [](const ASDocument &d) { return QVariant(d.hasBackgroundPlaceholder()); }, true, false, 0},
        {"label", [](ASDocument &d) { d.setPlaceholderLabel("Drop a paper"); },
         [](const ASDocument &d) { return QVariant(d.placeholderLabel()); }, QString("Drop a paper"), true, 1},
        {"label position", [](ASDocument &d) { d.setPlaceholderLabelPosition(2); },
         [](const ASDocument &d) { return QVariant(d.placeholderLabelPosition()); }, qint64(2), true, 1},
        {"label vertical", [](ASDocument &d) { d.setPlaceholderLabelIsVertical(true); },
         [](const ASDocument &d) { return QVariant(d.placeholderLabelIsVertical()); }, true, true, 1},
        {"label colour", [](ASDocument &d) { d.setPlaceholderLabelColor(Qt::green); },
         [](const ASDocument &d) { return QVariant(d.placeholderLabelColor()); }, QColor(Qt::green), true, 1},
    };
    for (const SetterCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Any undo step marks the page edited; whether the setter marks it itself shows without one.
        fresh();
        undo()->disableUndoRegistration();
        c.set(*doc);
        undo()->enableUndoRegistration();
        EXPECT_EQ(doc->isDocumentEdited(), c.edits);
        EXPECT_EQ(redraws, c.redraws);

        // A second new page, because the first already holds the changed value and reading it now
        // would give the wrong starting point for undo.
        fresh();
        const QVariant before = c.get(*doc);
        step([&] { c.set(*doc); });
        EXPECT_EQ(c.get(*doc), c.changed);
        // The setter must leave the step without a name.
        EXPECT_TRUE(undo()->undoActionName().isEmpty());
        undo()->undo();
        EXPECT_EQ(c.get(*doc), before);
        undo()->redo();
        EXPECT_EQ(c.get(*doc), c.changed);
    }
}

// The counterpart of the first row in the table above: the same setter asks for one redraw once
// the colour is drawn. The counter is reset in between because switching the drawing on asks for a
// redraw too.
TEST_F(BackgroundSettingsTest, BackgroundColourRedrawsWhileItIsDrawn)
{
    doc->setDrawBackgroundColor(true);
    redraws = 0;
    doc->setBackgroundColor(Qt::yellow);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(doc->backgroundColor(), QColor(Qt::yellow));
}

// A setter called with the value a new page already has, and whether that call still counts as a
// change.
struct SameValueCase {
    const char *name;
    std::function<void(ASDocument &)> set;
    bool registers;  // an unchanged value still makes an undo step, marks the page and redraws
};

TEST_F(BackgroundSettingsTest, OnlyThePlaceholderSettersSkipUnchangedValues)
{
    // The label colour is the exception among the placeholder setters listed here: like the plain
    // background setters, it registers a step even when nothing changes.
    const SameValueCase cases[] = {
        {"has placeholder", [](ASDocument &d) { d.setHasBackgroundPlaceholder(false); }, false},
        {"null label", [](ASDocument &d) { d.setPlaceholderLabel(QString()); }, false},
        {"label position", [](ASDocument &d) { d.setPlaceholderLabelPosition(0); }, false},
        {"label vertical", [](ASDocument &d) { d.setPlaceholderLabelIsVertical(false); }, false},
        {"draw colour", [](ASDocument &d) { d.setDrawBackgroundColor(false); }, true},
        {"scaling", [](ASDocument &d) { d.setBackgroundImageScaling(1); }, true},
        {"transparency", [](ASDocument &d) { d.setBackgroundImageTransparency(1.0); }, true},
        {"label colour", [](ASDocument &d) { d.setPlaceholderLabelColor(QColor()); }, true},
    };
    for (const SameValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        step([&] { c.set(*doc); });
        // A skipped value must leave nothing to undo, even though the setter ran inside a step.
        // For redraws it matters only whether there was one, not how many.
        EXPECT_EQ(undo()->canUndo(), c.registers);
        EXPECT_EQ(redraws > 0, c.registers);
        // The edited flag needs a new page with registration off, since a registered undo step
        // would set it whatever the setter did.
        fresh();
        undo()->disableUndoRegistration();
        c.set(*doc);
        undo()->enableUndoRegistration();
        EXPECT_EQ(doc->isDocumentEdited(), c.registers);
    }
}

// Setting a valid colour switches drawing on and copies the colour to the background. An invalid
// one switches drawing off and leaves white, not the red a new page starts with.
TEST_F(BackgroundSettingsTest, PlaceholderColourBecomesTheDrawnBackground)
{
    step([&] { doc->setPlaceholderColor(Qt::blue); });
    EXPECT_EQ(doc->placeholderColor(), QColor(Qt::blue));
    EXPECT_TRUE(doc->drawBackgroundColor());
    EXPECT_EQ(doc->backgroundColor(), QColor(Qt::blue));
    EXPECT_TRUE(doc->isDocumentEdited());
    // Several values change in this one call, so at least one redraw is required and the exact
    // number is left open.
    EXPECT_GE(redraws, 1);

    step([&] { doc->setPlaceholderColor(QColor()); });
    EXPECT_FALSE(doc->placeholderColor().isValid());
    EXPECT_FALSE(doc->drawBackgroundColor());
    EXPECT_EQ(doc->backgroundColor(), QColor(Qt::white));
}

TEST_F(BackgroundSettingsTest, UndoingThePlaceholderColourRestoresThePageAsItWas)
{
    // The page's own red, not drawn, must come back: not the white a missing placeholder colour means.
    step([&] { doc->setPlaceholderColor(Qt::blue); });
    // One undo has to restore three values: no placeholder colour, drawing off and the earlier
    // red. Running the setter again with an invalid colour would give white instead, so the old
    // background must be remembered separately.
    undo()->undo();
    EXPECT_FALSE(doc->placeholderColor().isValid());
    EXPECT_FALSE(doc->drawBackgroundColor());
    EXPECT_EQ(doc->backgroundColor(), QColor(Qt::red));

    undo()->redo();
    EXPECT_EQ(doc->placeholderColor(), QColor(Qt::blue));
    EXPECT_TRUE(doc->drawBackgroundColor());
    EXPECT_EQ(doc->backgroundColor(), QColor(Qt::blue));

    // Two changes undone one by one.
    step([&] { doc->setPlaceholderColor(Qt::green); });
    // Undoing green must stop at blue with drawing still on, not fall through to the new page's
    // red.
    undo()->undo();
    EXPECT_EQ(doc->placeholderColor(), QColor(Qt::blue));
    EXPECT_EQ(doc->backgroundColor(), QColor(Qt::blue));
    EXPECT_TRUE(doc->drawBackgroundColor());
}

} // namespace
