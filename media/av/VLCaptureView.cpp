/*
 * Hands pictures from the delivering thread to the widget through one slot under m_lock, which
 * each frame overwrites. A queued call then copies the slot into m_shown, which painting and the
 * getters read without a lock. m_updateQueued keeps at most one such call waiting, so frames
 * overtaken before it runs are counted but not shown.
 */
#include "VLCaptureView.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QPainter>

VLCaptureView::VLCaptureView(QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the background first, so paintEvent() must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

VLCaptureView::~VLCaptureView()
{
    // Detaches while the members a running delivery uses still exist.
    setCaptureSession(nullptr);
}

void VLCaptureView::setCaptureSession(VLCaptureSession *session)
{
    if (session == m_session)
        return;
    if (m_session)
        m_session->removePictureObserver(this);
    m_session = session;
    if (m_session)
        m_session->addPictureObserver(this);
}

void VLCaptureView::captureSessionDidOutputFrame(const VLVideoFramePtr &frame)
{
    QImage image = frame->image;
    if (m_delegate)
        image = m_delegate->captureViewWillDisplayImage(this, image);
    m_received.fetch_add(1);
    {
        QMutexLocker lock(&m_lock);
        // The picture replaced is let go of once the lock is left.
        std::swap(m_newest, image);
        m_newestNumber = frame->frameNumber;
    }
    if (!m_updateQueued.exchange(true))
        QMetaObject::invokeMethod(this, [this] { takeNewest(); }, Qt::QueuedConnection);
}

void VLCaptureView::takeNewest()
{
    // Cleared before the slot is read, so a frame stored after the read queues another call.
    // Cleared later, that frame could stay unshown until the next one.
    m_updateQueued.store(false);
    QImage newest;
    qint64 number = -1;
    {
        QMutexLocker lock(&m_lock);
        newest = m_newest;
        number = m_newestNumber;
    }
    if (number == m_shownNumber && newest.cacheKey() == m_shown.cacheKey())
        return;
    m_shown = newest;
    m_shownNumber = number;
    update();
    emit pictureDidChange();
}

QImage VLCaptureView::displayedImage() const
{
    return m_shown;
}

qint64 VLCaptureView::displayedFrameNumber() const
{
    return m_shownNumber;
}

QRect VLCaptureView::pictureRectFor(const QSize &size) const
{
    if (size.isEmpty())
        return rect();
    // A 640 × 480 picture in an 800 × 400 view becomes 533 × 400 at x = 133, y = 0.
    const QSize fitted = size.scaled(this->size(), Qt::KeepAspectRatio);
    return QRect((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

void VLCaptureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_shown.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRectFor(m_shown.size()), m_shown);
}
