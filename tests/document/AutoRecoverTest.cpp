// The auto-recover copy: the timer from the preference, the tick's three conditions, failed writes that
// change nothing, the forced copy, deletion, and image files that travel through the copy.
#include "PackageFixture.h"

#include "NotificationCenter.h"
#include "PathUtilities.h"
#include "UserDefaults.h"

#include <QTimer>

#include <limits>

namespace {

// Follows the recovery copy of an ASDocument from the edit that makes it dirty, through the write
// into a package folder, to its removal. Each test gives the document a copy path and then calls
// saveTemporaryFileIfDirty() or forceSaveTemporaryFile() by hand instead of waiting for the timer.
// A successful write clears the dirty flag and makes the copy count as existing; a failed one must
// do neither. The interval preference has to be set before a document is created, since the timer
// starts from it.
const QString kInterval = QStringLiteral("AutoRecover Save Interval");

// Holds a document with a running timer and a path for its copy, but does not connect the two: a
// test that wants a copy must call setTemporaryFilePath() itself.
class AutoRecoverTest : public PackageFixture
{
protected:
    void SetUp() override
    {
        PackageFixture::SetUp();
        UserDefaults::standardUserDefaults().setInteger(5, kInterval);
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        // The name is appended directly, so the temporary files path must end with a slash.
        album = appContext().ASTemporaryFilesPath + QStringLiteral("Summer");
        QDir().mkpath(album);
        copy = album + QStringLiteral("/page.albumora");
    }

    // One undoable edit, named like a user operation or like a selection change.
    void edit(const QString &actionName = QStringLiteral("Move"))
    {
        doc->undoManager()->beginUndoGrouping();
        doc->insertGraphic(graphicAt(QRectF(0, 0, 5, 5)), 0, 1, 0);
        // The name decides how the edit counts: after "Selection Change" the page is not regarded
        // as edited. It is set while the group is open, so that it belongs to this edit.
        doc->undoManager()->setActionName(actionName);
        doc->undoManager()->endUndoGrouping();
    }

