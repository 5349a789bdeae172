// Export of the selected page or album: the export panel with its accessory, and the writers that turn
// an ExportFormatDictionary into files: the native package or album folder, PDF through the print
// system (text as text, shapes as vectors), and TIFF, JPEG and PNG bitmaps rendered at the chosen
// resolution.
//
// An export never changes the page, nor anything of the process: the renderer draws the page's own
// graphics at the export's zoom with their photos prepared at its resolution (the right half of a
// spread is the painter moved), so the page keeps its pictures and undo history and stays unedited. A
// failed export tells the user and answers false; nothing is ever reported as done that was not
// written.
#include "ASWindowController.h"

#include "ASDocument.h"
#include "ASExportAccessoryView.h"
#include "ASRenderingView.h"
#include "Alert.h"
#include "Beep.h"
#include "BitmapWriter.h"
#include "ExportFormatDictionary.h"
#include "LocalizedString.h"
#include "PathUtilities.h"
#include "SavePanel.h"
#include "VLProgressWindow.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTimer>

#include <unistd.h>

namespace {

// The key is the English wording itself, looked up in the DialogStrings table, so changing a
// sentence at a call site also changes which entry is found.
QString dialogString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
}

// Native and PDF are left out because they take other routes: a file copy and the print system.
// Both export functions test this before they build a renderer.
bool isBitmapFormat(int type)
{
    return type == ExportFormatDictionary::Tiff || type == ExportFormatDictionary::Jpeg || type == ExportFormatDictionary::Png;
}

// PNG is what remains after the two tests, so a type must pass isBitmapFormat before it gets here;
// a native or PDF type would be taken for PNG.
BitmapWriter::Format bitmapFormat(int type)
{
    if (type == ExportFormatDictionary::Tiff)
        return BitmapWriter::Format::Tiff;
    if (type == ExportFormatDictionary::Jpeg)
        return BitmapWriter::Format::Jpeg;
    return BitmapWriter::Format::Png;
}

// The writer's message is copied into reason whether or not the write succeeded. Callers show it
// only when the answer is false.
bool writeBitmap(const QString &path, const QImage &bitmap, const ExportFormatDictionary &format, QString *reason)
{
    IoError error;
    const bool written = BitmapWriter::writeImage(path, bitmap, bitmapFormat(format.formatType), format.tiffCompression,
                                                  format.jpegQuality, &error);
    *reason = error.message;
    return written;
}

// Copies a folder's tree to an absent destination; answers false (leaving nothing) when any of it
// could not be copied.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    // Hidden and system entries are asked for because the iterator skips them by default, and a
    // copied package would then lack them. System also covers links whose target is gone.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QFileInfo info = it.fileInfo();
        // The entry's path below the source root is kept: with from "/a/Book", "/a/Book/img/1.png"
        // goes to "img/1.png" under the destination.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        // Links are tested before folders because isDir follows a link: a link to a folder would
        // otherwise become a real, empty folder in the copy.
        if (info.isSymLink()) {
            // A link inside a package stays the link it was (relative links keep pointing inside).
            char link[4096];
            // readlink does not terminate the text it stores, so the returned length decides how
            // much of the buffer becomes the new link's target.
            const ssize_t length = ::readlink(QFile::encodeName(source).constData(), link, sizeof link - 1);
            if (length < 0 || ::symlink(QByteArray(link, length).constData(), QFile::encodeName(target).constData()) != 0)
                return false;
        } else if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// Copies a package or folder over the destination: beside it first, then swapped in, so a failed copy
