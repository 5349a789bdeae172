#pragma once
// A pop-up (or pull-down) button drawn as a picture with the chosen item's title laid over it: the
// small zoom, layer and image resolution pop-ups of the edit area and the inspector's image pop-ups.
// The picture fills the frame (the alternate picture while the button is held down), dimmed while the
// button is disabled. The title is the first item's for a pull-down button, else the selected
// item's; it is drawn in the control's font from (offsets left, offsets top), as wide as the frame
// less offsets left and offsets right, and shortened with an ellipsis when it is wider
// (fitString). The title offsets are the design's four numbers (x, y, width, height) carried as
// margins: left = x, top = y, right = width; the fourth is kept and not used.
// A pull-down button's first item is its title and is not listed in its menu. Separator items are
// the combo box's.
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
    // The title as drawn now: the first item's (pull-down) or the selected item's, fitted to the
    // title rectangle's width.
    QString title() const;
    QString drawnTitle() const;

    // `text` unchanged when it is no wider than `width` in `font`; otherwise shortened from its end,
    // each step putting "…" in place of its last two characters, until it fits or has fewer than
    // two characters left.
    static QString fitString(const QString &text, const QFont &font, double width);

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
