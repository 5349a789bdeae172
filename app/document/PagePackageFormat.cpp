// The entries of a page package, the stored values of the album files and the readers of the album
// library. The graphics of "GraphicsList" are read in PagePackageFormatGraphics.cpp.
#include "PagePackageFormat.h"

#include "ASDocument.h"
#include "PathUtilities.h"
#include "PropertyList.h"
#include "StringForms.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace PagePackageFormat {

namespace {
// A page side beyond this is a damaged file rather than paper; it would only make huge pictures.
constexpr double kMaxPageSide = 100000.0;
} // namespace

// ---- Entries

QString entryFile(const QString &package, const QString &storedName)
{
    return resolveStoredNameInFolder(package, storedName);
}

bool isPlainFile(const QString &path)
{
    // isFile follows links and is true for a link to a file, so the link test is needed as well.
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// Callers tell failure from an empty file by isNull, not isEmpty, so each failing path returns a
// null array and a successful read never does.
QByteArray readBoundedFile(const QString &path, qint64 maxBytes, IoError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        IoError::fail(error, QStringLiteral("\"%1\" could not be opened: %2").arg(path, file.errorString()), path);
        return QByteArray();
    }
    // The size is checked on what is read, not only on what the folder says: the file may grow.
    if (file.size() > maxBytes) {
        IoError::fail(error, QStringLiteral("\"%1\" is too large (%2 bytes).").arg(path).arg(file.size()), path);
        return QByteArray();
    }
    // What the file holds and one byte more, which tells a file that grew past the limit. A read asks
    // for no more than the file's size at first, because a read of n bytes sets aside n bytes whatever
    // the file holds (the limit of a page's contents is half a gigabyte).
    QByteArray bytes;
    // With a limit of 4096 and a file of 1000 bytes, the first read asks for 1001 and gets 1000.
    // The second is cut to 3097, the room left up to 4097, and comes back empty, which ends the
    // loop.
    qint64 ask = std::min(file.size(), maxBytes) + 1;
    for (;;) {
        const QByteArray chunk = file.read(std::min(ask, maxBytes + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > maxBytes)
            break;
        ask = qint64(1) << 16;  // the file grew since its size was read: on in small steps
    }
    // An empty chunk means either the end of the file or a failed read, and only the file's error
    // state tells them apart. Without this test a partly read file would pass as whole.
    if (file.error() != QFileDevice::NoError) {
        IoError::fail(error, QStringLiteral("\"%1\" could not be read: %2").arg(path, file.errorString()), path);
        return QByteArray();
    }
    // A file of exactly maxBytes is accepted; the one surplus byte the loop may read is what shows
    // that there was more.
    if (bytes.size() > maxBytes) {
        IoError::fail(error, QStringLiteral("\"%1\" is too large.").arg(path), path);
        return QByteArray();
    }
    if (bytes.isNull())
        bytes = QByteArray("");  // an empty file is read, and is not a failure
    return bytes;
}

QByteArray readContents(const QString &package, IoError *error)
{
    const QFileInfo info(package);
    if (!info.isDir()) {
        IoError::fail(error, QStringLiteral("\"%1\" is not a page package.").arg(package), package);
        return QByteArray();
    }
    const QString contents = entryFile(package, ContentsFile);
    if (contents.isEmpty()) {
        IoError::fail(error, QStringLiteral("\"%1\" holds no page contents.").arg(package), package);
        return QByteArray();
    }
    IoError readError;
    const QByteArray bytes = readBoundedFile(contents, ASDocument::MaxContentsFileBytes, &readError);
    // The caller gets a message about the package, not the inner one. An empty contents entry is
    // no failure here and comes back as empty bytes, which dimensionInfoFromContents turns down
    // itself.
    if (bytes.isNull())
        IoError::fail(error, QStringLiteral("The contents of \"%1\" could not be read.").arg(package), contents);
    return bytes;
}

// ---- Stored values

bool storedFlag(const QVariant &value)
{
    // Decided by the stored type because QVariant's own toBool takes a string such as "NO" for
    // true.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return boolValue(value.toString());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        // Compared as a double, so 0.25 counts as true; rounded to an integer first it would be
        // lost.
        return value.toDouble() != 0.0;
    default:
        return false;
    }
}

QVariantList storedList(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    // Qt treats a string list as a type of its own, so it is rebuilt as a variant list and callers
    // need to handle one kind only.
    if (value.typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString &text : value.toStringList())
            list.append(text);
        return list;
    }
    return {};
}

QStringList storedStrings(const QVariant &value)
{
    QStringList strings;
    const QVariantList list = storedList(value);
    // Positions are kept: "A", 7, "C" becomes "A", "", "C". Dropping the number would shift "C" to
    // index 1, away from its entry in a parallel list and from a stored selected index.
    for (const QVariant &item : list)
        strings.append(item.typeId() == QMetaType::QString ? item.toString() : QString());
    return strings;
}

double storedPageSide(const QVariant &value)
{
    const double side = floatValue(value);
    // A side of 100000 is kept, while 100001, -5, infinity and NaN all become 0, the value that
    // stands for no stored size.
    return (std::isfinite(side) && side > 0.0 && side <= kMaxPageSide) ? side : 0.0;
}

// ---- The album library's files

