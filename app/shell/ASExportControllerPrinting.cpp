// Print runs of the main window: printing the selected page or album (rendered to PNG files at the
// "Print Quality" resolution first, then printed as one job), PDF output through the same print
// system, the contact-server side of the renderer (which album pages make up a run, their documents
// and rendered files), and the end of a run, which removes the rendered files.
#include "ASExportController.h"

#include "ASExportHost.h"
#include "ASPageBackground.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASPrintCalibrationController.h"
#include "ASPrintOnlineController.h"
#include "ASPrintSystem.h"
#include "ASBitmapExporter.h"
#include "ASNativeExporter.h"
#include "ASPdfExporter.h"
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
#include <QPointer>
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

ASExportController::ASExportController(ASExportHost &host, ASPageBackground &background, QObject *parent)
    : QObject(parent), m_host(host), m_background(background)
{
    registerExporters(m_exporters);
}

void ASExportController::registerExporters(ASExporterRegistry &registry)
{
    using F = ExportFormatDictionary;
    using B = BitmapWriter::Format;
    // An album in a bitmap format is a folder of page files: it has no file types of its own. PDF
    // shows the print system's progress instead of a sheet of its own.
    struct Row {
        ASExportFormat format;
        ASExporterRegistry::Factory factory;
    };
    const auto bitmap = [](B writer) { return [writer] { return std::make_unique<ASBitmapExporter>(writer); }; };
    //        tag        title                       page types                                          album types
    //        resolution compression quality folder-of-pages asks-spread-side shows-progress
    const Row rows[] = {
        {{F::Native, QStringLiteral("Albumora"), {QStringLiteral("albumora")}, {QStringLiteral("albumoraa")},
          false, false, false, false, false, true},
         [] { return std::make_unique<ASNativeExporter>(); }},
        {{F::Pdf, QStringLiteral("PDF"), {QStringLiteral("pdf")}, {QStringLiteral("pdf")},
          true, false, false, false, true, false},
         [] { return std::make_unique<ASPdfExporter>(); }},
        {{F::Tiff, QStringLiteral("TIFF"), {QStringLiteral("tif"), QStringLiteral("tiff")}, {},
          true, true, false, true, true, true},
         bitmap(B::Tiff)},
        {{F::Jpeg, QStringLiteral("JPEG"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}, {},
          true, false, true, true, true, true},
         bitmap(B::Jpeg)},
        {{F::Png, QStringLiteral("PNG"), {QStringLiteral("png")}, {},
          true, false, false, true, true, true},
         bitmap(B::Png)},
    };
    for (const Row &row : rows)
        registry.registerExporter(row.format, row.factory);
}

ASExportController::~ASExportController()
{
    // A calibration sheet still up goes with its window's controller (it has no parent of its own).
    delete m_printCalibrationController.data();
    releaseLoadedPrintingDocument();
}

ASDocument *ASExportController::document() const
{
    return m_host.document();
}

QWidget *ASExportController::window() const
{
    return m_host.window();
}

void ASExportController::deselectAll()
{
    m_host.deselectAll();
}

ASDocument *ASExportController::printingDocument() const
{
    return m_printingDocument.data();
}

void ASExportController::setPrintingDocument(ASDocument *document)
{
    m_printingDocument = document;
}

void ASExportController::drawBackgroundColor(QPainter *painter, const QRectF &rect)
{
    m_background.drawBackgroundColor(painter, rect);
}

void ASExportController::drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds)
{
    m_background.drawBackgroundImage(painter, rect, viewBounds);
}

bool ASExportController::layerAtIndexIsVisible(int index)
{
    if (ASDocument *printing = m_printingDocument.data())
        return printing->layerAtIndexIsVisible(index);
    if (ASDocument *document = m_host.document())
        return document->layerAtIndexIsVisible(index);
    return true;
}

QString ASExportController::temporaryPrintPath(const char *format) const
{
    // Seconds since the platform's reference date, printed with "%f", as the names have always been.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const double seconds = double(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
    QString folder = ASApplicationContext::current().ASTemporaryFilesPath;
    if (folder.isEmpty())
        folder = QDir::tempPath() + QLatin1Char('/');
    QDir().mkpath(folder);
    QString path = QString::asprintf(format, folder.toUtf8().constData(), seconds);
    path = QDir::cleanPath(path);
    return stringByMakingPathUnique(path, {m_printedPagePath, m_printedAlbumPath});
}

int ASExportController::numberOfPagesToPrint() const
{
    if (!m_printingAlbum)
        return 1;
    return PrintedPageNumbering::numberOfPages(m_host.pagePathsArray(), m_host.pageSpreadsArray());
}

