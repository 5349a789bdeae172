// Image paths made full again before a graphic leaves its document: found by name in the package, or
// in the written auto-recover copy, and never anywhere else.
#include "GraphicTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The page's package, the folder of its auto-recover copy, and somewhere else.
struct Folders {
    // Each folder is deleted with its contents when the struct goes out of scope, so a Folders
    // must outlive every use of the paths taken from it.
    QTemporaryDir package;
    QTemporaryDir temporaryFiles;
    QTemporaryDir elsewhere;
    // Only a path is built here, and no test creates that folder. Paths expected below it
    // therefore rest on the host's recoverCopyWritten flag, not on a file being there.
    QString recovered() const { return temporaryFiles.path() + QStringLiteral("/page.albumora"); }
    bool valid() const { return package.isValid() && temporaryFiles.isValid() && elsewhere.isValid(); }
};

// Writes a real, readable picture, since some cases depend on the file existing. The result is
// false when saving fails, and callers assert on it.
bool writeFile(const QString &path)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image.save(path, "PNG");
}

// No setDocument call is made, so there is no package or recover copy to look in: a bare name and
// an absolute path both come back unchanged.
TEST(ImageFillPaths, WithoutADocumentThePathsStay)
{
    ProbeGraphic g;
    g.setImageFilePath(QStringLiteral("leaf.png"), false, false, ASGraphic::FillImage);
    g.setImageFilePath(QStringLiteral("/a/mask.png"), false, false, ASGraphic::ExternalMaskImage);
    g.createFullImagePaths();
    EXPECT_EQ(g.imageFilePathOfType(ASGraphic::FillImage), QStringLiteral("leaf.png"));
    EXPECT_EQ(g.imageFilePathOfType(ASGraphic::ExternalMaskImage), QStringLiteral("/a/mask.png"));
}

TEST(ImageFillPaths, PathsResolveByNameInThePackageOrTheWrittenRecoverCopy)
{
    Folders f;
    ASSERT_TRUE(f.valid());
    ASSERT_TRUE(writeFile(QDir(f.package.path()).filePath(QStringLiteral("leaf.png"))));
    ASSERT_TRUE(writeFile(QDir(f.elsewhere.path()).filePath(QStringLiteral("outside.png"))));
    // The link leads to a readable picture, so its name does exist in the package. The case below
    // still expects the recover copy's path.
    ASSERT_TRUE(QFile::link(QDir(f.elsewhere.path()).filePath(QStringLiteral("outside.png")),
                            QDir(f.package.path()).filePath(QStringLiteral("linked.png"))));
    const QString package = f.package.path();
    const QString recovered = f.recovered();
    const QString outside = QDir(f.elsewhere.path()).filePath(QStringLiteral("outside.png"));

    struct Case {
        const char *name;
        QString path;
        bool recoverCopyWritten;
        QString expected;
    };
    // Only the last part of a path is looked up: "../../leaf.png" becomes leaf.png inside the
    // package. A name not found there moves to the recover folder if the copy is written,
    // otherwise it stays as given.
    const Case cases[] = {
        {"bare name in the package", "leaf.png", true, package + "/leaf.png"},
        {"any folder, name in the package", "/somewhere/else/leaf.png", false, package + "/leaf.png"},
        {"name climbing out, found in the package", "../../leaf.png", false, package + "/leaf.png"},
        {"bare name not in the package", "gone.png", true, recovered + "/gone.png"},
        {"bare name, no copy written", "gone.png", false, "gone.png"},
        {"a readable file elsewhere keeps its path", outside, true, outside},
        {"a link in the package is not its file", "linked.png", true, recovered + "/linked.png"},
        {"only dots", "..", true, ".."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeDocumentHost document;
        document.package = package;
        document.recoverFolder = recovered;
        document.recoverCopyWritten = c.recoverCopyWritten;
        // A new graphic for each type keeps one path's result from influencing the next.
        for (qint64 type : {ASGraphic::FillImage, ASGraphic::ObjectMaskImage, ASGraphic::ExternalMaskImage}) {
            auto g = std::make_shared<ProbeGraphic>();
            g->setDocument(&document);
            g->setImageFilePath(c.path, false, false, type);
            g->createFullImagePaths();
            EXPECT_EQ(g->imageFilePathOfType(type), c.expected) << "type " << type;
            // The graphic was given the address of a host on the stack, so it is detached while
            // both still exist.
            g->setDocument(nullptr);
        }
    }
}

TEST(ImageFillPaths, UnsetPathsStayUnset)
{
    Folders f;
    ASSERT_TRUE(f.valid());
    FakeDocumentHost document;
    document.package = f.package.path();
    document.recoverFolder = f.recovered();
    // With the copy written the fallback is active, so an empty path treated as a name would turn
    // into a folder path.
    document.recoverCopyWritten = true;
    auto g = std::make_shared<ProbeGraphic>();
    g->setDocument(&document);
    g->setImageFilePath(QStringLiteral("gone.png"), false, false, ASGraphic::ObjectMaskImage);
    g->createFullImagePaths();
    EXPECT_TRUE(g->imageFilePathOfType(ASGraphic::FillImage).isEmpty());
    EXPECT_TRUE(g->imageFilePathOfType(ASGraphic::ExternalMaskImage).isEmpty());
    // The one path that was set does change, which shows that the empty ones were passed over by a
    // call that did its work.
    EXPECT_EQ(g->imageFilePathOfType(ASGraphic::ObjectMaskImage), QDir(f.recovered()).filePath("gone.png"));
    g->setDocument(nullptr);
}

}  // namespace
