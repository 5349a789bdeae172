// Export of the selected page or album: the export panel with its accessory, the exporters that turn
// an ExportFormatDictionary into files (one per format, registered with their rows of the format table:
// the native package or album folder, PDF through the print system with text as text and shapes as
// vectors, and TIFF, JPEG and PNG bitmaps rendered at the chosen resolution), and the export session
// the exporters write through.
//
// An export never changes the page, nor anything of the process: the renderer draws the page's own
// graphics at the export's zoom with their photos prepared at its resolution (the right half of a
// spread is the painter moved), so the page keeps its pictures and undo history and stays unedited. A
// failed export tells the user and answers false; nothing is ever reported as done that was not
// written.
#include "ASExportController.h"

#include "ASExportHost.h"
#include "ASDocument.h"
#include "ASBitmapExporter.h"
#include "ASExportAccessoryView.h"
#include "ASNativeExporter.h"
#include "ASPdfExporter.h"
#include "ASRenderingView.h"
#include "Alert.h"
#include "Beep.h"
#include "ExportFormatDictionary.h"
#include "LocalizedString.h"
#include "PathUtilities.h"
#include "SavePanel.h"
#include "VLProgressWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTimer>

namespace {

QString dialogString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
}

// The progress sheet of an export, when it has a message; ended with the scope.
class ExportProgress
{
public:
    ExportProgress(const QString &message, bool shown, QWidget *window)
    {
        // Without a window the object tests false. Callers check that before they use the arrow,
        // which would hand them null.
        if (!shown || message.isEmpty())
            return;
        m_window = VLProgressWindow::startProgressWindowWithTitle(QStringLiteral(" "), 10.0, window);
        m_window->setMessage(message);
        m_window->display();
    }
    ~ExportProgress()
    {
        if (m_window)
            m_window->endProgressWindow();
    }
    // A copy would end the same sheet when it went out of scope, while the original still counted
    // on it.
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;
    VLProgressWindow *operator->() const { return m_window; }
    explicit operator bool() const { return m_window != nullptr; }

private:
    // Turns null if the window is deleted first, so the destructor does not reach a dead object
    // after an export has ended the sheet itself.
    QPointer<VLProgressWindow> m_window;
};

}  // namespace

void ASExportController::reportExportFailure(const QString &path, const QString &reason)
{
    Alert alert;
    alert.messageText = dialogString("The export could not be completed.");
    alert.informativeText = reason.isEmpty() ? path : path + QStringLiteral("\n\n") + reason;
    alert.style = Alert::Critical;
    alert.runModal(window());
}

bool ASExportController::concludeExport(bool written, const QString &path, const QString &reason)
{
    if (!written) {
        reportExportFailure(path, reason);
        return false;
    }
    // Reached only once the output is written. For an album the path is the destination the
    // exporter settled on, which may differ from the name typed; the flag holds the answer of the
    // last confirmed export panel.
    if (m_hideFileExtension)
        m_host.hideFileExtension(path);
    return true;
}

void ASExportController::moveSpreadGraphicsToLeft(bool left, ASRenderingView &renderer)
{
    const double width = m_host.albumPageSize().width();
    // With an album page 600 wide, true moves the graphics by -600: the right half of a spread,
    // from 600 to 1200, then lies at 0 to 600, where the renderer draws.
    renderer.moveGraphicsBy(QPointF(left ? -width : width, 0));
}

