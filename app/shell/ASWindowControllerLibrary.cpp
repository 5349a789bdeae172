// The main window's side of the album library: the window's page canvas, the open page and the edit
// area the library works on, and the commands of the window's other controllers it starts. The
// commands the library starts that reach outside it run the library's own implementation here; a
// test's window controller overrides them to record them instead.
#include "ASWindowController.h"

#include "ASAlbumLibraryController.h"
#include "ASApplicationContext.h"
#include "ASShellContext.h"
#include "ASDocument.h"
#include "ASInspectorWindows.h"
#include "ASEditController.h"
#include "ASExportController.h"
#include "ASFolderImageBrowser.h"
#include "ASGraphicView.h"
#include "ASTextDrawerTableView.h"
#include "ASLibraryMatrix.h"
#include "ASTemplateController.h"
#include "Alert.h"
#include "HUDWindowController.h"
#include "KVLibraryPath.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "RunLoop.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// The page canvas of the real window: the edit area's selected canvas. The edit area shows the
// window's page document by itself (it follows setDocument), so the canvas is never handed one here.
class WindowPageCanvas : public ASPageCanvas
{
public:
    explicit WindowPageCanvas(ASWindowController *controller) : m_controller(controller) {}

    ASGraphicView *view() const
    {
        ASEditController *edit = m_controller->editController();
        return edit ? edit->selectedGraphicView() : nullptr;
    }
    void setDocument(ASDocument *) override {}
    ASGraphic *editingGraphic() const override
    {
        ASGraphicView *canvas = view();
        return canvas ? canvas->editingGraphic() : nullptr;
    }
    void endEditing() override
    {
        if (ASGraphicView *canvas = view())
            canvas->endEditing();
    }
    // The canvas forgets a graphic that leaves its page by itself.
    void forgetEditingGraphic() override {}
    bool isCropping() const override
    {
        ASGraphicView *canvas = view();
        return canvas && (canvas->croppingImage() || canvas->recropping());
    }
    void clearSelection() override
    {
        if (ASGraphicView *canvas = view())
            canvas->clearSelection();
    }
    void cancelOperation() override
    {
        if (ASGraphicView *canvas = view())
            canvas->cancelOperation(nullptr);
    }
    void setPageIsHidden(bool hidden, const QString &message) override
    {
        // Every canvas of the open page shows the message in place of the page.
        if (ASEditController *edit = m_controller->editController())
            for (ASGraphicView *canvas : edit->graphicViews()) {
                canvas->setPageIsHidden(hidden, message);
                canvas->update();
            }
    }

private:
    ASWindowController *m_controller;
};

}  // namespace

ASPageCanvas *ASWindowController::windowPageCanvas()
{
    if (!m_window)
        return nullptr;
    if (!m_windowCanvas)
        m_windowCanvas = std::make_unique<WindowPageCanvas>(this);
    return m_windowCanvas.get();
}

void ASWindowController::pageOpened()
{
    if (m_editController && m_windowMode == DesignMode)
        m_editController->setWindowController(this);
    // A page saved with its zoom opens at it; one saved without keeps the zoom the window has.
    if (m_document)
        if (const std::optional<double> zoom = m_document->storedZoomSliderValue())
            setZoomSliderValue(*zoom);
}

void ASWindowController::orderOutInspector()
{
    if (auto *inspector = ASInspectorWindows::current().main)
        inspector->orderOut();
}

void ASWindowController::saveOffscreenPage(ASDocument &page)
{
    // The previews of the save are drawn through this controller, of this page; afterwards the page
    // is detached again, so no page that is gone stays attached here.
    page.addWindowHost(this, this);
    m_export->setPrintingDocument(&page);
    page.saveDocument(nullptr);
    m_export->setPrintingDocument(nullptr);
    page.removeWindowHost(this);
}

void ASWindowController::exportPage()
{
    m_export->exportPage();
}

