// Opening pages without a window: the selection questions, the page save prompt answered by script,
// the temporary page folder, pages recovered after an abnormal end, and saves cut short by one.
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASRectangle.h"
#include "ASWindowController.h"
#include "Alert.h"
#include "AppContext.h"
#include "FixtureLibrary.h"
#include "PathUtilities.h"
#include "PropertyList.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

using fixture::runPendingEvents;
using fixture::runEventsUntil;

// The canvas as the opening and the prompt use it, recorded.
class RecordingCanvas : public ASAlbumLibraryController::PageCanvas
{
public:
    // Null arrives here too when the open page closes, so shown goes back to null. The canvas owns
    // none of these pointers, and documents keeps them after a page is deleted: compare its
    // entries, do not follow them.
    void setDocument(ASDocument *document) override { shown = document; documents.append(document); }
    ASGraphic *editingGraphic() const override { return editing; }
    // Ending and forgetting both drop the pointer; their separate counters let a test tell which
    // of the two the library asked for.
    void endEditing() override
    {
        editing = nullptr;
        ++endEditingCount;
    }
    // Does not touch the graphic itself, because the call comes when the graphic leaves its page.
    void forgetEditingGraphic() override
    {
        editing = nullptr;
        ++forgetCount;
    }
    bool isCropping() const override { return cropping; }
    // The save path ends a crop through this call, the discard path through cancelOperation().
    // Both reset cropping, so the tests tell the two paths apart by the counters.
    void clearSelection() override
    {
        cropping = false;
        ++clearSelectionCount;
    }
    void cancelOperation() override
    {
        cropping = false;
        ++cancelCount;
    }
    void setPageIsHidden(bool hidden, const QString &message) override
    {
        // The parameters hide the members of the same name; without this-> each would be assigned
        // to itself and nothing recorded.
        this->hidden = hidden;
        this->message = message;
    }

    ASDocument *shown = nullptr;
    QList<ASDocument *> documents;
    ASGraphic *editing = nullptr;
    bool cropping = false;
    // Starts as true, so reading false after an opening proves that the library really showed the
    // page.
    bool hidden = true;
    QString message;
    int endEditingCount = 0, forgetCount = 0, clearSelectionCount = 0, cancelCount = 0;
};

// A real window controller with a recording canvas in place of a view. Opening, saving and
// prompting run through the base class and its library, while the two overrides note which
// commands reach the controller.
class OpeningController : public ASWindowController
{
public:
    // The one main window controller, as a launch makes it: pages it opens are read as its own.
    OpeningController()
    {
        // The canvas is declared further down but is already constructed when this body runs. The
        // library gets its bare address, so the destructor has to take it back.
        library().setPageCanvas(&canvas);
        appContext().ASSharedWindowController = this;
    }
    ~OpeningController() override
    {
        // This body runs before the canvas member is destroyed and before the base destructor, so
        // nothing the base does on its way out can reach a dead canvas.
        library().setPageCanvas(nullptr);
        // Another controller may have registered itself since; its entry must stay.
        if (appContext().ASSharedWindowController == this)
            appContext().ASSharedWindowController = nullptr;
    }
    // The base version is not called: a test reads the code that arrived, and the base's own
    // handling of it does not run.
    void processPlusButton(int code) override { plusButtonCodes.append(code); }
    void runPostponedCommand(int code) override
    {
        // Recorded first, then passed on, so the command also takes effect. NewPageAfterSave, for
        // example, appears in commands and then brings code 2 to processPlusButton().
        commands.append(code);
        ASWindowController::runPostponedCommand(code);
    }
    RecordingCanvas canvas;
    QList<int> plusButtonCodes;
    QList<int> commands;
};

// Gives the package's contents file as Base64, so that two states of it can be compared byte for
// byte as strings. A file that cannot be opened gives an empty string, the same as an empty file.
QString contentsOf(const QString &package)
{
    QFile file(package + QStringLiteral("/Contents.zemrad"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64()) : QString();
}

// Lists files at any depth, hidden ones included, as paths relative to the folder. Directories are
// not listed, so a tree of empty page folders counts as empty. The order is whatever the file
// system gives; compare with that in mind.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(folder.size()));
    return files;
}

// Copies a folder recursively and stops at the first failure, leaving what was copied so far.
// QFile::copy() does not overwrite, so a file already at the target makes the call fail: clear the
// target first. A missing source lists no entries and yields an empty target and true.
bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // Hidden entries are included so that a crash image holds all that a restart would find.
    for (const QFileInfo &info : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + info.fileName();
        if (info.isDir() ? !copyTree(info.filePath(), target) : !QFile::copy(info.filePath(), target))
            return false;
    }
    return true;
}

// Each call makes a new shape, so a test can insert several into one page and count them.
std::shared_ptr<ASRectangle> blackSquare()
{
    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(QRectF(0, 0, 100, 100));
    shape->setFillColor(Qt::black);
    shape->setFillType(1);
    return shape;
}

class PageOpeningTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The base goes first because homePath() is needed below, and the scope is in place before
        // anything is written to appContext().
        TempHomeTest::SetUp();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        // The closing slash matters: the tests append album names directly, and filesUnder() cuts
        // off exactly this length.
        temporary = homePath() + QStringLiteral("/Temporary Files/");
        QDir().mkpath(temporary);
        appContext().ASTemporaryFilesPath = temporary;
        // Tests of silent saving turn this off themselves; the other tests rely on it being on.
        defaults().setBool(true, QStringLiteral("Page Save Prompt"));
        // A timer, so that the auto-recover copy can be written on demand.
        defaults().setInteger(5, QStringLiteral("AutoRecover Save Interval"));
        // The library has to be on disk before a controller loads it. Tests that change it in a
        // loop write it again for each round, since SetUp() runs once per test and not once per
        // case.
        fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
        summer = ASAlbumLibraryController::scrapbooksPath() + QStringLiteral("/Summer Holiday");
        birthday = ASAlbumLibraryController::scrapbooksPath() + QStringLiteral("/Birthday");
    }
    void TearDown() override
    {
        // Reverse of SetUp(): the scope ends while the temporary home still exists.
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    static UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }

    // Loads the library and waits for the selected page to open.
    void load(OpeningController &controller)
    {
        // loadLibrary() returns before the page is open, so the helper runs events until a
        // document appears. A test that wants the state in between calls loadLibrary() directly.
        controller.library().loadLibrary();
        ASSERT_TRUE(runEventsUntil([&] { return controller.document() != nullptr; }));
    }
    // Adds one graphic to the page. The fixture's pages used here start with one, so a saved edit
    // reads back as 2 graphics and a discarded one as 1; a second edit makes 3.
    void edit(ASDocument *document)
    {
        document->insertGraphic(blackSquare(), 0, 1, 0);
        // Ends the undo group here, as no event loop pass runs before the check below.
        document->undoManager()->closeEventGroup();
        ASSERT_TRUE(document->isDocumentEdited());
    }
    // A click on the page's cell: the grid's question, then the selection.
    void click(ASWindowController &controller, const QString &name) const
    {
        // The index counts the leading "in" entry, so Harbour in "in, Beach, Harbour" is 2. With
        // duplicate names the first match is taken, and an unknown name gives -1.
        controller.library().userSelectedPageIndex(int(controller.library().pageNamesArray().indexOf(name)));
    }
    QString cellOf(const ASWindowController &controller, const QString &name) const
    {
        const int index = int(controller.library().pageNamesArray().indexOf(name));
        // Cells are written "{row, column}". In two columns Harbour's index 2 gives row 1, column
        // 0: "{1, 0}".
        return ASAlbumLibraryController::cellPointString(controller.library().cellPointForPageIndex(index));
    }

    // Held by pointer so that its life can begin after the base SetUp() and end before the base
    // TearDown().
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    QString temporary;
    // The two album folders as the fixture names them, without a closing slash. They are not
    // updated when a test renames an album.
    QString summer;
    QString birthday;
};

TEST_F(PageOpeningTest, OpeningAPageGivesItItsTemporaryFolderAndShowsIt)
{
    OpeningController controller;
    load(controller);
    ASDocument *beach = controller.document();
    EXPECT_EQ(beach->fileName(), summer + QStringLiteral("/Beach.albumora"));
    // The copy's path is the temporary folder, then the album's name, then the page's file name.
    // Recovery depends on this layout, as it finds the album and page again from those two names.
    EXPECT_EQ(beach->temporaryFilePath(), temporary + QStringLiteral("Summer Holiday/Beach.albumora"));
    EXPECT_TRUE(QFileInfo(temporary + QStringLiteral("Summer Holiday")).isDir());
    EXPECT_EQ(controller.canvas.shown, beach);
    EXPECT_FALSE(controller.canvas.hidden);
    EXPECT_FALSE(controller.library().pageIsHidden());
    EXPECT_FALSE(controller.isLoadingPage());
    // A page the platform opens meanwhile is not this controller's to keep.
    EXPECT_FALSE(controller.continueOpeningDocument(QStringLiteral("/elsewhere/Gift.albumora")));

    // Another page: the first one's copy and folder go, the new one gets its own.
    beach->forceSaveTemporaryFile();
    // Opening makes just the album's folder; the copy exists after forceSaveTemporaryFile().
    // Without it on disk here, its absence further down would prove nothing.
    ASSERT_TRUE(QFileInfo(beach->temporaryFilePath()).isDir());
    click(controller, QStringLiteral("Harbour"));
    ASDocument *harbour = controller.document();
    // A click opens the page before it returns, unlike the load, so no events are run here. The
    // old pointer is compared but not followed, since its document may be gone.
    ASSERT_NE(harbour, beach);
    EXPECT_EQ(harbour->fileName(), summer + QStringLiteral("/Harbour.albumora"));
    EXPECT_FALSE(QFileInfo::exists(temporary + QStringLiteral("Summer Holiday/Beach.albumora")));
    EXPECT_EQ(controller.canvas.shown, harbour);

    // Entries that are no page open nothing.
    for (int index : {-1, 0, 99}) {
        // The indexes are one below the list, the "in" entry at its head and one far past its end.
        controller.library().selectPageAtIndex(index);
        EXPECT_EQ(controller.document(), harbour) << index;
    }
}

