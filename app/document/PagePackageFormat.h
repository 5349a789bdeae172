#pragma once
// What a page package and an album look like on disk, said once for every layer above: the names of
// the package's entries and of the album files, the one way a stored name finds its file inside a
// package, the "GraphicsList" that pages and the graphics pasteboard share, and the readers of the
// album library's files.
//
// Everything here reads data from outside. The readers bound what they read before they allocate,
// refuse what is damaged with an IoError that says why, and never answer half a result; a name read
// from a file leads at most to a plain file directly inside the package it came with.
#include "GraphicPtr.h"
#include "IoError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace PagePackageFormat {

// ---- Entries of a page package

inline const QString ContentsFile = QStringLiteral("Contents.zemrad");   // the page: an old-style dictionary
inline const QString PreviewFile = QStringLiteral("Preview.jpg");        // the page drawn whole
inline const QString ThumbnailFile = QStringLiteral("Preview120.jpg");   // at most 120 (a spread 240) wide
inline const QString AuthorFile = QStringLiteral("Author");              // archived name, address and picture
inline const QString CommentsFile = QStringLiteral("Comments");          // UTF-8 text
inline const QString QuickLookFolder = QStringLiteral("QuickLook");      // links to the preview, for the desktop
inline const QString SpotlightFile = QStringLiteral("Spotlight");        // XML search metadata

// ---- Extensions of pages, albums and templates, and the album library's files

inline const QString PageExtension = QStringLiteral("albumora");
inline const QString AlbumExtension = QStringLiteral("albumoraa");
inline const QString PageTemplateExtension = QStringLiteral("albumorapt");
inline const QString AlbumTemplateExtension = QStringLiteral("albumoraat");
inline const QString SmartPageTemplateExtension = QStringLiteral("albumorasp");
inline const QString SmartAlbumTemplateExtension = QStringLiteral("albumorasa");
inline const QString TemplateLibraryExtension = QStringLiteral("albumoratl");
// An album folder's page list: "<folder name>.albumoraad" inside the folder.
inline const QString AlbumDictionaryExtension = QStringLiteral("albumoraad");
// The page list's name before albums were folders of their own name.
inline const QString OldAlbumDictionaryFile = QStringLiteral("Album.xml");
// The list of albums, in the Scrapbooks folder.
inline const QString LibraryFile = QStringLiteral("Library.xml");

// ---- Entries, found by the names a page stores

// The plain file of the package that a stored name (an image or background path, a name from the
// pasteboard) stands for: its last component, directly inside the package, never a link; a null
// string when there is none.
QString entryFile(const QString &package, const QString &storedName);
// A file that is not a symbolic link.
bool isPlainFile(const QString &path);
// A whole file of at most maxBytes: null with *error filled when it is missing, larger, or unreadable.
QByteArray readBoundedFile(const QString &path, qint64 maxBytes, IoError *error = nullptr);
// The bytes of the package's contents entry, refused as above and when the package is no folder.
QByteArray readContents(const QString &package, IoError *error = nullptr);

// ---- Graphics as property lists: "GraphicsList", in page contents and on the pasteboard

using Layers = QList<GraphicList>;   // one page: its layers, back to front
using GraphicsTree = QList<Layers>;  // every page
inline const QString GraphicsListKey = QStringLiteral("GraphicsList");

// The old-style dictionary in the data; nothing, with *error filled, for anything else or more than
// maxBytes.
std::optional<QVariantMap> dictionaryFromData(const QByteArray &data, qsizetype maxBytes, IoError *error = nullptr);
// The pages of a "GraphicsList" value in any of its three nesting forms (pages of layers of graphics,
// pages of graphics, a flat list of graphics); a page of the two shorter forms puts its graphics on
// layer 1 above an empty layer 0. Entries that are no graphic are left out. Image paths in the
// dictionaries come from outside: each is cut down to its file name unless it lies inside one of
// allowedFolders. Nothing, with *error filled, when the list holds more than any page can.
std::optional<GraphicsTree> readGraphicsTree(const QVariant &graphicsList, const QStringList &allowedFolders,
                                             IoError *error = nullptr);
// Every graphic of the tree, page by page and layer by layer.
GraphicList flattened(const GraphicsTree &pages);
// The "GraphicsList" value of pages, or of one layer. The stored form names image files by their
// names inside the package only; the other keeps the full paths, for the pasteboard.
QVariantList graphicsListForPages(const GraphicsTree &pages, bool storedForm);
QVariantList graphicsListForLayer(const GraphicList &graphics, bool storedForm);
// The stored form for the old-style writer only, written to the same text: each layer's graphics as a
// PropertyList::GeneratedArray, whose dictionaries are made one by one as they are written, so that a
// save never holds every graphic's dictionary at once. The graphics must outlive the writing.
QVariantList generatedGraphicsListForPages(const GraphicsTree &pages);

// ---- Stored values of the album files, which older versions wrote in other kinds

// A boolean, a number, or the old-style strings "YES"/"NO"; false for anything else.
bool storedFlag(const QVariant &value);
// The elements of an array; empty for anything else.
QVariantList storedList(const QVariant &value);
// The strings of an array; an element that is no string becomes an empty string, which names nothing.
QStringList storedStrings(const QVariant &value);
// A page side (single precision, as stored); 0 for anything that cannot be one.
double storedPageSide(const QVariant &value);

// ---- The album library's files

// The dictionary in the property-list file at path (either text form). Nothing without an error when
// nothing is there; nothing with *error filled when it is no file, larger than maxBytes, damaged or
// not a dictionary.
std::optional<QVariantMap> readDictionaryFile(const QString &path, qint64 maxBytes, IoError *error = nullptr);
// The same reading of bytes already in hand, which source names in the error: a dictionary, or nothing
// with *error filled (empty bytes are damaged, not missing).
std::optional<QVariantMap> readDictionaryData(const QByteArray &bytes, qint64 maxBytes, const QString &source,
                                              IoError *error = nullptr);

// Library.xml: the album folders in their order, their names and the selected row.
struct Library {
    QStringList albumPaths;
    QStringList albumNames;
    int selectedAlbumIndex = 0;
};
std::optional<Library> readLibrary(const QString &path, qint64 maxBytes, IoError *error = nullptr);
std::optional<Library> libraryFromData(const QByteArray &bytes, qint64 maxBytes, const QString &source,
                                       IoError *error = nullptr);

// "<folder>.albumoraad": the pages of an album in their order, their names, which are spreads, the
// selected page and the album's page size (0 where none is stored).
struct Album {
    QStringList pagePaths;
    QStringList pageNames;
    bool hasPageSpreads = false;  // an album without the key takes every page as a single page
    QList<bool> pageSpreads;
    int selectedPageIndex = 0;
    double pageWidth = 0;
    double pageHeight = 0;
};
std::optional<Album> readAlbum(const QString &path, qint64 maxBytes, IoError *error = nullptr);
std::optional<Album> albumFromData(const QByteArray &bytes, qint64 maxBytes, const QString &source,
                                   IoError *error = nullptr);
// The same reading of an album dictionary already in hand (one that is changed and written back).
Album albumFromDictionary(const QVariantMap &dict);

// The "DimensionInfo" of the page package at pagePath, read from its contents; nothing when the
// contents are missing, empty, too large or damaged.
std::optional<QVariantMap> dimensionInfoOfPage(const QString &pagePath);
// The same from the bytes of a page's contents.
std::optional<QVariantMap> dimensionInfoFromContents(const QByteArray &contents);

} // namespace PagePackageFormat
