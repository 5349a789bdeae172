#pragma once
// A button drawn from two named pictures, normal and pressed, given as one string with the two names
// joined by "|" ("GraphicsTab0|GraphicsTab0H"). A name that no picture folder holds draws as a plain
// framed button, so a missing picture never leaves a hole.
#include <QAbstractButton>
#include <QImage>

class ImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);

    void setNormalImage(const QImage &normal, const QImage &pressed);
    // Answers false (and changes nothing) unless the string holds exactly two names.
    bool setComponentImageString(const QString &names);
    QString componentImageString() const { return m_names; }
    QImage normalImage() const { return m_normal; }
    QImage pressedImage() const { return m_pressed; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_names;
    QImage m_normal;
    QImage m_pressed;
};
