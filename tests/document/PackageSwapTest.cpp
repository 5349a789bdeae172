// The swap at the end of a save: the previous copy moved aside, the new one moved into place, the
// previous one removed. Whichever of those steps fails, or wherever the process ends between them,
// the page's path holds a whole package, or the copy beside it that the next open puts back.
#include "PackageFixture.h"

#include "PathUtilities.h"

namespace {

using Step = Document::SwapStep;
using Steps = QList<Step>;

const char *stepName(Step step)
{
    switch (step) {
    case Step::MoveOldAside:
        return "move old aside";
    case Step::MoveNewIntoPlace:
        return "move new into place";
    case Step::PutOldBack:
        return "put old back";
    case Step::RemoveOld:
        return "remove old";
    case Step::RemoveNew:
        return "remove new";
    }
    return "?";
}

std::string namesOf(const Steps &steps)
{
    std::string names;
    for (Step step : steps)
        names += std::string(names.empty() ? "" : ", ") + stepName(step);
    return names;
}

// What a page's path holds: the package of the first save, the one of the save under test, or nothing.
enum class Holds { Previous, New, Nothing };

// The kinds of the copies left beside a page ("old", "saving"), in order.
QStringList kindsBeside(const QStringList &siblings)
{
    QStringList kinds;
    for (const QString &sibling : siblings)
        kinds.append(sibling.section(QLatin1Char('.'), -1).section(QLatin1Char('-'), 0, 0));
    kinds.sort();
    return kinds;
}

// The property lists of a page read back from disk, its graphics first made to name their image files
// by their names inside the package, so the same package read from another place compares equal.
QList<PlistDictionary> graphicLists(const ASDocument &reread)
{
    QList<PlistDictionary> lists;
    for (const GraphicList &layer : reread.graphicsOnPage(0))
        for (const GraphicPtr &graphic : layer) {
            for (qint64 type = ASGraphic::FillImage; type <= ASGraphic::ExternalMaskImage; ++type) {
                const QString file = graphic->imageFilePathOfType(type);
                if (!file.isEmpty())
                    graphic->setImageFilePath(lastPathComponent(file), false, false, type);
            }
            lists.append(graphic->propertyListRepresentation());
        }
    return lists;
}

class PackageSwapTest : public PackageFixture
{
protected:
    void TearDown() override
    {
        Document::setSwapFaultInjectorForTesting(nullptr);
        PackageFixture::TearDown();
    }

    // A page saved once in a folder of its own (an image, an author, comments "first"), then edited:
    // a second graphic with a new image and mask, and comments "second".
    struct Page {
        std::unique_ptr<ASDocument> document;
        QString folder;
        QString package;
        QMap<QString, QByteArray> saved;       // the package the first save left, byte for byte
        QList<PlistDictionary> savedGraphics;  // its graphics, read back
        GraphicPtr added;
        QString addedFill;
        QString addedMask;
    };

    Page makePage(const QString &folderName, bool savedOnce = true)
    {
        Page page;
        page.document = std::make_unique<ASDocument>();
        page.document->undoManager()->setGroupsByEvent(false);
        page.folder = path(folderName);
        QDir().mkpath(page.folder);
        page.package = page.folder + QStringLiteral("/page.albumora");
        GraphicPtr kept = graphicAt(QRectF(10, 10, 40, 40));
        kept->setImageFilePath(writePicture(folderName + QStringLiteral(" pictures/kept.png")), false, false, ASGraphic::FillImage);
        page.document->insertGraphic(kept, 0, 1, 0);
        page.document->setAuthorName(QStringLiteral("Ann"));
        page.document->setAuthorURL(QStringLiteral("https://example.org"));
        page.document->setPageCommentsStr(QStringLiteral("first"));
        if (savedOnce) {
            EXPECT_TRUE(saveAs(page.package, *page.document)) << page.document->lastError();
            page.saved = snapshot(page.package);
            ASDocument reread;
            EXPECT_TRUE(reread.readFromFile(page.package, "Albumora Format", nullptr));
            page.savedGraphics = graphicLists(reread);
        } else {
            page.document->setFileName(page.package);
            page.document->setFileType(QStringLiteral("Albumora Format"));
        }

        page.added = graphicAt(QRectF(60, 10, 40, 40));
        page.added->setImageFilePath(writePicture(folderName + QStringLiteral(" pictures/new.png"), Qt::red), false, false,
                                     ASGraphic::FillImage);
        page.added->setImageFilePath(writePicture(folderName + QStringLiteral(" pictures/newmask.png"), Qt::white), false,
                                     false, ASGraphic::ExternalMaskImage);
        page.document->insertGraphic(page.added, 1, 1, 0);
        page.document->setPageCommentsStr(QStringLiteral("second"));
        page.addedFill = page.added->imageFilePathOfType(ASGraphic::FillImage);
        page.addedMask = page.added->imageFilePathOfType(ASGraphic::ExternalMaskImage);
        return page;
    }