int ASExportController::arrayIndexForPrintingPageNumber(int printedPage, bool *isRightSideOfSpread) const
{
    return PrintedPageNumbering::arrayIndexForPrintingPageNumber(m_host.pagePathsArray(), m_host.pageSpreadsArray(), printedPage,
                                                                 isRightSideOfSpread);
}

void ASExportController::loadPrintingPageAtIndex(int printedPage)
{
    bool right = false;
    const int index = arrayIndexForPrintingPageNumber(printedPage, &right);
    const QString path = m_host.pagePathsArray().value(index);

    releaseLoadedPrintingDocument();
    m_printingDocument = nullptr;
    if (path.isEmpty() || PrintedPageNumbering::isDummyEntry(path, "dum") || !QFileInfo(path).isDir())
        return;

    ASApplicationContext &context = ASApplicationContext::current();
    m_host.setLoadingPage(true);
    context.ASAllowPagePreviewWhileLoading = false;
    // The page is read on its own: it gets no window and never becomes the page in the editor.
    auto page = std::make_unique<ASDocument>();
    QString error;
    const bool read = page->readFromFile(path, PageDocumentType, &error);
    m_host.setLoadingPage(false);
    context.ASAllowPagePreviewWhileLoading = true;
    if (!read)
        return;
    if (right) {
        const double width = m_host.albumPageSize().width();
        for (const ASDocument::Layers &layers : page->graphicsArray())
            for (const GraphicList &layer : layers)
                for (const GraphicPtr &graphic : layer)
                    if (graphic)
                        graphic->setBoundsNoOtherChanges(graphic->bounds().translated(-width, 0));
    }
    m_loadedPrintingDocument = std::move(page);
    m_printingDocument = m_loadedPrintingDocument.get();
}

void ASExportController::releaseLoadedPrintingDocument()
{
    if (!m_loadedPrintingDocument)
        return;
    m_loadedPrintingDocument->killTempFileTimer();
    if (m_printingDocument == m_loadedPrintingDocument.get())
        m_printingDocument = nullptr;
    m_loadedPrintingDocument.reset();
}

QString ASExportController::filePathForPrintedPage(int printedPage) const
{
    if (m_printingAlbum) {
        if (m_printedAlbumPath.isEmpty())
            return QString();
        return QString::asprintf("%s/Page %d.png", m_printedAlbumPath.toUtf8().constData(), printedPage + 1);
    }
    return m_printedPagePath;
}

QImage ASExportController::previewImageForPrintingPage(int printedPage) const
{
    const QString path = m_host.pagePathsArray().value(arrayIndexForPrintingPageNumber(printedPage, nullptr));
    if (path.isEmpty())
        return QImage();
    return QImage(stringByAppendingPathComponent(path, QStringLiteral("Preview.jpg")));
}

void ASExportController::printingComplete()
{
    m_printingAlbum = false;
    m_printingPage = false;
    releaseLoadedPrintingDocument();
    if (!m_printedPagePath.isEmpty())
        QFile::remove(m_printedPagePath);
    if (!m_printedAlbumPath.isEmpty())
        QDir(m_printedAlbumPath).removeRecursively();
    m_printedPagePath.clear();
    m_printedAlbumPath.clear();
    m_printRightSideOfSpread = false;
    if (ASDocument *page = document()) {
        page->setPrinting(false);
        NotificationCenter::defaultCenter().postNotification(ASDocument::RedrawGraphicViewsNotification, page);
    }
}

bool ASExportController::printShowingPrintPanel(bool showPanels, const QString &pdfFilePath)
{
    ASDocument *page = document();
    const QRectF frame(QPointF(0, 0), m_host.albumPageSize());
    // A PDF of the page keeps its text and shapes as vectors: the renderer draws the page's own
    // graphics as they are, unless the page was rendered to a file beforehand.
    const bool drawsPage = m_printingPage && m_printedPagePath.isEmpty() && page;
    auto renderer = std::make_unique<ASRenderingView>(frame, drawsPage ? &page->graphicsArray() : nullptr);
    renderer->setPrintingWindowController(this);
    deselectAll();
    renderer->setContactServer(this);
    renderer->updateLabelSettings();
    if (drawsPage && m_printRightSideOfSpread)
        moveSpreadGraphicsToLeft(true, *renderer);
    renderer->setLoadsAlbumPages(m_printingAlbum && m_printedAlbumPath.isEmpty());
    renderer->preloadHiResImages();

    ASPrintSystem &system = ASPrintSystem::current();
    ASPrintSystem::Job job;
    if (page)
        job.settings = page->printInfo();
    job.pageSize = m_host.albumPageSize();
    job.pdfFilePath = pdfFilePath;
    job.showPanels = showPanels;
    job.window = window();
    if (pdfFilePath.isEmpty())
        job.printerName = ASPrintSystem::preferredPrinterName(system.printers());
    // The canvas shows its "Printing..." notice only while the page renders, not while the user
    // answers the print panel, which leaves the page in view.
    if (page)
        job.willRender = [page = QPointer<ASDocument>(page)] {
            if (page)
                page->setPrinting(true);
        };
    const bool printed = system.runJob(job, *renderer);
    // The renderer's release ends the run.
    renderer.reset();
    return printed;
}

