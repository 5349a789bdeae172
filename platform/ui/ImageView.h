#pragma once
// A picture shown in a view: the image fitted into the view's rectangle, proportions kept and
// centred, never enlarged past its own size in points. A null image shows nothing. The view does
// nothing with the mouse; the control around it decides what a click means.
#include <QImage>
#include <QWidget>

class ImageView : public QWidget
{
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    // Where the picture is drawn, in the view's coordinates (empty for a null image).
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