void ASWindowController::exportAlbum()
{
    m_export->exportAlbum();
}

QStringList ASWindowController::copyPageTemplateFiles(const QStringList &paths, bool isSmartTemplates)
{
    return m_templates->copyPageTemplateFiles(paths, isSmartTemplates);
}

QStringList ASWindowController::copyAlbumTemplateFiles(const QStringList &paths, bool isSmartTemplates)
{
    return m_templates->copyAlbumTemplateFiles(paths, isSmartTemplates);
}

QStringList ASWindowController::copyTemplateLibraryFiles(const QStringList &paths)
{
    return m_templates->copyTemplateLibraryFiles(paths);
}

// ---- What the library starts

void ASWindowController::openFiles(const QStringList &paths)
{
    // A page handed in from outside the library is read before the library copies it: one that cannot
    // be read is refused here, so it is neither copied into the album nor counted among the files
    // whose originals the user may delete. Before the library is in, the library keeps the file
    // waiting, and hands it back here once it has loaded.
    if (m_library->albumNamesArray().isEmpty()) {
        m_library->openFiles(paths);
        return;
    }
    const QString library = QDir::cleanPath(ASAlbumLibraryController::scrapbooksPath()) + QLatin1Char('/');
    QStringList accepted;
    QStringList refused;
    for (const QString &path : paths) {
        const QString clean = QDir::cleanPath(path);
        if (pathExtension(clean) != PagePackageFormat::PageExtension || clean.startsWith(library)) {
            accepted.append(path);
            continue;
        }
        ASDocument page;
        QString error;
        if (page.readFromFile(clean, QStringLiteral("Albumora Format"), &error)) {
            accepted.append(path);
            continue;
        }
        qWarning().noquote() << "The page" << clean << "could not be read:" << error;
        refused.append(QStringLiteral("“%1”: %2").arg(QFileInfo(clean).fileName(),
                                                      error.isEmpty() ? QStringLiteral("it is damaged.") : error));
    }
    if (!refused.isEmpty()) {
        Alert alert;
        alert.messageText = refused.size() == 1 ? QStringLiteral("The page could not be added to the album.")
                                                : QStringLiteral("%1 pages could not be added to the album.").arg(refused.size());
        alert.informativeText = refused.join(QLatin1Char('\n'))
                                + QStringLiteral("\n\nThe files could not be read as pages, so nothing was copied; the "
                                                 "originals are where they were. Keep them: they may still be mended.");
        alert.plainText = true;
        // Without a window (a controller that only runs the library) it is only logged.
        if (QWidget *shown = window())
            alert.beginSheet(shown, [](Alert::Answer) {});
        else
            qWarning().noquote() << alert.messageText << alert.informativeText;
    }
    if (!accepted.isEmpty())
        m_library->openFiles(accepted);
}

void ASWindowController::selectPageAtIndexNum(int index)
{
    m_library->selectPageAtIndex(index);
}

void ASWindowController::processPlusButton(int code)
{
    m_library->processPlusButton(code);
}

void ASWindowController::runPostponedCommand(int code)
{
    m_library->runPostponedCommand(code);
}

int ASWindowController::checkForRecoveredFile()
{
    return m_library->checkForRecoveredFile();
}

void ASWindowController::displayRecoveredFileAlert()
{
    m_library->displayRecoveredFileAlert();
}

void ASWindowController::displayAddedFilesSheet(const ASAlbumLibraryController::AddedFilesSheet &sheet)
{
    m_library->displayAddedFilesSheet(sheet);
}

