/*
 * Adds dragging out, a count badge and copying to the grid. A plain left press stores its point,
 * later moves are measured against it, and once the threshold is passed over an item startDrag
 * builds the image and the data and hands a QDrag to the performer or to exec. Starting the drag
 * or releasing the mouse forgets the press. Copy and drag fill their data through the same owner
 * call, and without an owner neither does anything. The performer is one static value shared by
 * all grids.
 */
#include "KVImageBrowserView.h"

#include "NamedImage.h"
#include "PainterStateGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

KVImageBrowserView::DragPerformer &performer()
{
    static KVImageBrowserView::DragPerformer installed;
    return installed;
}

}  // namespace

KVImageBrowserView::KVImageBrowserView(int maxPictureSide, QWidget *parent) : KVImageBrowser(maxPictureSide, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

KVImageBrowserView::~KVImageBrowserView() = default;

void KVImageBrowserView::setDragPerformer(DragPerformer drag)
{
    performer() = std::move(drag);
}

bool KVImageBrowserView::validateEditAction(QKeySequence::StandardKey action)
{
    return action != QKeySequence::Cut && action != QKeySequence::Paste;
}

void KVImageBrowserView::copy()
{
    if (!m_owner)
        return;
    // The clipboard takes ownership of the data, so it is not deleted here.
    auto *data = new QMimeData;
    m_owner->placeSelectedGraphicsOnPasteboard(data);
    QApplication::clipboard()->setMimeData(data);
}

void KVImageBrowserView::keyPressEvent(QKeyEvent *event)
{
    // Caught before the base class sees it, since the item view has a copy of its own that puts
    // the current item's text on the clipboard.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
        event->accept();  // refused: the grid's graphics belong to their kits
        return;
    }
    KVImageBrowser::keyPressEvent(event);
}

void KVImageBrowserView::mousePressEvent(QMouseEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) || isControlClick(event)) {
        m_hasMouseDown = false;
        KVImageBrowser::mousePressEvent(event);
        return;
    }
    KVImageBrowser::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_hasMouseDown = true;
        m_mouseDown = event->position().toPoint();
    }
}

void KVImageBrowserView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        KVImageBrowser::mouseMoveEvent(event);
        return;
    }
    if (m_owner)
        m_owner->closePreviewWindow();
    if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) || !m_hasMouseDown) {
        KVImageBrowser::mouseMoveEvent(event);  // the list's own rubber band
        return;
    }
    const QPoint now = event->position().toPoint();
    // Until the threshold is passed the list is not told of the move, or it would start selecting
    // what the mouse crosses. From a press at (10, 10), a move to (14, 14) still waits, as both
    // distances are 4; (15, 10) goes on.
    if (qAbs(now.x() - m_mouseDown.x()) <= DragThreshold && qAbs(now.y() - m_mouseDown.y()) <= DragThreshold)
        return;
    const QPoint press = m_mouseDown;
    // Forgotten before the drag starts, because exec runs its own event loop and the release may
    // not come back to this widget. The drag uses the press point, as the mouse may be over
    // another item by now.
    m_hasMouseDown = false;
    if (indexAtLocation(press) >= 0)
        startDrag(press);
    else
        KVImageBrowser::mouseMoveEvent(event);
}

void KVImageBrowserView::mouseReleaseEvent(QMouseEvent *event)
{
    m_hasMouseDown = false;
    KVImageBrowser::mouseReleaseEvent(event);
}

QString KVImageBrowserView::badgeImageName(int count)
{
    if (count <= 99)
        return QStringLiteral("DragBadge1-2.tiff");
    if (count <= 999)
        return QStringLiteral("DragBadge3.tiff");
    if (count <= 9999)
        return QStringLiteral("DragBadge4.tiff");
    return QStringLiteral("DragBadge5.tiff");
}

QImage KVImageBrowserView::dragBadgeWithCount(int count)
{
    const QImage badge = NamedImage::controlImage(badgeImageName(count));
    if (badge.isNull())
        return QImage();
    QImage image(badge.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(0, 0, badge);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString text = QString::number(count);
    // With a badge 24 high and text 14 high, the y-up bottom is (24 − 12) / 2 = 6, so the y-down
    // top is 24 − 6 − 14 = 4, which is (24 − 14 − 2) / 2.
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text), h = metrics.height();
    // Centred as the design does it, y-up: ((bw − w) / 2, (bh − (h − 2)) / 2), here turned y-down.
    const QRectF rect((badge.width() - w) / 2, (badge.height() - h - 2) / 2, w, h);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    return image;
}

QImage KVImageBrowserView::dragImageForIndex(int row, int count) const
{
    const QImage thumbnail = m_owner ? m_owner->thumbnailAtIndex(row) : QImage();
    const int W = qMax(1, itemFrameAtIndex(row).width());
    // Height follows the thumbnail's proportions: a cell 100 wide and a 400 x 300 thumbnail give
    // 75. Without a usable thumbnail the image is a square, which also avoids dividing by a zero
    // width.
    const int H = thumbnail.isNull() || thumbnail.width() == 0 ? W : qMax(1, qRound(double(W) * thumbnail.height() / thumbnail.width()));
    QImage composed(W, H, QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    {
        QPainter painter(&composed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!thumbnail.isNull())
            painter.drawImage(QRect(0, 0, W, H), thumbnail);
        if (count > 1) {
            const QImage badge = dragBadgeWithCount(count);
            painter.drawImage(W - badge.width(), H - badge.height(), badge);  // the bottom-right corner
        }
    }
    // The finished picture is faded in one pass. Drawing thumbnail and badge at half opacity one
    // after the other would let the thumbnail show through the badge.
    QImage dissolved(W, H, QImage::Format_ARGB32_Premultiplied);
    dissolved.fill(Qt::transparent);
    QPainter painter(&dissolved);
    painter.setOpacity(0.5);
    painter.drawImage(0, 0, composed);
    return dissolved;
}

void KVImageBrowserView::startDrag(const QPoint &pressPoint)
{
    if (!m_owner)
        return;
    const int row = indexAtLocation(pressPoint);
    const int count = int(selectionIndexes().size());
    const QImage image = dragImageForIndex(row, count);
    auto *data = new QMimeData;
    m_owner->placeSelectedGraphicsOnPasteboard(data);
    QDrag *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(image));
    drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    if (performer())
        performer()(drag);
    else
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    // The grid is the drag's parent, so without this a finished drag could stay until the grid
    // goes. The data belongs to the drag since setMimeData.
    drag->deleteLater();
}
