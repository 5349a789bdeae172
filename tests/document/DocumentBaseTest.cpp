// The document base: change counting from the undo manager, and save, save-to and revert keeping the
// file on disk whole.
#include "Document.h"
#include "TempHome.h"
#include "UndoManager.h"

#include <QDir>
#include <QFile>

namespace {

// A document whose contents are one line of text in a file.
class TextDocument : public Document
{
public:
    // Stands for the whole contents of the document: a save writes it as UTF-8 and a read replaces
    // it.
    QString text;
    // Makes the next write put the four bytes "half" at the path it was given and then fail, as a
    // disk filling up midway would. A save that wrote straight over the target would leave that
    // fragment in it.
    bool failWrites = false;

    // The text is replaced only once the file is open, so a failed open leaves the contents as
    // they were. The error is written through without a test, so a caller must pass a real
    // pointer.
    bool readFromFile(const QString &path, const QString &, QString *error) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot open");
            return false;
        }
        text = QString::fromUtf8(file.readAll());
        return true;
    }
    bool writeToFile(const QString &path, const QString &, QString *error) override
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot create");
            return false;
        }
        file.write(failWrites ? QByteArray("half") : text.toUtf8());
        if (failWrites) {
            *error = QStringLiteral("disk full");
            return false;
        }
        return true;
    }
    // Undo calls this same method with the old value, and that call registers the reverse, which
    // is how redo comes about. Going from "one" to "two", undo runs edit("one"), which in turn
    // registers edit("two").
    void edit(const QString &value)
    {
        // Taken by value before the change, since the undo step must hold the text from before the
        // edit.
        const QString old = text;
        undoManager()->registerUndo(this, [this, old] { edit(old); });
        text = value;
    }
};

// A file that cannot be opened gives a null string, which compares equal to an empty one, so tests
// that care whether a file exists ask QFile::exists instead.
QString contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A failed assertion here leaves this helper only; the calling test runs on and is marked as
// failed.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class DocumentBaseTest : public TempHomeTest
{
protected:
    // With grouping by event off, a step closes without an event loop having to run. An edit made
    // outside any group then counts as a step by itself.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        doc.undoManager()->setGroupsByEvent(false);
    }
    // The presenter is static, so it outlives the document, and some tests give it a lambda that
    // refers to their own locals. It has to be cleared before the next test runs.
    void TearDown() override
    {
        Document::setSavePathPresenter(nullptr);
        TempHomeTest::TearDown();
    }
    QString path(const QString &name) const { return homePath() + QLatin1Char('/') + name; }
    // Names of working files a save may leave beside its target. Hidden entries are listed too, so
    // a name that starts with a dot is not missed.
    QStringList leftovers() const { return QDir(homePath()).entryList({QStringLiteral("*.saving-*"), QStringLiteral("*.old-*")}, QDir::AllEntries | QDir::Hidden); }

    TextDocument doc;
};

TEST_F(DocumentBaseTest, ChangeCountFollowsUndoSteps)
{
    // Records each signal in order. The signal marks a change of state and not every edit: the
    // first edit gives true, the grouped step nothing, undoing both steps gives false, and redoing
    // one gives true.
    QList<bool> edited;
    QObject::connect(&doc, &Document::documentEditedChanged, [&](bool on) { edited.append(on); });
    doc.edit(QStringLiteral("one"));
    doc.undoManager()->beginUndoGrouping();
    doc.edit(QStringLiteral("two"));
    doc.undoManager()->beginUndoGrouping();
    doc.edit(QStringLiteral("three"));
    doc.undoManager()->endUndoGrouping();
    doc.undoManager()->endUndoGrouping();
    EXPECT_EQ(doc.changeCount(), 2);  // the nested group is part of its step
    doc.undoManager()->undo();
    doc.undoManager()->undo();
    EXPECT_EQ(doc.changeCount(), 0);
    EXPECT_FALSE(doc.isDocumentEdited());
    doc.undoManager()->redo();
    EXPECT_EQ(doc.changeCount(), 1);
    EXPECT_EQ(doc.text, QStringLiteral("one"));
    EXPECT_EQ(edited, (QList<bool>{true, false, true}));
}

TEST_F(DocumentBaseTest, EmptyGroupsAreNoChange)
{
    doc.undoManager()->beginUndoGrouping();
    doc.undoManager()->endUndoGrouping();
    EXPECT_FALSE(doc.isDocumentEdited());
}

TEST_F(DocumentBaseTest, UntitledSaveWithoutAnAnswerSavesNothing)
{
    doc.edit(QStringLiteral("text"));
    // No presenter is set at this point, so an untitled document has no way to get a path and the
    // save ends without one.
    doc.saveDocument(nullptr);
    EXPECT_TRUE(doc.fileName().isEmpty());
    EXPECT_TRUE(doc.isDocumentEdited());
    Document::setSavePathPresenter([](Document *) { return QString(); });  // cancelled
    doc.saveDocumentAs(nullptr);
    EXPECT_TRUE(doc.isDocumentEdited());
}