std::optional<QVariantMap> readDictionaryFile(const QString &path, qint64 maxBytes, IoError *error)
{
    const QFileInfo info(path);
    // The error is left untouched here, so a caller that must tell a missing file from a damaged
    // one has to pass in a clear error and look at it afterwards. A link whose target is gone also
    // counts as missing.
    if (!info.exists())
        return std::nullopt;
    if (!info.isFile()) {
        IoError::fail(error, QStringLiteral("%1 is not a file").arg(path), path);
        return std::nullopt;
    }
    if (info.size() > maxBytes) {
        IoError::fail(error, QStringLiteral("%1 is too large (%2 bytes)").arg(path).arg(info.size()), path);
        return std::nullopt;
    }
    // The inner error is collected separately so that its text can be set into a message that
    // starts with the path.
    IoError readError;
    const QByteArray bytes = readBoundedFile(path, maxBytes, &readError);
    if (bytes.isNull()) {
        IoError::fail(error, QStringLiteral("%1 cannot be read: %2").arg(path, readError.message), path);
        return std::nullopt;
    }
    return readDictionaryData(bytes, maxBytes, path, error);
}

std::optional<QVariantMap> readDictionaryData(const QByteArray &bytes, qint64 maxBytes, const QString &source,
                                              IoError *error)
{
    // Bytes from readDictionaryFile are already within the limit; this guards the callers that
    // bring their own bytes, before anything is parsed.
    if (bytes.size() > maxBytes) {
        IoError::fail(error, QStringLiteral("%1 is too large (%2 bytes)").arg(source).arg(bytes.size()), source);
        return std::nullopt;
    }
    PropertyList::Error parseError;
    const QVariant value = PropertyList::read(bytes, &parseError);
    if (parseError.isError()) {
        // The error is optional. The converted parse error is kept, but its message is replaced by
        // one that names the source.
        if (error) {
            *error = IoError::fromParseError(parseError, source);
            error->message = QStringLiteral("%1 cannot be read: %2").arg(source, parseError.toString());
        }
        return std::nullopt;
    }
    // Well-formed data can still hold a list or a string at the top, which is refused.
    if (value.typeId() != QMetaType::QVariantMap) {
        IoError::fail(error, QStringLiteral("%1 does not hold a dictionary").arg(source), source);
        return std::nullopt;
    }
    return value.toMap();
}

namespace {
// Missing keys give empty lists. The lengths of the two lists are not compared and the selected
// index is not checked against them, so users of the result must check before indexing.
Library libraryFromDictionary(const QVariantMap &dict)
{
    Library library;
    library.albumPaths = storedStrings(dict.value(QStringLiteral("AlbumPaths")));
    library.albumNames = storedStrings(dict.value(QStringLiteral("AlbumNames")));
    library.selectedAlbumIndex = intValue(dict.value(QStringLiteral("SelectedAlbumIndex")));
    return library;
}
} // namespace

std::optional<Library> readLibrary(const QString &path, qint64 maxBytes, IoError *error)
{
    // An empty result passes straight on, with the reader's distinction intact: no error means no
    // file.
    const std::optional<QVariantMap> dict = readDictionaryFile(path, maxBytes, error);
    if (!dict)
        return std::nullopt;
    return libraryFromDictionary(*dict);
}

std::optional<Library> libraryFromData(const QByteArray &bytes, qint64 maxBytes, const QString &source,
                                       IoError *error)
{
    const std::optional<QVariantMap> dict = readDictionaryData(bytes, maxBytes, source, error);
    if (!dict)
        return std::nullopt;
    return libraryFromDictionary(*dict);
}

std::optional<Album> readAlbum(const QString &path, qint64 maxBytes, IoError *error)
{
    const std::optional<QVariantMap> dict = readDictionaryFile(path, maxBytes, error);
    if (!dict)
        return std::nullopt;
    return albumFromDictionary(*dict);
}

std::optional<Album> albumFromData(const QByteArray &bytes, qint64 maxBytes, const QString &source, IoError *error)
{
    const std::optional<QVariantMap> dict = readDictionaryData(bytes, maxBytes, source, error);
    if (!dict)
        return std::nullopt;
    return albumFromDictionary(*dict);
}

Album albumFromDictionary(const QVariantMap &dict)
{
    Album album;
    album.pagePaths = storedStrings(dict.value(QStringLiteral("PagePaths")));
    album.pageNames = storedStrings(dict.value(QStringLiteral("PageNames")));
    // Tested by key, because an empty list alone could not tell a stored empty array from an album
    // without the key.
    album.hasPageSpreads = dict.contains(QStringLiteral("PageSpreads"));
    // Flags of different kinds may be mixed in one array: true, "NO", 1 gives true, false, true.
    // The number of flags is not matched to the number of pages.
    for (const QVariant &flag : storedList(dict.value(QStringLiteral("PageSpreads"))))
        album.pageSpreads.append(storedFlag(flag));
    album.selectedPageIndex = intValue(dict.value(QStringLiteral("SelectedPageIndex")));
    album.pageWidth = storedPageSide(dict.value(QStringLiteral("PageWidth")));
    album.pageHeight = storedPageSide(dict.value(QStringLiteral("PageHeight")));
    return album;
}

std::optional<QVariantMap> dimensionInfoOfPage(const QString &pagePath)
{
    // A failed read yields null bytes, which the next function answers with nothing; the reason
    // for the failure is not passed on.
    return dimensionInfoFromContents(readContents(pagePath));
}

std::optional<QVariantMap> dimensionInfoFromContents(const QByteArray &contents)
{
    if (contents.isEmpty())
        return std::nullopt;
    const std::optional<QVariantMap> dict = dictionaryFromData(contents, ASDocument::MaxContentsFileBytes);
    // Contents that do not parse and contents without the key both leave an invalid variant, so
    // the single type test below covers both, as well as a value of another kind.
    const QVariant info = dict ? dict->value(QStringLiteral("DimensionInfo")) : QVariant();
    if (info.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return info.toMap();
}

} // namespace PagePackageFormat
