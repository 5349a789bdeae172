// The package copy takes only the plain files the reader listed, checked again as it copies them: a
// kit folder changed after it was read (a picture made a link, a pipe, a socket or a folder; a folder
// made a link out of the package) or a listed name that leaves the package is refused, nothing is
// left at the destination and nothing is written beside it or outside.
#include "KitBrowserFixture.h"

#include "KVKitPackageCopier.h"
#include "TessakitFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace KitSpecs;

// An empty file and one that cannot be opened both give an empty array, with no failure reported
// here. The check on the secret therefore compares with fixed, non-empty text, which a missing
// file could not match.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder of the test's own: the kit package, an "outside" folder beside it with a secret, and the
// destination path (not made).
class PackageCopy : public ::testing::Test
{
protected:
    // The order matters: the parent folders have to exist before the kit is generated, and the
    // reader takes its list of files before a test touches the package. That early list is what
    // the later changes contradict. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        package = m_dir.filePath(QStringLiteral("In/Leaves.tessakit"));
        outside = m_dir.filePath(QStringLiteral("Outside"));
        // Only the path is set. Its parent "Library" is made below, so a copy has to create the
        // kit folder itself, and "Library" stays empty when a copy is refused.
        destination = m_dir.filePath(QStringLiteral("Library/Leaves.tessakit"));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("In"))));
        ASSERT_TRUE(QDir().mkpath(outside));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("Library"))));
        QString error;
        ASSERT_TRUE(TessakitGenerator::generate(
            package, kit(QStringLiteral("Leaves"), QStringLiteral("Ann"), {paper(QStringLiteral("Maple"), QStringLiteral("AORedColor"))}),
            &error))
            << error.toStdString();
        ASSERT_TRUE(reader.readFromPath(package)) << reader.errorString().toStdString();
        // The slash is part of the prefix, so a name that merely begins like the images folder
        // does not count. If several names match, the last one stays; the tests need just one
        // picture to tamper with.
        for (const QString &name : reader.packageFiles())
            if (name.startsWith(TessakitFile::imagesFolderName() + QLatin1Char('/')))
                image = name;
        ASSERT_FALSE(image.isEmpty());
        QFile secret(outside + QStringLiteral("/secret.png"));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        // The bytes reach the disk when the QFile goes out of scope at the end of SetUp, before
        // the test body reads them back.
        secret.write("not the kit's");
    }

    // Declared first and so destroyed last, after the reader; its destructor removes the whole
    // tree, links and pipes included.
    QTemporaryDir m_dir;
    QString package, outside, destination, image;
    TessakitFile reader;
};

TEST_F(PackageCopy, TheListedFilesArriveAsTheyWere)
{
    QString error;
    // This copy has to succeed, because it makes the destination that the second, identical call
    // must then refuse.
    ASSERT_TRUE(KVKitPackageCopier::copy(reader, destination, {}, &error)) << error.toStdString();
    for (const QString &name : reader.packageFiles())
        EXPECT_EQ(contents(destination + QLatin1Char('/') + name), contents(package + QLatin1Char('/') + name)) << name.toStdString();
    EXPECT_FALSE(KVKitPackageCopier::copy(reader, destination, {}, &error));  // never over a kit already there
    EXPECT_TRUE(error.contains(QStringLiteral("exists already")));
}

// What happens to the package between the read and the copy.
struct ChangeCase {
    const char *name;
    // Runs after the reader has its list and before the copy. The three paths are absolute: the
    // listed picture, the package root and the folder beside it.
    std::function<void(const QString &picture, const QString &package, const QString &outside)> change;
    // A fragment looked for inside the error text, not the whole message. It tells which check
    // refused the copy, so a refusal for another reason still fails the case.
    const char *reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const ChangeCase &c, std::ostream *os) { *os << c.name; }

class PackageChangedAfterTheRead : public PackageCopy, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(PackageChangedAfterTheRead, IsRefusedAndLeavesNothing)
{
    // The listed name is relative to the package, so the full path has to be put together before
    // the change is applied.
    const QString picture = package + QLatin1Char('/') + image;
    GetParam().change(picture, package, outside);
    QString error;
    EXPECT_FALSE(KVKitPackageCopier::copy(reader, destination, {}, &error));  // returns: a pipe is not waited on
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().reason))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(destination));
    // A copier that wrote through one of the links would change this file, so its text is compared
    // and not just its presence.
    EXPECT_EQ(contents(outside + QStringLiteral("/secret.png")), QByteArray("not the kit's"));
}

// The old entry goes first because link, mkfifo, bind and mkdir all fail on a name that is taken.
// `make` receives the path in the file system's own encoding for the POSIX calls; the Qt ones
// ignore it and use the captured QString. An ASSERT in here leaves only this function: the test
// goes on, already marked as failed.
void replaceBy(const QString &path, const std::function<bool(const QByteArray &)> &make)
{
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(make(QFile::encodeName(path)));
}

