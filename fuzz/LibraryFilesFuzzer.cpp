// The typed readers of the album library's files on arbitrary bytes: the library list, an album's page
// list (each in either text form) and the "DimensionInfo" of a page's contents. Each answers a value or
// refuses the bytes with a reason, never both and never neither; a library or an album that reads keeps
// its values within their bounds and, written back as a dictionary of those values, reads the same.
#include "FuzzSupport.h"
#include "PagePackageFormat.h"
#include "PropertyList.h"

#include <cmath>

namespace {

using namespace PagePackageFormat;

// The limit the library controller reads its files with; inputs stay far below it.
constexpr qint64 kMaxBytes = qint64(64) << 20;
const QString kSource = QStringLiteral("fuzz input");
constexpr double kLargestPageSide = 100000.0;

QVariantList listOf(const QStringList &strings)
{
    QVariantList list;
    for (const QString &text : strings)
        list.append(text);
    return list;
}

void checkPageSide(double side)
{
    FUZZ_CHECK(side == 0.0 || (std::isfinite(side) && side > 0.0 && side <= kLargestPageSide), "page side %g", side);
    FUZZ_CHECK(double(float(side)) == side, "page side %g is not single precision", side);
}

template <class Value>
Value readBack(const QVariantMap &dict, std::optional<Value> (*reader)(const QByteArray &, qint64, const QString &,
                                                                      IoError *))
{
    // The program writes these files as XML, which cannot hold every character an old-style file can
    // (control characters); such values go back in the old-style form the readers also take.
    PropertyList::Error writeError;
    QByteArray written = PropertyList::writeXml(dict, &writeError);
    if (writeError.isError()) {
        writeError = PropertyList::Error();
        written = PropertyList::writeOldStyle(dict, &writeError);
    }
    FUZZ_CHECK(!writeError.isError(), "the values do not write: %s", qPrintable(writeError.message));
    IoError error;
    const std::optional<Value> back = reader(written, kMaxBytes, kSource, &error);
    FUZZ_CHECK(back.has_value(), "written values do not read: %s", qPrintable(error.toString()));
    return *back;
}

void checkLibrary(const QByteArray &bytes, bool isDictionary)
{
    IoError error;
    const std::optional<Library> library = libraryFromData(bytes, kMaxBytes, kSource, &error);
    FUZZ_CHECK(library.has_value() == isDictionary, "the library reader and the dictionary reader disagree");
    FUZZ_CHECK(library.has_value() != error.isError(), "library and reason disagree: %s", qPrintable(error.message));
    if (!library)
        return;
    const QVariantMap dict{{QStringLiteral("AlbumPaths"), listOf(library->albumPaths)},
                           {QStringLiteral("AlbumNames"), listOf(library->albumNames)},
                           {QStringLiteral("SelectedAlbumIndex"), qint64(library->selectedAlbumIndex)}};
    const Library back = readBack<Library>(dict, libraryFromData);
    FUZZ_CHECK(back.albumPaths == library->albumPaths && back.albumNames == library->albumNames &&
                   back.selectedAlbumIndex == library->selectedAlbumIndex,
               "the library changed on its way back");
}

void checkAlbum(const QByteArray &bytes, bool isDictionary)
{
    IoError error;
    const std::optional<Album> album = albumFromData(bytes, kMaxBytes, kSource, &error);
    FUZZ_CHECK(album.has_value() == isDictionary, "the album reader and the dictionary reader disagree");
    FUZZ_CHECK(album.has_value() != error.isError(), "album and reason disagree: %s", qPrintable(error.message));
    if (!album)
        return;
    FUZZ_CHECK(album->hasPageSpreads || album->pageSpreads.isEmpty(), "spreads read from no spread list");
    checkPageSide(album->pageWidth);
    checkPageSide(album->pageHeight);

    QVariantMap dict{{QStringLiteral("PagePaths"), listOf(album->pagePaths)},
                     {QStringLiteral("PageNames"), listOf(album->pageNames)},
                     {QStringLiteral("SelectedPageIndex"), qint64(album->selectedPageIndex)}};
    if (album->hasPageSpreads) {
        QVariantList spreads;
        for (bool spread : album->pageSpreads)
            spreads.append(spread);
        dict.insert(QStringLiteral("PageSpreads"), spreads);
    }
    if (album->pageWidth > 0)
        dict.insert(QStringLiteral("PageWidth"), album->pageWidth);
    if (album->pageHeight > 0)
        dict.insert(QStringLiteral("PageHeight"), album->pageHeight);
    const Album back = readBack<Album>(dict, albumFromData);
    FUZZ_CHECK(back.pagePaths == album->pagePaths && back.pageNames == album->pageNames &&
                   back.hasPageSpreads == album->hasPageSpreads && back.pageSpreads == album->pageSpreads &&
                   back.selectedPageIndex == album->selectedPageIndex && back.pageWidth == album->pageWidth &&
                   back.pageHeight == album->pageHeight,
               "the album changed on its way back");
}

void checkDimensionInfo(const QByteArray &bytes)
{
    const std::optional<QVariantMap> info = dimensionInfoFromContents(bytes);
    if (!info)
        return;
    // The page's contents are old-style text; what reads there must be a dictionary holding it.
    const std::optional<QVariantMap> contents = dictionaryFromData(bytes, kMaxBytes);
    FUZZ_CHECK(contents.has_value(), "dimension info from contents that do not read");
    FUZZ_CHECK(sameValue(contents->value(QStringLiteral("DimensionInfo")), QVariant(*info)),
               "the dimension info differs from the contents'");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    IoError error;
    const std::optional<QVariantMap> dict = readDictionaryData(bytes, kMaxBytes, kSource, &error);
    FUZZ_CHECK(dict.has_value() != error.isError(), "dictionary and reason disagree: %s", qPrintable(error.message));
    FUZZ_CHECK(dict || error.path == kSource, "the reason names \"%s\"", qPrintable(error.path));
    checkLibrary(bytes, dict.has_value());
    checkAlbum(bytes, dict.has_value());
    checkDimensionInfo(bytes);
    return 0;
}
