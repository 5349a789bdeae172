// Start-up state: registered defaults, the display resolution and the private folders.
#include "ASAppController.h"
#include "AppContext.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Checks what start-up leaves behind: values in the settings store, the display resolution taken
// from them, and folders on disk with their permissions. The fixture resets the store after the
// base class has set up the test home and again before that home is torn down, so a value stored
// by one test is not met by the next. The tests call static functions of ASAppController and read
// the outcome back from the store, appContext() and the file system.
class ASAppControllerTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        UserDefaults::resetStandardUserDefaults();  // reopen under this test's home
    }
    void TearDown() override
    {
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    ASApplicationContext::Scope m_contextScope;
    // True for a directory without a single group or other permission bit; mode 0700 passes, 0705
    // fails. The owner's bits are not looked at, and QFileInfo follows a link to its target.
    static bool isPrivate(const QString &path)
    {
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        return QFileInfo(path).isDir() && !(QFile::permissions(path) & others);
    }
};

TEST_F(ASAppControllerTest, RegistersTheDefaultsTheModelReads)
{
    ASAppController::registerDefaults();
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QList<QPair<const char *, int>> integers{
        {"AutoRecover Save Interval", 5}, {"Image Quality", 150}, {"Print Quality", 300},
        {"Preferred Printer", 0},         {"Units Type", 0},
    };
    for (const auto &[key, value] : integers)
        EXPECT_EQ(defaults.integerForKey(QLatin1String(key)), value) << key;
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("Page Save Prompt")));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("Notify User When File Is Added")));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("Layout Sheet Size")), QStringLiteral("{734, 542}"));
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("SingleColumnPageTableKey")));  // deliberately unregistered
}

TEST_F(ASAppControllerTest, DisplayResolutionComesFromTheStoredImageQuality)
{
    // The stored 300 must win over the registered default. Once the key is removed, the default of
    // 150 shows again, but appContext() holds a copy of the number, so initialize() has to run
    // again to pick it up.
    UserDefaults::standardUserDefaults().setInteger(300, QStringLiteral("Image Quality"));
    ASSERT_TRUE(ASAppController::initialize());
    EXPECT_EQ(appContext().ASImageDisplayDPI, 300.0);
    UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Image Quality"));
    ASSERT_TRUE(ASAppController::initialize());
    EXPECT_EQ(appContext().ASImageDisplayDPI, 150.0);
}

TEST_F(ASAppControllerTest, CreatesThePrivateTemporaryFolderAndTheSupportFolders)
{
    ASSERT_TRUE(ASAppController::createFolders());
    EXPECT_TRUE(appContext().ASTemporaryFilesPath.endsWith(QStringLiteral("/com.veltrane.Albumora cache/Temporary Files/")));
    EXPECT_TRUE(appContext().ASTemporaryFilesPath.startsWith(homePath()));
    EXPECT_TRUE(isPrivate(appContext().ASTemporaryFilesPath));
    // The path ends in a slash, and QFileInfo::path() would then answer the folder itself.
    // cleanPath() takes the slash off, so this line looks at the parent, the cache folder.
    EXPECT_TRUE(isPrivate(QFileInfo(QDir::cleanPath(appContext().ASTemporaryFilesPath)).path()));
    EXPECT_TRUE(appContext().ASApplicationSupportPath.endsWith(QStringLiteral("/Veltrane/Albumora")));
    EXPECT_TRUE(QFileInfo(appContext().ASApplicationSupportPath + QStringLiteral("/Templates")).isDir());
    EXPECT_TRUE(QFileInfo(appContext().ASApplicationSupportPath + QStringLiteral("/Elements")).isDir());
    EXPECT_TRUE(ASAppController::createFolders());  // a second start finds them in place
}

TEST_F(ASAppControllerTest, AnOpenTemporaryFolderIsMadePrivate)
{
    const QString folder = QDir::cleanPath(ASAppController::temporaryFilesFolder());
    ASSERT_TRUE(QDir().mkpath(folder));
    // Mode 0705 lets other users list and enter the folder. createFolders() therefore has to
    // tighten a folder it finds, not just set the mode on one it makes.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadOther | QFileDevice::ExeOther);
    ASSERT_TRUE(ASAppController::createFolders());
    EXPECT_TRUE(isPrivate(folder));
}

TEST_F(ASAppControllerTest, ATemporaryFolderThatIsALinkIsRefused)
{
    const QString elsewhere = homePath() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString folder = QDir::cleanPath(ASAppController::temporaryFilesFolder());
    // Just the parent is made, because QFile::link() cannot put a link where something already
    // stands.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    // The link leads to a real, usable folder, so a test for a directory that follows links would
    // accept it.
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    EXPECT_FALSE(ASAppController::createFolders());
}

} // namespace
