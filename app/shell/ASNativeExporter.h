#pragma once
// The program's own format: a page exports as a copy of its package, an album as a copy of its folder.
// The copy goes beside what stands at the name and is swapped in, so a failed copy leaves that as it was.
#include "ASExporter.h"

class ASNativeExporter : public ASExporter
{
public:
    bool writePage(ASExportSession &session, const ExportFormatDictionary &format, bool rightSideOfSpread,
                   QString *reason) override;
    bool writeAlbum(ASExportSession &session, const ExportFormatDictionary &format, QString *destination,
                    QString *reason) override;
};
