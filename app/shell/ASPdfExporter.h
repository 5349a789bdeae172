#pragma once
// PDF through the print system: the page with its text as text and its shapes as vectors (the right
// half of a spread when asked), an album as one file with a page per printed page.
#include "ASExporter.h"

class ASPdfExporter : public ASExporter
{
public:
    bool writePage(ASExportSession &session, const ExportFormatDictionary &format, bool rightSideOfSpread,
                   QString *reason) override;
    bool writeAlbum(ASExportSession &session, const ExportFormatDictionary &format, QString *destination,
                    QString *reason) override;
};