int ASWindowController::placeImageFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return 0;
    ASGraphicView *canvas = m_editController ? m_editController->selectedGraphicView() : nullptr;
    if (canvas && m_document && canvas->document() == m_document && !canvas->pageIsHidden()) {
        // One undo step for the whole batch, as for a drop of several files.
        UndoGroupGuard step(m_document->undoManager());
        return canvas->makeNewImagesFromFiles(paths, ASGraphicView::CentreRequest, 0.0);
    }
    int placed = 0;
    QStringList reasons;
    for (const QString &path : paths) {
        QString error;
        if (placeImageFileWithoutCanvas(path, &error))
            ++placed;
        else
            reasons.append(error);
    }
    if (reasons.isEmpty())
        return placed;
    // Without a window (a controller that only runs the library) it is only logged.
    if (QWidget *shown = window())
        ASGraphicView::showUnplacedFilesAlert(shown, reasons);
    else
        qWarning().noquote() << reasons.join(QLatin1Char('\n'));
    return placed;
}

bool ASWindowController::placeImageFileWithoutCanvas(const QString &path, QString *error)
{
    if (!m_document || !m_document->hasPage(0)) {
        *error = QStringLiteral("No page is open to place “%1” on.").arg(QFileInfo(path).fileName());
        return false;
    }
    // No canvas shows the page: the whole page stands for its visible part.
    const QRectF page(QPointF(0, 0), m_document->editableDocumentSize());
    const GraphicPtr image = ASGraphicView::imageGraphicFromFile(
        path,
        [&page](const QSizeF &natural) {
            return ASGraphicView::importedImageFrame(natural, QSizeF(0, 0), 1.0, page, page, ASGraphicView::CentreRequest);
        },
        error);
    if (!image)
        return false;
    const int layer = std::clamp(m_document->selectedLayerIndex(), 0, std::max(0, m_document->layerCount() - 1));
    if (layer >= m_document->layerCount()) {
        *error = QStringLiteral("The page has no layer to place “%1” on.").arg(QFileInfo(path).fileName());
        return false;
    }
    m_document->insertGraphic(image, 0, layer, 0);
    m_document->forceSaveTemporaryFileSoon();
    return true;
}

bool ASWindowController::dragSourceIsLibrary(const QObject *source) const
{
    return qobject_cast<const ASTextDrawerTableView *>(source) != nullptr
           || qobject_cast<const ASLibraryMatrix *>(source) != nullptr;  // the Favorites and Shapes grids
}

QStringList ASWindowController::pastedImageFolders() const
{
    // Besides the albums, the folders the drawers hand pictures out of: graphics copied or dragged
    // from the clip art, the photo folder or a kit name their files where they lie.
    QStringList folders{ASAlbumLibraryController::scrapbooksPath(), KVLibraryPath() + QStringLiteral("/Kits"),
                        ASFolderImageBrowser::photosFolder()};
    const ASShellContext &context = ASShellContext::current();
    folders << context.ASSystemClipArtPath << context.ASUserClipArtPath;
    folders.removeAll(QString());
    return folders;
}

bool ASWindowController::moveItemAtPath(const QString &from, const QString &to)
{
    return ASAlbumLibraryController::moveItemAtPath(from, to);
}

bool ASWindowController::moveItemToTrash(const QString &path)
{
    return ASAlbumLibraryController::moveItemToTrash(path);
}

// ---- The page list's side of a save

QString ASWindowController::selectedPageName() const
{
    return m_library->selectedPageName();
}

void ASWindowController::loadNewThumbnailData(const QByteArray &data, ASDocument *document)
{
    m_library->loadNewThumbnailData(data, document);
}

// ---- Rendering off screen

void ASWindowController::repositionGraphicsIfNeccessary()
{
    if (m_windowMode != DesignMode)
        return;
    ASEditController *edit = editController();
    if (!edit)
        return;
    bool moved = false;
    for (ASGraphicView *view : edit->graphicViews()) {
        const QRectF rect = view->visiblePageRect();
        if (rect.x() != 0.0) {
            view->setVisiblePageRect(QRectF(QPointF(0, 0), rect.size()));
            moved = true;
        }
    }
    // Nothing to move: this is the second call of a pair, and the on-screen layout comes back.
    if (!moved)
        edit->scrollerFrameChanged(nullptr);
}