    // A recursive copy that keeps links as links: the state of a folder at one instant, for a crash there.
    static void copyTree(const QString &from, const QString &to)
    {
        QDir().mkpath(to);
        QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            const QFileInfo info(entry);
            const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(entry);
            QDir().mkpath(QFileInfo(target).path());
            if (info.isSymLink()) {
                const QByteArray text = QFile::encodeName(linkText(entry));
                EXPECT_EQ(::symlink(text.constData(), QFile::encodeName(target).constData()), 0) << target;
            } else if (info.isDir()) {
                QDir().mkpath(target);
            } else {
                EXPECT_TRUE(QFile::copy(entry, target)) << target;
            }
        }
    }

    // Every later swap step fails when it is one of `failing`; the steps asked are recorded.
    void failSteps(const Steps &failing)
    {
        asked.clear();
        Document::setSwapFaultInjectorForTesting([this, failing](Step step) {
            asked.append(step);
            return !failing.contains(step);
        });
    }

    // The package at `package` holds the given save's contents, whole: every image file its graphics
    // name is in it.
    void expectHolds(const Page &page, const QString &package, Holds holds)
    {
        if (holds == Holds::Nothing) {
            EXPECT_FALSE(QFileInfo::exists(package) || QFileInfo(package).isSymLink()) << package;
            return;
        }
        if (holds == Holds::Previous) {
            EXPECT_EQ(snapshot(package), page.saved);
        }
        ASDocument reread;
        ASSERT_TRUE(QFileInfo(package).isDir()) << package;
        ASSERT_TRUE(reread.readFromFile(package, "Albumora Format", nullptr)) << package;
        if (holds == Holds::Previous) {
            EXPECT_EQ(graphicLists(reread), page.savedGraphics);
            EXPECT_EQ(reread.pageCommentsStr(), QStringLiteral("first"));
        } else {
            EXPECT_EQ(graphicLists(reread).size(), 2);
            EXPECT_EQ(reread.pageCommentsStr(), QStringLiteral("second"));
        }
        int images = 0;
        for (const GraphicList &layer : reread.graphicsOnPage(0))
            for (const GraphicPtr &graphic : layer)
                for (qint64 type = ASGraphic::FillImage; type <= ASGraphic::ExternalMaskImage; ++type) {
                    const QString name = lastPathComponent(graphic->imageFilePathOfType(type));
                    if (name.isEmpty())
                        continue;
                    ++images;
                    EXPECT_TRUE(QFileInfo(package + QLatin1Char('/') + name).isFile()) << name;
                }
        EXPECT_EQ(images, holds == Holds::Previous ? 1 : 3);
    }

    Steps asked;
};

struct SwapFault {
    const char *name;
    Steps failing;
    Steps asked;        // the steps the save takes, in order
    bool saves;
    Holds atPath;       // right after the save
    QStringList beside; // kinds of copy left beside the page
    Holds recovered;    // once the next open has repaired the page
};

