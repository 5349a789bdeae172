#pragma once
// The picture attachment's page: draws the picture itself, resized once per zoom change into a kept
// copy that every redraw reuses. Zooms: a scale, -2 fit the whole picture (following the scroll
// area's size; a small picture is enlarged too), -1 fit the width (kept when the view is resized).
// The picture is centred in the visible area and never closer than 6 points to its left and bottom
// edges. Drops: one image file (checked to open as an image first) or TIFF image data with no files.
// Dragged out, the picture travels as the URL of a copy in the private temporary folder, named like
// the attachment, and as TIFF data. The background is not printed.
#include "VLBrowserPageView.h"

#include <QImage>
#include <QPoint>

class VLImageBrowserView;

class VLImageBrowserPageView : public VLBrowserPageView
{
    Q_OBJECT
public:
    VLImageBrowserPageView(VLImageBrowserView *controllerView, QScrollArea *scrollView);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    QImage imageToDraw() const { return m_scaledImage.isNull() ? m_image : m_scaledImage; }
    QSizeF imageSize() const;
    QSizeF pageContentSize() const;  // imageSize plus the inset
    double zoomFactor() const { return m_zoomFactor; }
    void zoomImage(double zoom);
    void adjustSize();
    // Where the picture is drawn on the page.
    QRectF imageRect() const;
    // The extension of the controller view's file name.
    QString extensionForImage() const;

    // Draws the page for printing: the picture alone, on no background.
    void render(QPainter &painter, bool toScreen);

    QStringList allowedExtensions() const override;
    bool takesImageData() const override { return true; }
    static QStringList imageFileTypes();

    // What a drag of the picture out carries; null when there is no picture or its copy cannot be
    // written.
    QMimeData *dragData();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void scrollViewFrameChanged() override;
    bool prepareFileDrop(const QString &path) override;
    bool performImageDrop(const QMimeData *data) override;

private:
    VLImageBrowserView *m_imageView;
    QImage m_image;
    QImage m_scaledImage;
    double m_zoomFactor = 0;
    QPoint m_pressPoint;
    bool m_pressed = false;
};
