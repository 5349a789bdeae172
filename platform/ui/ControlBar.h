#pragma once
// The bar under a window's columns that carries small controls: its picture is stretched across the
// whole bar (a plain light gradient until a picture is set).
#include <QImage>
#include <QWidget>

class ControlBar : public QWidget
{
    Q_OBJECT
public:
    explicit ControlBar(QWidget *parent = nullptr);
    void setBarImage(const QImage &image);
    QImage barImage() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