bool ASExportController::exportPageWithFormat(const QVariantMap &dictionary)
{
    const ExportFormatDictionary format = ExportFormatDictionary::fromDictionary(dictionary);
    ASDocument *page = document();
    if (!page || format.filePath.isEmpty()) {
        reportExportFailure(format.filePath, dialogString("There is no page to export."));
        return false;
    }
    const int type = format.formatType;
    const ASExportFormat *row = m_exporters.format(type);
    bool right = false;
    // Asked before the progress sheet opens, and only for formats whose row wants one side. An
    // unknown format has no row, skips the question and fails further down.
    if (row && row->asksForSpreadSide && m_host.selectedPageIsSpread()) {
        const bool printing = format.printing;
        Alert alert;
        alert.messageText = dialogString("This is a 2-page spread.");
        alert.informativeText = printing
                                    ? dialogString("Do you want to print the LEFT side of the page spread or the RIGHT side?")
                                    : dialogString("Do you want to export the LEFT side of the page spread or the RIGHT side?");
        // The order of the buttons is tied to the tests below: the first is the right side, the
        // second cancels, and the third, the left side, is what remains when neither matches.
        alert.buttons = {dialogString(printing ? "Print Right Side" : "Export Right Side"), dialogString("Cancel"),
                         dialogString(printing ? "Print Left Side" : "Export Left Side")};
        const Alert::Answer answer = alert.runModal(window());
        // A cancelled export answers false like a failed one, but without an alert.
        if (answer.button == Alert::SecondButton)
            return false;
        right = answer.button == Alert::FirstButton;
    }

    // A format without a row still gets the sheet when there is a message; a row can turn it off.
    ExportProgress progress(format.progressString, !row || row->showsProgress, window());
    if (progress)
        progress->setIndeterminate(true);

    bool written = false;
    QString reason;
    // The exporter lives just for this one write. It receives the controller as its export session
    // and calls back into methods such as renderPage or printPageToPdf.
    if (const std::unique_ptr<ASExporter> exporter = m_exporters.createExporter(type))
        written = exporter->writePage(*this, format, right, &reason);
    else
        reason = dialogString("The format is not known.");
    // Ended before the result is concluded, so that a failure alert does not run while the
    // progress sheet is still up.
    if (progress)
        progress->endProgressWindow();
    return concludeExport(written, format.filePath, reason);
}

// ---- The export session the exporters write through

QString ASExportController::selectedPagePackage() const
{
    // An index outside the list, such as -1, gives an empty string here instead of an invalid
    // access.
    return m_host.pagePathsArray().value(m_host.selectedPageIndex());
}

QString ASExportController::selectedAlbumFolder() const
{
    // The row chosen in the album list comes before the loaded album, which stands in when no row
    // is selected.
    return m_host.albumPathAtIndex(m_host.selectedAlbumRow() >= 0 ? m_host.selectedAlbumRow() : m_host.loadedAlbumIndex());
}

bool ASExportController::printPageToPdf(const QString &path, bool rightSideOfSpread)
{
    // The print run takes no arguments about what it prints: these members tell the contact-server
    // side that it is the page, and which half of a spread. They must be set before
    // printShowingPrintPanel starts.
    m_printedPagePath.clear();
    m_printingPage = true;
    m_printRightSideOfSpread = rightSideOfSpread;
    const bool written = printShowingPrintPanel(false, path);
    // Closes the run only while the flag is still up, so a run that was already completed along
    // the way is not completed twice.
    if (m_printingPage)
        printingComplete();
    return written;
}

bool ASExportController::printAlbumToPdf(const QString &path)
{
    m_printedAlbumPath.clear();
    m_printingAlbum = true;
    const bool written = printShowingPrintPanel(false, path);
    if (m_printingAlbum)
        printingComplete();
    return written;
}

QImage ASExportController::renderPage(int resolution, bool rightSideOfSpread)
{
    ASDocument *page = document();
    // A null image means that no page is open; nothing has been deselected or rendered by then.
    if (!page)
        return QImage();
    // The renderer works on the page's own graphics array, so the page must outlive it. Both stay
    // within this call.
    ASRenderingView renderer(QRectF(QPointF(0, 0), m_host.albumPageSize()), &page->graphicsArray());
    deselectAll();
    renderer.setContactServer(this);
    renderer.updateLabelSettings();
    // With no page selected the index is negative, and the renderer is given page 0.
    renderer.setPageNum(std::max(0, m_host.selectedPageIndex()));
    if (rightSideOfSpread)
        moveSpreadGraphicsToLeft(true, renderer);
    const QImage bitmap = renderer.bitmapForCurrentPageUsingDPI(resolution);
    releaseLoadedPrintingDocument();
    return bitmap;
}

