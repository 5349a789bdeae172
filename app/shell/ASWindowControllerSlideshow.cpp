// The slideshow of the selected album: its pages rendered once at 72 dpi into a folder of the
// temporary files, then served screen by screen to the full-screen slideshow window, one page per
// screen or two side by side as an open book whose first page stands alone on the right.
#include "ASWindowController.h"

#include "ASAlbumLibraryController.h"
#include "ASExportController.h"

#include "ASApplicationContext.h"
#include "ASRenderContactServer.h"
#include "Beep.h"
#include "ExportFormatDictionary.h"
#include "LocalizedString.h"
#include "SlideshowWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace {

// The window asks the controller for its screens while it runs; a controller gone answers nothing.
class ControllerSlideshowSource : public SlideshowDataSource
{
public:
    explicit ControllerSlideshowSource(ASWindowController *controller) : m_controller(controller) {}
    int numberOfSlideshowItems() const override { return m_controller ? m_controller->numberOfSlideshowItems() : 0; }
    QVariant slideshowItemAtIndex(int index) const override
    {
        return m_controller ? m_controller->slideshowItemAtIndex(index) : QVariant();
    }
    QString nameOfSlideshowItemAtIndex(int index) const override
    {
        return m_controller ? m_controller->nameOfSlideshowItemAtIndex(index) : QString();
    }

private:
    QPointer<ASWindowController> m_controller;
};

// The file of printed page `page` (counted from 1) of the rendered slideshow.
QString slideshowPageFile(int page)
{
    return QString::asprintf("%sSlideshow/Page %d.png", ASApplicationContext::current().ASTemporaryFilesPath.toUtf8().constData(), page);
}

} // namespace

void ASWindowController::slideshow1Action(QObject *sender)
{
    m_singlePageSlideshow = true;
    slideShowAction(sender);
}

void ASWindowController::slideshow2Action(QObject *sender)
{
    m_singlePageSlideshow = false;
    slideShowAction(sender);
}

void ASWindowController::slideShowAction(QObject *)
{
    deselectAll();
    QPointer<ASWindowController> self(this);
    m_library->saveOrPromptForPage([self] {
        if (self)
            self->startSlideshowAfterSave();
    });
}

void ASWindowController::startSlideshow()
{
    if (PrintedPageNumbering::numberOfPages(m_library->pagePathsArray(), m_library->pageSpreadsArray()) <= 0) {
        Beep();  // no album, or an album without pages: nothing to show
        return;
    }
    if (!m_slideshowFolderPath.isEmpty() && m_slideshowSignature != slideshowSourceSignature())
        clearSlideshow();
    if (m_slideshowFolderPath.isEmpty()) {
        const QString temporary = ASApplicationContext::current().ASTemporaryFilesPath;
        if (temporary.isEmpty())
            return;
        const QString folder = QDir::cleanPath(QString::asprintf("%s/Slideshow", temporary.toUtf8().constData()));
        // A folder left by a run that ended abnormally is stale; the export would otherwise put the
        // new pages beside it under another name.
        if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
            QDir(folder).removeRecursively();
        else if (QFileInfo(folder).exists() || QFileInfo(folder).isSymLink())
            QFile::remove(folder);
        ExportFormatDictionary format;
        format.filePath = folder;
        format.formatType = ExportFormatDictionary::Png;
        format.resolution = 72;
        format.tiffCompression = 0;
        format.jpegQuality = 1.0;
        format.progressString = LocalizedString(QStringLiteral("Creating slideshow..."), QStringLiteral("DialogStrings"));
        m_slideshowFolderPath = folder;
        m_slideshowSignature = slideshowSourceSignature();
        if (!m_export->exportAlbumWithFormat(format.toDictionary())) {
            clearSlideshow();  // the failure was told; a partial folder is no slideshow
            return;
        }
    }
    if (!m_slideshowWindow)
        m_slideshowWindow = new SlideshowWindow(window());  // a window of its own that goes with the main one
    SlideshowWindow::Options options;
    options.wrapAround = true;
    m_slideshowWindow->runSlideshow(std::make_shared<ControllerSlideshowSource>(this), SlideshowWindow::ImagesMode, options);
}

int ASWindowController::numberOfSlideshowItems() const
{
    const int pages = PrintedPageNumbering::numberOfPages(m_library->pagePathsArray(), m_library->pageSpreadsArray());
    if (pages <= 0)
        return 0;
    return m_singlePageSlideshow ? pages : pages / 2 + 1;
}

QVariant ASWindowController::slideshowItemAtIndex(int index) const
{
    if (index < 0 || index >= numberOfSlideshowItems())
        return QVariant();
    if (m_singlePageSlideshow)
        return slideshowPageFile(index + 1);
    // An open book: screen 0 is page 1 on the right; screen i holds pages 2i and 2i + 1.
    const QSizeF page = m_library->albumPageSize();
    QImage book(QSize(qRound(2 * page.width()), qRound(page.height())), QImage::Format_ARGB32_Premultiplied);
    if (book.isNull())
        return QVariant();
    book.fill(Qt::transparent);
    QPainter painter(&book);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const int left = index == 0 ? 0 : 2 * index;
    const int right = index == 0 ? 1 : 2 * index + 1;
    // A page whose file is missing is left out, so an even album's last screen has its left page only.
    if (left > 0) {
        const QImage image(slideshowPageFile(left));
        if (!image.isNull())
            painter.drawImage(QPointF(0, 0), image);
    }
    const QImage image(slideshowPageFile(right));
    if (!image.isNull())
        painter.drawImage(QPointF(page.width(), 0), image);
    painter.end();
    return book;
}

QString ASWindowController::nameOfSlideshowItemAtIndex(int index) const
{
    if (index < 0 || index >= numberOfSlideshowItems())
        return QString();
    if (m_singlePageSlideshow || index == 0)
        return QString::asprintf("Page %d", index + 1);  // screen 0 of an open book is page 1
    return QString::asprintf("Pages %d-%d", 2 * index, 2 * index + 1);
}

QStringList ASWindowController::slideshowSourceSignature() const
{
    QStringList signature = m_library->pagePathsArray();
    for (bool spread : m_library->pageSpreadsArray())
        signature.append(spread ? QStringLiteral("2") : QStringLiteral("1"));
    signature.append(QString::asprintf("%.17gx%.17g", m_library->albumPageSize().width(), m_library->albumPageSize().height()));
    return signature;
}

void ASWindowController::clearSlideshow()
{
    // The pages go away under a running show: the show ends first.
    if (m_slideshowWindow) {
        m_slideshowWindow->stopSlideshow();
        m_slideshowWindow->deleteLater();
        m_slideshowWindow = nullptr;
    }
    if (m_slideshowFolderPath.isEmpty())
        return;
    if (QFileInfo(m_slideshowFolderPath).isDir() && !QFileInfo(m_slideshowFolderPath).isSymLink())
        QDir(m_slideshowFolderPath).removeRecursively();
    m_slideshowFolderPath.clear();
    m_slideshowSignature.clear();
}