// leaves what stood there.
bool copyReplacing(const QString &from, const QString &to)
{
    // A missing source or a copy onto itself is refused before anything is touched. The two paths
    // are compared as cleaned absolute text, so "x/../Book" and "Book" count as the same place.
    const QFileInfo source(from);
    if (!source.exists() || QDir::cleanPath(source.absoluteFilePath()) == QDir::cleanPath(QFileInfo(to).absoluteFilePath()))
        return false;
    // The copy is built in the destination's own folder, so the later swap is a rename within one
    // directory rather than a second copy.
    const QString beside = stringByMakingPathUnique(to + QStringLiteral(".copying"));
    bool copied = source.isDir() ? copyTree(from, beside) : QFile::copy(from, beside);
    // A partial copy may be a folder or a single file, so both kinds of removal are tried; the one
    // that does not fit does nothing.
    if (!copied) {
        QDir(beside).removeRecursively();
        QFile::remove(beside);
        return false;
    }
    const QString old = stringByMakingPathUnique(to + QStringLiteral(".old"));
    // exists follows links and answers false for one whose target is gone, yet such a link still
    // occupies the name, so it is asked about separately.
    const bool hadOld = QFileInfo::exists(to) || QFileInfo(to).isSymLink();
    // What stands at the destination is moved aside rather than deleted, because the rename below
    // needs a free name and may still fail.
    if (hadOld && !QDir().rename(to, old)) {
        QDir(beside).removeRecursively();
        return false;
    }
    // If the new copy cannot take the name, the old item gets it back, so the destination is as it
    // was before the call.
    if (!QDir().rename(beside, to)) {
        if (hadOld)
            QDir().rename(old, to);
        QDir(beside).removeRecursively();
        return false;
    }
    // The old item goes only once the new one is in place. A link to a folder is removed as a
    // file, so the folder it points to keeps its contents.
    if (hadOld) {
        if (QFileInfo(old).isDir() && !QFileInfo(old).isSymLink())
            QDir(old).removeRecursively();
        else
            QFile::remove(old);
    }
    return true;
}

// The progress sheet of an export, when it has a message; ended with the scope.
class ExportProgress
{
public:
    // With no message, or when not wanted, no window is made and the object tests false. Callers
    // check that before using the arrow, which would otherwise give a null pointer.
    ExportProgress(const QString &message, bool shown, QWidget *window)
    {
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
    // Copying is ruled out because each copy would end the same window in its destructor.
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;
    VLProgressWindow *operator->() const { return m_window; }
    explicit operator bool() const { return m_window != nullptr; }

private:
    // A guarded pointer, so it turns null if the window is destroyed elsewhere and the destructor
    // then has nothing to end.
    QPointer<VLProgressWindow> m_window;
};

}  // namespace

// Shows the path alone when there is no reason, as after a native or PDF export, and otherwise the
// path, a blank line and the reason.
void ASWindowController::reportExportFailure(const QString &path, const QString &reason)
{
    Alert alert;
    alert.messageText = dialogString("The export could not be completed.");
    alert.informativeText = reason.isEmpty() ? path : path + QStringLiteral("\n\n") + reason;
    alert.style = Alert::Critical;
    alert.runModal(window());
}

// The common end of both export functions: a failure is shown to the user, and the extension is
// hidden only on something that was really written. m_hideFileExtension was set when the panel
// closed.
bool ASWindowController::concludeExport(bool written, const QString &path, const QString &reason)
{
    if (!written) {
        reportExportFailure(path, reason);
        return false;
    }
    if (m_hideFileExtension)
        hideFileExtension(path);
    return true;
}

// Shifts the drawing by one album page width. With pages 600 wide, a graphic at x = 700 on the
// right half of a spread is drawn at x = 100 after a move to the left, inside the renderer's
// one-page rectangle.
void ASWindowController::moveSpreadGraphicsToLeft(bool left, ASRenderingView &renderer)
{
    const double width = m_albumPageSize.width();
    renderer.moveGraphicsBy(QPointF(left ? -width : width, 0));
}