void ASExportController::printPage(QObject *)
{
    if (!document())
        return;
    m_printedPagePath = temporaryPrintPath("%s/%f.png");
    ExportFormatDictionary format = printFormat(m_printedPagePath, "Preparing page...");
    format.hasPrinting = true;
    format.printing = true;
    if (!exportPageWithFormat(format.toDictionary())) {
        QFile::remove(m_printedPagePath);
        m_printedPagePath.clear();
        return;
    }
    m_printingPage = true;
    if (!printShowingPrintPanel(true, QString()) && m_printingPage)
        printingComplete();
}

void ASExportController::printAlbum(QObject *)
{
    if (m_host.pagePathsArray().isEmpty())
        return;
    // The album is printed from its pages on disk: the open page's edits are saved (or asked about)
    // first, as for the album export, or the print would show the page as last saved.
    deselectAll();
    QPointer<ASExportController> self(this);
    m_host.saveOrPromptForPage([self] {
        if (self)
            self->printSavedAlbum();
    });
}

void ASExportController::printSavedAlbum()
{
    if (m_host.pagePathsArray().isEmpty())
        return;
    m_printedAlbumPath = temporaryPrintPath("%s%f");
    const ExportFormatDictionary format = printFormat(m_printedAlbumPath, "Preparing album...");
    if (!exportAlbumWithFormat(format.toDictionary())) {
        QDir(m_printedAlbumPath).removeRecursively();
        m_printedAlbumPath.clear();
        return;
    }
    m_printingAlbum = true;
    if (!printShowingPrintPanel(true, QString()) && m_printingAlbum)
        printingComplete();
}

ASPrintCalibrationController *ASExportController::printCalibrationController() const
{
    return m_printCalibrationController.data();
}

void ASExportController::releasePrintCalibrationController()
{
    // The sheet's own button handler is still running; the controller goes once it has returned.
    if (m_printCalibrationController)
        m_printCalibrationController->deleteLater();
    m_printCalibrationController = nullptr;
}

void ASExportController::openPrinterCalibrationSheet(QObject *)
{
    if (m_printerCalibrationOpen)
        return;
    m_origPrinterCalibrationArray = prefs().arrayForKey(QStringLiteral("Printer Calibration Array"));
    m_printerCalibrationOpen = true;
    m_printCalibrationController = new ASPrintCalibrationController;
    m_printCalibrationController->beginSheetForWindowController(this);
    m_printCalibrationController->selectPrinterAtIndex(int(m_selectedPrinterIndex));
}

void ASExportController::printCalibrationSheet(int printerIndex)
{
    m_selectedPrinterIndex = printerIndex;
    releasePrintCalibrationController();
    ASApplicationContext::current().ASPrintingCalibrationPage = true;
    if (ASDocument *page = document())
        page->printShowingPrintPanel(true);
    else
        printOpDidRun();
}

void ASExportController::printOpDidRun()
{
    ASApplicationContext &context = ASApplicationContext::current();
    if (!context.ASPrintingCalibrationPage)
        return;
    m_printCalibrationController = new ASPrintCalibrationController;
    m_printCalibrationController->beginSheetForWindowController(this);
    m_printCalibrationController->selectPrinterAtIndex(int(m_selectedPrinterIndex));
    context.ASPrintingCalibrationPage = false;
}

void ASExportController::savePrinterCalibration(int chosenPrinterIndex)
{
    m_origPrinterCalibrationArray.clear();
    m_selectedPrinterIndex = chosenPrinterIndex;
    m_printerCalibrationOpen = false;
    releasePrintCalibrationController();
}

void ASExportController::cancelPrinterCalibration(int chosenPrinterIndex)
{
    if (m_origPrinterCalibrationArray.isEmpty())
        prefs().removeObjectForKey(QStringLiteral("Printer Calibration Array"));
    else
        prefs().setObject(m_origPrinterCalibrationArray, QStringLiteral("Printer Calibration Array"));
    m_origPrinterCalibrationArray.clear();
    m_selectedPrinterIndex = chosenPrinterIndex;
    m_printerCalibrationOpen = false;
    releasePrintCalibrationController();
}
