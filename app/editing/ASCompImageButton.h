#pragma once
// A button of any width drawn from three named pieces (a left cap, a stretched middle, a right cap),
// with a second three for the pressed look, an optional icon picture and a title: the drawer tabs,
// the inspector's buttons and buttons of the main window. The six pictures come from one component
// image string, "normal left|normal middle|normal right|pressed left|pressed middle|pressed right";
// a string with any other number of names changes nothing.
//
// Drawing, y down, w by h: the pieces at full opacity, or half while disabled, the pressed ones while
// held down: the left cap at (0, h), the middle stretched into (left width, 0, w − left width − right
// width, middle height), the right cap at (w − right width, h). The title is centred across; down the
// height it is centred, or, with an icon, starts at h × 0.75 − icon height × 0.5 (just below the
// icon); the icon is centred across, its lower-left corner at h × 0.75 − icon height × 0.5 with a
// title, or at (h + icon height) × 0.5 alone. Both move down by offsets from the tag (layoutOffsets).
// A missing picture draws a plain frame (logged once).
#include <QAbstractButton>
#include <QColor>
#include <QImage>

class ASCompImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ASCompImageButton(QWidget *parent = nullptr);
    ~ASCompImageButton() override;

    // Answers false, changing nothing, unless the string holds exactly six names.
    bool setComponentImageString(const QString &names);
    QString componentImageString() const { return m_names; }

    // The title in this colour from now on; nothing for an empty title.
    void setTitleColor(const QColor &color);
    QColor titleColor() const { return m_titleColor; }
    // The width of the title as drawn (the drawer tabs are laid out by it).
    double titleWidth() const;

    void setIconImage(const QImage &icon);
    QImage iconImage() const { return m_icon; }

    // The tag's remainder modulo 1000 (with the tag's sign) carries the offsets; the thousands are
    // the owner's.
    void setTag(int tag);
    int tag() const { return m_tag; }
    struct LayoutOffsets {
        int title;
        int icon;
    };
    // With both a title and an icon: the title moves by the last digit (with the tag's sign); the
    // icon by the tens digit when the remainder is at most 99, else by minus its hundreds digit.
    // Otherwise both move by the whole remainder.
    static LayoutOffsets layoutOffsets(int tag, bool titleAndIcon);

    // The pictures, in the order of the string: normal left, middle, right, pressed left, middle, right.
    QImage pieceImage(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_names;
    QImage m_normalLeft;
    QImage m_normalMiddle;
    QImage m_normalRight;
    QImage m_pressedLeft;
    QImage m_pressedMiddle;
    QImage m_pressedRight;
    QImage m_icon;
    QColor m_titleColor;
    int m_tag = 0;
};
