// A save that fails part-way, or a process that ends in the middle of one, never costs the previous
// package: it stays complete and readable, and the document keeps the file names it had.
#include "PackageFixture.h"

#include "PathUtilities.h"

namespace {

class PackageInterruptTest : public PackageFixture
{
protected:
    // A saved page with an image, a mask, an author and comments, so a save has every kind of step.
    void SetUp() override
    {
        PackageFixture::SetUp();
        package = path("page.albumora");
        GraphicPtr kept = graphicAt(QRectF(10, 10, 40, 40));
        kept->setImageFilePath(writePicture("Pictures/kept.png"), false, false, ASGraphic::FillImage);
        addGraphic(kept);
        doc->setAuthorName(QStringLiteral("Ann"));
        doc->setAuthorURL(QStringLiteral("https://example.org"));
        doc->setPageCommentsStr(QStringLiteral("first"));
        ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
        saved = snapshot(package);

        // Then an edit that brings a new image file to the next save.
        added = graphicAt(QRectF(60, 10, 40, 40));
        newPicture = writePicture("Pictures/new.png", Qt::red);
        added->setImageFilePath(newPicture, false, false, ASGraphic::FillImage);
        added->setImageFilePath(writePicture("Pictures/newmask.png", Qt::white), false, false, ASGraphic::ExternalMaskImage);
        addGraphic(added);
        doc->setPageCommentsStr(QStringLiteral("second"));
    }

