#pragma once
// A button drawn from named pictures, normal and pressed, given as one component image string: two
// names joined by "|" ("GraphicsTab0|GraphicsTab0H"), or one name alone, whose pressed look is the
// same picture darkened where it is opaque. A string with any other number of names changes nothing.
// A name that no picture folder holds draws as a plain framed button (and is logged once), so a
// missing picture never leaves a hole.
//
// Drawing, in the button's own y-down coordinates (w by h): the picture with its lower-left corner at
// (0, h), at its natural size, at half opacity while disabled; the title, when there is one, centred
// across the width, its top at (h − title height) / 2 + t, in the title colour, or in the alternate
// title colour exactly while the button is held down; the icon picture, when there is one, centred
// across, its lower-left corner at (h + icon height) / 2 − t. t is the tag's remainder modulo 1000,
// keeping the tag's sign: it moves the title down and the icon up; the thousands are the owner's.
#include <QAbstractButton>
#include <QColor>
#include <QImage>

class ImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);

    void setNormalImage(const QImage &normal, const QImage &pressed);
    // Answers false (and changes nothing) unless the string holds one or two names.
    bool setComponentImageString(const QString &names);
    QString componentImageString() const { return m_names; }
    QImage normalImage() const { return m_normal; }
    QImage pressedImage() const { return m_pressed; }

    // The pressed look of a one-picture button: the picture with black at alpha 0.5 laid over its
    // opaque parts only (source-atop), so transparent parts stay transparent.
    static QImage darkenedCopy(const QImage &image);

    // The title is the button's text. Its normal colour (the palette's button text when invalid),
    // and the colour it takes while the button is held down (none when invalid).
    void setTitleColor(const QColor &color);
    QColor titleColor() const { return m_titleColor; }
    void setAlternateTitleColor(const QColor &color);
    QColor alternateTitleColor() const { return m_alternateTitleColor; }
    // The colour the title is drawn in now.
    QColor currentTitleColor() const;

    // A picture drawn centred over the button's picture (none when null).
    void setIconImage(const QImage &icon);
    QImage iconImage() const { return m_icon; }

    // The design's integer tag: its remainder modulo 1000 carries the layout offset.
    void setTag(int tag);
    int tag() const { return m_tag; }
    static int layoutOffset(int tag) { return tag % 1000; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_names;
    QImage m_normal;
    QImage m_pressed;
    QImage m_icon;
    QColor m_titleColor;
    QColor m_alternateTitleColor;
    int m_tag = 0;
};