TEST_F(PageOpeningTest, TheGridRefusesCellsWithoutAPage)
{
    // Summer Holiday in two columns: in (0,0), Beach (0,1), Harbour (1,0).
    OpeningController controller;
    // The load leaves Beach selected at "{0, 1}", which is why asking for that same cell is
    // refused below.
    load(controller);
    struct Case {
        const char *name;
        QStringList cells;
        bool accepted;
    } cases[] = {
        {"the leading cell", {"{0, 0}"}, false},
        {"past the last page", {"{4, 1}"}, false},
        {"the selection as it stands", {"{0, 1}"}, false},
        {"another page", {"{1, 0}"}, true},
        {"two pages", {"{0, 1}", "{1, 0}"}, true},
    };
    // The cases share one controller and just ask; none of them goes on to set the selection, so
    // each is judged against Beach being selected.
    for (const Case &c : cases)
        EXPECT_EQ(controller.library().shouldSelectCells(c.cells), c.accepted) << c.name;

    // A spread: its right half is no cell of its own, and its spacer goes only alone.
    const QString album = summer;
    QVariantMap info = ASDocument::blankPageDimensionInfo(QSizeF(fixture::PageSide, fixture::PageSide), true);
    ASDocument spread;
    spread.setDimensionInfo(info);
    // The page goes straight into the album's folder and the test adds nothing to the album's
    // dictionary; selecting the album again is what brings Wide into the list.
    ASSERT_TRUE(spread.saveToFile(album + QStringLiteral("/Wide.albumora"), QStringLiteral("Albumora Format"), nullptr));
    controller.library().selectAlbumAtIndex(0);
    // in, Beach, Harbour, dum, Wide: the spread would begin in the right column.
    ASSERT_EQ(controller.library().pageNamesArray(), (QStringList{"in", "Beach", "Harbour", "dum", "Wide"}));
    // With two columns Wide has index 4, cell "{2, 0}", and its right half would be "{2, 1}",
    // index 5, which is past the list. The spacer "dum" has index 3, cell "{1, 1}".
    EXPECT_FALSE(controller.library().shouldSelectCells({"{2, 1}"}));
    EXPECT_FALSE(controller.library().shouldSelectCells({"{1, 1}", "{2, 0}"}));
    EXPECT_TRUE(controller.library().shouldSelectCells({"{1, 1}"}));
    // Accepting the spacer notes the selection as it was before the click; the selection itself
    // has not moved yet.
    EXPECT_EQ(controller.library().preDummyClickSelection(), controller.library().selectedCells());

    // More than one page selected, or none, shows a message instead of a page.
    controller.library().setSelectedCells({"{0, 1}", "{1, 0}"});
    // setSelectedCells() applies the cells without asking first, so this shows what the selection
    // does after it is accepted.
    EXPECT_TRUE(controller.library().pageIsHidden());
    EXPECT_EQ(controller.canvas.message, QStringLiteral("Multiple Selected Pages"));
    controller.library().setSelectedCells({});
    EXPECT_EQ(controller.canvas.message, QStringLiteral("Nothing Selected"));
    // A spacer starts a new page there.
    controller.library().setSelectedCells({"{1, 1}"});
    // Cell "{1, 1}" in two columns is 1 * 2 + 1 = 3, the place of "dum".
    EXPECT_EQ(controller.library().clickedDummyPageIndex(), 3);
    // A single entry also shows that merely asking about the spacer, above, started no page.
    EXPECT_EQ(controller.plusButtonCodes, QList<int>{2});
}

// One answer to the prompt and the state it must leave behind.
struct PromptCase {
    const char *name;
    int answer;            // Alert button: first Save, second Don't Save, third Cancel
    bool skipChecked;
    const char *openPage;  // the page open afterwards
    // The file starts with 1 graphic and the edit adds 1: 2 if the edit was saved, 1 if it was
    // not.
    qsizetype graphicsInFile;
    bool promptAfter;      // "Page Save Prompt" afterwards
};

