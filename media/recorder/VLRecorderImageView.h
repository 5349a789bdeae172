#pragma once
// The still picture taken in picture mode, on black: the picture is shrunk to fit (never enlarged),
// keeping its proportions, centred, and black shows wherever it does not cover the view.
#include <QImage>
#include <QWidget>

class VLRecorderImageView : public QWidget
{
    Q_OBJECT
public:
    explicit VLRecorderImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    // Where the picture is drawn.
    QRect imageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
