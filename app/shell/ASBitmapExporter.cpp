/*
 * Writes rendered pages to disk as bitmaps of the one format given at construction. The session
 * does the rendering, and both writePage and writeAlbum end in writeBitmap, which passes on the
 * compression and quality settings and brings back the writer's message.
 */
#include "ASBitmapExporter.h"

#include "ASExportSession.h"
#include "IoError.h"
#include "LocalizedString.h"
#include "PathUtilities.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A resolution of zero or less counts as unset and becomes 72.
int resolutionOf(const ExportFormatDictionary &format)
{
    return format.resolution > 0 ? format.resolution : 72;
}

}  // namespace

ASBitmapExporter::ASBitmapExporter(BitmapWriter::Format format) : m_format(format) {}

bool ASBitmapExporter::writeBitmap(const QString &path, const QImage &bitmap, const ExportFormatDictionary &format,
                                   QString *reason) const
{
    // The message is copied on success as well, so the returned flag, not the reason, tells
    // whether writing worked; reason must not be null.
    IoError error;
    const bool written = BitmapWriter::writeImage(path, bitmap, m_format, format.tiffCompression, format.jpegQuality, &error);
    *reason = error.message;
    return written;
}

bool ASBitmapExporter::writePage(ASExportSession &session, const ExportFormatDictionary &format, bool rightSideOfSpread,
                                 QString *reason)
{
    return writeBitmap(format.filePath, session.renderPage(resolutionOf(format), rightSideOfSpread), format, reason);
}

bool ASBitmapExporter::writeAlbum(ASExportSession &session, const ExportFormatDictionary &format, QString *destination,
                                  QString *reason)
{
    // The folder is new: whatever already stands at the typed name is kept, and the folder takes a
    // name of its own beside it.
    if (QFileInfo::exists(*destination) || QFileInfo(*destination).isSymLink())
        *destination = stringByMakingPathUnique(*destination);
    // mkpath also makes missing parent folders. The caller's destination has already been changed
    // to the name really used.
    if (!QDir().mkpath(*destination)) {
        *reason = LocalizedString(QStringLiteral("The folder could not be made."), QStringLiteral("DialogStrings"));
        return false;
    }
    const QString folder = *destination;
    // The extension follows the dictionary's type while the contents follow m_format, so the two
    // must name the same format.
    const QString extension = ExportFormatDictionary::pageFileExtension(format.formatType);
    return session.renderAlbumPages(resolutionOf(format), [&](int page, const QImage &bitmap) {
        // Page indexes start at 0 and file names at 1, so index 0 is written as "Page 1".
        const QString file = QString::asprintf("%s/Page %d.%s", folder.toUtf8().constData(), page + 1,
                                               extension.toUtf8().constData());
        return writeBitmap(file, bitmap, format, reason);
    });
}
