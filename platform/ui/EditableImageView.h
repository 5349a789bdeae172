#pragma once
// An image well the user edits: a picture dropped on it (image data or an image file) or pasted into
// it replaces the shown one, Delete or Backspace clears it. Each change by the user is announced with
// `imageChanged`; setImage from code announces nothing.
#include <QFrame>
#include <QImage>

class QMimeData;

class EditableImageView : public QFrame
{
    Q_OBJECT
public:
    explicit EditableImageView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    // The picture a drop or paste carries: image data first, else the first local image file.
    static QImage imageFromMimeData(const QMimeData *data);
    // What the user does, also reachable without events.
    bool pasteFromMimeData(const QMimeData *data);
    void clearByUser();

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage m_image;
};
