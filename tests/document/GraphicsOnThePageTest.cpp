// What the page document is to the graphics on it: their host, which keeps a removed graphic alive
// for its undo, lets go of them when it goes, and answers them with the page's folders.
#include "DocumentFixture.h"

#include "ASApplicationContext.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using GraphicsOnThePage = DocumentFixture;

TEST_F(GraphicsOnThePage, UndoKeepsARemovedGraphicAlive)
{
    auto graphic = StubGraphic::make(QStringLiteral("a"));
    doc->insertGraphic(graphic, 0, 1, 0);
    undo()->removeAllActions();
    std::weak_ptr<StubGraphic> watch = graphic;
    graphic->setRotation(45);
    doc->removeGraphicAtIndex(0, 1, 0);
    graphic.reset();
    ASSERT_FALSE(watch.expired());
    undo()->undo();  // puts the graphic back
    undo()->undo();  // and its rotation
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->rotation(), 0.0);
}

TEST_F(GraphicsOnThePage, ADocumentGoingAwayLeavesItsGraphicsOnNoPage)
{
    auto graphic = StubGraphic::make(QStringLiteral("a"));
    doc->insertGraphic(graphic, 0, 1, 0);
    ASSERT_EQ(graphic->document(), static_cast<ASDocumentHost *>(doc.get()));
    doc.reset();
    EXPECT_EQ(graphic->document(), nullptr);
    int changes = 0;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const auto token = center.addObserver(this, ASGraphic::DidChangeNotification, graphic.get(),
                                          [&changes](const Notification &) { ++changes; });
    graphic->setRotation(5);  // must not reach the document that is gone
    center.removeObserver(token);
    EXPECT_EQ(changes, 1);
}

// Graphics resolve their image files in the page's package and its auto-recover copy, which the
// document names for them.
TEST_F(GraphicsOnThePage, TheDocumentAnswersItsGraphicsWithThePagesFolders)
{
    ASApplicationContext::Scope scope;
    QTemporaryDir package, temporaryFiles;
    ASSERT_TRUE(package.isValid() && temporaryFiles.isValid());
    scope.context().ASTemporaryFilesPath = temporaryFiles.path() + QStringLiteral("/");
    // The copy is written by the auto-recover timer's owner, which needs an interval.
    UserDefaults::standardUserDefaults().registerDefaults({{QStringLiteral("AutoRecover Save Interval"), 5}});
    const QString recovered = temporaryFiles.path() + QStringLiteral("/page.albumora");
    ASDocument page;
    page.setFileName(package.path());
    page.setTemporaryFilePath(recovered);
    const ASDocumentHost &host = page;
    EXPECT_EQ(host.packageFolder(), package.path());
    EXPECT_EQ(host.autoRecoverFolder(), recovered);
    EXPECT_FALSE(host.autoRecoverCopyExists());
    page.forceSaveTemporaryFile();
    EXPECT_TRUE(host.autoRecoverCopyExists());
    EXPECT_TRUE(QFileInfo(recovered).isDir());
}

}  // namespace
