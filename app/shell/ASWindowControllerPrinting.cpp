// Print runs of the main window: printing the selected page or album (rendered to PNG files at the
// "Print Quality" resolution first, then printed as one job), PDF output through the same print
// system, the contact-server side of the renderer (which album pages make up a run, their documents
// and rendered files), and the end of a run, which removes the rendered files.
#include "ASWindowController.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASPrintCalibrationController.h"
#include "ASPrintSystem.h"
#include "ASRenderingView.h"
#include "ExportFormatDictionary.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "PathUtilities.h"
#include "UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimeZone>

namespace {

const QString PageDocumentType = QStringLiteral("Albumora Format");

UserDefaults &prefs()
{
    return UserDefaults::standardUserDefaults();
}

// What a print renders first: PNG files at the "Print Quality" resolution.
ExportFormatDictionary printFormat(const QString &path, const char *progress)
{
    ExportFormatDictionary format;
    format.filePath = path;
    format.formatType = ExportFormatDictionary::Png;
    format.resolution = ASRenderingView::printQuality();
    format.tiffCompression = 0;
    format.jpegQuality = 1.0;
    format.progressString = LocalizedString(QString::fromLatin1(progress), QStringLiteral("DialogStrings"));
    return format;
}

}  // namespace

// The format must take the folder as %s and the seconds as %f, in that order. "%s%f" brings no
// separator of its own, so it relies on a folder that ends in a slash, as the fallback below does;
// the double slash that "%s/%f.png" then gives is removed by cleanPath.
QString ASWindowController::temporaryPrintPath(const char *format) const
{
    // Seconds since the platform's reference date, printed with "%f", as the names have always been.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // Dividing by 1000.0 keeps the milliseconds: 12345 ms becomes 12.345, which "%f" prints as
    // 12.345000.
    const double seconds = double(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
    QString folder = ASApplicationContext::current().ASTemporaryFilesPath;
    if (folder.isEmpty())
        folder = QDir::tempPath() + QLatin1Char('/');
    QDir().mkpath(folder);
    QString path = QString::asprintf(format, folder.toUtf8().constData(), seconds);
    path = QDir::cleanPath(path);
    return stringByMakingPathUnique(path, {m_printedPagePath, m_printedAlbumPath});
}

// A run of a single page counts as one; only an album run is counted from the page paths and the
// spreads.
int ASWindowController::numberOfPagesToPrint() const
{
    if (!m_printingAlbum)
        return 1;
    return PrintedPageNumbering::numberOfPages(m_pagePathsArray, m_pageSpreadsArray);
}

int ASWindowController::arrayIndexForPrintingPageNumber(int printedPage, bool *isRightSideOfSpread) const
{
    return PrintedPageNumbering::arrayIndexForPrintingPageNumber(m_pagePathsArray, m_pageSpreadsArray, printedPage,
                                                                 isRightSideOfSpread);
}

// Leaves m_printingDocument pointing at the freshly read page, or null when the number has no
// entry, the entry is a dummy or not a folder, or the read fails. An index outside the array
// yields an empty path through value() and ends the same way.
void ASWindowController::loadPrintingPageAtIndex(int printedPage)
{
    bool right = false;
    const int index = arrayIndexForPrintingPageNumber(printedPage, &right);
    const QString path = m_pagePathsArray.value(index);

    releaseLoadedPrintingDocument();
    // The release above clears the pointer only if it pointed at the loaded page, so any other
    // printing document is dropped here.
    m_printingDocument = nullptr;
    if (path.isEmpty() || PrintedPageNumbering::isDummyEntry(path, "dum") || !QFileInfo(path).isDir())
        return;

    ASApplicationContext &context = ASApplicationContext::current();
    m_loadingPage = true;
    context.ASAllowPagePreviewWhileLoading = false;
    // The page is read on its own: it gets no window and never becomes the page in the editor.
    auto page = std::make_unique<ASDocument>();
    QString error;
    const bool read = page->readFromFile(path, PageDocumentType, &error);
    // Both flags hold just for the read and are put back before its result is checked, so a page
    // that fails to load doesn't leave them set.
    m_loadingPage = false;
    context.ASAllowPagePreviewWhileLoading = true;
    if (!read)
        return;
    // The right half of a spread lies one page width further along, so everything moves left by
    // that width to fall inside the printed page. With a width of 600, a graphic at x 650 lands at
    // 50, while one at 100 goes to -500, outside the page. Only the copy read here is moved.
    if (right) {
        const double width = m_albumPageSize.width();
        for (const ASDocument::Layers &layers : page->graphicsArray())
            for (const GraphicList &layer : layers)
                for (const GraphicPtr &graphic : layer)
                    if (graphic)
                        graphic->setBoundsNoOtherChanges(graphic->bounds().translated(-width, 0));
    }
    // The member owns the page; m_printingDocument merely points at it and is valid until
    // releaseLoadedPrintingDocument().
    m_loadedPrintingDocument = std::move(page);
    m_printingDocument = m_loadedPrintingDocument.get();
}

void ASWindowController::releaseLoadedPrintingDocument()
{
    if (!m_loadedPrintingDocument)
        return;
    m_loadedPrintingDocument->killTempFileTimer();
    // The comparison has to come before the reset, or m_printingDocument would be left pointing at
    // a deleted page.
    if (m_printingDocument == m_loadedPrintingDocument.get())
        m_printingDocument = nullptr;
    m_loadedPrintingDocument.reset();
}

// Printed pages count from 0 but the files from 1, so page 0 of an album is "Page 1.png". A
// single-page run has one file whatever the number. The result is empty when nothing was rendered
// beforehand.
QString ASWindowController::filePathForPrintedPage(int printedPage) const
{
    if (m_printingAlbum) {
        if (m_printedAlbumPath.isEmpty())
            return QString();
        return QString::asprintf("%s/Page %d.png", m_printedAlbumPath.toUtf8().constData(), printedPage + 1);
    }
    return m_printedPagePath;
}

// Uses the preview stored inside the page's folder, so the page itself isn't read. The image is
// null if there is no entry or the file can't be loaded.
QImage ASWindowController::previewImageForPrintingPage(int printedPage) const
{
    const QString path = m_pagePathsArray.value(arrayIndexForPrintingPageNumber(printedPage, nullptr));
    if (path.isEmpty())
        return QImage();
    return QImage(stringByAppendingPathComponent(path, QStringLiteral("Preview.jpg")));
}

void ASWindowController::printingComplete()
{
    m_printingAlbum = false;
    m_printingPage = false;
    releaseLoadedPrintingDocument();
    if (!m_printedPagePath.isEmpty())
        QFile::remove(m_printedPagePath);
    // The check matters: a QDir made from an empty path means the working directory, which
    // removeRecursively() would then delete.
    if (!m_printedAlbumPath.isEmpty())
        QDir(m_printedAlbumPath).removeRecursively();
    m_printedPagePath.clear();
    m_printedAlbumPath.clear();
    m_printRightSideOfSpread = false;
    if (ASDocument *page = document()) {
        // The printing state is switched off before the notification, so views that redraw on it
        // find the page out of printing.
        page->setPrinting(false);
        NotificationCenter::defaultCenter().postNotification(ASDocument::RedrawGraphicViewsNotification, page);
    }
}

bool ASWindowController::printShowingPrintPanel(bool showPanels, const QString &pdfFilePath)
{
    ASDocument *page = document();
    const QRectF frame(QPointF(0, 0), m_albumPageSize);
    // A PDF of the page keeps its text and shapes as vectors: the renderer draws the page's own
    // graphics as they are, unless the page was rendered to a file beforehand.
    const bool drawsPage = m_printingPage && m_printedPagePath.isEmpty() && page;
    // The renderer gets a pointer to the page's own graphics rather than a copy, so the page must
    // stay alive until the renderer is released. With null it has to take its content from the
    // rendered files or from album pages it loads.
    auto renderer = std::make_unique<ASRenderingView>(frame, drawsPage ? &page->graphicsArray() : nullptr);
    renderer->setPrintingWindowController(this);
    deselectAll();
    renderer->setContactServer(this);
    renderer->updateLabelSettings();
    if (drawsPage && m_printRightSideOfSpread)
        moveSpreadGraphicsToLeft(true, *renderer);
    // Album pages are loaded one by one only when no folder of rendered files exists, the case in
    // which filePathForPrintedPage() returns an empty path.
    renderer->setLoadsAlbumPages(m_printingAlbum && m_printedAlbumPath.isEmpty());
    renderer->preloadHiResImages();

    ASPrintSystem &system = ASPrintSystem::current();
    ASPrintSystem::Job job;
    if (page)
        job.settings = page->printInfo();
    job.pageSize = m_albumPageSize;
    job.pdfFilePath = pdfFilePath;
    job.showPanels = showPanels;
    job.window = window();
    // A printer is chosen only for output on paper; a job with a PDF path leaves the name unset.
    if (pdfFilePath.isEmpty())
        job.printerName = ASPrintSystem::preferredPrinterName(system.printers());
    if (page)
        page->setPrinting(true);
    const bool printed = system.runJob(job, *renderer);
    // The renderer's release ends the run.
    renderer.reset();
    return printed;
}

void ASWindowController::printPage(QObject *)
{
    if (!document())
        return;
    m_printedPagePath = temporaryPrintPath("%s/%f.png");
    ExportFormatDictionary format = printFormat(m_printedPagePath, "Preparing page...");
    format.hasPrinting = true;
    format.printing = true;
    if (!exportPageWithFormat(format.toDictionary())) {
        QFile::remove(m_printedPagePath);
        // A path left behind would make a later run believe the page was already rendered, and
        // drawsPage would be false for it.
        m_printedPagePath.clear();
        return;
    }
    m_printingPage = true;
    // The run may already have been ended by the renderer's release, which clears m_printingPage;
    // the flag keeps the clean-up from running twice.
    if (!printShowingPrintPanel(true, QString()) && m_printingPage)
        printingComplete();
}

void ASWindowController::printAlbum(QObject *)
{
    if (m_pagePathsArray.isEmpty())
        return;
    // This path names a folder, not a file: the pages are looked up inside it as "Page 1.png" and
    // so on.
    m_printedAlbumPath = temporaryPrintPath("%s%f");
    const ExportFormatDictionary format = printFormat(m_printedAlbumPath, "Preparing album...");
    if (!exportAlbumWithFormat(format.toDictionary())) {
        QDir(m_printedAlbumPath).removeRecursively();
        m_printedAlbumPath.clear();
        return;
    }
    // Set only once the export has succeeded, since from here on page counts and file paths are
    // worked out for the album.
    m_printingAlbum = true;
    if (!printShowingPrintPanel(true, QString()) && m_printingAlbum)
        printingComplete();
}

ASPrintCalibrationController *ASWindowController::printCalibrationController() const
{
    return m_printCalibrationController.data();
}

void ASWindowController::releasePrintCalibrationController()
{
    // The sheet's own button handler is still running; the controller goes once it has returned.
    if (m_printCalibrationController)
        m_printCalibrationController->deleteLater();
    // deleteLater() keeps the object alive for a while, so the pointer is cleared at once;
    // printOpDidRun() can then store a new controller before the old one is gone.
    m_printCalibrationController = nullptr;
}

void ASWindowController::openPrinterCalibrationSheet(QObject *)
{
    if (m_printerCalibrationOpen)
        return;
    // The stored calibration is kept so that cancelling can bring it back. It survives a
    // calibration print, because the sheet is reopened by printOpDidRun() and not through here.
    m_origPrinterCalibrationArray = prefs().arrayForKey(QStringLiteral("Printer Calibration Array"));
    m_printerCalibrationOpen = true;
    m_printCalibrationController = new ASPrintCalibrationController;
    m_printCalibrationController->beginSheetForWindowController(this);
    m_printCalibrationController->selectPrinterAtIndex(int(m_selectedPrinterIndex));
}

void ASWindowController::printCalibrationSheet(int printerIndex)
{
    m_selectedPrinterIndex = printerIndex;
    releasePrintCalibrationController();
    // Must be set before printing starts, as printOpDidRun() does nothing without it. With no page
    // open there is nothing to print and the sheet comes straight back.
    ASApplicationContext::current().ASPrintingCalibrationPage = true;
    if (ASDocument *page = document())
        page->printShowingPrintPanel(true);
    else
        printOpDidRun();
}

void ASWindowController::printOpDidRun()
{
    ASApplicationContext &context = ASApplicationContext::current();
    if (!context.ASPrintingCalibrationPage)
        return;
    m_printCalibrationController = new ASPrintCalibrationController;
    m_printCalibrationController->beginSheetForWindowController(this);
    m_printCalibrationController->selectPrinterAtIndex(int(m_selectedPrinterIndex));
    // Cleared so that the next ordinary print doesn't bring the calibration sheet up again.
    context.ASPrintingCalibrationPage = false;
}

// Nothing is written here: the array in the defaults stands as it is, and only the copy kept for
// cancelling is dropped.
void ASWindowController::savePrinterCalibration(int chosenPrinterIndex)
{
    m_origPrinterCalibrationArray.clear();
    m_selectedPrinterIndex = chosenPrinterIndex;
    m_printerCalibrationOpen = false;
    releasePrintCalibrationController();
}

void ASWindowController::cancelPrinterCalibration(int chosenPrinterIndex)
{
    // An empty copy means no calibration was stored when the sheet opened, so the key is removed
    // instead of being set to an empty array.
    if (m_origPrinterCalibrationArray.isEmpty())
        prefs().removeObjectForKey(QStringLiteral("Printer Calibration Array"));
    else
        prefs().setObject(m_origPrinterCalibrationArray, QStringLiteral("Printer Calibration Array"));
    m_origPrinterCalibrationArray.clear();
    m_selectedPrinterIndex = chosenPrinterIndex;
    m_printerCalibrationOpen = false;
    releasePrintCalibrationController();
}
