#pragma once
// A bitmap format (TIFF with its compression, JPEG at its quality, PNG): the page rendered at the
// chosen resolution into one file, an album into a new folder of "Page <n>.<extension>" files. One
// exporter of this class is registered for each of the three formats.
#include "ASExporter.h"
#include "BitmapWriter.h"

class ASBitmapExporter : public ASExporter
{
public:
    explicit ASBitmapExporter(BitmapWriter::Format format);

    bool writePage(ASExportSession &session, const ExportFormatDictionary &format, bool rightSideOfSpread,
                   QString *reason) override;
    bool writeAlbum(ASExportSession &session, const ExportFormatDictionary &format, QString *destination,
                    QString *reason) override;

private:
    bool writeBitmap(const QString &path, const QImage &bitmap, const ExportFormatDictionary &format, QString *reason) const;
    BitmapWriter::Format m_format;
};
