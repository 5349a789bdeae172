/*
 * Shows one picture on a scrollable page, and takes pictures in and out by drag and drop. setImage
 * keeps the original and drops the resized copy; zoomImage makes a new copy from the original, and
 * adjustSize then sizes the page, on which imageRect relies when painting. Drops end in the
 * controller view, which asks before replacing anything, while a drag out starts in the mouse
 * handlers and takes its contents from dragData. The file name that decides the messages on an
 * empty page belongs to the controller view.
 */
#include "VLImageBrowserPageView.h"

#include "PainterStateGuard.h"
#include "RunLoop.h"
#include "VLDropRules.h"
#include "VLImageBrowserView.h"
#include "VLImageFileWrapper.h"
#include "VLPageGeometry.h"
#include "VLTemporaryFiles.h"

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

#include <cmath>

VLImageBrowserPageView::VLImageBrowserPageView(VLImageBrowserView *controllerView, QScrollArea *scrollView)
    : VLBrowserPageView(controllerView, scrollView), m_imageView(controllerView)
{
}

// The list follows the image format plugins Qt finds at run time, so it can differ between
// installations.
QStringList VLImageBrowserPageView::imageFileTypes()
{
    QStringList types;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        types.append(QString::fromLatin1(format).toLower());
    return types;
}

QStringList VLImageBrowserPageView::allowedExtensions() const
{
    return imageFileTypes();
}

void VLImageBrowserPageView::setImage(const QImage &image)
{
    if (image.cacheKey() != m_image.cacheKey() || image.isNull() != m_image.isNull())
        m_image = image;
    // The resized copy belongs to the previous picture; until zoomImage runs again the new one is
    // drawn at its own size.
    m_scaledImage = QImage();
    adjustSize();
    update();
}

QSizeF VLImageBrowserPageView::imageSize() const
{
    return m_scaledImage.isNull() ? QSizeF(m_image.size()) : QSizeF(m_scaledImage.size());
}

QSizeF VLImageBrowserPageView::pageContentSize() const
{
    return imageSize() + QSizeF(VLPageGeometry::Inset, VLPageGeometry::Inset);
}

void VLImageBrowserPageView::zoomImage(double zoom)
{
    // Without a picture the zoom is not remembered either, so m_zoomFactor keeps its last value.
    if (m_image.isNull())
        return;
    m_zoomFactor = zoom;
    const QSizeF size = VLPageGeometry::pictureSize(zoom, QSizeF(m_image.size()), visibleSize());
    // Each side is rounded but stays at least one pixel: a computed size of 0.75 by 0.25 gives 1
    // by 1, where plain rounding would give a height of 0 and an empty image.
    const QSize pixels(qMax(1, int(std::lround(size.width()))), qMax(1, int(std::lround(size.height()))));
    // A null copy means "draw the original", which imageSize and imageToDraw both honour. Scaling
    // starts from m_image each time, so repeated zooming does not add up losses.
    m_scaledImage = pixels == m_image.size() ? QImage()
                                             : m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    adjustSize();
    if (scrollView())
        scrollView()->verticalScrollBar()->setValue(0);
    update();
}

void VLImageBrowserPageView::adjustSize()
{
    const QSize visible = visibleSize();
    const QSizeF content = m_image.isNull() ? QSizeF() : pageContentSize();
    // The page fills at least the visible area: with 400 by 300 visible and a picture of 800 by
    // 200, it becomes 800 plus the inset wide and 300 high.
    resize(qMax(visible.width(), int(std::ceil(content.width()))), qMax(visible.height(), int(std::ceil(content.height()))));
}

void VLImageBrowserPageView::scrollViewFrameChanged()
{
    // Only the fit zoom is computed again here, which also scrolls back to the top; other zooms
    // keep their copy and just resize the page.
    if (m_zoomFactor == VLPageGeometry::FitZoom)
        zoomImage(VLPageGeometry::FitZoom);
    else
        adjustSize();
}

QRectF VLImageBrowserPageView::imageRect() const
{
    const QSizeF size = imageSize();
    return QRectF(VLPageGeometry::pictureOrigin(visibleSize(), size, height()), size);
}

QString VLImageBrowserPageView::extensionForImage() const
{
    const QString name = controllerView() ? controllerView()->filename() : QString();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // The dot must lie in the last path component and not begin it: "a/b.tiff" gives "tiff" (3 >
    // 2), while ".png" (0 > 0) and "a.d/file" (1 > 4) give an empty string.
    return dot > slash + 1 ? name.mid(dot + 1) : QString();
}

void VLImageBrowserPageView::render(QPainter &painter, bool toScreen)
{
    if (toScreen)
        painter.fillRect(rect(), backgroundColor());
    if (!m_image.isNull()) {
        PainterStateGuard guard(&painter);
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.drawImage(imageRect(), imageToDraw());
        return;
    }
    const QString name = controllerView() ? controllerView()->filename() : QString();
    if (name.isEmpty()) {
        if (isEditable() && toScreen)
            drawDragMessage(painter, QStringLiteral("Drag Image Here"));
    } else if (!fileExists() && toScreen) {
        drawMissingMessage(painter, QStringLiteral("Image File"));
    }
}

void VLImageBrowserPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    render(painter, true);
}

bool VLImageBrowserPageView::prepareFileDrop(const QString &path)
{
    // Decodes the whole picture, so a file with an image extension but unreadable content is
    // refused.
    return !QImageReader(path).read().isNull();
}

bool VLImageBrowserPageView::performImageDrop(const QMimeData *data)
{
    QImage image;
    for (const QString &type : VLDropRules::imageDataTypes()) {
        if (data->hasFormat(type)) {
            image = QImage::fromData(data->data(type));
            // The first listed type present decides; if its data does not decode, the later ones
            // are not tried and the drop is refused.
            break;
        }
    }
    if (image.isNull() || !m_imageView)
        return false;
    m_imageView->setLinked(false);
    // The image is already decoded and captured by value, so the deferred call needs nothing from
    // the drop's data; the guarded pointer covers a view deleted before it runs.
    QPointer<VLImageBrowserView> view = m_imageView;
    RunLoop::perform(view.data(), [view, image] {
        if (view)
            view->confirmReplaceWithImage(image);
    });
    return true;
}

QMimeData *VLImageBrowserPageView::dragData()
{
    if (m_image.isNull() || !m_imageView)
        return nullptr;
    // Qt has no promised files: the copy is written now, under the attachment's name, in our own
    // temporary folder, and offered with the picture's TIFF data.
    const QString copy = VLTemporaryFiles::createFile(m_imageView->filename(), QStringLiteral("Picture.tiff"));
    if (copy.isEmpty())
        return nullptr;
    QFile::remove(copy);  // saveCopyTo creates it afresh, exclusively
    if (!m_imageView->saveCopyTo(copy)) {
        qWarning("VLImageBrowserView: failed when trying to create promised image file: %s", qPrintable(copy));
        return nullptr;
    }
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(copy)});
    data->setData(QStringLiteral("image/tiff"), VLImageFileWrapper::lzwTiff(m_image));
    return data;
}

void VLImageBrowserPageView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPoint = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void VLImageBrowserPageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || m_image.isNull()
        || (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Cleared before the drag starts, so one press gives at most one drag, even when dragData
    // returns null.
    m_pressed = false;
    QMimeData *data = dragData();
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(imageToDraw().scaled(32, 32, Qt::KeepAspectRatio)));
    drag->setHotSpot(QPoint(16, 16));
    // Offers copying only, so a receiver cannot ask for the picture to be moved out of the note.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