// Takes the format as a dictionary, settles which half of a spread is wanted, then copies, prints
// or renders by type. It answers false both on failure and when the user cancels the spread
// question, but cancelling shows no failure alert.
bool ASWindowController::exportPageWithFormat(const QVariantMap &dictionary)
{
    const ExportFormatDictionary format = ExportFormatDictionary::fromDictionary(dictionary);
    ASDocument *page = document();
    if (!page || format.filePath.isEmpty()) {
        reportExportFailure(format.filePath, dialogString("There is no page to export."));
        return false;
    }
    // A missing or non-positive resolution falls back to 72 dots per inch.
    const int resolution = format.resolution > 0 ? format.resolution : 72;

    const int type = format.formatType;
    bool right = false;
    // Bitmap and PDF output covers one page width, so a spread needs a choice of half. A native
    // export copies the whole package and does not ask.
    if ((isBitmapFormat(type) || type == ExportFormatDictionary::Pdf) && selectedPageIsSpread()) {
        const bool printing = format.printing;
        Alert alert;
        alert.messageText = dialogString("This is a 2-page spread.");
        alert.informativeText = printing
                                    ? dialogString("Do you want to print the LEFT side of the page spread or the RIGHT side?")
                                    : dialogString("Do you want to export the LEFT side of the page spread or the RIGHT side?");
        // The answer is read by position below: first is right, second cancels, third is left. The
        // order here and those tests must change together.
        alert.buttons = {dialogString(printing ? "Print Right Side" : "Export Right Side"), dialogString("Cancel"),
                         dialogString(printing ? "Print Left Side" : "Export Left Side")};
        const Alert::Answer answer = alert.runModal(window());
        if (answer.button == Alert::SecondButton)
            return false;
        right = answer.button == Alert::FirstButton;
    }

    // PDF gets no sheet of its own, since its output runs through the print system.
    ExportProgress progress(format.progressString, type != ExportFormatDictionary::Pdf, window());
    if (progress)
        progress->setIndeterminate(true);

    bool written = false;
    QString reason;
    if (type == ExportFormatDictionary::Native) {
        const QString package = m_pagePathsArray.value(selectedPageIndex());
        // The package is copied from disk, not from the open document, which is why
        // exportPageAction has the page saved first. With no selected page the path is empty and
        // the export fails.
        written = !package.isEmpty() && copyReplacing(package, format.filePath);
    } else if (type == ExportFormatDictionary::Pdf) {
        // The print system learns what to print from these members, so they must be set before
        // printShowingPrintPanel is called.
        m_printedPagePath.clear();
        m_printingPage = true;
        m_printRightSideOfSpread = right;
        written = printShowingPrintPanel(false, format.filePath);
        // If the flag is still set when printing returns, the end-of-print work has yet to be done
        // and is done here.
        if (m_printingPage)
            printingComplete();
    } else if (isBitmapFormat(type)) {
        // The renderer is given a pointer to the document's own graphics array, not a copy, so the
        // page must stay open until the bitmap is written.
        ASRenderingView renderer(QRectF(QPointF(0, 0), m_albumPageSize), &page->graphicsArray());
        deselectAll();
        renderer.setContactServer(this);
        renderer.updateLabelSettings();
        // selectedPageIndex may be negative when nothing is selected; the renderer then gets page
        // 0.
        renderer.setPageNum(std::max(0, selectedPageIndex()));
        if (right)
            moveSpreadGraphicsToLeft(true, renderer);
        written = writeBitmap(format.filePath, renderer.bitmapForCurrentPageUsingDPI(resolution), format, &reason);
        releaseLoadedPrintingDocument();
    } else {
        reason = dialogString("The format is not known.");
    }
    // Ended before concludeExport, so the progress sheet is not still up when a failure alert
    // opens.
    if (progress)
        progress->endProgressWindow();
    return concludeExport(written, format.filePath, reason);
}

