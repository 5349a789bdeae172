#pragma once
// A pop-up button drawn over a picture instead of the style's button: the small zoom, layer and image
// resolution pop-ups of the edit area. The title of the selected item is drawn inside the picture,
// in the rectangle left after the title offsets (left, top, right, bottom, in pixels); the alternate
// picture is drawn while the button is pressed. Separator items are the combo box's.
#include <QComboBox>
#include <QImage>
#include <QMarginsF>

class PopUpImageButton : public QComboBox
{
    Q_OBJECT
public:
    PopUpImageButton(const QRect &frame, bool pullsDown, QWidget *parent = nullptr);
    ~PopUpImageButton() override;

    bool pullsDown() const { return m_pullsDown; }
    QImage popupImage() const { return m_popupImage; }
    void setPopupImage(const QImage &image);
    QImage alternatePopupImage() const { return m_alternatePopupImage; }
    void setAlternatePopupImage(const QImage &image);
    QMarginsF titleRectOffsets() const { return m_titleRectOffsets; }
    void setTitleRectOffsets(const QMarginsF &offsets);
    // The rectangle the title is drawn in.
    QRectF titleRect() const;

    QSize sizeHint() const override { return m_frameSize; }
    QSize minimumSizeHint() const override { return m_frameSize; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pullsDown;
    bool m_pressed = false;
    QSize m_frameSize;
    QImage m_popupImage;
    QImage m_alternatePopupImage;
    QMarginsF m_titleRectOffsets;
};