bool ASExportController::renderAlbumPages(int resolution, const std::function<bool(int, const QImage &)> &write)
{
    // Starts without graphics, as each page is loaded into the renderer by the loop below.
    ASRenderingView renderer(QRectF(QPointF(0, 0), m_host.albumPageSize()), nullptr);
    deselectAll();
    renderer.setContactServer(this);
    renderer.updateLabelSettings();
    // numberOfPagesToPrint counts for the run the flags describe, so the album flag is raised for
    // the count alone. The earlier value is put back because an album print may already have set
    // it.
    const bool wasPrintingAlbum = m_printingAlbum;
    m_printingAlbum = true;
    const int pages = numberOfPagesToPrint();
    m_printingAlbum = wasPrintingAlbum;
    if (m_progressWindow) {
        // The maximum is at least 1, so an empty album does not give the bar an empty range. With
        // 5 pages it runs to 5 and the loop sets 1 to 5, each before its page is rendered.
        m_progressWindow->setMaxValue(pages > 0 ? pages : 1);
        m_progressWindow->setIndeterminate(false);
    }
    bool written = true;
    // The first write that answers false ends the loop, and later pages are not rendered. With no
    // pages at all, write is never called and the answer is true.
    for (int i = 0; i < pages && written; ++i) {
        if (m_progressWindow)
            m_progressWindow->setValue(i + 1);
        renderer.loadPageAtIndex(i);
        written = write(i, renderer.bitmapForCurrentPageUsingDPI(resolution));
    }
    releaseLoadedPrintingDocument();
    return written;
}

void ASExportController::setProgressIndeterminate()
{
    if (m_progressWindow)
        m_progressWindow->setIndeterminate(true);
}

bool ASExportController::exportAlbumWithFormat(const QVariantMap &dictionary)
{
    const ExportFormatDictionary format = ExportFormatDictionary::fromDictionary(dictionary);
    const int type = format.formatType;
    if (format.filePath.isEmpty()) {
        reportExportFailure(format.filePath, dialogString("There is no album to export."));
        return false;
    }
    const ASExportFormat *row = m_exporters.format(type);
    ExportProgress progress(format.progressString, !row || row->showsProgress, window());
    bool written = false;
    QString reason;
    // The exporter gets a pointer to this copy and may change it, while format.filePath keeps the
    // name typed for the comparison at the end.
    QString destination = format.filePath;
    if (const std::unique_ptr<ASExporter> exporter = m_exporters.createExporter(type)) {
        // The exporter tells the progress sheet what it counts.
        m_progressWindow = progress ? progress.operator->() : nullptr;
        written = exporter->writeAlbum(*this, format, &destination, &reason);
        // The session's progress calls test this pointer, so it is set for the length of
        // writeAlbum only; other renderings then leave the sheet alone.
        m_progressWindow = nullptr;
    } else {
        reason = dialogString("The format is not known.");
    }
    if (progress)
        progress->endProgressWindow();
    if (!concludeExport(written, destination, reason))
        return false;
    // What stood at the chosen name was kept and the album went beside it: the user is told where,
    // or would look for it at the name typed.
    if (QFileInfo(destination).absoluteFilePath() != QFileInfo(format.filePath).absoluteFilePath()) {
        Alert alert;
        alert.messageText = dialogString("The album was exported under another name.");
        alert.informativeText = dialogString("Something already stands at “%1”, and it was left as it was. "
                                             "The album is in “%2”.")
                                    .arg(QDir::toNativeSeparators(format.filePath), QDir::toNativeSeparators(destination));
        alert.style = Alert::Informational;
        alert.runModal(window());
    }
    return true;
}

void ASExportController::exportPageAction(QObject *)
{
    deselectAll();
    // The save prompt may call back later, so the callback holds a guarded pointer and does
    // nothing if the controller has gone by then.
    QPointer<ASExportController> self(this);
    m_host.saveOrPromptForPage([self] {
        if (self)
            self->exportPage();
    });
}

