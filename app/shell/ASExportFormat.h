#pragma once
// One row of the export format table: what the export panel and its accessory show for a format and
// how an export in it behaves. The exporters are registered with their rows (ASExporterRegistry); the
// accessory's format pop-up, the panel's allowed file types and the controls that apply are read from
// these rows, never from literal tags.
#include <QString>
#include <QStringList>

struct ASExportFormat {
    int tag = 0;                  // the format's ExportFormatDictionary::FormatType, the pop-up item's tag
    QString title;                // the pop-up item
    QStringList pageFileTypes;    // the save panel's allowed types for a page
    QStringList albumFileTypes;   // for an album; empty for a folder of page files (any name)
    bool hasResolution = false;   // the resolution pop-up applies
    bool hasCompression = false;  // the TIFF compression pop-up and its "Compression:" label apply
    bool hasQuality = false;      // the JPEG quality slider and its "Quality:" label apply
    bool albumIsFolderOfPages = false;  // an album becomes a folder of page files, named without an extension
    bool asksForSpreadSide = false;     // a page that is a spread asks which of its halves to write
    bool showsProgress = true;    // the export shows a progress sheet (a print run shows its own)
};
