#pragma once
// Where the browser finds a kit's files in the library: every path it builds from a stored name goes
// through here. Stored names come from the library store, which any program can write, so a name is
// used only when it is one plain file name ("Spring.tessakit", "rose.png": no "/", not "." or "..",
// no NUL), and a path is refused when it leads through a symbolic link or out of its folder.
//
//   kitFolder(kit)              KVLibraryPath()/Kits/<kit filename>
//   imagePath(kit, graphic)     <kit folder>/Images/<graphic filename>
//   thumbnailPath, detailedThumbnailPath, kitPreviewPaths, artistPicturePath: the pictures of
//   TessakitFile.h inside the kit folder
// A refused name answers a null path; a path to a file that is missing is still answered (the
// caller reads nothing there).
#include <QString>
#include <QStringList>

namespace KVKitPaths {

QString kitsFolder();  // KVLibraryPath() + "/Kits"
// Null unless name is one plain file name.
bool isPlainName(const QString &name);
QString kitFolder(const QString &kitFilename);
QString imagePath(const QString &kitFilename, const QString &graphicFilename);
QString thumbnailPath(const QString &kitFilename, const QString &graphicFilename);
QString detailedThumbnailPath(const QString &kitFilename, const QString &graphicFilename);
// "Kit_Preview.jpg", then "Kit_Preview.png".
QStringList kitPreviewPaths(const QString &kitFilename);
QString artistPicturePath(const QString &kitFilename);

// The bytes of a file the browser reads for a picture: at most maxBytes, and only a plain file (not
// a link, a folder or a device) that lies inside the library's "Kits" folder. Empty otherwise.
QByteArray readPictureData(const QString &path, qint64 maxBytes = 64 * 1024 * 1024);
// Whether path is a plain file inside the "Kits" folder, reached without a symbolic link.
bool isLibraryFile(const QString &path);

}  // namespace KVKitPaths
