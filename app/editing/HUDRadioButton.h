#pragma once
// The inspector's radio button: a QRadioButton drawn from "HUDRadioButton" + 0 or 1 + N or H, placed
// and titled as the inspector's check box is.
#include <QImage>
#include <QRadioButton>

class HUDRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit HUDRadioButton(QWidget *parent = nullptr);
    explicit HUDRadioButton(const QString &title, QWidget *parent = nullptr);

    static QImage buttonImage(bool selected, bool highlighted);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