void ASExportController::exportAlbumAction(QObject *)
{
    deselectAll();
    QPointer<ASExportController> self(this);
    m_host.saveOrPromptForPage([self] {
        if (self)
            self->exportAlbum();
    });
}

void ASExportController::exportPage()
{
    if (document())
        showExportPanel(false);
}

void ASExportController::exportAlbum()
{
    // Either a loaded album or a selected row will do; the panel's name and selectedAlbumFolder
    // make the same choice between them.
    if (m_host.loadedAlbumIndex() >= 0 || m_host.selectedAlbumRow() >= 0)
        showExportPanel(true);
}

QWidget *ASExportController::exportAccessoryView() const
{
    return m_exportAccessory.data();
}

void ASExportController::showExportPanel(bool album)
{
    if (m_exportPanel)
        return;  // one export panel at a time
    // Set before the panel is prepared, since the allowed file types and the treatment of the
    // typed name depend on it.
    m_exportingAlbum = album;
    auto *accessory = new ASExportAccessoryView(m_exporters.formats());
    m_exportAccessory = accessory;
    auto panel = std::make_shared<SavePanel>();
    m_exportPanel = panel;
    panel->accessoryView = accessory;
    panel->nameFieldValue = album ? m_host.albumNamesArray().value(m_host.selectedAlbumRow() >= 0 ? m_host.selectedAlbumRow() : m_host.loadedAlbumIndex())
                                  : m_host.pageNamesArray().value(m_host.selectedPageIndex());
    panel->canSelectHiddenExtension = !album;
    if (album)
        panel->userEnteredFilename = [this](const QString &name) { return panelUserEnteredFilename(name, true); };
    connect(accessory, &ASExportAccessoryView::accessoryAction, this,
            [this](QObject *sender) { exportPanelAccessoryAction(sender); });
    // Run once by hand, because the accessory chose its first format before anything was
    // connected. Both m_exportPanel and m_exportAccessory must be set by now: the call writes the
    // allowed types into the one and reads the format from the other.
    exportPanelAccessoryAction(accessory->formatPopup());
    QPointer<ASExportController> self(this);
    SavePanel::beginSheet(panel, window(), [self, album, accessory](SavePanel::Answer answer) {
        if (!self)
            return;
        // The format is read from the accessory before the accessory goes.
        if (album)
            self->exportAlbumPanelDidEnd(answer.ok, answer.fileName, answer.extensionHidden);
        else
            self->exportPagePanelDidEnd(answer.ok, answer.fileName, answer.extensionHidden);
        // Letting go of the panel is what allows showExportPanel to open another. The accessory is
        // deleted from the event loop, not in the middle of the sheet's own callback.
        self->m_exportPanel.reset();
        accessory->deleteLater();
    });
}

void ASExportController::exportPanelAccessoryAction(QObject *sender)
{
    ASExportAccessoryView *accessory = m_exportAccessory.data();
    // Only the format decides what is shown. The other controls are read once, when the panel is
    // confirmed.
    if (!accessory || sender != accessory->formatPopup())
        return;
    // What the chosen format's row says applies; a pop-up without a choice allows any type and shows
    // nothing of its own.
    const ASExportFormat none;
    const ASExportFormat *chosen = m_exporters.format(accessory->formatTag());
    const ASExportFormat &row = chosen ? *chosen : none;
    if (m_exportPanel)
        m_exportPanel->allowedFileTypes = m_exportingAlbum ? row.albumFileTypes : row.pageFileTypes;
    accessory->resolutionPopup()->setVisible(chosen ? row.hasResolution : true);
    accessory->jpegView()->setVisible(row.hasQuality);
    accessory->compressionPopup()->setVisible(row.hasCompression);
    // One label serves both rows, so it stays for either one, and its text is changed to match
    // below.
    accessory->compressionLabel()->setVisible(row.hasCompression || row.hasQuality);
    if (row.hasCompression)
        accessory->compressionLabel()->setText(LocalizedString(QStringLiteral("Compression:"), QStringLiteral("Export Panel")));
    else if (row.hasQuality)
        accessory->compressionLabel()->setText(LocalizedString(QStringLiteral("Quality:"), QStringLiteral("Export Panel")));
}

