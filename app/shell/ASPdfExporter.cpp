/*
 * The page goes to the path in the format dictionary, the album to *destination, which must not be
 * null; the session's answer is returned unchanged.
 */
#include "ASPdfExporter.h"

#include "ASExportSession.h"

bool ASPdfExporter::writePage(ASExportSession &session, const ExportFormatDictionary &format, bool rightSideOfSpread, QString *)
{
    return session.printPageToPdf(format.filePath, rightSideOfSpread);
}

bool ASPdfExporter::writeAlbum(ASExportSession &session, const ExportFormatDictionary &, QString *destination, QString *)
{
    return session.printAlbumToPdf(*destination);
}
