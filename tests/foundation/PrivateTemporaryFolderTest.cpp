// The user's private folder in the temporary area and the files made in it: made closed to others,
// refused when someone could have planted it, and names that are never taken over from what exists.
#include "PrivateTemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <unistd.h>

namespace {

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The temporary area pointed at a folder of the test's own.
class PrivateTemporaryFolderTest : public ::testing::Test
{
protected:
    // The old value is saved before TMPDIR is overwritten, and the last check proves that
    // QDir::tempPath() follows the variable; if it did not, the folders would be made in the real
    // temporary area.
    void SetUp() override
    {
        ASSERT_TRUE(m_area.isValid());
        m_saved = qgetenv("TMPDIR");
        // Kept apart from the value, since qgetenv() gives an empty array both for an unset
        // variable and for one set to nothing, and TearDown() has to tell the two apart.
        m_had = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_area.path()));
        ASSERT_EQ(QDir::cleanPath(QDir::tempPath()), QDir::cleanPath(m_area.path()));
    }
    void TearDown() override
    {
        if (m_had)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }
    // The folder's name ends in the numeric user id: for user 501 it is the area's path followed
    // by /Takes-501.
    QString expected() const
    {
        return QDir::cleanPath(m_area.path()) + QStringLiteral("/Takes-") + QString::number(::getuid());
    }

    // Belongs to the fixture, so it is removed with all it holds only after TearDown() has put
    // TMPDIR back.
    QTemporaryDir m_area;
    QByteArray m_saved;
    bool m_had = false;
};

TEST_F(PrivateTemporaryFolderTest, IsMadeClosedToOthersAndUsedAgain)
{
    QString error;
    const QString folder = PrivateTemporaryFolder::folder(QStringLiteral("Takes"), &error);
    ASSERT_EQ(folder, expected()) << error.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Qt on Unix reports the rights of the current user beside those of the owner, so the User
    // bits are masked out; what is left must be exactly the owner's three, with no bit for the
    // group or for others.
    EXPECT_EQ(QFile::permissions(folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), OwnerOnly);
    EXPECT_EQ(PrivateTemporaryFolder::folder(QStringLiteral("Takes")), folder);
}

struct PlantedCase {
    const char *name;
    enum { OpenFolder, Link, File } kind;
};

void PrintTo(const PlantedCase &c, std::ostream *os)
{
    *os << c.name;
}

// Takes SetUp() and TearDown() from the fixture and the case from the parameter, so each kind of
// obstacle meets a fresh, empty area.
class PlantedFolders : public PrivateTemporaryFolderTest, public ::testing::WithParamInterface<PlantedCase>
{
};

TEST_P(PlantedFolders, AreRefusedWithAReason)
{
    const PlantedCase &c = GetParam();
    const QString at = expected();
    switch (c.kind) {
    case PlantedCase::OpenFolder:
        ASSERT_TRUE(QDir().mkdir(at));
        // A step of its own, because the rights a folder is made with pass through the process's
        // umask, which may strip some, while those set afterwards do not.
        QFile::setPermissions(at, OwnerOnly | QFile::ReadOther | QFile::ExeOther | QFile::WriteOther);
        break;
    case PlantedCase::Link: {
        // Even a link to a folder that is private itself: it could be pointed elsewhere tomorrow.
        const QString real = m_area.path() + QStringLiteral("/elsewhere");
        ASSERT_TRUE(QDir().mkdir(real, OwnerOnly));
        ASSERT_TRUE(QFile::link(real, at));
        break;
    }
    case PlantedCase::File: {
        // Opening for writing is enough to make the file; it is closed as the block ends, before
        // the folder is asked for.
        QFile file(at);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        break;
    }
    }
    QString error;
    EXPECT_TRUE(PrivateTemporaryFolder::folder(QStringLiteral("Takes"), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedFolders,
                         ::testing::Values(PlantedCase{"FolderOpenToOthers", PlantedCase::OpenFolder},
                                           PlantedCase{"LinkToAFolder", PlantedCase::Link},
                                           PlantedCase{"FileInItsPlace", PlantedCase::File}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrivateTemporaryFolderTest, FilesAreMadeUnderNamesNotTakenAndOpenToTheirOwnerOnly)
{
    const QString folder = PrivateTemporaryFolder::folder(QStringLiteral("Takes"));
    ASSERT_FALSE(folder.isEmpty());
    const QString first = PrivateTemporaryFolder::createFile(folder, QStringLiteral("123.500000"), QStringLiteral("mov"));
    EXPECT_EQ(first, folder + QStringLiteral("/123.500000.mov"));
    EXPECT_EQ(QFileInfo(first).size(), 0);
    EXPECT_EQ(QFile::permissions(first) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // The same moment again: the next free name.
    EXPECT_EQ(PrivateTemporaryFolder::createFile(folder, QStringLiteral("123.500000"), QStringLiteral("mov")),
              folder + QStringLiteral("/123.500000 2.mov"));

    // A link planted under the name is passed over, and what it points at is left alone.
    const QString target = m_area.path() + QStringLiteral("/precious");
    QFile precious(target);
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("mine");
    precious.close();
    ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/take.mov")));
    // The link occupies take.mov, so the numbering moves on to 2. Had the link been followed, the
    // new file would have been the target itself, which the read below would show by its changed
    // content.
    EXPECT_EQ(PrivateTemporaryFolder::createFile(folder, QStringLiteral("take"), QStringLiteral("mov")),
              folder + QStringLiteral("/take 2.mov"));
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), QByteArray("mine"));
}

TEST_F(PrivateTemporaryFolderTest, AFileInAMissingFolderIsRefusedWithAReason)
{
    QString error;
    EXPECT_TRUE(PrivateTemporaryFolder::createFile(m_area.path() + QStringLiteral("/missing"), QStringLiteral("a"),
                                                   QStringLiteral("mov"), &error)
                    .isNull());
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
