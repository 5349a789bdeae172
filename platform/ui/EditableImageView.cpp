/*
 * Drops and pastes meet in pasteFromMimeData, which decodes the picture, stores it through
 * setImage and then emits imageChanged. dragEnterEvent runs the same decoding, so a drag is
 * accepted when its data yields a picture. Painting reads m_image, where null means an empty well.
 */
#include "EditableImageView.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

EditableImageView::EditableImageView(QWidget *parent) : QFrame(parent)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

void EditableImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QImage EditableImageView::imageFromMimeData(const QMimeData *data)
{
    if (!data)
        return QImage();
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // Data can claim an image that does not convert to a QImage; the null result then lets the
        // file URLs have their turn.
        if (!image.isNull())
            return image;
    }
    for (const QUrl &url : data->urls()) {
        // Folders, missing files and remote URLs are passed over, so one unusable entry does not
        // hide a picture later in the list.
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            continue;
        const QImage image(url.toLocalFile());
        if (!image.isNull())
            return image;
    }
    return QImage();
}

bool EditableImageView::pasteFromMimeData(const QMimeData *data)
{
    const QImage image = imageFromMimeData(data);
    if (image.isNull())
        return false;
    setImage(image);
    emit imageChanged();
    return true;
}

void EditableImageView::clearByUser()
{
    setImage(QImage());
    emit imageChanged();
}

void EditableImageView::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    const QRectF area = contentsRect();
    // Scales up as well as down: a 200 by 100 image in a 100 by 100 area becomes 100 by 50,
    // centred with 25 above and below.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), m_image);
}

void EditableImageView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!imageFromMimeData(event->mimeData()).isNull())
        event->acceptProposedAction();
}

void EditableImageView::dropEvent(QDropEvent *event)
{
    if (pasteFromMimeData(event->mimeData()))
        event->acceptProposedAction();
}

void EditableImageView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        // The key counts as handled even when the clipboard holds no picture, so it does not
        // travel on to the parent.
        pasteFromMimeData(QApplication::clipboard()->mimeData());
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        clearByUser();
        return;
    }
    QFrame::keyPressEvent(event);
}
