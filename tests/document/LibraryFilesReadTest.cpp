// The album library's files read from bytes in hand, as the file readers read them: a value or a reason
// that names where the bytes came from; never half a result.
#include "IoError.h"
#include "PagePackageFormat.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace PagePackageFormat;

// Passed where the file readers have a path; the errors must start with it and carry it as their
// path.
const QString kSource = QStringLiteral("the bytes");
// In bytes. It has to stay above the size of the library and album fixtures, which are read with
// it, and the oversized case below is built from it.
constexpr qint64 kLimit = 4096;

// The check does not stop the test, because a fatal assertion cannot be used in a function that
// returns a value. A missing fixture thus gives empty bytes, and the test goes on to fail on
// those.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(ALBUMORA_TEST_DATA "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

TEST(LibraryFilesRead, BytesThatHoldNoDictionaryAreRefusedWithAReasonNamingTheirSource)
{
    // Apart from its length, the last case is a well-formed dictionary: 6 + 4096 + 3 = 4105 bytes
    // against a limit of 4096. Only the size can be the reason for refusing it.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"empty", QByteArray(""), ""},
        {"an array", QByteArray("(a, b)"), "does not hold a dictionary"},
        {"a string", QByteArray("\"text\""), "does not hold a dictionary"},
        {"damaged old-style text", QByteArray("{PagePaths = (a, b;}"), "cannot be read"},
        {"damaged XML", QByteArray("<?xml version=\"1.0\"?><plist><dict><key>A</key></plist>"), "cannot be read"},
        {"past the limit", QByteArray("{A = \"") + QByteArray(kLimit, 'x') + "\";}", "too large"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One error for each reader, so that a message left by one cannot pass for another's.
        IoError dictError, libraryError, albumError;
        EXPECT_FALSE(readDictionaryData(c.bytes, kLimit, kSource, &dictError));
        EXPECT_FALSE(libraryFromData(c.bytes, kLimit, kSource, &libraryError));
        EXPECT_FALSE(albumFromData(c.bytes, kLimit, kSource, &albumError));
        // The three readers must agree on the refusal, whether they want a plain dictionary, a
        // library or an album.
        for (const IoError *error : {&dictError, &libraryError, &albumError}) {
            EXPECT_TRUE(error->message.startsWith(kSource)) << error->message.toStdString();
            EXPECT_TRUE(error->message.contains(QLatin1String(c.reason))) << error->message.toStdString();
            EXPECT_EQ(error->path, kSource);
        }
    }
}

TEST(LibraryFilesRead, ALibraryAndAnAlbumReadFromBytesAsFromTheirFiles)
{
    const QString library = QStringLiteral("library/Scrapbooks/Library.xml");
    const std::optional<Library> fromBytes = libraryFromData(fixture(library), kLimit, kSource);
    const std::optional<Library> fromFile =
        readLibrary(QStringLiteral(ALBUMORA_TEST_DATA "/") + library, kLimit);
    // Both results must be there before they are dereferenced below.
    ASSERT_TRUE(fromBytes && fromFile);
    // Compared with fixed names as well as with the file's result, since two readers wrong in the
    // same way would still agree with each other.
    EXPECT_EQ(fromBytes->albumNames, QStringList({"Summer Holiday", "Birthday"}));
    EXPECT_EQ(fromBytes->albumPaths, fromFile->albumPaths);
    EXPECT_EQ(fromBytes->albumNames, fromFile->albumNames);
    EXPECT_EQ(fromBytes->selectedAlbumIndex, fromFile->selectedAlbumIndex);

    const QString album = QStringLiteral("library/Scrapbooks/Summer Holiday/Summer Holiday.albumoraad");
    const std::optional<Album> albumBytes = albumFromData(fixture(album), kLimit, kSource);
    // The same fixture read through its path, so a difference can only come from the way the bytes
    // were obtained.
    const std::optional<Album> albumFile = readAlbum(QStringLiteral(ALBUMORA_TEST_DATA "/") + album, kLimit);
    ASSERT_TRUE(albumBytes && albumFile);
    EXPECT_EQ(albumBytes->pageNames, QStringList({"Beach", "Harbour"}));
    EXPECT_EQ(albumBytes->pagePaths, albumFile->pagePaths);
    EXPECT_EQ(albumBytes->pageSpreads, albumFile->pageSpreads);
    EXPECT_EQ(albumBytes->pageWidth, 864);
    EXPECT_EQ(albumBytes->pageHeight, albumFile->pageHeight);
}

TEST(LibraryFilesRead, AnOldStyleAlbumTakesTheKindsOlderVersionsStored)
{
    // Numbers come here as quoted text and flags as YES and NO. The second path is an array, not a
    // string, and the height is far outside the range of page sizes.
    const std::optional<Album> album = albumFromData(
        "{PageNames = (One, Two); PagePaths = (\"/a/One.albumora\", (7)); PageSpreads = (YES, NO);"
        " SelectedPageIndex = \"1\"; PageWidth = \"612.5\"; PageHeight = 1e9;}",
        kLimit, kSource);
    ASSERT_TRUE(album);
    // The entry that is not a string becomes an empty path instead of being dropped, so the second
    // path still lines up with the second name.
    EXPECT_EQ(album->pagePaths, QStringList({"/a/One.albumora", ""}));
    EXPECT_TRUE(album->hasPageSpreads);
    EXPECT_EQ(album->pageSpreads, QList<bool>({true, false}));
    EXPECT_EQ(album->selectedPageIndex, 1);
    // The fraction survives the reading from text; the side is not cut to a whole number.
    EXPECT_EQ(album->pageWidth, 612.5);
    EXPECT_EQ(album->pageHeight, 0) << "a side no paper has is not stored";
}

TEST(LibraryFilesRead, DimensionInfoIsTheDictionaryOfThePagesContentsOrNothing)
{
    // Only a dictionary under the key counts. An array there, a missing key, and text that ends
    // too early all give the same empty result.
    const struct {
        const char *name;
        QByteArray contents;
        bool found;
    } cases[] = {
        {"a dictionary", "{DimensionInfo = {labelWidth = 864; numRows = 5;}; GraphicsList = ();}", true},
        {"no dictionary", "{DimensionInfo = (864, 5);}", false},
        {"no key", "{GraphicsList = ();}", false},
        {"empty", "", false},
        {"damaged", "{DimensionInfo = {labelWidth = 864;", false},
        {"XML, which contents never are", fixture(QStringLiteral("library/Scrapbooks/Library.xml")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // There is no error to fill in, so a caller cannot tell damaged contents from contents
        // without the key.
        const std::optional<QVariantMap> info = dimensionInfoFromContents(c.contents);
        // Fatal on a mismatch, so that the value is looked at only in the case that should have
        // one.
        ASSERT_EQ(info.has_value(), c.found);
        if (info) {
            // Compared as text, so the check holds whether the number was kept as a string or
            // converted.
            EXPECT_EQ(info->value(QStringLiteral("labelWidth")).toString(), QStringLiteral("864"));
        }
    }
}

} // namespace
