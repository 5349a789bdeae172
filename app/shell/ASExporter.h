#pragma once
// One output format of export and print: writes the selected page or album in its format through the
// export run (ASExportSession). Each exporter is registered with its row of the format table in
// ASExporterRegistry; adding a format is one new exporter file and one registration.
//
// A writer answers whether everything was written; on failure it leaves a reason for the user when it
// has one, and never answers true for output it did not make.
#include "ExportFormatDictionary.h"

#include <QString>

class ASExportSession;

class ASExporter
{
public:
    virtual ~ASExporter() = default;

    // The page to format.filePath, its right half when asked.
    virtual bool writePage(ASExportSession &session, const ExportFormatDictionary &format, bool rightSideOfSpread,
                           QString *reason) = 0;
    // The album to *destination, which the exporter may move to a name of its own beside what stands there.
    virtual bool writeAlbum(ASExportSession &session, const ExportFormatDictionary &format, QString *destination,
                            QString *reason) = 0;
};
