#pragma once
// The time bar's status icon: a 29 × 31 picture that blinks softly while it is shown, its opacity
// going from 1.0 to 0.5 and back, a second each way, without end. The animation runs only while the
// icon is visible, so a hidden icon costs the main thread nothing.
#include <QImage>
#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

class VLRecorderStatusIcon : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BlinkMs = 1000;

    explicit VLRecorderStatusIcon(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    QGraphicsOpacityEffect *opacityEffect() const { return m_effect; }
    QPropertyAnimation *blinking() const { return m_animation; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QImage m_image;
    QGraphicsOpacityEffect *m_effect;
    QPropertyAnimation *m_animation;
};