// Works like the page export but for a whole album: native copies the album folder, PDF prints it
// to one file, and a bitmap type fills a new folder with one image per page.
bool ASWindowController::exportAlbumWithFormat(const QVariantMap &dictionary)
{
    const ExportFormatDictionary format = ExportFormatDictionary::fromDictionary(dictionary);
    const int type = format.formatType;
    if (format.filePath.isEmpty()) {
        reportExportFailure(format.filePath, dialogString("There is no album to export."));
        return false;
    }
    ExportProgress progress(format.progressString, type != ExportFormatDictionary::Pdf, window());
    bool written = false;
    QString reason;
    QString destination = format.filePath;
    if (type == ExportFormatDictionary::Native) {
        if (progress)
            progress->setIndeterminate(true);
        // The album selected in the list wins over the loaded one, the same choice showExportPanel
        // makes for the suggested name.
        const QString album = albumPathAtIndex(selectedAlbumRow() >= 0 ? selectedAlbumRow() : loadedAlbumIndex());
        written = !album.isEmpty() && copyReplacing(album, destination);
    } else if (type == ExportFormatDictionary::Pdf) {
        m_printedAlbumPath.clear();
        m_printingAlbum = true;
        written = printShowingPrintPanel(false, destination);
        if (m_printingAlbum)
            printingComplete();
    } else if (isBitmapFormat(type)) {
        // The folder is new: whatever already stands at the typed name is kept, and the folder takes a
        // name of its own beside it.
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
            destination = stringByMakingPathUnique(destination);
        if (!QDir().mkpath(destination)) {
            reason = dialogString("The folder could not be made.");
        } else {
            const int resolution = format.resolution > 0 ? format.resolution : 72;
            // No graphics array is passed because each page is loaded into the renderer by index
            // in the loop.
            ASRenderingView renderer(QRectF(QPointF(0, 0), m_albumPageSize), nullptr);
            deselectAll();
            renderer.setContactServer(this);
            renderer.updateLabelSettings();
            // The page count is asked for with m_printingAlbum set, so that it is the album that
            // is counted. The earlier value is put back at once, as no print job is running.
            const bool wasPrintingAlbum = m_printingAlbum;
            m_printingAlbum = true;
            const int pages = numberOfPagesToPrint();
            m_printingAlbum = wasPrintingAlbum;
            if (progress) {
                // The maximum is kept at 1 or more, so an album without pages does not give the
                // bar an empty range.
                progress->setMaxValue(pages > 0 ? pages : 1);
                progress->setIndeterminate(false);
            }
            written = true;
            const QString extension = ExportFormatDictionary::pageFileExtension(type);
            // Stops at the first page that cannot be written, so the reason shown belongs to that
            // page.
            for (int i = 0; i < pages && written; ++i) {
                if (progress)
                    progress->setValue(i + 1);
                renderer.loadPageAtIndex(i);
                // Pages are counted from 0 but named from 1: i = 0 gives "Page 1" with the type's
                // extension. Names and extension are passed as UTF-8, which asprintf expects for
                // %s.
                const QString file = QString::asprintf("%s/Page %d.%s", destination.toUtf8().constData(), i + 1,
                                                       extension.toUtf8().constData());
                written = writeBitmap(file, renderer.bitmapForCurrentPageUsingDPI(resolution), format, &reason);
            }
            releaseLoadedPrintingDocument();
        }
    } else {
        reason = dialogString("The format is not known.");
    }
    if (progress)
        progress->endProgressWindow();
    // Passes the folder actually used, which may differ from the typed name, so a failure alert
    // names the right place.
    return concludeExport(written, destination, reason);
}

void ASWindowController::exportPageAction(QObject *)
{
    deselectAll();
    // Saving may prompt the user and call back later, so the controller is held by a guarded
    // pointer in case it is gone by then.
    QPointer<ASWindowController> self(this);
    saveOrPromptForPage([self] {
        if (self)
            self->exportPage();
    });
}

void ASWindowController::exportAlbumAction(QObject *)
{
    deselectAll();
    QPointer<ASWindowController> self(this);
    saveOrPromptForPage([self] {
        if (self)
            self->exportAlbum();
    });
}

void ASWindowController::exportPage()
{
    if (document())
        showExportPanel(false);
}

void ASWindowController::exportAlbum()
{
    if (loadedAlbumIndex() >= 0 || selectedAlbumRow() >= 0)
        showExportPanel(true);
}

QWidget *ASWindowController::exportAccessoryView() const
{
    return m_exportAccessory.data();
}

