#pragma once
// A pop-up or pull-down button for the dark inspector panel: drawn as white bold 10-point text
// followed by an arrow picture ("HUDPopUpArrow", or "HUDPullDownArrow" alone for a pull-down), none
// of the standard look. The tag moves the title down by that many points.
//
// A pop-up fits its width to its title (title width + 7 + arrow width, whole points) keeping its
// centre: done as a layout step whenever the title or the font changes, never while painting. One
// whose title is empty draws nothing and keeps its frame.
#include <QComboBox>
#include <QImage>

class HUDTextPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit HUDTextPopUpButton(bool pullsDown, QWidget *parent = nullptr);
    ~HUDTextPopUpButton() override;

    bool pullsDown() const { return m_pullsDown; }
    QImage arrowImage() const { return m_arrowImage; }

    void setTag(int tag);
    int tag() const { return m_tag; }

    // The bold 10-point system font the title is drawn in.
    static QFont titleFont();
    // The selected item's title (a pull-down draws none).
    QString title() const;
    // The frame fitted to a title width: the excess (whole points) taken off the width and half of
    // it, truncated toward zero, added to x, so the centre stays.
    static QRect fittedFrame(const QRect &frame, double titleWidth, double arrowWidth);
    // Fits the frame to the current title now.
    void fitToTitle();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_pullsDown;
    QImage m_arrowImage;
    int m_tag = 0;
};