    QString album;
    QString copy;
};

TEST_F(AutoRecoverTest, TheTimerRunsAtThePreferredIntervalAndRestartsWhenItChanges)
{
    struct Case {
        int minutes;
        int milliseconds;  // 0: no timer
    };
    // Minutes times 60000: 5 gives 300000. Zero and negative values mean no timer. A million
    // minutes would be 60,000,000,000 ms, more than an int holds, so the interval is capped at the
    // largest int.
    const Case cases[] = {{5, 300000}, {1, 60000}, {0, 0}, {-3, 0}, {1000000, std::numeric_limits<int>::max()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minutes);
        UserDefaults::standardUserDefaults().setInteger(c.minutes, kInterval);
        NotificationCenter::defaultCenter().postNotification(ASDocument::AutoRecoverIntervalChangedNotification);
        // Fetched anew for each case, because a changed preference may replace or remove the
        // timer.
        QTimer *timer = doc->saveTempFileTimer();
        ASSERT_EQ(timer != nullptr, c.milliseconds != 0);
        if (timer) {
            EXPECT_EQ(timer->interval(), c.milliseconds);
            EXPECT_TRUE(timer->isActive());
            EXPECT_FALSE(timer->isSingleShot());
        }
    }
    // A closed page listens no more.
    doc->close();
    UserDefaults::standardUserDefaults().setInteger(2, kInterval);
    // A page that still listened would now have a timer of 120000 ms.
    NotificationCenter::defaultCenter().postNotification(ASDocument::AutoRecoverIntervalChangedNotification);
    EXPECT_EQ(doc->saveTempFileTimer(), nullptr);
}

TEST_F(AutoRecoverTest, ANewPageStartsItsTimerFromThePreference)
{
    EXPECT_NE(doc->saveTempFileTimer(), nullptr);
    UserDefaults::standardUserDefaults().setInteger(0, kInterval);
    ASDocument without;
    EXPECT_EQ(without.saveTempFileTimer(), nullptr);
}

struct TickCase {
    bool path, edited, dirty;
};

TEST_F(AutoRecoverTest, TheTickWritesOnlyWithAPathAnEditedPageAndADirtyCopy)
{
    for (const TickCase &c : {TickCase{true, true, true}, TickCase{false, true, true}, TickCase{true, false, true},
                              TickCase{true, true, false}, TickCase{true, false, false}, TickCase{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "path " << c.path << " edited " << c.edited << " dirty " << c.dirty);
        // The cases share one path, so a copy left by an earlier case would look like a write by
        // this one.
        QDir(copy).removeRecursively();
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        if (c.path)
            doc->setTemporaryFilePath(copy);
        // A selection change marks the copy dirty without making the page edited.
        if (c.edited || c.dirty)
            edit(c.edited ? QStringLiteral("Move") : QStringLiteral("Selection Change"));
        // Set explicitly because an edit marks the copy dirty by itself; the case of an edited
        // page with a clean copy cannot be reached otherwise.
        doc->setTemporaryFileIsDirty(c.dirty);
        ASSERT_EQ(doc->isDocumentEdited(), c.edited);

        doc->saveTemporaryFileIfDirty();
        const bool writes = c.path && c.edited && c.dirty;
        EXPECT_EQ(QFileInfo(copy + "/Contents.zemrad").isFile(), writes);
        // The copy counts as there only when it is: graphics look for their images in it.
        EXPECT_EQ(doc->temporaryFileExists(), writes);
        // A skipped tick must leave the flag as it was, so that the change is still written once
        // the conditions are met.
        EXPECT_EQ(doc->temporaryFileIsDirty(), c.dirty && !writes);
        EXPECT_TRUE(doc->isDocumentEdited() == c.edited);  // a copy leaves the page's own state alone
        EXPECT_TRUE(doc->fileName().isEmpty());
    }
}

TEST_F(AutoRecoverTest, TheCopyHoldsContentsAndImagesButNoPreviews)
{
    doc->setTemporaryFilePath(copy);
    GraphicPtr filled = graphicAt(QRectF(0, 0, 20, 20));
    filled->setImageFilePath(writePicture("Pictures/p.png"), false, false, ASGraphic::FillImage);
    addGraphic(filled);
    doc->saveTemporaryFileIfDirty();
    const QString name = filled->imageFilePathOfType(ASGraphic::FillImage);
    QStringList expected{"Contents.zemrad", name};
    // QMap returns its keys sorted, so the expected list must be sorted too before the two are
    // compared.
    expected.sort();
    EXPECT_EQ(snapshot(copy).keys(), expected);
    // Previews are left out of the copy without switching off the page's own preview setting.
    EXPECT_TRUE(doc->createFilePreview());
    EXPECT_TRUE(leftovers(album).isEmpty());
}

TEST_F(AutoRecoverTest, AFailedWriteChangesNoFlagKeepsThePreviousCopyAndIsTriedAgain)
{
    // Returning false makes the named step fail; other steps go ahead, so the write breaks while
    // the contents are being stored.
    auto failContents = [](const QString &step) { return step != QStringLiteral("write Contents.zemrad"); };

    // Never written yet: the copy does not count as existing after a failed tick or forced copy.
    doc->setTemporaryFilePath(copy);
    edit();
    ASPackageWriter::setFaultInjectorForTesting(failContents);
    doc->saveTemporaryFileIfDirty();
    EXPECT_FALSE(doc->temporaryFileExists());
    EXPECT_TRUE(doc->temporaryFileIsDirty());
    doc->forceSaveTemporaryFile();
    EXPECT_FALSE(doc->temporaryFileExists());
    EXPECT_TRUE(doc->temporaryFileIsDirty());
    // A failed first write must not leave a partial package under the final name.
    EXPECT_FALSE(QFileInfo::exists(copy));

    // The next tick tries again, with no further change needed.
    ASPackageWriter::setFaultInjectorForTesting(nullptr);
    doc->saveTemporaryFileIfDirty();
    EXPECT_TRUE(doc->temporaryFileExists());
    EXPECT_FALSE(doc->temporaryFileIsDirty());
    const QMap<QString, QByteArray> previous = snapshot(copy);
    ASSERT_FALSE(previous.isEmpty());

    // A later failure leaves the copy written before as it was.
    edit();
    ASPackageWriter::setFaultInjectorForTesting(failContents);
    doc->saveTemporaryFileIfDirty();
    EXPECT_TRUE(doc->temporaryFileIsDirty());
    // The old copy has to stay intact byte for byte until a new one is complete, or a failed write
    // would destroy the last recoverable state.
    EXPECT_EQ(snapshot(copy), previous);
    EXPECT_TRUE(leftovers(album).isEmpty());
    // The injector is shared by all writers, so it must be cleared here or later tests would fail
    // as well.
    ASPackageWriter::setFaultInjectorForTesting(nullptr);
    doc->saveTemporaryFileIfDirty();
    EXPECT_FALSE(doc->temporaryFileIsDirty());
    EXPECT_NE(snapshot(copy), previous);
}

TEST_F(AutoRecoverTest, ANewImageFileReachesTheCopyOnTheNextPass)
{
    doc->setTemporaryFilePath(copy);
    GraphicPtr g = graphicAt(QRectF(0, 0, 20, 20));
    addGraphic(g);
    g->setImageFilePath(writePicture("Pictures/new.png"), true, false, ASGraphic::FillImage);
    g->setImageFilePath(writePicture("Pictures/other.png"), true, false, ASGraphic::ObjectMaskImage);
    EXPECT_FALSE(QFileInfo::exists(copy));  // queued, not written inside the setter
    // Runs the queued write. Queuing lets both image changes end up in a single copy.
    QCoreApplication::processEvents();
    ASSERT_TRUE(doc->temporaryFileExists());
    EXPECT_EQ(snapshot(copy).size(), 3);  // the contents and both pictures, in one copy
}

TEST_F(AutoRecoverTest, ACopyDeletedWhileOneIsQueuedIsNotWrittenAgain)
{
    doc->setTemporaryFilePath(copy);
    GraphicPtr g = graphicAt(QRectF(0, 0, 20, 20));
    addGraphic(g);
    doc->forceSaveTemporaryFile();
    g->setImageFilePath(writePicture("Pictures/new.png"), true, false, ASGraphic::FillImage);
    doc->deleteTemporaryFile();  // the page closes before the queued copy runs
    // The queued call may still be delivered here, but it must not bring the deleted copy back.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(doc->temporaryFileExists());
}

TEST_F(AutoRecoverTest, TheCopyCountsAsThereOnlyWhileItIsOnDisk)
{
    doc->setTemporaryFilePath(copy);
    edit();
    doc->saveTemporaryFileIfDirty();
    ASSERT_TRUE(doc->temporaryFileExists());
    doc->saveTemporaryFileIfDirty();  // nothing new to write: the copy written before still counts
    EXPECT_TRUE(doc->temporaryFileExists());
    QDir(copy).removeRecursively();   // gone behind the program's back
    // The copy is not dirty, so nothing is rewritten, but the tick still looks at the disk and
    // corrects the existence flag.
    doc->saveTemporaryFileIfDirty();
    EXPECT_FALSE(doc->temporaryFileExists());
}

TEST_F(AutoRecoverTest, TheForcedCopyNeedsATimerButNoChange)
{
    doc->setTemporaryFilePath(copy);
    doc->forceSaveTemporaryFile();
    EXPECT_TRUE(QFileInfo(copy + "/Contents.zemrad").isFile());
    EXPECT_TRUE(doc->temporaryFileExists());

    // Must come before the next document is created, so that it starts without a timer.
    UserDefaults::standardUserDefaults().setInteger(0, kInterval);
    ASDocument noTimer;
    const QString other = album + QStringLiteral("/other.albumora");
    noTimer.setTemporaryFilePath(other);
    noTimer.forceSaveTemporaryFile();
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_FALSE(noTimer.temporaryFileExists());
}

TEST_F(AutoRecoverTest, TheCopyIsDeletedOnRequestAndWithThePage)
{
    doc->setTemporaryFilePath(copy);
    doc->forceSaveTemporaryFile();
    // Imitates a working folder left beside the copy by an unfinished write; deleting the copy has
    // to clear it away too.
    QDir().mkpath(copy + QStringLiteral(".saving-0badf00d"));
    doc->deleteTemporaryFile();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(leftovers(album).isEmpty());
    EXPECT_FALSE(doc->temporaryFileExists());

    // Deleting keeps the path, so a later forced write can create the copy again.
    doc->forceSaveTemporaryFile();
    ASSERT_TRUE(QFileInfo(copy).isDir());
    doc.reset();
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(AutoRecoverTest, ACopyPathOutsideTheTemporaryFilesFolderIsNeverWrittenOrDeleted)
{
    const QString outside = path("Documents/page.albumora");
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile keep(outside + "/Contents.zemrad");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("the user's own page");
    keep.close();
    const QMap<QString, QByteArray> before = snapshot(outside);
    // The second spelling begins with the temporary folder and leaves it through "..", so
    // comparing path prefixes alone would accept it.
    for (const QString &path : {outside, appContext().ASTemporaryFilesPath + QStringLiteral("../Documents/page.albumora")}) {
        SCOPED_TRACE(path);
        doc->setTemporaryFilePath(path);
        edit();
        doc->saveTemporaryFileIfDirty();
        EXPECT_FALSE(doc->temporaryFileExists());
        doc->forceSaveTemporaryFile();
        doc->deleteTemporaryFile();
        EXPECT_EQ(snapshot(outside), before);
    }
    // Destroying a document normally deletes its copy, so the outside folder is checked once more
    // afterwards.
    doc.reset();
    EXPECT_EQ(snapshot(outside), before);
}

TEST_F(AutoRecoverTest, ImagesStoredInTheCopyAreTakenOverByTheNextSave)
{
    const QString package = path("page.albumora");
    // Saving first gives the document a file of its own, which the later saveDocument() writes to.
    ASSERT_TRUE(saveAs(package, *doc));
    doc->setTemporaryFilePath(copy);
    const QString picture = writePicture("Pictures/added.png", Qt::darkGreen);
    QFile source(picture);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    GraphicPtr added = graphicAt(QRectF(0, 0, 20, 20));
    added->setImageFilePath(picture, false, false, ASGraphic::FillImage);
    addGraphic(added);
    doc->saveTemporaryFileIfDirty();
    const QString name = added->imageFilePathOfType(ASGraphic::FillImage);
    ASSERT_EQ(snapshot(copy).value(name), bytes);

    // The original goes; the real save finds the file in the copy.
    ASSERT_TRUE(QFile::remove(picture));
    doc->saveDocument(nullptr);
    ASSERT_FALSE(doc->isDocumentEdited()) << doc->lastError();
    // The image keeps its file name when it moves from the copy into the saved package.
    EXPECT_EQ(lastPathComponent(added->imageFilePathOfType(ASGraphic::FillImage)), name);
    EXPECT_EQ(snapshot(package).value(name), bytes);
}

} // namespace