QString ASExportController::panelUserEnteredFilename(const QString &filename, bool) const
{
    const ASExportAccessoryView *accessory = m_exportAccessory.data();
    const ASExportFormat *row = accessory ? m_exporters.format(accessory->formatTag()) : nullptr;
    // For a format that writes an album as a folder of page files, a typed “Holiday.png” becomes
    // “Holiday”. Other formats keep the name as entered.
    if (m_exportingAlbum && row && row->albumIsFolderOfPages)
        return stringByDeletingPathExtension(filename);
    return filename;
}

QVariantMap ASExportController::formatFromExportPanel(const QString &fileName, bool album) const
{
    const ASExportAccessoryView *accessory = m_exportAccessory.data();
    ExportFormatDictionary format;
    format.filePath = fileName;
    format.formatType = accessory ? accessory->formatTag() : ExportFormatDictionary::Native;
    // A format without a resolution copies the page as it is: its settings are those a print takes.
    const ASExportFormat *row = m_exporters.format(format.formatType);
    if (row && !row->hasResolution) {
        format.resolution = ASRenderingView::printQuality();
        format.tiffCompression = ExportFormatDictionary::TiffLzw;
        format.jpegQuality = 1.0;
    } else {
        format.resolution = accessory->resolutionTag();
        format.tiffCompression = ExportFormatDictionary::TiffLzw;
        format.jpegQuality = 1.0;
        if (row && row->hasCompression) {
            static const int schemes[] = {ExportFormatDictionary::TiffLzw, ExportFormatDictionary::TiffPackBits,
                                          ExportFormatDictionary::TiffNone};
            const int index = accessory->compressionPopup()->currentIndex();
            // Index 1 gives PackBits, for example; an index outside the table, such as -1 for no
            // choice, falls back to LZW.
            format.tiffCompression = (index >= 0 && index < 3) ? schemes[index] : ExportFormatDictionary::TiffLzw;
        } else if (row && row->hasQuality) {
            format.jpegQuality = accessory->jpegQuality();
        }
    }
    format.progressString = dialogString(album ? "Exporting album..." : "Exporting page...");
    if (!album) {
        format.hasPrinting = true;
        // With printing false, exportPageWithFormat words its question about a spread as an
        // export. Album exports ask no such question and leave both fields alone.
        format.printing = false;
    }
    return format.toDictionary();
}

void ASExportController::exportPagePanelDidEnd(bool ok, const QString &fileName, bool extensionHidden)
{
    if (!ok)
        return;
    m_hideFileExtension = extensionHidden;
    // Read here and not in the queued call, as the accessory is on its way to deletion once this
    // method returns. The lambda carries its own copy of the settings.
    const QVariantMap format = formatFromExportPanel(fileName, false);
    // The export runs once the sheet has gone.
    QPointer<ASExportController> self(this);
    QTimer::singleShot(0, this, [self, format] {
        if (self)
            self->exportPageWithFormat(format);
    });
}

void ASExportController::exportAlbumPanelDidEnd(bool ok, const QString &fileName, bool extensionHidden)
{
    if (!ok)
        return;
    // Kept in a member because the dictionary does not carry it; concludeExport reads it after the
    // write.
    m_hideFileExtension = extensionHidden;
    const QVariantMap format = formatFromExportPanel(fileName, true);
    QPointer<ASExportController> self(this);
    // Queued for the same reason as the page export. The result can be dropped, since
    // exportAlbumWithFormat tells the user of a failure itself.
    QTimer::singleShot(0, this, [self, format] {
        if (self)
            self->exportAlbumWithFormat(format);
    });
}

void ASExportController::cancelExport(QObject *)
{
    Beep();
}

