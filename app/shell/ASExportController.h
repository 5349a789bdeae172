#pragma once
// Export and print of the selected page or album: the export panel with its accessory, the writers
// that turn an ExportFormatDictionary into files, print runs to a printer or a PDF file, the
// contact-server side of the page renderer (which album pages make up a run, their documents and
// rendered files), the printer calibration sheet and the Print Online sheet.
//
// The controller is handed the album library whose page or album it writes (ASExportHost) and the
// page background the renderer draws (ASPageBackground) at construction, and knows no window of its
// own: with a fake host it exports without a main window. Each output format is an exporter registered
// with its row of the format table (registerExporters); the exporters write through this controller's
// export session.
#include "ASExportSession.h"
#include "ASExporterRegistry.h"
#include "ASPrintOnlineController.h"
#include "ASRenderContactServer.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class ASDocument;
class ASExportAccessoryView;
class ASExportHost;
class ASPageBackground;
class ASPrintCalibrationController;
class ASPrintOnlineController;
class ASRenderingView;
class SavePanel;
class VLProgressWindow;
class QWidget;

class ASExportController : public QObject, public ASRenderContactServer, private ASExportSession
{
    Q_OBJECT
public:
    ASExportController(ASExportHost &host, ASPageBackground &background, QObject *parent = nullptr);
    ~ASExportController() override;

    // The program's exporters with their rows, in the order the export panel offers them: the native
    // format, PDF, TIFF, JPEG and PNG.
    static void registerExporters(ASExporterRegistry &registry);
    const ASExporterRegistry &exporters() const { return m_exporters; }

    // ---- Printing and export of pages and albums (ASExportControllerPrinting.cpp, ASExportController.cpp) ----
    // Menu actions: print the selected page or album (rendered to PNG files at "Print Quality", then
    // one print run), and export them after the save prompt through the export panel.
    void printPage(QObject *sender);
    void printAlbum(QObject *sender);
    // Prints the album's pages as they are on disk (printAlbum saves the open page first).
    void printSavedAlbum();
    // Runs one print operation over a renderer, to a printer (with panels when asked) or into the PDF
    // file; answers whether the output was made.
    bool printShowingPrintPanel(bool showPanels, const QString &pdfFilePath);
    void exportPageAction(QObject *sender);
    void exportAlbumAction(QObject *sender);
    void exportPage();
    void exportAlbum();
    // The accessory's controls: the format pop-up changes the allowed types and what is shown.
    void exportPanelAccessoryAction(QObject *sender);
    // The album panel's delegate: a folder of page files is named without an extension.
    QString panelUserEnteredFilename(const QString &filename, bool confirmed) const;
    // Export of the selected page or album with an ExportFormatDictionary; false when cancelled or
    // failed, and a failure is told to the user.
    bool exportPageWithFormat(const QVariantMap &format);
    bool exportAlbumWithFormat(const QVariantMap &format);
    // Shifts every graphic the renderer draws (its copies of the page) by one album page width: left
    // with true, back with false. The page itself never moves.
    void moveSpreadGraphicsToLeft(bool left, ASRenderingView &renderer);
    void cancelExport(QObject *sender);

    // ---- The contact server's side of print runs ----
    ASDocument *document() const override;
    bool printing() const override { return m_printingPage || m_printingAlbum; }
    int numberOfPagesToPrint() const override;
    int arrayIndexForPrintingPageNumber(int printedPage, bool *isRightSideOfSpread) const;
    void loadPrintingPageAtIndex(int printedPage) override;
    // A document being printed or rendered; layer visibility is asked of it while it is set.
    ASDocument *printingDocument() const override;
    void setPrintingDocument(ASDocument *document);
    QString filePathForPrintedPage(int printedPage) const override;
    QImage previewImageForPrintingPage(int printedPage) const;
    void printingComplete() override;
    void drawBackgroundColor(QPainter *painter, const QRectF &rect) override;
    void drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds) override;
    bool layerAtIndexIsVisible(int index) override;
    void deselectAll() override;
    bool printingPage() const { return m_printingPage; }
    bool printingAlbum() const { return m_printingAlbum; }
    QString printedPagePath() const { return m_printedPagePath; }
    QString printedAlbumPath() const { return m_printedAlbumPath; }
    QWidget *exportAccessoryView() const;

    // ---- The calibration flows ----
    // The page document's test print ended: the calibration sheet comes back.
    void printOpDidRun();
    void openPrinterCalibrationSheet(QObject *sender);
    void printCalibrationSheet(int printerIndex);
    void savePrinterCalibration(int chosenPrinterIndex);
    void cancelPrinterCalibration(int chosenPrinterIndex);
    qint64 selectedPrinterIndex() const { return m_selectedPrinterIndex; }
    QVariantList origPrinterCalibrationArray() const { return m_origPrinterCalibrationArray; }
    bool printerCalibrationSheetIsOpen() const { return m_printerCalibrationOpen; }
    ASPrintCalibrationController *printCalibrationController() const;

    // ---- Online printing (ASExportControllerPrintOnline.cpp) ----
    // The Print Online sheet, kept while it is open; it goes when the sheet closes.
    void printOnline(QObject *sender);
    void doneOnlinePrinting();
    ASPrintOnlineController *printOnlineController() const { return m_printOnlineController.data(); }

    // The window that sheets attach to; null without one.
    QWidget *window() const;

private:
    // The export session (ASExportSession) of the exporters.
    QString selectedPagePackage() const override;
    QString selectedAlbumFolder() const override;
    bool printPageToPdf(const QString &path, bool rightSideOfSpread) override;
    bool printAlbumToPdf(const QString &path) override;
    QImage renderPage(int resolution, bool rightSideOfSpread) override;
    bool renderAlbumPages(int resolution, const std::function<bool(int page, const QImage &bitmap)> &write) override;
    void setProgressIndeterminate() override;

    void exportPagePanelDidEnd(bool ok, const QString &fileName, bool extensionHidden);
    void exportAlbumPanelDidEnd(bool ok, const QString &fileName, bool extensionHidden);
    void showExportPanel(bool album);
    QVariantMap formatFromExportPanel(const QString &fileName, bool album) const;
    // A temporary path named after the current time, unique among what exists.
    QString temporaryPrintPath(const char *format) const;
    void reportExportFailure(const QString &path, const QString &reason);
    // The end of every export: the file's extension hidden when asked, a failure told; answers written.
    bool concludeExport(bool written, const QString &path, const QString &reason);
    void releaseLoadedPrintingDocument();
    void releasePrintCalibrationController();

    ASExportHost &m_host;
    ASPageBackground &m_background;
    ASExporterRegistry m_exporters;
    // The progress sheet of the album export under way, which the session counts on.
    QPointer<VLProgressWindow> m_progressWindow;
    QPointer<ASDocument> m_printingDocument;
    std::unique_ptr<ASDocument> m_loadedPrintingDocument;
    QPointer<ASPrintCalibrationController> m_printCalibrationController;
    std::shared_ptr<SavePanel> m_exportPanel;
    QPointer<ASExportAccessoryView> m_exportAccessory;
    QVariantList m_origPrinterCalibrationArray;
    qint64 m_selectedPrinterIndex = 0;
    bool m_printerCalibrationOpen = false;
    bool m_printingAlbum = false;
    bool m_printingPage = false;
    bool m_exportingAlbum = false;
    bool m_hideFileExtension = false;
    bool m_printRightSideOfSpread = false;   // the page print or PDF shows the right half of a spread
    QString m_printedAlbumPath;
    QString m_printedPagePath;
    QPointer<ASPrintOnlineController> m_printOnlineController;
};
