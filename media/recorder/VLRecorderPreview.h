#pragma once
// The recorder's live camera picture: holds the capture view the recorder attaches its session to,
// shows every frame mirrored left to right as a mirror would (only the shown frames: what is recorded
// stays as the camera sent it), and can frame the picture in white with a soft shadow.
//
// Geometry, in the preview's own units with y up (W × H its size): without the frame the capture
// view covers (0, 0, W, H); with it, (5, 6) sized (W − 10) × (H − 10), so the margins are 5 left and
// right, 6 below and 4 above. Every drawing fills (2, 3) sized (W − 4) × (H − 4) in white with the
// shared frame shadow (one point straight down, blur 2, white 0.1 at 90 %): behind the picture
// without the frame, a 3-point white border with the shadow below it with the frame. The capture
// view follows the preview's size.
//
// A press in the picture posts MouseDownInCaptureViewNotification (object: the preview) and goes no
// further. The mirroring keeps no state, so previews whose frames arrive at once never share any.
#include "VLCaptureView.h"
#include "View.h"

class Shadow;

class VLRecorderPreview : public View, private VLCaptureView::Delegate
{
    Q_OBJECT
public:
    static const QString MouseDownInCaptureViewNotification;  // "PXMouseDownInCaptureViewNotification"

    explicit VLRecorderPreview(QWidget *parent = nullptr);
    ~VLRecorderPreview() override;

    // The capture view, made full size without the frame on first use.
    VLCaptureView *qtCaptureView();
    bool hasCaptureView() const { return m_qtCaptureView != nullptr; }
    void setDrawBorder(bool drawBorder);
    bool drawsBorder() const { return m_drawBorder; }

    bool isOpaque() const override { return false; }
    bool isFlipped() const override { return false; }

    // The picture as the preview shows it: mirrored left to right.
    static QImage mirroredImage(const QImage &image);
    // Shared by every preview, on the main thread; it keeps the blurred shadow for the next drawing.
    static Shadow &frameShadow();
    // The capture view's rectangle for a preview of this size, in the preview's units (y up).
    static QRectF captureViewRect(const QSizeF &size, bool drawBorder);
    static QRectF whiteRect(const QSizeF &size);

protected:
    void drawRect(QPainter *painter, const QRectF &dirty) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage captureViewWillDisplayImage(VLCaptureView *view, const QImage &image) override;
    void layoutCaptureView();

    VLCaptureView *m_qtCaptureView = nullptr;
    bool m_drawBorder = false;
};
