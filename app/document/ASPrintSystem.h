#pragma once
// The platform's print system as the program uses it: the installed printers (their names and type
// names) and running one print job over a page renderer, to a printer or, with the "save" disposition,
// into a PDF file. The default goes through QPrinterInfo, QPrintDialog and QPrinter; tests install a
// system of fake printers, so nothing they run needs a print server or waits for a person.
#include "PrintSettings.h"

#include <QList>
#include <QString>

#include <QSizeF>

#include <functional>
#include <memory>

class ASRenderingView;
class QPainter;
class QPrinter;
class QWidget;

class ASPrintSystem
{
public:
    struct Printer {
        QString name;
        QString typeName;  // the make and model, which label printers are recognised by
    };
    struct Job {
        PrintSettings settings;
        QString printerName;   // empty: the system's default printer
        QString pdfFilePath;   // set: the "save" disposition, PDF output to this file
        bool showPanels = false;
        QWidget *window = nullptr;
        // The page in points; a PDF page is exactly this size, without margins.
        QSizeF pageSize{612.0, 792.0};
        // Called once the print panel was answered and the output is open, just before the pages are
        // drawn: a page shows as "printing" only while it is rendered, never while the panel is open.
        std::function<void()> willRender;
    };

    virtual ~ASPrintSystem() = default;

    virtual QList<Printer> printers() const;
    // Runs the job over the renderer's pages (first page range, calibration offset and drawing are the
    // renderer's); answers false when the user cancelled the print panel or the output could not be
    // made.
    virtual bool runJob(const Job &job, ASRenderingView &view);
    // Runs the job for one page that `draw` paints in points.
    virtual bool runJob(const Job &job, const std::function<void(QPainter *)> &draw);

    // The system in force (the platform's, unless a test installed another).
    static ASPrintSystem &current();
    // Installs a system for a test, in the application context in force (so the test's context Scope
    // ends it too); null restores the platform's. Answers the one in place before.
    static ASPrintSystem *setCurrent(ASPrintSystem *system);

    // The index in `printers` of the first printer whose type name begins with the label-printer prefix
    // of the paper manufacturer ("DYMO", "Seiko", "Brother"), or -1.
    static int labelPrinterIndex(const QList<Printer> &printers, const QString &paperManufacturer);
    // The printer "Preferred Printer" names (n ≥ 1: the n-th), or empty when it names none.
    static QString preferredPrinterName(const QList<Printer> &printers);

protected:
    // What a job draws on: the painter in points, the call that begins the next page, the page range
    // the user chose on the panel (0 for all) and the printer's name (empty for a PDF).
    struct Output {
        QPainter &painter;
        std::function<bool()> newPage;
        int fromPage = 0;
        int toPage = 0;
        QString printerName;
    };
    // Sets the printer up for the job: the printer, the paper and its margins.
    static void configurePrinter(QPrinter &printer, const Job &job);
    // Shows the print panel when the job asks for it; false when the user cancelled.
    static bool runPanel(QPrinter &printer, const Job &job);
    // Sets up the printer, shows the panel and lets print draw in points; a PDF job goes to runPdfJob.
    static bool runPrinterJob(const Job &job, const std::function<void(const Output &)> &print);
    // Writes the PDF beside its file and puts it in place only once all of it was written; false when
    // any write failed (a full disk), leaving what stood at the path as it was.
    static bool runPdfJob(const Job &job, const std::function<void(const Output &)> &print);
};