TEST_F(PageOpeningTest, TheSavePromptSavesDiscardsOrCancels)
{
    const PromptCase cases[] = {
        {"Save", Alert::FirstButton, false, "Harbour", 2, true},
        {"Save, never asking again", Alert::FirstButton, true, "Harbour", 2, false},
        {"Don't Save", Alert::SecondButton, false, "Harbour", 1, true},
        {"Don't Save with the check box leaves the prompt on", Alert::SecondButton, true, "Harbour", 1, true},
        {"Cancel", Alert::ThirdButton, false, "Beach", 1, true},
    };
    for (const PromptCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A saved round leaves 2 graphics in Beach's file, so each case needs a freshly written
        // library.
        QDir(ASAlbumLibraryController::scrapbooksPath()).removeRecursively();
        fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
        // The case that saves with the check box turns the prompt off, and the setting would carry
        // over into the next round.
        defaults().setBool(true, QStringLiteral("Page Save Prompt"));
        const QString beachPath = summer + QStringLiteral("/Beach.albumora");
        // Read before the page is opened and edited, as the reference for the answers that must
        // not write to it.
        const QString before = contentsOf(beachPath);
        {
            // The controller ends with this block, before the next round removes the library from
            // under it.
            OpeningController controller;
            load(controller);
            ASDocument *beach = controller.document();
            edit(beach);
            beach->forceSaveTemporaryFile();
            ASSERT_TRUE(QFileInfo(beach->temporaryFilePath()).isDir());
            const QStringList selection = controller.library().selectedCells();

            ScriptedAlerts alerts;
            // Keeps the sheet open until answerPending(), so that the state while the user is
            // still deciding can be checked.
            alerts.setDeferSheets(true);
            alerts.answer(c.answer, c.skipChecked);
            const QString harbour = cellOf(controller, QStringLiteral("Harbour"));
            // The grid keeps its selection while the prompt is up.
            EXPECT_FALSE(controller.library().shouldSelectCells({harbour}));
            ASSERT_TRUE(alerts.hasPendingSheet());
            EXPECT_EQ(alerts.shown().first().buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
            // The refused question leaves both selection and page alone. It has to be refused even
            // if the answer will be Save: the library makes the selection itself once it has the
            // answer.
            EXPECT_EQ(controller.library().selectedCells(), selection);
            EXPECT_EQ(controller.document(), beach);
            // The answer is carried out within this call; the checks below run no events first.
            alerts.answerPending();

            // Asks the controller for the page, since beach may no longer exist unless the answer
            // was Cancel.
            EXPECT_TRUE(controller.document()->fileName().endsWith(QString::fromLatin1(c.openPage) + ".albumora"));
            EXPECT_EQ(fixture::graphicsInPageFile(beachPath), c.graphicsInFile);
            // The check box counts together with Save. With Don't Save it is ignored, otherwise
            // later edits would be thrown away without a question.
            EXPECT_EQ(defaults().boolForKey(QStringLiteral("Page Save Prompt")), c.promptAfter);
            if (c.answer == Alert::ThirdButton) {
                // Nothing changed: the edited page is still open and selected, its copy kept.
                EXPECT_EQ(controller.document(), beach);
                EXPECT_TRUE(beach->isDocumentEdited());
                EXPECT_EQ(controller.library().selectedCells(), selection);
                EXPECT_EQ(contentsOf(beachPath), before);
                EXPECT_TRUE(QFileInfo(beach->temporaryFilePath()).isDir());
            } else {
                EXPECT_EQ(controller.library().selectedCells(), QStringList{harbour});
                // Only the open page's folder is in the temporary files, and it holds no copy yet.
                EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Summer Holiday"});
                EXPECT_TRUE(filesUnder(temporary).isEmpty()) << filesUnder(temporary).join(", ").toStdString();
            }
            if (c.answer == Alert::SecondButton) {
                // Stricter than counting graphics: the file must be the same byte for byte, not
                // merely hold as many graphics.
                EXPECT_EQ(contentsOf(beachPath), before);
            }
        }
    }
}

// Files that end with another page open (a page from outside, an album package, a page of another
// album) ask about the edited page first, as a click in the grid does: Cancel keeps it open with its
// copy, Save keeps its edits on disk before the files open.
TEST_F(PageOpeningTest, OpeningFilesWhileThePageHasEditsAsksFirst)
{
    // Deferred opening is timed by a clock the test moves, which makes it possible to show below
    // that nothing opens after a Cancel.
    RunLoop::ManualClock clock;
    // The file is given by a function because the album it copies from is rewritten at the start
    // of each round. opensPage is the end of the path expected afterwards: the loose page lands in
    // the selected album, and the package becomes an album of its own.
    const struct Case {
        const char *label;
        std::function<QString()> file;
        const char *opensPage;
    } cases[] = {
        {"a page from outside", [this] {
             copyTree(birthday + "/Cake.albumora", homePath() + "/Gift.albumora");
             return homePath() + "/Gift.albumora";
         }, "/Summer Holiday/Gift.albumora"},
        {"an album package", [this] {
             copyTree(birthday, homePath() + "/Party.albumoraa");
             return homePath() + "/Party.albumoraa";
         }, "/Party/Cake.albumora"},
        {"a page of another album", [this] { return birthday + "/Balloons.albumora"; }, "/Birthday/Balloons.albumora"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(ASAlbumLibraryController::scrapbooksPath()).removeRecursively();
        // copyTree() cannot write over existing files, so an earlier package has to go first.
        QDir(homePath() + "/Party.albumoraa").removeRecursively();
        fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
        const QString beachPath = summer + QStringLiteral("/Beach.albumora");
        const QString before = contentsOf(beachPath);
        // Called after the library is written, since the function may copy from Birthday.
        const QString file = c.file();
        OpeningController controller;
        load(controller);
        ASDocument *beach = controller.document();
        edit(beach);
        beach->forceSaveTemporaryFile();
        // Kept as a string so that the path can be checked without going through the document.
        const QString copy = beach->temporaryFilePath();
        ASSERT_TRUE(QFileInfo(copy).isDir());

        ScriptedAlerts alerts;
        // The answer is queued before the files are opened: sheets are not deferred here, so the
        // prompt is answered as soon as it appears.
        alerts.answer(Alert::ThirdButton);
        controller.openFiles({file});
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown().first().buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
        // Twice the delay, so an opening still scheduled despite the Cancel would have happened by
        // now.
        fixture::advanceClock(2 * fixture::DeferredOpenMilliseconds);
        EXPECT_EQ(controller.document(), beach);
        EXPECT_TRUE(beach->isDocumentEdited());
        EXPECT_EQ(contentsOf(beachPath), before);
        EXPECT_TRUE(QFileInfo(copy + "/Contents.zemrad").isFile());

        // The same file again: Cancel must not have used up the request or the page's edited
        // state, so the prompt comes a second time.
        alerts.answer(Alert::FirstButton);
        controller.openFiles({file});
        ASSERT_TRUE(runEventsUntil([&] {
            // The document is tested for null first, because there may be none between one page
            // and the next.
            return controller.document() && controller.document()->fileName().endsWith(QLatin1String(c.opensPage));
        }));
        EXPECT_EQ(fixture::graphicsInPageFile(beachPath), 2);
    }
}

// A click in the very pass after a page opened leaves it without a save prompt: the page reads as
// unedited at once, not only a pass later.
TEST_F(PageOpeningTest, APageJustOpenedLeavesWithoutThePrompt)
{
    OpeningController controller;
    load(controller);
    // Lets everything left over from the load finish, so that the next checks concern the click on
    // Harbour alone.
    runPendingEvents();
    click(controller, QStringLiteral("Harbour"));
    ASSERT_TRUE(controller.document()->fileName().endsWith(QLatin1String("/Harbour.albumora")));
    // No events have run since the click, so the page must already count as unedited when opening
    // returns.
    EXPECT_FALSE(controller.document()->isDocumentEdited());
    // No answer is queued, as no alert is expected.
    ScriptedAlerts alerts;
    click(controller, QStringLiteral("Beach"));
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_EQ(controller.library().selectedCells(), QStringList{cellOf(controller, QStringLiteral("Beach"))});
}

TEST_F(PageOpeningTest, DontSaveRevertsThePageInPlaceAndEndsACrop)
{
    OpeningController controller;
    load(controller);
    ASDocument *beach = controller.document();
    edit(beach);
    beach->forceSaveTemporaryFile();
    // Set by hand to stand for a crop in progress at the moment the prompt is answered.
    controller.canvas.cropping = true;
    ScriptedAlerts alerts;
    alerts.answer(Alert::SecondButton);
    // A command waiting for the prompt: the page is reverted, then the command runs.
    EXPECT_FALSE(controller.library().leavePageBeforeCommand(ASAlbumLibraryController::NewPageAfterSave));
    // The refusal above tells the caller not to run the command now; the library runs it through
    // runPostponedCommand() after the answer. Discarding ends the crop by cancelling it, where
    // saving would clear the selection.
    EXPECT_EQ(controller.canvas.cancelCount, 1);
    // The same object is still open: the page went back to its saved state without being closed
    // and opened again.
    EXPECT_EQ(controller.document(), beach);
    EXPECT_FALSE(beach->isDocumentEdited());
    // Counts over all layers of the page, since the edit added to one of them: 1 + 1 before the
    // revert, 1 after it.
    qsizetype graphics = 0;
    for (const GraphicList &layer : beach->graphicsOnPage(0))
        graphics += layer.size();
    EXPECT_EQ(graphics, 1);
    EXPECT_TRUE(filesUnder(temporary).isEmpty());
    // The command ran exactly once, and through the base class it reached the plus button with
    // code 2.
    EXPECT_EQ(controller.commands, QList<int>{ASAlbumLibraryController::NewPageAfterSave});
    EXPECT_EQ(controller.plusButtonCodes, QList<int>{2});
    // Zero means no command is waiting; a value left here would let a later save run the command
    // again.
    EXPECT_EQ(controller.library().postSaveAction(), 0);
}

TEST_F(PageOpeningTest, DuplicatingCommandsWaitingForThePromptRunAfterSave)
{
    // A duplicate appears in the list under its original's name and right after it, so the
    // expected lists hold the same name twice.
    const struct {
        const char *label;
        int code;
        QStringList pages;
        QStringList albums;
    } cases[] = {
        {"pages", ASAlbumLibraryController::DuplicatePagesAfterSave, {"in", "Beach", "Beach", "Harbour"}, {"Summer Holiday", "Birthday"}},
        {"albums", ASAlbumLibraryController::DuplicateAlbumsAfterSave, {"in", "Beach", "Harbour"},
         {"Summer Holiday", "Summer Holiday", "Birthday"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
        OpeningController controller;
        load(controller);
        edit(controller.document());
        ScriptedAlerts alerts;
        alerts.answer(Alert::FirstButton);
        // False even though Save is already queued: the caller must leave the command to the
        // library in either case.
        EXPECT_FALSE(controller.library().leavePageBeforeCommand(c.code));
        // Waits for the command itself, which may run in a later pass than the save.
        ASSERT_TRUE(runEventsUntil([&] { return controller.commands == QList<int>{c.code}; }));
        // Saved first, so the copy carries the edit.
        EXPECT_EQ(fixture::graphicsInPageFile(summer + QStringLiteral("/Beach.albumora")), 2);
        EXPECT_EQ(controller.library().albumNamesArray(), c.albums);
        if (c.code == ASAlbumLibraryController::DuplicatePagesAfterSave) {
            // Both pages are called Beach in the list; on disk the duplicate needs a name of its
            // own and becomes "Beach 2".
            EXPECT_EQ(fixture::graphicsInPageFile(summer + QStringLiteral("/Beach 2.albumora")), 2);
        }
        // The page list may follow in a later pass, so it is waited for rather than read at once.
        ASSERT_TRUE(runEventsUntil([&] { return controller.library().pageNamesArray() == c.pages; }));
        // Lets go of the page before its folder is deleted, and leaves cleared ground for the next
        // round's library.
        controller.setDocument(nullptr);
        QDir(ASAlbumLibraryController::scrapbooksPath()).removeRecursively();
    }
}

TEST_F(PageOpeningTest, SavingEndsACropFirstAndWithoutThePromptPagesAreSavedSilently)
{
    OpeningController controller;
    load(controller);
    ASDocument *beach = controller.document();
    edit(beach);
    controller.canvas.cropping = true;
    // With the prompt off, leaving an edited page saves it instead of asking or discarding.
    defaults().setBool(false, QStringLiteral("Page Save Prompt"));
    ScriptedAlerts alerts;
    click(controller, QStringLiteral("Harbour"));
    EXPECT_TRUE(alerts.shown().isEmpty());
    // Saving ends the crop by clearing the selection, once, before the page is written.
    EXPECT_EQ(controller.canvas.clearSelectionCount, 1);
    EXPECT_EQ(fixture::graphicsInPageFile(summer + QStringLiteral("/Beach.albumora")), 2);
    EXPECT_TRUE(controller.document()->fileName().endsWith(QLatin1String("Harbour.albumora")));

    // The same for another album and for a command.
    edit(controller.document());
    // True this time, since there is no prompt to wait for; the save is already done when the
    // answer comes back, as the file shows.
    EXPECT_TRUE(controller.library().shouldSelectAlbumRows({1}));
    EXPECT_EQ(fixture::graphicsInPageFile(summer + QStringLiteral("/Harbour.albumora")), 2);
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(PageOpeningTest, AnAlbumChangeWaitsForThePromptAndCancelKeepsTheAlbum)
{
    OpeningController controller;
    load(controller);
    edit(controller.document());
    {
        // Has its own block so that these alerts are gone before the second set is installed and
        // each counts just its own.
        ScriptedAlerts alerts;
        alerts.answer(Alert::ThirdButton);
        controller.library().userSelectedAlbumRows({1});
        EXPECT_EQ(alerts.shown().size(), 1);
        // The selected row and the album whose pages are loaded are separate values; Cancel must
        // leave both on album 0.
        EXPECT_EQ(controller.library().selectedAlbumRows(), QList<int>{0});
        EXPECT_EQ(controller.library().loadedAlbumIndex(), 0);
    }
    ScriptedAlerts alerts;
    alerts.answer(Alert::FirstButton);
    controller.library().userSelectedAlbumRows({1});
    EXPECT_EQ(controller.library().selectedAlbumRows(), QList<int>{1});
    EXPECT_EQ(controller.library().loadedAlbumIndex(), 1);
    EXPECT_EQ(fixture::graphicsInPageFile(summer + QStringLiteral("/Beach.albumora")), 2);
    // The album changes at once, but its selected page opens a moment later, as after a load.
    ASSERT_TRUE(runEventsUntil([&] { return controller.document()->fileName().endsWith(QLatin1String("Cake.albumora")); }));
}

TEST_F(PageOpeningTest, ACrashedPageComesBackRecoveredWithItsEdits)
{
    const QString copy = temporary + QStringLiteral("Summer Holiday/Beach.albumora");
    const QString kept = homePath() + QStringLiteral("/crash image");
    {
        OpeningController controller;
        load(controller);
        ASDocument *beach = controller.document();
        edit(beach);
        beach->forceSaveTemporaryFile();
        ASSERT_TRUE(QFileInfo(copy + QStringLiteral("/Contents.zemrad")).isFile());
        // The process ends here: what is on disk now is all the next start finds.
        ASSERT_TRUE(copyTree(temporary, kept));
    }
    // Puts the temporary files back as they were at the crash, whatever the first controller did
    // with them when it ended.
    QDir(temporary).removeRecursively();
    ASSERT_TRUE(copyTree(kept, temporary));

    // In place before the load, so that no alert raised by it is missed.
    ScriptedAlerts alerts;
    OpeningController controller;
    controller.library().loadLibrary();
    // Recovery is complete when loadLibrary() returns: the recovered page stands right after its
    // original, is selected, and its copy has left the temporary files. No events have run yet.
    EXPECT_EQ(controller.library().pageNamesArray(), (QStringList{"in", "Beach", "Beach (recovered)", "Harbour"}));
    EXPECT_EQ(controller.selectedPageName(), QStringLiteral("Beach (recovered)"));
    EXPECT_TRUE(filesUnder(temporary).isEmpty());
    // The alert waits for the load to finish.
    EXPECT_TRUE(alerts.shown().isEmpty());
    // Two things arrive later and in no order this test relies on: the opened page and the alert.
    ASSERT_TRUE(runEventsUntil([&] { return controller.document() != nullptr && !alerts.shown().isEmpty(); }));
    EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Albumora wasn't properly shut down the last time it was run."));
    EXPECT_TRUE(alerts.shown().first().informativeText.contains(QStringLiteral("\"(recovered)\"")));
    EXPECT_EQ(controller.document()->fileName(), summer + QStringLiteral("/Beach (recovered).albumora"));
    // The recovered page carries the edit, 2 graphics, while the original keeps its last saved
    // state with 1. The user can compare them, and nothing saved is overwritten.
    EXPECT_EQ(fixture::graphicsInPageFile(summer + QStringLiteral("/Beach (recovered).albumora")), 2);
    EXPECT_EQ(fixture::graphicsInPageFile(summer + QStringLiteral("/Beach.albumora")), 1);
    const QVariantMap dict = PropertyList::readFile(summer + QStringLiteral("/Summer Holiday.albumoraad")).toMap();
    // The dictionary lists pages alone; the leading "in" belongs to the list in memory.
    EXPECT_EQ(dict.value(QStringLiteral("PageNames")).toStringList(), (QStringList{"Beach", "Beach (recovered)", "Harbour"}));
}

// The open page's copy follows its album to the new name, so a crash after the rename still brings
// the page back into that album.
TEST_F(PageOpeningTest, AfterAnAlbumRenameTheCopyIsFoundUnderTheNewName)
{
    const QString kept = homePath() + QStringLiteral("/crash image");
    {
        OpeningController controller;
        load(controller);
        ASDocument *beach = controller.document();
        edit(beach);
        beach->forceSaveTemporaryFile();
        // The dot in the new name shows that ".5" is not cut off as if it were a file extension.
        ASSERT_TRUE(controller.library().replaceAlbumNameAtIndex(0, QStringLiteral("Summer 2.5")));
        EXPECT_EQ(beach->temporaryFilePath(), temporary + QStringLiteral("Summer 2.5/Beach.albumora"));
        EXPECT_TRUE(QFileInfo(temporary + QStringLiteral("Summer 2.5/Beach.albumora/Contents.zemrad")).isFile());
        // The old folder must be gone, or a restart would look for an album that no longer has
        // that name.
        EXPECT_FALSE(QFileInfo::exists(temporary + QStringLiteral("Summer Holiday")));
        // A second edit after the rename, so that the copy's contents show it was written again in
        // the new place: 1 graphic at first, plus 2 edits, makes the 3 expected below.
        edit(beach);
        beach->forceSaveTemporaryFile();
        ASSERT_TRUE(copyTree(temporary, kept));
    }
    QDir(temporary).removeRecursively();
    ASSERT_TRUE(copyTree(kept, temporary));
    ScriptedAlerts alerts;
    OpeningController controller;
    controller.library().loadLibrary();
    EXPECT_EQ(controller.library().albumNamesArray().first(), QStringLiteral("Summer 2.5"));
    EXPECT_EQ(controller.library().pageNamesArray(), (QStringList{"in", "Beach", "Beach (recovered)", "Harbour"}));
    EXPECT_EQ(fixture::graphicsInPageFile(ASAlbumLibraryController::scrapbooksPath()
                                          + QStringLiteral("/Summer 2.5/Beach (recovered).albumora")),
              3);
}

TEST_F(PageOpeningTest, RecoveredCopiesWithoutTheirAlbumOrPageGoToTheSelectedAlbum)
{
    // A copy of a page since deleted from its album, and one of an album since deleted.
    const QString gonePage = temporary + QStringLiteral("Birthday/Party.albumora");
    const QString goneAlbum = temporary + QStringLiteral("Old Trip/Beach.albumora");
    for (const QString &copy : {gonePage, goneAlbum}) {
        QDir().mkpath(stringByDeletingLastPathComponent(copy));
        ASSERT_TRUE(copyTree(summer + QStringLiteral("/Beach.albumora"), copy));
    }
    ScriptedAlerts alerts;
    OpeningController controller;
    controller.library().loadLibrary();
    // Birthday's copy names no page of it; neither album keeps them, so the selected album does.
    EXPECT_EQ(controller.library().loadedAlbumIndex(), 0);
    const QStringList names = controller.library().pageNamesArray();
    // Checked by presence and not by position, as the order in which the two copies are taken in
    // does not matter.
    EXPECT_TRUE(names.contains(QStringLiteral("Party (recovered)"))) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Beach (recovered)"))) << names.join(", ").toStdString();
    EXPECT_TRUE(QFileInfo(summer + QStringLiteral("/Party (recovered).albumora/Contents.zemrad")).isFile());
    EXPECT_TRUE(filesUnder(temporary).isEmpty());
    runPendingEvents();
    // One alert for the whole start, however many pages were recovered.
    EXPECT_EQ(alerts.shown().size(), 1);
}

// A recovered copy comes into its album once, even when the start that brought it in ended before it
// emptied the temporary files (the next start then finds the folder as it was); and a copy that does
// not read as a page is not listed as one.
TEST_F(PageOpeningTest, RecoveredCopiesComeInOnceAndOnlyWhenTheyReadAsPages)
{
    const QString copy = temporary + QStringLiteral("Summer Holiday/Beach.albumora");
    {
        OpeningController controller;
        controller.library().loadLibrary();
        QDir().mkpath(stringByDeletingLastPathComponent(copy));
        ASSERT_TRUE(copyTree(summer + QStringLiteral("/Beach.albumora"), copy));
        // Two starts, each bringing in what the temporary files hold.
        EXPECT_EQ(controller.library().addRecoveredPage(copy, QStringLiteral("Summer Holiday")), 0);
        // The first call takes the copy away with it, so the second finds nothing to bring in,
        // returns -1 and adds no second entry.
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_EQ(controller.library().addRecoveredPage(copy, QStringLiteral("Summer Holiday")), -1);
        const QVariantMap dict = PropertyList::readFile(summer + QStringLiteral("/Summer Holiday.albumoraad")).toMap();
        EXPECT_EQ(dict.value(QStringLiteral("PageNames")).toStringList(), (QStringList{"Beach", "Beach (recovered)", "Harbour"}));
    }

    // Starts afresh, so that the recovered page from the first part cannot affect the lists below.
    QDir(ASAlbumLibraryController::scrapbooksPath()).removeRecursively();
    fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
    const QString damaged = temporary + QStringLiteral("Summer Holiday/Harbour.albumora");
    ASSERT_TRUE(copyTree(summer + QStringLiteral("/Harbour.albumora"), damaged));
    {
        // The block closes the file, so its contents are on disk before the load reads them.
        QFile contents(damaged + QStringLiteral("/Contents.zemrad"));
        ASSERT_TRUE(contents.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text breaks off inside an open list, so it cannot be read as a property list,
        // although the package and its file exist.
        contents.write("{ GraphicsList = (");
    }
    ScriptedAlerts alerts;
    OpeningController controller;
    controller.library().loadLibrary();
    EXPECT_EQ(controller.library().pageNamesArray(), (QStringList{"in", "Beach", "Harbour"}));
    EXPECT_FALSE(QFileInfo::exists(summer + QStringLiteral("/Harbour (recovered).albumora")));
    runPendingEvents();
    // With nothing brought in there is nothing to report, so the start stays silent.
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(PageOpeningTest, ASaveKilledBetweenItsStepsIsRepairedAtTheNextLoad)
{
    const QString image = homePath() + QStringLiteral("/crash image");
    const QString beachPath = summer + QStringLiteral("/Beach.albumora");
    {
        OpeningController controller;
        load(controller);
        edit(controller.document());
        bool crashed = false;
        // The process ends between taking the old package away and putting the new one in place.
        Document::setSwapFaultInjectorForTesting([&](Document::SwapStep step) {
            // Copies the album at the first arrival at this step. The flag stops a later save from
            // copying over the image, and it also proves that the step was reached.
            if (step == Document::SwapStep::MoveNewIntoPlace && !crashed) {
                crashed = true;
                copyTree(summer, image);
            }
            // True lets the save go on: the running controller finishes normally, and just the
            // copied image holds the half-done state.
            return true;
        });
        controller.library().saveCurrentPage();
        // The injector is set for all documents and refers to this block's variables, so it has to
        // be removed before they go out of scope.
        Document::setSwapFaultInjectorForTesting(nullptr);
        ASSERT_TRUE(crashed);
    }
    QDir(summer).removeRecursively();
    ASSERT_TRUE(copyTree(image, summer));
    // Confirms that the image really lacks the page, so its return below is the work of the
    // repair.
    ASSERT_FALSE(QFileInfo::exists(beachPath));

    OpeningController controller;
    load(controller);
    EXPECT_EQ(controller.library().pageNamesArray(), (QStringList{"in", "Beach", "Harbour"}));
    // 2 graphics: the repair finishes the save with the new version instead of going back to the
    // old one.
    EXPECT_EQ(fixture::graphicsInPageFile(beachPath), 2);
    // The names a save uses for its unfinished and set-aside packages; neither may remain, not
    // even hidden.
    EXPECT_EQ(QDir(summer).entryList({QStringLiteral("*.saving-*"), QStringLiteral("*.old-*")}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

TEST_F(PageOpeningTest, AClosedOrReleasedPageLeavesTheWindowAndTheCanvasAtOnce)
{
    OpeningController controller;
    load(controller);
    ASDocument *beach = controller.document();
    // No events are run between closing and the checks, so window and canvas must drop the page
    // within the call.
    beach->close();
    EXPECT_EQ(controller.document(), nullptr);
    EXPECT_EQ(controller.canvas.shown, nullptr);

    click(controller, QStringLiteral("Harbour"));
    ASDocument *harbour = controller.document();
    ASSERT_NE(harbour, nullptr);
    EXPECT_EQ(controller.canvas.shown, harbour);
    // Deletes the page without closing it, so the controller must notice the destruction itself or
    // be left with a dead pointer.
    delete harbour;
    EXPECT_EQ(controller.document(), nullptr);
    EXPECT_EQ(controller.canvas.shown, nullptr);

    // The canvas's editing graphic is forgotten once it leaves its page.
    click(controller, QStringLiteral("Beach"));
    ASDocument *page = controller.document();
    ASSERT_NE(page, nullptr);
    // The shared pointer keeps the graphic alive after its removal, as the canvas holds just a
    // bare pointer to it.
    const GraphicPtr graphic = page->graphicsOnPage(0).at(1).first();
    controller.canvas.editing = graphic.get();
    page->removeGraphic(graphic, 1, 0);
    EXPECT_EQ(controller.canvas.editing, nullptr);
    // Forgotten, not ended: the graphic is no longer on the page that an ended edit would be
    // applied to.
    EXPECT_EQ(controller.canvas.forgetCount, 1);
}

TEST_F(PageOpeningTest, TheSelectedPageOpensAMomentAfterTheLoad)
{
    OpeningController controller;
    controller.library().loadLibrary();
    // The selection is already in place when the load returns; the page itself follows in a later
    // pass.
    EXPECT_EQ(controller.document(), nullptr);
    EXPECT_EQ(controller.library().selectedCells(), QStringList{"{0, 1}"});
    ASSERT_TRUE(runEventsUntil([&] { return controller.document() != nullptr; }));
    EXPECT_TRUE(controller.document()->fileName().endsWith(QLatin1String("Beach.albumora")));
}

TEST_F(PageOpeningTest, ASavedPageIsTitledWithItsNameInTheList)
{
    OpeningController controller;
    load(controller);
    edit(controller.document());
    ASSERT_TRUE(controller.library().saveCurrentPage());
    // The saved package carries its own metadata file. The title is the name from the list,
    // without the file's extension.
    const QVariantMap metadata = PropertyList::readFile(summer + QStringLiteral("/Beach.albumora/Spotlight")).toMap();
    EXPECT_EQ(metadata.value(QStringLiteral("kMDItemTitle")).toString(), QStringLiteral("Beach"));
    EXPECT_EQ(metadata.value(QStringLiteral("kMDItemDisplayName")).toString(), QStringLiteral("Beach"));
    // The thumbnail of the selected entry is the new preview.
    const int index = controller.library().selectedPageIndex();
    // The fixture's pages are square, so the thumbnail fills 80 by 80 in both directions.
    EXPECT_EQ(controller.library().pageThumbnailsArray().at(index).size(), QSize(80, 80));
}

TEST_F(PageOpeningTest, RenderingOffScreenMovesThePagesToTheOriginAndTheSecondCallPutsThemBack)
{
    OpeningController controller;
    load(controller);
    // Declared after the controller and therefore destroyed before it, so the controller must let
    // go of it at the end of the test.
    ASEditController edit;
    QWidget area;
    area.resize(900, 700);
    edit.showPageInView(&area, QRect(0, 0, 900, 700));
    // The two are linked in both directions before the view is updated, since each reaches the
    // page through the other.
    controller.setEditController(&edit);
    edit.setWindowController(&controller);
    edit.updateView();
    edit.scrollerFrameChanged(nullptr);
    ASSERT_FALSE(edit.graphicViews().isEmpty());
    ASGraphicView *canvas = edit.graphicViews().first();
    const QRectF onScreen = canvas->visiblePageRect();
    // If the page already lay at the origin horizontally, the move below could not be told from
    // doing nothing.
    ASSERT_NE(onScreen.x(), 0.0);

    // The calls work as a pair: the first moves the pages to the origin and keeps their size, the
    // second restores the former place. Code that renders must make both, or the view stays
    // shifted.
    controller.repositionGraphicsIfNeccessary();
    EXPECT_EQ(canvas->visiblePageRect(), QRectF(QPointF(0, 0), onScreen.size()));
    controller.repositionGraphicsIfNeccessary();
    EXPECT_EQ(canvas->visiblePageRect(), onScreen);

    // A page write makes the same pair; outside the design mode nothing moves.
    controller.document()->saveDocument(nullptr);
    // Unchanged after the write, so saving made both calls; a single one would have left the page
    // at the origin.
    EXPECT_EQ(canvas->visiblePageRect(), onScreen);
    // Here one call is enough to test: outside the design mode it must not begin a pair at all.
    controller.setWindowMode(ASWindowController::LibraryMode);
    controller.repositionGraphicsIfNeccessary();
    EXPECT_EQ(canvas->visiblePageRect(), onScreen);
    // Breaks the link while both objects exist, since edit is destroyed first.
    controller.setEditController(nullptr);
}

}  // namespace