TEST_F(PackageSwapTest, AFailedSwapStepLeavesAWholePackageOrTheCopyThatRestoresIt)
{
    const Steps clean{Step::MoveOldAside, Step::MoveNewIntoPlace, Step::RemoveOld};
    const Steps notInPlace{Step::MoveOldAside, Step::MoveNewIntoPlace, Step::PutOldBack, Step::RemoveNew};
    const SwapFault cases[] = {
        {"nothing fails", {}, clean, true, Holds::New, {}, Holds::New},
        {"the previous copy cannot be moved aside", {Step::MoveOldAside},
         {Step::MoveOldAside, Step::RemoveNew}, false, Holds::Previous, {}, Holds::Previous},
        {"the new copy cannot be moved into place", {Step::MoveNewIntoPlace}, notInPlace, false, Holds::Previous, {},
         Holds::Previous},
        {"neither copy can be moved into place", {Step::MoveNewIntoPlace, Step::PutOldBack}, notInPlace, false,
         Holds::Nothing, {"old"}, Holds::Previous},
        {"not moved aside, and the new copy cannot be removed", {Step::MoveOldAside, Step::RemoveNew},
         {Step::MoveOldAside, Step::RemoveNew}, false, Holds::Previous, {"saving"}, Holds::Previous},
        {"not moved into place, and the new copy cannot be removed", {Step::MoveNewIntoPlace, Step::RemoveNew},
         notInPlace, false, Holds::Previous, {"saving"}, Holds::Previous},
        // Both copies are whole; the newer one is taken.
        {"no copy can be moved or removed", {Step::MoveNewIntoPlace, Step::PutOldBack, Step::RemoveNew}, notInPlace,
         false, Holds::Nothing, {"old", "saving"}, Holds::New},
        // The new copy is in place, so the save went through; the old one is only in the way.
        {"the previous copy cannot be removed", {Step::RemoveOld}, clean, true, Holds::New, {"old"}, Holds::New},
        {"putting back is not needed", {Step::PutOldBack}, clean, true, Holds::New, {}, Holds::New},
    };
    int n = 0;
    for (const SwapFault &c : cases) {
        SCOPED_TRACE(c.name);
        Page page = makePage(QStringLiteral("case %1").arg(++n));
        ASDocument &document = *page.document;
        failSteps(c.failing);
        document.saveDocument(nullptr);
        Document::setSwapFaultInjectorForTesting(nullptr);

        EXPECT_EQ(asked, c.asked) << namesOf(asked);
        EXPECT_EQ(document.isDocumentEdited(), !c.saves);
        EXPECT_EQ(document.lastError().isEmpty(), c.saves) << document.lastError();
        EXPECT_EQ(document.fileName(), page.package);
        // A failed save hands the graphics back the files they named before; a saved one leaves them
        // with their files in the new package.
        EXPECT_EQ(page.added->imageFilePathOfType(ASGraphic::FillImage) == page.addedFill, !c.saves);
        EXPECT_EQ(page.added->imageFilePathOfType(ASGraphic::ExternalMaskImage) == page.addedMask, !c.saves);
        // Taken before the page is read: opening a whole page clears what lies beside it.
        const QStringList beside = leftovers(page.folder);
        expectHolds(page, page.package, c.atPath);
        EXPECT_EQ(kindsBeside(beside), c.beside) << beside.join(", ");
        // Where the page's own path is empty, the error says where the previous copy is.
        for (const QString &sibling : beside) {
            if (c.atPath == Holds::Nothing && sibling.contains(QStringLiteral(".old-"))) {
                EXPECT_TRUE(document.lastError().contains(sibling)) << document.lastError();
            }
        }

        EXPECT_TRUE(ASDocument::recoverInterruptedSave(page.package));
        EXPECT_TRUE(leftovers(page.folder).isEmpty()) << leftovers(page.folder).join(", ");
        expectHolds(page, page.package, c.recovered);
    }
}