// Each case's name becomes part of the test's name, so names must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    Changes, PackageChangedAfterTheRead,
    ::testing::Values(
        ChangeCase{"APictureMadeALinkOutOfThePackage",
                   [](const QString &picture, const QString &, const QString &outside) {
                       replaceBy(picture, [&](const QByteArray &) { return QFile::link(outside + QStringLiteral("/secret.png"), picture); });
                   },
                   "lies outside the kit"},
        ChangeCase{"APictureMadeALinkInsideThePackage",
                   [](const QString &picture, const QString &package, const QString &) {
                       // The target lies inside the package, so a check of where the link leads
                       // cannot refuse this one. It has to fall because the picture itself is a
                       // link, hence the different reason.
                       replaceBy(picture, [&](const QByteArray &) { return QFile::link(package + QStringLiteral("/Manifest.json"), picture); });
                   },
                   "cannot be read"},
        ChangeCase{"TheImagesFolderMadeALinkOutOfThePackage",
                   [](const QString &picture, const QString &package, const QString &outside) {
                       // The outside folder holds a file of the listed name, so only the link's target tells.
                       ASSERT_TRUE(QFile::copy(picture, outside + QLatin1Char('/') + QFileInfo(picture).fileName()));
                       const QString images = package + QLatin1Char('/') + TessakitFile::imagesFolderName();
                       // The real folder must be gone before a link can take its name. The picture
                       // was copied out just above, since this removes the original with it.
                       ASSERT_TRUE(QDir(images).removeRecursively());
                       ASSERT_TRUE(QFile::link(outside, images));
                   },
                   "lies outside the kit"},
        ChangeCase{"APictureMadeAPipe",
                   [](const QString &picture, const QString &, const QString &) {
                       // Opening a pipe for reading normally blocks until a writer comes, and
                       // there is none here. A copier that opened it in the ordinary way would
                       // hang the test instead of failing it.
                       replaceBy(picture, [](const QByteArray &name) { return ::mkfifo(name.constData(), 0600) == 0; });
                   },
                   "is not a plain file"},
        ChangeCase{"APictureMadeASocket",
                   [](const QString &picture, const QString &, const QString &) {
                       replaceBy(picture, [](const QByteArray &name) {
                           sockaddr_un address{};
                           address.sun_family = AF_UNIX;
                           // sun_path is a short fixed array of about a hundred bytes. With ">="
                           // one byte stays free for the closing zero, which the zeroed struct
                           // already holds. A temporary folder with a very long path therefore
                           // fails the case instead of writing past the array.
                           if (size_t(name.size()) >= sizeof address.sun_path)
                               return false;
                           std::copy(name.begin(), name.end(), address.sun_path);
                           const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                           // It is bind that creates the socket's file. The test of `fd` comes
                           // first so that a failed socket call does not go on to bind.
                           const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
                           if (fd >= 0)
                               ::close(fd);  // the socket file stays
                           return bound;
                       });
                   },
                   "cannot be read"},
        ChangeCase{"APictureMadeAFolder",
                   [](const QString &picture, const QString &, const QString &) {
                       replaceBy(picture, [&](const QByteArray &) { return QDir().mkdir(picture); });
                   },
                   "is not a plain file"}),
    [](const ::testing::TestParamInfo<ChangeCase> &info) { return std::string(info.param.name); });

struct NameCase {
    const char *name;
    // A name as it would stand in the list of files, relative to the package; it goes to the
    // copier unchanged.
    QString listed;
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.name; }

class ListedNameOutOfThePackage : public PackageCopy, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(ListedNameOutOfThePackage, IsRefusedAndNothingIsWrittenBesideTheDestination)
{
    // The bad name is added after the real ones, so the files before it are all good. The refusal
    // has to cover the whole copy and not just skip the one entry.
    QStringList files = reader.packageFiles();
    files.append(GetParam().listed);
    QString error;
    // This overload takes the package path and the list directly, which lets the test pass a list
    // that the reader did not produce.
    EXPECT_FALSE(KVKitPackageCopier::copy(reader.packagePath(), files, destination, {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("is not a name inside the kit"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(destination));
    // Hidden entries are listed too, so a temporary folder with a leading dot left in "Library"
    // would also fail the test.
    EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("Library"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

// Seen from In/Leaves.tessakit, "../../Outside/secret.png" reaches the real secret.
// "Images/../../Leaves.tessakit.png" climbs one level above the kit, so at the destination it
// would land in Library, right beside the kit. The doubled slash and "./Manifest.json" stay inside
// the package and are refused all the same: an empty or dot component is enough.
INSTANTIATE_TEST_SUITE_P(Names, ListedNameOutOfThePackage,
                         ::testing::Values(NameCase{"ParentFolder", QStringLiteral("../../Outside/secret.png")},
                                           NameCase{"ParentInTheMiddle", QStringLiteral("Images/../../Leaves.tessakit.png")},
                                           NameCase{"Absolute", QStringLiteral("/etc/hostname")},
                                           NameCase{"EmptyComponent", QStringLiteral("Images//x.png")},
                                           NameCase{"DotComponent", QStringLiteral("./Manifest.json")},
                                           NameCase{"Empty", QString()}),
                         [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

}  // namespace
