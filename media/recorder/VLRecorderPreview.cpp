/*
 * Hosts a capture view, created on demand as a child widget, and acts as its delegate, so a frame
 * passes through captureViewWillDisplayImage before it is shown. The border flag decides only the
 * child's rectangle; drawRect paints the same white area and shadow in both cases. Rectangles are
 * worked out y-up, then flipped for the child's geometry or mapped by toPainter for drawing.
 */
#include "VLRecorderPreview.h"

#include "NotificationCenter.h"
#include "PainterStateGuard.h"
#include "Shadow.h"

#include <QMouseEvent>
#include <QPainter>

const QString VLRecorderPreview::MouseDownInCaptureViewNotification =
    QStringLiteral("PXMouseDownInCaptureViewNotification");

VLRecorderPreview::VLRecorderPreview(QWidget *parent) : View(parent) {}

VLRecorderPreview::~VLRecorderPreview()
{
    // Detached first, so no frame reaches the mirroring of a preview being taken apart.
    if (m_qtCaptureView)
        m_qtCaptureView->setCaptureSession(nullptr);
}

Shadow &VLRecorderPreview::frameShadow()
{
    // The light comes from straight above (90 degrees): the offset is the negated cosine and sine.
    static Shadow shadow(QPointF(0, -1), 2, QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.9f));
    return shadow;
}

QImage VLRecorderPreview::mirroredImage(const QImage &image)
{
    return image.mirrored(true, false);
}

QRectF VLRecorderPreview::captureViewRect(const QSizeF &size, bool drawBorder)
{
    if (!drawBorder)
        return QRectF(QPointF(0, 0), size);
    // For 200 × 150 this is (5, 6) sized 190 × 140, inside whiteRect's (2, 3) sized 196 × 146, so
    // 3 points of white show on each side.
    return QRectF(5, 6, size.width() - 10, size.height() - 10);
}

QRectF VLRecorderPreview::whiteRect(const QSizeF &size)
{
    return QRectF(2, 3, size.width() - 4, size.height() - 4);
}

VLCaptureView *VLRecorderPreview::qtCaptureView()
{
    // Passing the current flag back does work here: setDrawBorder returns early only when the
    // capture view already exists, so this call creates it.
    if (!m_qtCaptureView)
        setDrawBorder(m_drawBorder);
    return m_qtCaptureView;
}

void VLRecorderPreview::setDrawBorder(bool drawBorder)
{
    if (drawBorder == m_drawBorder && m_qtCaptureView)
        return;
    m_drawBorder = drawBorder;
    if (!m_qtCaptureView) {
        m_qtCaptureView = new VLCaptureView(this);
        m_qtCaptureView->setDelegate(this);
        // Presses go to the preview, which announces them.
        m_qtCaptureView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_qtCaptureView->show();
    }
    layoutCaptureView();
    setNeedsDisplay();
}

void VLRecorderPreview::layoutCaptureView()
{
    // A resize can come before the capture view exists; setDrawBorder lays it out once it is made.
    if (!m_qtCaptureView)
        return;
    const QRectF frame = flipRect(captureViewRect(bounds().size(), m_drawBorder), bounds().height());
    m_qtCaptureView->setGeometry(frame.toRect());
}

void VLRecorderPreview::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutCaptureView();
}

void VLRecorderPreview::drawRect(QPainter *painter, const QRectF &dirty)
{
    Q_UNUSED(dirty);
    Shadow &shadow = frameShadow();
    PainterStateGuard saved(painter);
    QPainter *shadowed = shadow.startShadow(painter, toPainter(whiteRect(bounds().size())).adjusted(-1, -1, 1, 1));
    // The fill has to go through the painter that startShadow returned, and before stopShadow.
    shadowed->fillRect(toPainter(whiteRect(bounds().size())), Qt::white);
    shadow.stopShadow();
}

void VLRecorderPreview::mousePressEvent(QMouseEvent *event)
{
    NotificationCenter::defaultCenter().postNotification(MouseDownInCaptureViewNotification, this);
    // Accepting the event keeps Qt from passing it on to the parent widget.
    event->accept();
}

QImage VLRecorderPreview::captureViewWillDisplayImage(VLCaptureView *view, const QImage &image)
{
    Q_UNUSED(view);
    return mirroredImage(image);
}
