#pragma once
// What an exporter asks of the export run it writes for: the selected page's package and the album's
// folder, the open page rendered at a resolution or printed into a PDF file, the album's pages rendered
// one after the other, and the kind of progress the run shows. The export controller implements it.
#include <QImage>
#include <QString>

#include <functional>

class ASExportSession
{
public:
    virtual ~ASExportSession() = default;

    // The package of the selected page and the folder of the album being exported; empty for none.
    virtual QString selectedPagePackage() const = 0;
    virtual QString selectedAlbumFolder() const = 0;
    // The open page, or the album, printed into a PDF file through the print system: text stays text
    // and shapes stay vectors. The right half of a spread when asked. Answers whether the file was made.
    virtual bool printPageToPdf(const QString &path, bool rightSideOfSpread) = 0;
    virtual bool printAlbumToPdf(const QString &path) = 0;
    // The open page (its right half when asked) at that many dots per inch; null when it cannot be drawn.
    virtual QImage renderPage(int resolution, bool rightSideOfSpread) = 0;
    // Each printed page of the album rendered in turn and handed to write (its index from 0), the
    // progress sheet counting them; stops at the first write that fails and answers false then.
    virtual bool renderAlbumPages(int resolution, const std::function<bool(int page, const QImage &bitmap)> &write) = 0;
    // The progress sheet shows no count (a copy whose length is not known).
    virtual void setProgressIndeterminate() = 0;
};
