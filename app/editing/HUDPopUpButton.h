#pragma once
// The inspector's pop-up button (or pull-down button): a QComboBox drawn from "HUDPopUpButtonLeft",
// "…Center" (stretched) and "HUDPopUpButtonRight" or, pulling down, "HUDPullDownButtonRight", each
// ending in 0, or 1 while held down or open.
//
// Drawing, y down: the left cap at (x, y + h − 2), the middle stretched into (x + left width, y,
// w − left width − right width, middle height), the right part at (x + w − right width, y + h − 2).
// A pop-up whose chosen title has two characters or more draws it in white at (x + 11, y + 3),
// shortened with an ellipsis to w − 26 points; otherwise (a pull-down, or a one-character or picture
// item) the item is drawn the standard way inside the frame.
#include <QComboBox>
#include <QImage>

class HUDPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit HUDPopUpButton(bool pullsDown = false, QWidget *parent = nullptr);
    ~HUDPopUpButton() override;

    bool pullsDown() const { return m_pullsDown; }

    struct ButtonImages {
        QImage left, center, right;
    };
    static ButtonImages buttonImages(bool pullDown, bool highlighted);
    bool isHighlighted() const { return m_highlighted || m_mouseDown; }
    // The title drawn in white, or a null string when the item is drawn the standard way.
    QString drawnTitle() const;

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pullsDown;
    bool m_highlighted = false;
    bool m_mouseDown = false;
};
