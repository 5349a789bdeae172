// Moving to the Trash, in a sandboxed home: each item is moved on its own and what stayed is
// answered, so a caller can name it.
#include "TempHome.h"
#include "Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class WorkspaceRecycle : public TempHomeTest
{
protected:
    QString makeFolder(const QString &name)
    {
        const QString path = homePath() + QStringLiteral("/work/") + name;
        EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/Images")));
        QFile file(path + QStringLiteral("/Images/a.png"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("png");
        return path;
    }
    QString trashFiles() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    }
};

TEST_F(WorkspaceRecycle, FoldersGoToTheSandboxedTrashAndWhatStayedIsAnswered)
{
    const QString spring = makeFolder(QStringLiteral("Spring.tessakit"));
    const QString missing = homePath() + QStringLiteral("/work/Gone.tessakit");
    EXPECT_EQ(Workspace::recycleFiles({spring, missing}), QStringList{missing});
    EXPECT_FALSE(QFileInfo::exists(spring));
    EXPECT_TRUE(QFileInfo(trashFiles() + QStringLiteral("/Spring.tessakit/Images/a.png")).isFile());
    EXPECT_TRUE(trashFiles().startsWith(homePath())) << "the Trash of the sandboxed home";
}

TEST_F(WorkspaceRecycle, ARecyclerThatRefusesLeavesTheItemWhereItWas)
{
    const QString spring = makeFolder(QStringLiteral("Spring.tessakit"));
    const QString autumn = makeFolder(QStringLiteral("Autumn.tessakit"));
    QStringList asked;
    Workspace::setRecycler([&](const QString &path) {
        asked.append(path);
        return path != autumn && QDir(path).removeRecursively();
    });
    EXPECT_EQ(Workspace::recycleFiles({spring, autumn}), QStringList{autumn});
    Workspace::setRecycler({});
    EXPECT_EQ(asked, (QStringList{spring, autumn}));
    EXPECT_TRUE(QFileInfo(autumn).isDir());
    EXPECT_FALSE(QFileInfo::exists(spring));
}

}  // namespace
