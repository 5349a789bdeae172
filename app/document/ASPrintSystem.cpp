#include "ASPrintSystem.h"

#include "ASApplicationContext.h"
#include "ASRenderingView.h"
#include "ASSettings.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace {

ASPrintSystem &platformSystem()
{
    static ASPrintSystem system;
    return system;
}

struct LabelPrinterPrefix {
    const char *manufacturer;
    QList<const char *> prefixes;
};

const QList<LabelPrinterPrefix> &labelPrinterPrefixes()
{
    static const QList<LabelPrinterPrefix> table{
        {"DYMO", {"DYMO"}},
        {"Seiko", {"SII"}},
        {"Brother", {"QL", "PT"}},
    };
    return table;
}

}  // namespace

ASPrintSystem &ASPrintSystem::current()
{
    ASPrintSystem *installed = ASApplicationContext::current().installedPrintSystem;
    return installed ? *installed : platformSystem();
}

ASPrintSystem *ASPrintSystem::setCurrent(ASPrintSystem *system)
{
    ASPrintSystem *&installed = ASApplicationContext::current().installedPrintSystem;
    ASPrintSystem *previous = installed;
    installed = system;
    return previous;
}

QList<ASPrintSystem::Printer> ASPrintSystem::printers() const
{
    QList<Printer> list;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        list.append({info.printerName(), info.makeAndModel()});
    return list;
}

int ASPrintSystem::labelPrinterIndex(const QList<Printer> &printers, const QString &paperManufacturer)
{
    for (const LabelPrinterPrefix &entry : labelPrinterPrefixes()) {
        if (paperManufacturer != QLatin1String(entry.manufacturer))
            continue;
        // The printers in their order, the first whose type name begins with one of the prefixes.
        for (qsizetype i = 0; i < printers.size(); ++i)
            for (const char *prefix : entry.prefixes)
                if (printers.at(i).typeName.startsWith(QLatin1String(prefix)))
                    return int(i);
    }
    return -1;
}

QString ASPrintSystem::preferredPrinterName(const QList<Printer> &printers)
{
    const int n = int(ASSettings::PreferredPrinter.value());
    if (n >= 1 && n - 1 < printers.size())
        return printers.at(n - 1).name;
    return QString();
}

void ASPrintSystem::configurePrinter(QPrinter &printer, const Job &job)
{
    if (!job.printerName.isEmpty())
        printer.setPrinterName(job.printerName);
    const PrintSettings &s = job.settings;
    const QPageLayout::Orientation orientation =
        s.orientation == PrintSettings::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    QSizeF paper = s.paperSize;
    if (orientation == QPageLayout::Landscape && paper.width() < paper.height())
        paper.transpose();
    printer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Point, s.paperName), orientation,
                                      QMarginsF(s.leftMargin, s.topMargin, s.rightMargin, s.bottomMargin),
                                      QPageLayout::Point));
}

bool ASPrintSystem::runPanel(QPrinter &printer, const Job &job)
{
    if (!job.showPanels || !job.pdfFilePath.isEmpty())
        return true;
    QPrintDialog dialog(&printer, job.window);
    return dialog.exec() == QDialog::Accepted;
}

bool ASPrintSystem::runPrinterJob(const Job &job, const std::function<void(const Output &)> &print)
{
    if (!job.pdfFilePath.isEmpty())
        return runPdfJob(job, print);
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer, job);
    if (!runPanel(printer, job))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter counts in the printer's dots; what it draws, in points.
    const double scale = double(printer.resolution()) / 72.0;
    painter.scale(scale, scale);
    if (job.willRender)
        job.willRender();
    print({painter, [&printer] { return printer.newPage(); }, printer.fromPage(), printer.toPage(), printer.printerName()});
    return painter.end();
}

bool ASPrintSystem::runPdfJob(const Job &job, const std::function<void(const Output &)> &print)
{
    // The PDF goes through a file beside the destination that replaces it only once every byte of it
    // is on disk: the PDF engine itself reports no failed write (a full disk left a truncated file
    // that read as written), so the file's flush and commit decide; without a commit the partial
    // file is removed.
    QSaveFile file(job.pdfFilePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&file);
        // A PDF page is the page itself, without margins.
        writer.setPageLayout(QPageLayout(QPageSize(job.pageSize, QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setResolution(1200);
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        const double scale = double(writer.resolution()) / 72.0;
        painter.scale(scale, scale);
        if (job.willRender)
            job.willRender();
        print({painter, [&writer] { return writer.newPage(); }, 0, 0, QString()});
        if (!painter.end())
            return false;
    }
    // The last bytes are still in the file's buffer: a failure to write them shows only in this flush,
    // which commit by itself does not report.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return false;
    return file.commit();
}

bool ASPrintSystem::runJob(const Job &job, ASRenderingView &view)
{
    return runPrinterJob(job, [&view](const Output &output) {
        int first = 1, last = 1;
        view.knowsPageRange(&first, &last, output.printerName);
        if (output.fromPage > 0) {
            first = std::max(first, output.fromPage);
            last = std::min(last, output.toPage);
        }
        view.printPages(&output.painter, first, last, output.newPage);
    });
}

bool ASPrintSystem::runJob(const Job &job, const std::function<void(QPainter *)> &draw)
{
    return runPrinterJob(job, [&draw](const Output &output) {
        if (draw)
            draw(&output.painter);
    });
}