    QString package;
    QMap<QString, QByteArray> saved;
    GraphicPtr added;
    QString newPicture;
};

TEST_F(PackageInterruptTest, AFailureAtAnyStepLeavesThePreviousPackageWholeAndTheDocumentUnchanged)
{
    const QString fillBefore = added->imageFilePathOfType(ASGraphic::FillImage);
    const QString maskBefore = added->imageFilePathOfType(ASGraphic::ExternalMaskImage);
    // The steps of this save, learnt from one that fails only at its very last step.
    QStringList steps;
    {
        ASPackageWriter::setFaultInjectorForTesting([&steps](const QString &step) {
            steps.append(step);
            return step != QStringLiteral("write Contents.zemrad");  // the last step: nothing is kept
        });
        EXPECT_FALSE(doc->saveToFile(package, "Albumora Format", nullptr));
        ASPackageWriter::setFaultInjectorForTesting(nullptr);
    }
    ASSERT_GE(steps.size(), 10) << steps.join(", ");
    EXPECT_EQ(steps.first(), QStringLiteral("create"));
    // The contents come last: a copy that holds them is complete.
    EXPECT_EQ(steps.last(), QStringLiteral("write Contents.zemrad"));

    for (int failing = 0; failing < steps.size(); ++failing) {
        SCOPED_TRACE(steps.at(failing));
        int step = 0;
        ASPackageWriter::setFaultInjectorForTesting([&step, failing](const QString &) { return step++ != failing; });
        doc->saveDocument(nullptr);
        ASPackageWriter::setFaultInjectorForTesting(nullptr);

        EXPECT_TRUE(doc->isDocumentEdited());
        EXPECT_FALSE(doc->lastError().isEmpty());
        EXPECT_EQ(snapshot(package), saved);
        EXPECT_TRUE(leftovers(homePath()).isEmpty()) << leftovers(homePath()).join(", ");
        EXPECT_EQ(added->imageFilePathOfType(ASGraphic::FillImage), fillBefore);
        EXPECT_EQ(added->imageFilePathOfType(ASGraphic::ExternalMaskImage), maskBefore);

        ASDocument reread;
        ASSERT_TRUE(reread.readFromFile(package, "Albumora Format", nullptr));
        EXPECT_EQ(reread.graphicsOnPage(0).value(1).size(), 1);
        EXPECT_EQ(reread.pageCommentsStr(), QStringLiteral("first"));
    }

    // With nothing failing the same save goes through and brings the new file along.
    doc->saveDocument(nullptr);
    EXPECT_FALSE(doc->isDocumentEdited()) << doc->lastError();
    const QString fill = lastPathComponent(added->imageFilePathOfType(ASGraphic::FillImage));
    EXPECT_NE(fill, lastPathComponent(fillBefore));
    EXPECT_TRUE(QFileInfo(package + QLatin1Char('/') + fill).isFile());
    EXPECT_TRUE(leftovers(homePath()).isEmpty());
}

TEST_F(PackageInterruptTest, AFailedFirstSaveLeavesNothingBehind)
{
    ASDocument fresh;
    ASPackageWriter::setFaultInjectorForTesting([](const QString &step) { return step != QStringLiteral("write Contents.zemrad"); });
    QString error;
    const QString target = path("new.albumora");
    EXPECT_FALSE(fresh.saveToFile(target, "Albumora Format", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(leftovers(homePath()).isEmpty());
}

TEST_F(PackageInterruptTest, WritingOverSomethingThatExistsIsRefused)
{
    // Called directly (album and template operations do), the writer never writes into an existing
    // folder: a package is only ever made new.
    QString error;
    EXPECT_FALSE(doc->writeToFile(package, "Albumora Format", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(snapshot(package), saved);
    EXPECT_FALSE(doc->writeToFile(path("other.albumora"), "Albumora Album Library", &error));
    EXPECT_FALSE(QFileInfo::exists(path("other.albumora")));
}

// The state a crash can leave: which of the final package and the two copies beside it exist.
struct CrashCase {
    const char *name;
    bool finalExists;
    bool oldCopy;        // "<name>.old-…": the previous package, moved aside
    bool newCopy;        // "<name>.saving-…": the package being written
    bool newCopyComplete;
    const char *expectComments;  // whose contents end up at the final path; null for none
};

TEST_F(PackageInterruptTest, AnInterruptedSaveIsRepairedFromTheCopiesItLeft)
{
    const CrashCase cases[] = {
        {"ended while writing the new copy", true, false, true, false, "old"},
        {"ended after the swap, before the old copy went", true, true, false, false, "old"},
        {"ended between the two renames", false, true, true, true, "new"},
        {"only the old copy is left", false, true, false, false, "old"},
        {"a first save ended after writing", false, false, true, true, "new"},
        {"a first save ended while writing", false, false, true, false, nullptr},
        {"nothing at all", false, false, false, false, nullptr},
    };
    auto makePackage = [](const QString &at, const QString &comments, bool complete) {
        ASDocument page;
        page.setPageCommentsStr(comments);
        ASSERT_TRUE(page.saveToFile(at, "Albumora Format", nullptr));
        if (!complete)
            QFile::remove(at + QStringLiteral("/Contents.zemrad"));
    };
    int n = 0;
    for (const CrashCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QStringLiteral("album%1").arg(++n));
        QDir().mkpath(folder);
        const QString target = folder + QStringLiteral("/page.albumora");
        if (c.finalExists)
            makePackage(target, QStringLiteral("old"), true);
        if (c.oldCopy)
            makePackage(target + QStringLiteral(".old-0000abcd"), QStringLiteral("old"), true);
        if (c.newCopy)
            makePackage(target + QStringLiteral(".saving-1234abcd"), QStringLiteral("new"), c.newCopyComplete);

        const bool present = ASDocument::recoverInterruptedSave(target);
        EXPECT_EQ(present, c.expectComments != nullptr);
        EXPECT_TRUE(leftovers(folder).isEmpty() || !present) << leftovers(folder).join(", ");
        if (!c.expectComments)
            continue;
        EXPECT_TRUE(leftovers(folder).isEmpty());
        ASDocument reread;
        ASSERT_TRUE(reread.readFromFile(target, "Albumora Format", nullptr));
        EXPECT_EQ(reread.pageCommentsStr(), QString::fromLatin1(c.expectComments));
    }
}

TEST_F(PackageInterruptTest, OpeningAPageWhoseSaveWasInterruptedRepairsItFirst)
{
    ASSERT_TRUE(QDir().rename(package, package + QStringLiteral(".old-00c0ffee")));
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(package, "Albumora Format", nullptr));
    EXPECT_EQ(reread.pageCommentsStr(), QStringLiteral("first"));
    EXPECT_EQ(snapshot(package), saved);
}

TEST_F(PackageInterruptTest, SiblingsOfOtherPagesAreNotTouched)
{
    const QString other = path("page.albumora 2.old-0000abcd");
    QDir().mkpath(other);
    const QString similar = path("page.albumora.old-notours");
    QDir().mkpath(similar);
    EXPECT_TRUE(ASDocument::recoverInterruptedSave(package));
    EXPECT_TRUE(QFileInfo(other).isDir());
    EXPECT_TRUE(QFileInfo(similar).isDir());
}

} // namespace

namespace {

// A first save killed before each of its steps leaves a copy beside the page's place. Only a complete
// copy may be taken back as the page: one that comes back holds everything the save was writing.
TEST_F(PackageInterruptTest, AFirstSaveKilledBeforeAnyStepComesBackWholeOrNotAtAll)
{
    const QString target = path("fresh.albumora");
    const QString frozen = path("frozen");
    QStringList steps;
    ASPackageWriter::setFaultInjectorForTesting([&steps](const QString &step) {
        steps.append(step);
        return true;
    });
    {
        ASDocument probe;
        probe.setAuthorName(QStringLiteral("Ann"));
        probe.setAuthorURL(QStringLiteral("https://example.org"));
        probe.setPageCommentsStr(QStringLiteral("comments"));
        ASSERT_TRUE(probe.saveToFile(path("probe.albumora"), "Albumora Format", nullptr));
    }
    ASPackageWriter::setFaultInjectorForTesting(nullptr);
    ASSERT_GE(steps.size(), 5);

    for (int killed = 0; killed < steps.size(); ++killed) {
        SCOPED_TRACE(steps.at(killed));
        QDir(frozen).removeRecursively();
        int step = 0;
        // At the killed step the copy is frozen as the process would have left it, then the save stops.
        ASPackageWriter::setFaultInjectorForTesting([&](const QString &) {
            if (step++ != killed)
                return true;
            for (const QString &sibling : leftovers(homePath()))
                if (sibling.startsWith(QStringLiteral("fresh.albumora.saving-")))
                    copyFolder(path(sibling), frozen + QLatin1Char('/') + sibling);
            return false;
        });
        ASDocument page;
        page.setAuthorName(QStringLiteral("Ann"));
        page.setAuthorURL(QStringLiteral("https://example.org"));
        page.setPageCommentsStr(QStringLiteral("comments"));
        EXPECT_FALSE(page.saveToFile(target, "Albumora Format", nullptr));
        ASPackageWriter::setFaultInjectorForTesting(nullptr);
        // Put back what the kill left.
        for (const QString &left : QDir(frozen).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QDir().rename(frozen + QLatin1Char('/') + left, path(left)));

        if (ASDocument::recoverInterruptedSave(target)) {
            ASDocument reread;
            ASSERT_TRUE(reread.readFromFile(target, "Albumora Format", nullptr));
            EXPECT_EQ(reread.pageCommentsStr(), QStringLiteral("comments"));
            EXPECT_EQ(reread.authorName(), QStringLiteral("Ann"));
            QDir(target).removeRecursively();
        } else {
            EXPECT_FALSE(QFileInfo::exists(target));
        }
        for (const QString &left : leftovers(homePath()))
            QDir(path(left)).removeRecursively();
    }
}

TEST_F(PackageInterruptTest, OpeningAWholePageClearsTheCopiesKilledSavesLeftBesideIt)
{
    for (const char *name : {"page.albumora.saving-0badf00d", "page.albumora.old-00c0ffee", "page.albumora.saving-0000beef"})
        ASSERT_TRUE(copyFolder(package, path(QLatin1String(name))));
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(package, "Albumora Format", nullptr));
    EXPECT_TRUE(leftovers(homePath()).isEmpty()) << leftovers(homePath()).join(", ").toStdString();
    EXPECT_EQ(snapshot(package), saved);
}

} // namespace
