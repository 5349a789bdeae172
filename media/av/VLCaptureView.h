#pragma once
// Shows the live picture of a capture session: the newest frame of its camera, fitted into the view
// keeping its proportions, on black. Frames arrive on the delivering thread; there the delegate may
// change the picture about to be shown (the recorder's preview mirrors it), and the result is kept
// under a lock while one repaint is queued for the main thread however many frames come before it
// runs, so a fast camera never floods the main thread. When the frames stop the last one stays.
//
// Detaching (setCaptureSession(nullptr), or destroying the view) returns once no delivery into the
// view is running. The delegate must be set before a session is attached and must outlive the view's
// use of it; it is called on the delivering thread and must keep no state that two views could share.
#include "VLCaptureSession.h"

#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QWidget>

#include <atomic>

class VLCaptureView : public QWidget, private VLCaptureSession::PictureObserver
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // The picture to show for this frame; on the delivering thread.
        virtual QImage captureViewWillDisplayImage(VLCaptureView *view, const QImage &image) = 0;
    };

    explicit VLCaptureView(QWidget *parent = nullptr);
    ~VLCaptureView() override;

    void setCaptureSession(VLCaptureSession *session);
    VLCaptureSession *captureSession() const { return m_session.data(); }
    void setDelegate(Delegate *delegate) { m_delegate = delegate; }

    // The picture the view shows now (after the delegate) and the number of its frame; -1 before any.
    QImage displayedImage() const;
    qint64 displayedFrameNumber() const;
    qint64 framesReceived() const { return m_received.load(); }
    // Where the picture is drawn, for a picture of the given size.
    QRect pictureRectFor(const QSize &size) const;

signals:
    void pictureDidChange();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void captureSessionDidOutputFrame(const VLVideoFramePtr &frame) override;
    void takeNewest();

    QPointer<VLCaptureSession> m_session;
    Delegate *m_delegate = nullptr;
    mutable QMutex m_lock;
    QImage m_newest;            // guarded by m_lock
    qint64 m_newestNumber = -1; // guarded by m_lock
    QImage m_shown;
    qint64 m_shownNumber = -1;
    std::atomic<bool> m_updateQueued{false};
    std::atomic<qint64> m_received{0};
};