// Builds the panel and its accessory, and routes the answer to the page or album handler.
// m_exportPanel doubles as the sign that a panel is open: it blocks a second one and disables the
// menu items until the sheet's answer resets it.
void ASWindowController::showExportPanel(bool album)
{
    if (m_exportPanel)
        return;  // one export panel at a time
    m_exportingAlbum = album;
    auto *accessory = new ASExportAccessoryView;
    m_exportAccessory = accessory;
    auto panel = std::make_shared<SavePanel>();
    m_exportPanel = panel;
    panel->accessoryView = accessory;
    panel->nameFieldValue = album ? m_albumNamesArray.value(selectedAlbumRow() >= 0 ? selectedAlbumRow() : loadedAlbumIndex())
                                  : m_pageNamesArray.value(selectedPageIndex());
    panel->canSelectHiddenExtension = !album;
    if (album)
        panel->userEnteredFilename = [this](const QString &name) { return panelUserEnteredFilename(name, true); };
    connect(accessory, &ASExportAccessoryView::accessoryAction, this,
            [this](QObject *sender) { exportPanelAccessoryAction(sender); });
    // Run once by hand so the controls and allowed file types match the format first shown. It
    // must follow the setting of m_exportPanel and m_exportAccessory, because the action reads
    // both.
    exportPanelAccessoryAction(accessory->formatPopup());
    QPointer<ASWindowController> self(this);
    SavePanel::beginSheet(panel, window(), [self, album, accessory](SavePanel::Answer answer) {
        if (!self)
            return;
        // The format is read from the accessory before the accessory goes.
        if (album)
            self->exportAlbumPanelDidEnd(answer.ok, answer.fileName, answer.extensionHidden);
        else
            self->exportPagePanelDidEnd(answer.ok, answer.fileName, answer.extensionHidden);
        self->m_exportPanel.reset();
        accessory->deleteLater();
    });
}

// Responds only to the format popup; changes to the other accessory controls leave the panel as it
// is.
void ASWindowController::exportPanelAccessoryAction(QObject *sender)
{
    ASExportAccessoryView *accessory = m_exportAccessory.data();
    if (!accessory || sender != accessory->formatPopup())
        return;
    const int tag = accessory->formatTag();
    if (m_exportPanel) {
        // Both lists are indexed by the format tag, so their order must follow the format values.
        // A tag out of range gives an empty list. Album bitmap entries are empty because those
        // exports make a folder, which takes no file extension.
        static const QList<QStringList> pageTypes{{}, {"albumora"}, {"pdf"}, {"tif", "tiff"}, {"jpg", "jpeg"}, {"png"}};
        static const QList<QStringList> albumTypes{{}, {"albumoraa"}, {"pdf"}, {}, {}, {}};
        m_exportPanel->allowedFileTypes = (m_exportingAlbum ? albumTypes : pageTypes).value(tag);
    }
    accessory->resolutionPopup()->setVisible(tag != ExportFormatDictionary::Native);
    accessory->jpegView()->setVisible(tag == ExportFormatDictionary::Jpeg);
    accessory->compressionPopup()->setVisible(tag == ExportFormatDictionary::Tiff);
    // One label serves both TIFF and JPEG, so its text is switched below to suit the control shown
    // beside it.
    accessory->compressionLabel()->setVisible(tag == ExportFormatDictionary::Tiff || tag == ExportFormatDictionary::Jpeg);
    if (tag == ExportFormatDictionary::Tiff)
        accessory->compressionLabel()->setText(LocalizedString(QStringLiteral("Compression:"), QStringLiteral("Export Panel")));
    else if (tag == ExportFormatDictionary::Jpeg)
        accessory->compressionLabel()->setText(LocalizedString(QStringLiteral("Quality:"), QStringLiteral("Export Panel")));
}