TEST_F(DocumentBaseTest, SaveAsAdoptsTheFileAndClearsTheChangeCount)
{
    const QString target = path(QStringLiteral("page.txt"));
    Document::setSavePathPresenter([&](Document *) { return target; });
    doc.edit(QStringLiteral("hello"));
    // The document has no file name yet, so a plain save asks the presenter just as a save under a
    // new name would.
    doc.saveDocument(nullptr);
    EXPECT_EQ(contents(target), QStringLiteral("hello"));
    EXPECT_EQ(doc.fileName(), target);
    EXPECT_FALSE(doc.isDocumentEdited());
    EXPECT_EQ(doc.displayName(), QStringLiteral("page"));
    // A titled document saves in place without asking.
    Document::setSavePathPresenter([](Document *) -> QString { ADD_FAILURE() << "asked again"; return {}; });
    // A different text, so that the check below can tell a second write from the file left by the
    // first.
    doc.edit(QStringLiteral("again"));
    doc.saveDocument(nullptr);
    EXPECT_EQ(contents(target), QStringLiteral("again"));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(DocumentBaseTest, FailedSaveKeepsThePreviousFileAndTheEditedState)
{
    const QString target = path(QStringLiteral("page.txt"));
    writeFile(target, "saved before");
    // Gives the document its file without reading it, so the save goes to the target directly and
    // no presenter is needed.
    doc.setFileName(target);
    doc.edit(QStringLiteral("new"));
    doc.failWrites = true;
    doc.saveDocument(nullptr);
    // The write did put "half" somewhere, so an untouched target shows it went to another path.
    // The empty list of leftovers below shows that this partial file was removed as well.
    EXPECT_EQ(contents(target), QStringLiteral("saved before"));
    EXPECT_TRUE(doc.isDocumentEdited());
    EXPECT_EQ(doc.lastError(), QStringLiteral("disk full"));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(DocumentBaseTest, SaveToWritesACopyAndLeavesTheDocumentAlone)
{
    const QString own = path(QStringLiteral("own.txt"));
    const QString copy = path(QStringLiteral("copy.txt"));
    // The copy's path is already taken, so this also covers replacing an existing file.
    writeFile(copy, "old copy");
    doc.setFileName(own);
    doc.edit(QStringLiteral("copy me"));
    QString error;
    EXPECT_TRUE(doc.saveToFile(copy, QString(), &error)) << error.toStdString();
    EXPECT_EQ(contents(copy), QStringLiteral("copy me"));
    EXPECT_EQ(doc.fileName(), own);
    EXPECT_TRUE(doc.isDocumentEdited());
    // The document's own file was never written, so its absence shows that the save touched the
    // copy's path alone.
    EXPECT_FALSE(QFile::exists(own));
}

TEST_F(DocumentBaseTest, SaveIntoAMissingFolderFails)
{
    QString error;
    // The folder is not created on the way; the save fails and gives a reason.
    EXPECT_FALSE(doc.saveToFile(path(QStringLiteral("no such folder/page.txt")), QString(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DocumentBaseTest, RevertReadsTheFileAndForgetsTheEdits)
{
    const QString target = path(QStringLiteral("page.txt"));
    writeFile(target, "on disk");
    // Sets both the file and the type, which the later revert uses to read the text back.
    ASSERT_TRUE(doc.initWithContentsOfFile(target, QStringLiteral("Text")));
    EXPECT_EQ(doc.fileType(), QStringLiteral("Text"));
    doc.edit(QStringLiteral("in memory"));
    EXPECT_TRUE(doc.validateMenuItem({QStringLiteral("revertDocumentToSaved:"), 0}));
    doc.revertDocumentToSaved(nullptr);
    EXPECT_EQ(doc.text, QStringLiteral("on disk"));
    EXPECT_FALSE(doc.isDocumentEdited());
    // The steps recorded before a revert belong to text that is gone; undoing one would bring the
    // dropped edit back.
    EXPECT_FALSE(doc.undoManager()->canUndo());
}

TEST_F(DocumentBaseTest, RevertToAMissingFileKeepsTheContents)
{
    doc.edit(QStringLiteral("in memory"));
    QString error;
    // The read fails before the text is replaced, and the failed revert must not adopt the path
    // either, so the document stays untitled and edited.
    EXPECT_FALSE(doc.revertToContentsOfFile(path(QStringLiteral("gone.txt")), QStringLiteral("Text"), &error));
    EXPECT_EQ(doc.text, QStringLiteral("in memory"));
    EXPECT_TRUE(doc.isDocumentEdited());
    EXPECT_TRUE(doc.fileName().isEmpty());
}

TEST_F(DocumentBaseTest, WindowControllersAreNotOwnedAndDropOutWhenDestroyed)
{
    // One controller is on the heap so that it can be destroyed while still registered. The other
    // is on the stack, which works only because the document never deletes its controllers.
    auto first = std::make_unique<QObject>();
    QObject second;
    doc.addWindowController(first.get());
    doc.addWindowController(&second);
    // Adding the same controller again has no effect: three calls leave two entries.
    doc.addWindowController(&second);
    EXPECT_EQ(doc.windowControllers().size(), 2);
    first.reset();
    EXPECT_EQ(doc.windowControllers(), QList<QObject *>{&second});
    doc.removeWindowController(&second);
    EXPECT_TRUE(doc.windowControllers().isEmpty());
}

} // namespace