TEST_F(PackageSwapTest, AFirstSaveThatCannotBeMovedIntoPlaceLeavesNothing)
{
    const struct {
        const char *name;
        Steps failing;
        QStringList beside;
    } cases[] = {
        {"the new copy cannot be moved into place", {Step::MoveNewIntoPlace}, {}},
        {"nor removed", {Step::MoveNewIntoPlace, Step::RemoveNew}, {"saving"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Page page = makePage(QStringLiteral("first %1").arg(++n), false);
        failSteps(c.failing);
        QString error;
        EXPECT_FALSE(page.document->saveToFile(page.package, "Albumora Format", &error));
        Document::setSwapFaultInjectorForTesting(nullptr);
        EXPECT_EQ(asked, (Steps{Step::MoveNewIntoPlace, Step::RemoveNew})) << namesOf(asked);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(page.added->imageFilePathOfType(ASGraphic::FillImage), page.addedFill);
        EXPECT_FALSE(QFileInfo::exists(page.package));
        EXPECT_EQ(kindsBeside(leftovers(page.folder)), c.beside);
    }
}

// A save that ends (the process gone) as one of its steps is about to be taken.
struct CrashCase {
    const char *name;
    bool savedBefore;
    Steps failing;    // steps that fail before the crash, steering the save
    Step crashAt;
    Holds atPathThen; // what the page's path holds at that instant
    Holds recovered;
};

TEST_F(PackageSwapTest, ASaveEndedBetweenItsStepsIsRepairedWhenThePageIsNextOpened)
{
    const CrashCase cases[] = {
        {"the new copy written, the previous one not yet moved", true, {}, Step::MoveOldAside, Holds::Previous,
         Holds::Previous},
        {"between the two renames", true, {}, Step::MoveNewIntoPlace, Holds::Nothing, Holds::New},
        {"the new copy in place, the previous one not yet removed", true, {}, Step::RemoveOld, Holds::New, Holds::New},
        {"a first save, the new copy written", false, {}, Step::MoveNewIntoPlace, Holds::Nothing, Holds::New},
        {"the new copy refused, the previous one not yet put back", true, {Step::MoveNewIntoPlace}, Step::PutOldBack,
         Holds::Nothing, Holds::New},
        // The previous copy goes back before the new one is removed: a removal cut short must not
        // leave a partial new copy as the only one there is.
        {"the new copy refused, the previous one put back", true, {Step::MoveNewIntoPlace}, Step::RemoveNew,
         Holds::Previous, Holds::Previous},
    };
    int n = 0;
    for (const CrashCase &c : cases) {
        SCOPED_TRACE(c.name);
        Page page = makePage(QStringLiteral("crash %1").arg(++n), c.savedBefore);
        const QString crashFolder = path(QStringLiteral("crash %1 image").arg(n));
        bool crashed = false;
        Document::setSwapFaultInjectorForTesting([&](Step step) {
            if (step == c.crashAt && !crashed) {
                crashed = true;
                copyTree(page.folder, crashFolder);
            }
            return !c.failing.contains(step);
        });
        page.document->saveToFile(page.package, "Albumora Format", nullptr);
        Document::setSwapFaultInjectorForTesting(nullptr);
        ASSERT_TRUE(crashed);

        const QString crashedPackage = crashFolder + QStringLiteral("/page.albumora");
        if (c.atPathThen == Holds::Nothing)
            EXPECT_FALSE(QFileInfo::exists(crashedPackage));
        else
            EXPECT_TRUE(QFileInfo(crashedPackage + QStringLiteral("/Contents.zemrad")).isFile());
        // The new package, byte for byte, as the save had written it when it ended.
        QMap<QString, QByteArray> written;
        for (const QString &sibling : leftovers(crashFolder))
            if (sibling.contains(QStringLiteral(".saving-")))
                written = snapshot(crashFolder + QLatin1Char('/') + sibling);
        if (written.isEmpty() && c.atPathThen == Holds::New)
            written = snapshot(crashedPackage);

        // Opening the page repairs it first; a page in place keeps the debris beside it until the
        // repair is asked for.
        ASDocument reopened;
        ASSERT_TRUE(reopened.readFromFile(crashedPackage, "Albumora Format", nullptr));
        EXPECT_TRUE(ASDocument::recoverInterruptedSave(crashedPackage));
        EXPECT_TRUE(leftovers(crashFolder).isEmpty()) << leftovers(crashFolder).join(", ");
        expectHolds(page, crashedPackage, c.recovered);
        if (c.recovered == Holds::New) {
            EXPECT_EQ(snapshot(crashedPackage), written);
        }
    }
}

// Once a save could put neither copy in place, the previous one waits beside the page; the next save
// puts it back first, since it is where the page's stored image files are taken over from.
TEST_F(PackageSwapTest, TheNextSavePutsAStrandedPreviousCopyBackFirst)
{
    const struct {
        const char *name;
        Steps failingNext;
        bool saves;
        Holds atPath;
        QStringList beside;
    } cases[] = {
        {"it can go back", {}, true, Holds::New, {}},
        {"it still cannot go back", {Step::PutOldBack}, false, Holds::Nothing, {"old"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Page page = makePage(QStringLiteral("stranded %1").arg(++n));
        failSteps({Step::MoveNewIntoPlace, Step::PutOldBack});
        page.document->saveDocument(nullptr);
        ASSERT_FALSE(QFileInfo::exists(page.package));

        failSteps(c.failingNext);
        page.document->saveDocument(nullptr);
        Document::setSwapFaultInjectorForTesting(nullptr);
        EXPECT_EQ(page.document->isDocumentEdited(), !c.saves) << page.document->lastError();
        expectHolds(page, page.package, c.atPath);
        EXPECT_EQ(kindsBeside(leftovers(page.folder)), c.beside)
            << leftovers(page.folder).join(", ");

        EXPECT_TRUE(ASDocument::recoverInterruptedSave(page.package));
        EXPECT_TRUE(leftovers(page.folder).isEmpty());
        expectHolds(page, page.package, c.saves ? Holds::New : Holds::Previous);
    }
}

// A document whose contents are one line of text in a plain file.
class LineDocument : public Document
{
public:
    QByteArray line;

    bool writeToFile(const QString &path, const QString &, QString *error) override
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(line) != line.size()) {
            *error = QStringLiteral("cannot write");
            return false;
        }
        return true;
    }
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

TEST_F(PackageSwapTest, APlainFileIsSwappedTheSameWay)
{
    const struct {
        const char *name;
        Steps failing;
        bool saves;
        QByteArray atPath;
        QStringList beside;
        QStringList besideAfterNextSave;  // once a save with nothing failing has followed
    } cases[] = {
        {"nothing fails", {}, true, "after", {}, {}},
        {"not moved aside", {Step::MoveOldAside}, false, "before", {}, {}},
        {"not moved into place", {Step::MoveNewIntoPlace}, false, "before", {}, {}},
        {"neither copy into place", {Step::MoveNewIntoPlace, Step::PutOldBack}, false, "<none>", {"old"}, {}},
        {"not moved into place nor removed", {Step::MoveNewIntoPlace, Step::RemoveNew}, false, "before", {"saving"},
         {"saving"}},
        {"the previous copy not removed", {Step::RemoveOld}, true, "after", {"old"}, {"old"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QStringLiteral("plain %1").arg(++n));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/notes.txt");
        LineDocument document;
        document.line = "before";
        ASSERT_TRUE(document.saveToFile(file, QString(), nullptr));
        document.line = "after";

        failSteps(c.failing);
        QString error;
        EXPECT_EQ(document.saveToFile(file, QString(), &error), c.saves);
        Document::setSwapFaultInjectorForTesting(nullptr);
        EXPECT_EQ(error.isEmpty(), c.saves) << error;
        EXPECT_EQ(fileBytes(file), c.atPath);
        const QStringList beside = leftovers(folder);
        EXPECT_EQ(kindsBeside(beside), c.beside) << beside.join(", ");
        for (const QString &sibling : beside)
            EXPECT_EQ(fileBytes(folder + QLatin1Char('/') + sibling),
                      QByteArray(sibling.contains(QStringLiteral(".old-")) ? "before" : "after"));

        error.clear();
        EXPECT_TRUE(document.saveToFile(file, QString(), &error)) << error;
        EXPECT_EQ(fileBytes(file), "after");
        EXPECT_EQ(kindsBeside(leftovers(folder)), c.besideAfterNextSave)
            << leftovers(folder).join(", ");
    }
}

} // namespace
