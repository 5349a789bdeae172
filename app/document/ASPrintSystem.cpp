#include "ASPrintSystem.h"

#include "ASApplicationContext.h"
#include "ASRenderingView.h"
#include "ASSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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

// PDF output goes to a file beside the destination that replaces it only once it is complete, so a
// failed print never destroys what stood there.
class PdfDestination
{
public:
    explicit PdfDestination(const QString &path) : m_path(path)
    {
        if (path.isEmpty())
            return;
        QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName()
                            + QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        if (file.open())
            m_partial = file.fileName();
    }
    ~PdfDestination()
    {
        if (!m_partial.isEmpty())
            QFile::remove(m_partial);
    }
    PdfDestination(const PdfDestination &) = delete;
    PdfDestination &operator=(const PdfDestination &) = delete;
    bool failed() const { return !m_path.isEmpty() && m_partial.isEmpty(); }
    QString writtenPath() const { return m_partial; }
    bool commit()
    {
        if (m_path.isEmpty())
            return true;
        if (QFileInfo(m_partial).size() <= 0)
            return false;
        QFile::setPermissions(m_partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (std::rename(QFile::encodeName(m_partial).constData(), QFile::encodeName(m_path).constData()) != 0)
            return false;
        m_partial.clear();
        return true;
    }

private:
    QString m_path;
    QString m_partial;
};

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
    if (!job.pdfFilePath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(job.pdfFilePath);
        // A PDF page is the page itself.
        printer.setPageLayout(QPageLayout(QPageSize(job.pageSize, QPageSize::Point), QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        printer.setFullPage(true);
        return;
    }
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

bool ASPrintSystem::runPrinterJob(const Job &job, const std::function<void(QPrinter &, QPainter &)> &print)
{
    PdfDestination destination(job.pdfFilePath);
    if (destination.failed())
        return false;
    Job written = job;
    written.pdfFilePath = destination.writtenPath();
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer, written);
    if (!runPanel(printer, job))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter counts in the printer's dots; what it draws, in points.
    const double scale = double(printer.resolution()) / 72.0;
    painter.scale(scale, scale);
    print(printer, painter);
    return painter.end() && destination.commit();
}

bool ASPrintSystem::runJob(const Job &job, ASRenderingView &view)
{
    return runPrinterJob(job, [&job, &view](QPrinter &printer, QPainter &painter) {
        int first = 1, last = 1;
        view.knowsPageRange(&first, &last, job.pdfFilePath.isEmpty() ? printer.printerName() : QString());
        if (printer.fromPage() > 0) {
            first = std::max(first, printer.fromPage());
            last = std::min(last, printer.toPage());
        }
        view.printPages(&painter, first, last, [&printer] { return printer.newPage(); });
    });
}

bool ASPrintSystem::runJob(const Job &job, const std::function<void(QPainter *)> &draw)
{
    return runPrinterJob(job, [&draw](QPrinter &, QPainter &painter) {
        if (draw)
            draw(&painter);
    });
}