// An album exported as bitmaps becomes a folder, so a typed "Holiday.tif" is turned into
// "Holiday". The test relies on the bitmap types having values from Tiff upward. The second
// argument is not used; m_exportingAlbum decides.
QString ASWindowController::panelUserEnteredFilename(const QString &filename, bool) const
{
    const ASExportAccessoryView *accessory = m_exportAccessory.data();
    if (m_exportingAlbum && accessory && accessory->formatTag() >= ExportFormatDictionary::Tiff)
        return stringByDeletingPathExtension(filename);
    return filename;
}

QVariantMap ASWindowController::formatFromExportPanel(const QString &fileName, bool album) const
{
    const ASExportAccessoryView *accessory = m_exportAccessory.data();
    ExportFormatDictionary format;
    format.filePath = fileName;
    // Without an accessory the type is Native, so the other branch below can use the accessory
    // without testing it again.
    format.formatType = accessory ? accessory->formatTag() : ExportFormatDictionary::Native;
    if (format.formatType == ExportFormatDictionary::Native) {
        format.resolution = ASRenderingView::printQuality();
        format.tiffCompression = ExportFormatDictionary::TiffLzw;
        format.jpegQuality = 1.0;
    } else {
        format.resolution = accessory->resolutionTag();
        format.tiffCompression = ExportFormatDictionary::TiffLzw;
        format.jpegQuality = 1.0;
        if (format.formatType == ExportFormatDictionary::Tiff) {
            // The entries follow the order of the compression popup: index 1 gives PackBits, for
            // instance. No selection, index -1, falls back to LZW.
            static const int schemes[] = {ExportFormatDictionary::TiffLzw, ExportFormatDictionary::TiffPackBits,
                                          ExportFormatDictionary::TiffNone};
            const int index = accessory->compressionPopup()->currentIndex();
            format.tiffCompression = (index >= 0 && index < 3) ? schemes[index] : ExportFormatDictionary::TiffLzw;
        } else if (format.formatType == ExportFormatDictionary::Jpeg) {
            format.jpegQuality = accessory->jpegQuality();
        }
    }
    format.progressString = dialogString(album ? "Exporting album..." : "Exporting page...");
    // Only a page export carries the printing flag; false makes the spread question speak of
    // exporting rather than printing.
    if (!album) {
        format.hasPrinting = true;
        format.printing = false;
    }
    return format.toDictionary();
}

// The choices are gathered into a dictionary here, while the accessory still exists; the delayed
// call works from that copy alone.
void ASWindowController::exportPagePanelDidEnd(bool ok, const QString &fileName, bool extensionHidden)
{
    if (!ok)
        return;
    m_hideFileExtension = extensionHidden;
    const QVariantMap format = formatFromExportPanel(fileName, false);
    // The export runs once the sheet has gone.
    QPointer<ASWindowController> self(this);
    QTimer::singleShot(0, this, [self, format] {
        if (self)
            self->exportPageWithFormat(format);
    });
}

void ASWindowController::exportAlbumPanelDidEnd(bool ok, const QString &fileName, bool extensionHidden)
{
    if (!ok)
        return;
    m_hideFileExtension = extensionHidden;
    const QVariantMap format = formatFromExportPanel(fileName, true);
    QPointer<ASWindowController> self(this);
    // Delayed for the same reason as the page export, so that alerts and progress do not open over
    // the closing save sheet.
    QTimer::singleShot(0, this, [self, format] {
        if (self)
            self->exportAlbumWithFormat(format);
    });
}

void ASWindowController::cancelExport(QObject *)
{
    Beep();
}

// Answers whether a print or export menu item is enabled. Page items need an open document and
// album items a non-empty page list, and both are off while an export panel is up. An action not
// named here is disabled.
bool ASWindowController::validatePrintMenuItem(const QString &action) const
{
    if (action == QLatin1String("printPage:") || action == QLatin1String("exportPageAction:"))
        return document() != nullptr && !m_exportPanel;
    if (action == QLatin1String("printAlbum:") || action == QLatin1String("exportAlbumAction:"))
        return !m_pagePathsArray.isEmpty() && !m_exportPanel;
    if (action == QLatin1String("openPrinterCalibrationSheet:"))
        return !m_printerCalibrationOpen;
    return false;
}
