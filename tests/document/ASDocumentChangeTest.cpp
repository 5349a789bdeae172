// Change tracking, dimensions, menu validation and the opening rules of the page document.
#include "DocumentFixture.h"
#include "FakeWindowHost.h"

#include "AppContext.h"
#include "LocalizedString.h"

namespace {

// The tests check how a page document turns undo steps into its edited state, and how that state,
// the dimensions and the application context steer menus, saving and opening. They work on the
// fixture's doc, mostly through step(), which runs a change as an undo step with an optional
// action name. Tests that go through several starting states replace doc with a new document for
// each case. The opening tests also hold a context scope, since there the outcome depends on which
// window controller or maker the application context has.
const QString kSelectionChange = QStringLiteral("Selection Change");

// Every case makes the same call, setSelectedLayerIndex(), and only the action name of the step
// differs. The name alone therefore decides whether a step counts as an edit, and an empty name
// counts as one.
TEST_F(DocumentFixture, OnlyChangesOtherThanSelectionMakeThePageEdited)
{
    struct Case {
        const char *what;
        QStringList actionNames;  // one undo step each, in order
        bool edited;
    };
    const Case cases[] = {
        {"a selection change", {kSelectionChange}, false},
        {"two selection changes", {kSelectionChange, kSelectionChange}, false},
        {"a named edit", {QStringLiteral("Move")}, true},
        {"an unnamed edit", {QString()}, true},
        {"a selection change, then an edit", {kSelectionChange, QStringLiteral("Delete")}, true},
        {"an edit, then a selection change", {QStringLiteral("Delete"), kSelectionChange}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<ASDocument>();
        // Each new document has to be set up again. With grouping by event on, a step could still
        // be open when the edited state is read below.
        undo()->setGroupsByEvent(false);
        FakeWindowHost window;
        window.show(doc.get());
        int toggle = 0;
        // The index alternates between 0 and 1, so two steps in a row never set the same layer.
        for (const QString &name : c.actionNames)
            step([&] { doc->setSelectedLayerIndex(toggle++ % 2); }, name);
        EXPECT_EQ(doc->isDocumentEdited(), c.edited);
        EXPECT_EQ(doc->documentWasReallyChanged(), c.edited);
        // Each edited case holds exactly one edit, so one clearing is expected; the selection
        // changes beside it add none.
        EXPECT_EQ(window.clearSlideshowCount, c.edited ? 1 : 0);
        EXPECT_TRUE(doc->temporaryFileIsDirty());  // the auto-recover copy is stale either way
    }
}

// The count goes from 1 to 0 on undo and back to 1 on redo, so redoing must not count as a further
// change.
TEST_F(DocumentFixture, UndoThenRedoFollowsTheChangeCount)
{
    step([&] { doc->setSelectedLayerIndex(0); }, QStringLiteral("Select Layer"));
    EXPECT_TRUE(doc->isDocumentEdited());
    undo()->undo();
    EXPECT_FALSE(doc->isDocumentEdited());  // back where the page was
    undo()->redo();
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_EQ(doc->changeCount(), 1);
}

TEST_F(DocumentFixture, UngroupedRegistrationsCountOnceAtTheEndOfTheEventPass)
{
    undo()->setGroupsByEvent(true);
    doc->setSelectedLayerIndex(0);
    doc->setSelectedLayerIndex(1);
    EXPECT_FALSE(doc->isDocumentEdited());  // the step is still open
    // Stands in for the end of the event pass. Both registrations are in the one group this
    // closes, so the count becomes 1 and not 2.
    undo()->closeEventGroup();
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_EQ(doc->changeCount(), 1);
}

TEST_F(DocumentFixture, ClearingForgetsTheEditAndTheUndoStack)
{
    step([&] { doc->setSelectedLayerIndex(0); }, QStringLiteral("Move"));
    // Cleared by hand because the step made the copy stale; otherwise the check after the reset
    // could not tell whether the reset had set the flag.
    doc->setTemporaryFileIsDirty(false);
    doc->resetChangeCount();
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(doc->documentWasReallyChanged());
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_FALSE(doc->temporaryFileIsDirty());  // clearing alone does not stale the copy
    // Leaves the page edited without any undo step being made.
    doc->resetThenSetChangeCount();
    EXPECT_TRUE(doc->isDocumentEdited());
}

TEST_F(DocumentFixture, LabelRepeatCountMarksThePageEditedWithoutUndo)
{
    doc->setLabelRepeatCount(4);
    EXPECT_EQ(doc->labelRepeatCount(), 4);
    EXPECT_TRUE(doc->isDocumentEdited());
    EXPECT_FALSE(undo()->canUndo());
    doc->setProjectDescription({{QStringLiteral("k"), 1}});
    EXPECT_EQ(doc->projectDescription().value(QStringLiteral("k")), 1);
}

TEST_F(DocumentFixture, SetDimensionInfoIsUndoableNamedAndSetsTheWindowUp)
{
    FakeWindowHost window;
    window.show(doc.get());
    // Taken after show(), so that only a setup caused by the new dimensions is counted.
    const int setupsBefore = window.setupCount;
    // A copy, not a reference: dimensionInfo() hands out the document's own map, whose contents
    // are about to change.
    const QVariantMap old = doc->dimensionInfo();
    QVariantMap spread = old;
    spread.insert(QStringLiteral("pageWidth"), 1728.0);
    spread.insert(QStringLiteral("isPageSpread"), true);
    // The address is compared after the change: the document must refill its map in place, so that
    // a reference taken earlier still reads the current dimensions.
    const QVariantMap *storage = &doc->dimensionInfo();
    // No name is given here, so the action name checked below comes from setDimensionInfo()
    // itself.
    step([&] { doc->setDimensionInfo(spread); });
    EXPECT_EQ(doc->dimensionInfo(), spread);
    EXPECT_EQ(&doc->dimensionInfo(), storage);
    EXPECT_EQ(undo()->undoActionName(), LocalizedString(QStringLiteral("Change Dimensions"), QStringLiteral("UndoStrings")));
    EXPECT_EQ(window.setupCount, setupsBefore + 1);
    undo()->undo();
    EXPECT_EQ(doc->dimensionInfo(), old);
    EXPECT_EQ(undo()->redoActionName(), QStringLiteral("Change Dimensions"));
    undo()->redo();
    EXPECT_EQ(doc->dimensionInfo(), spread);
    EXPECT_TRUE(doc->isDocumentEdited());
}

// Only document type 1 makes the label size the editable size; any other type uses the page size
// even when label values are present, and a missing type reads as 0. Text values are read by their
// leading number: "100 pt" gives 100, where Qt's own string to double conversion would fail and
// give 0.
TEST_F(DocumentFixture, SizesReadFromDimensionInfo)
{
    struct Case {
        const char *what;
        QVariantMap info;
        int type;
        QSizeF page, editable;
    };
    const Case cases[] = {
        {"label document", {{"documentType", 1}, {"pageWidth", 612.0}, {"pageHeight", 792.0}, {"labelWidth", 252.0}, {"labelHeight", 144.0}},
         1, {612, 792}, {252, 144}},
        {"no document type", {{"pageWidth", 612.0}, {"pageHeight", 792.0}, {"labelWidth", 252.0}, {"labelHeight", 144.0}},
         0, {612, 792}, {612, 792}},
        {"another document type", {{"documentType", 2}, {"pageWidth", 100.0}, {"pageHeight", 50.0}, {"labelWidth", 1.0}},
         2, {100, 50}, {100, 50}},
        {"values read back as strings", {{"documentType", "1"}, {"pageWidth", "864"}, {"pageHeight", "864.5"}, {"labelWidth", "432.25"}, {"labelHeight", "100 pt"}},
         1, {864, 864.5}, {432.25, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        doc->setDimensionInfo(c.info);
        EXPECT_EQ(doc->dimensionType(), c.type);
        EXPECT_EQ(doc->documentSize(), c.page);
        EXPECT_EQ(doc->editableDocumentSize(), c.editable);
    }
}

// Save is disabled only for a page that has a file and no edits, so an untitled page can be saved
// even when unedited. Revert needs both a file and edits.
TEST_F(DocumentFixture, SaveAndRevertMenuItems)
{
    struct Case {
        bool hasFile, edited;
        const char *action;
        bool enabled;
    };
    const Case cases[] = {
        {false, false, "saveDocument:", true},
        {false, true, "saveDocument:", true},
        {true, false, "saveDocument:", false},
        {true, true, "saveDocument:", true},
        {false, true, "revertDocumentToSaved:", false},
        {true, false, "revertDocumentToSaved:", false},
        {true, true, "revertDocumentToSaved:", true},
        {true, false, "saveDocumentAs:", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.hasFile ? " with file" : " untitled") + (c.edited ? " edited" : ""));
        doc = std::make_unique<ASDocument>();
        if (c.hasFile)
            doc->setFileName(QStringLiteral("/albums/a/Page 1.albumora"));
        if (c.edited)
            doc->resetThenSetChangeCount();
        EXPECT_EQ(doc->validateMenuItem({QLatin1String(c.action), 0}), c.enabled);
    }
}

// Redo becomes available only once a step has been undone.
TEST_F(DocumentFixture, UndoMenuItemsFollowTheUndoManager)
{
    EXPECT_FALSE(doc->validateMenuItem({QStringLiteral("undo:"), 0}));
    step([&] { doc->setSelectedLayerIndex(0); });
    EXPECT_TRUE(doc->validateMenuItem({QStringLiteral("undo:"), 0}));
    EXPECT_FALSE(doc->validateMenuItem({QStringLiteral("redo:"), 0}));
    undo()->undo();
    EXPECT_TRUE(doc->validateMenuItem({QStringLiteral("redo:"), 0}));
}

TEST_F(DocumentFixture, SaveIsIgnoredWhilePrinting)
{
    int asked = 0;
    // A save of this page has to ask for a path, so the counter shows whether the save went ahead.
    // The presenter is shared by all documents and refers to a local variable, which is why the
    // test takes it out again at the end.
    Document::setSavePathPresenter([&](Document *) {
        ++asked;
        return QString();
    });
    doc->setPrinting(true);
    doc->saveDocument(nullptr);
    EXPECT_EQ(asked, 0);
    doc->setPrinting(false);
    doc->saveDocument(nullptr);
    EXPECT_EQ(asked, 1);
    Document::setSavePathPresenter(nullptr);
}

// ---- Opening rules

class OpeningTest : public DocumentFixture
{
protected:
    // The tests below put pointers to local windows and callbacks that refer to local variables
    // into the context; the scope keeps these from reaching a later test.
    ASApplicationContext::Scope m_contextScope;
};

// With no main window in the context, the path is stored for later and the call still returns
// true. The document is then only a carrier for the path: makeWindowControllers() closes it
// instead of giving it a window.
TEST_F(OpeningTest, BeforeLaunchThePathWaitsAndNoWindowIsShown)
{
    const QString path = QStringLiteral("/albums/Trip/Page 1.albumora");
    QString error;
    EXPECT_TRUE(doc->initWithContentsOfFile(path, QStringLiteral("Albumora Format"), &error));
    EXPECT_EQ(appContext().ASPendingOpenFilePath, path);
    EXPECT_TRUE(doc->closeThisDocument());
    EXPECT_FALSE(doc->openedExistingFile());
    doc->makeWindowControllers();
    EXPECT_TRUE(doc->isClosed());
    EXPECT_TRUE(doc->windowControllers().isEmpty());
}

TEST_F(OpeningTest, AfterLaunchTheMainWindowTakesThePathUnlessItIsLoadingAPage)
{
    FakeWindowHost main;
    appContext().ASSharedWindowController = &main;
    const QString path = QStringLiteral("/albums/Trip/Page 2.albumora");
    EXPECT_TRUE(doc->initWithContentsOfFile(path, QStringLiteral("Albumora Format")));
    EXPECT_EQ(main.openedFiles, QStringList{path});
    EXPECT_TRUE(doc->closeThisDocument());
    EXPECT_TRUE(appContext().ASPendingOpenFilePath.isEmpty());

    // While the main window is loading a page, the path is not handed to it again: the list of
    // opened files stays at one, and this document is not marked for closing.
    auto loading = std::make_unique<ASDocument>();
    main.loadingPage = true;
    loading->initWithContentsOfFile(path, QStringLiteral("Albumora Format"));
    EXPECT_FALSE(loading->closeThisDocument());
    EXPECT_EQ(main.openedFiles.size(), 1);
}

TEST_F(OpeningTest, AnOpenedDocumentMakesItsWindowControllerWithTheInstalledMaker)
{
    int made = 0;
    // The document makes no window controller itself but calls this function from the context,
    // once, and must afterwards return the new controller from windowController().
    appContext().makeWindowControllerForDocument = [&made](ASDocument *document) {
        ++made;
        (new FakeWindowHost(document))->show(document);
    };
    doc->makeWindowControllers();
    EXPECT_EQ(made, 1);
    ASWindowHost *controller = doc->windowController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->document(), doc.get());
    EXPECT_EQ(doc->appropriateWindowForDocModalOperations(), nullptr);  // a controller without a window
}

TEST_F(OpeningTest, CloseDropsTheDocumentsUndoActions)
{
    // Gives the undo stack something to lose; with an empty stack the check would pass whatever
    // close() did.
    step([&] { doc->setSelectedLayerIndex(0); });
    doc->close();
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_TRUE(doc->isClosed());
}

} // namespace
